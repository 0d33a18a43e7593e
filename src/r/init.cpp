// The library hooks R calls on loading and unloading: routine registration,
// the function table's callable and pool shutdown.
#include <R_ext/Rdynload.h>  // R_registerRoutines, R_CallMethodDef, R_RegisterCCallable
#include <Rinternals.h>      // SEXP

#include "qrv_core.hpp"  // qrv_pool_shutdown
#include "qrv_r.hpp"     // the routines and qrv_api_v1

extern "C" QRV_EXPORT void R_unload_qorva(DllInfo*);

namespace {

// Through void (*)(void), the one function type that GCC lets any other be
// cast to without a warning; R calls each routine with its true arity.
template <class F>
DL_FUNC qrv_routine(F* f) {
  return reinterpret_cast<DL_FUNC>(reinterpret_cast<void (*)(void)>(f));
}

const R_CallMethodDef qrv_call_routines[] = {
    {"qrv_info", qrv_routine(&qrv_info), 0},
    {"qrv_scratch_c2c_call", qrv_routine(&qrv_scratch_c2c_call), 2},
    {"qrv_stress_call", qrv_routine(&qrv_stress_call), 3},
    {"qrv_fft_call", qrv_routine(&qrv_fft), 8},
    {"qrv_r2r_call", qrv_routine(&qrv_r2r), 9},
    {"qrv_lengths_call", qrv_routine(&qrv_lengths_call), 3},
    {"qrv_set_workers_call", qrv_routine(&qrv_set_workers_call), 1},
    {"qrv_probe_call", qrv_routine(&qrv_probe_call), 1},
    {nullptr, nullptr, 0},
};

// R looks up R_unload_qorva through its registered-symbol search, which
// finds nothing by name once dynamic lookup is off; listed here, the hook
// runs on unloading and the pool's workers are joined before the library
// goes. It ignores its argument, so a stray .C call only shuts the pool down.
const R_CMethodDef qrv_unload_routine[] = {
    {"R_unload_qorva", qrv_routine(&R_unload_qorva), 1, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

extern "C" QRV_EXPORT void R_init_qorva(DllInfo* dll) {
  R_registerRoutines(dll, qrv_unload_routine, qrv_call_routines, nullptr, nullptr);
  R_useDynamicSymbols(dll, FALSE);
  R_RegisterCCallable("qorva", "qorva_api_v1", qrv_routine(&qrv_api_v1));
  R_forceSymbols(dll, TRUE);
}

extern "C" QRV_EXPORT void R_unload_qorva(DllInfo*) {
  // A lock or join that fails while shutting down cannot be reported to R
  // from here, and an exception must not cross into R's C frames. The pool
  // then stays as the failed shutdown left it.
  try {
    qrv_pool_shutdown();
  } catch (...) {
  }
}
