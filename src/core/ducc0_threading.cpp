// ducc0's parallel loops (execParallel and friends) over the pool hooks that
// core/pool.cpp defines.
#include "ducc0/infra/threading.cc"
