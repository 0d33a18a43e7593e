// ducc0's array-view helpers.
#include "ducc0/infra/mav.cc"
