// R_unload_qorva: the pool's shutdown when R unloads the library.
#include "qrv_r.hpp"  // R_unload_qorva, qrv_pool_shutdown

extern "C" void R_unload_qorva(DllInfo*) {
  // A lock or join that fails while shutting down cannot be reported to R
  // from here, and an exception must not cross into R's C frames. The pool
  // then stays as the failed shutdown left it.
  try {
    qrv_pool_shutdown();
  } catch (...) {
  }
}
