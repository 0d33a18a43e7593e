/* R_init_qorva: registration of the .Call routines and of the function
 * table's getter. C rather than C++, so that both tables are address
 * constants in read-only data: nothing of them runs when the library is
 * loaded, and an entry that is not a constant fails to compile. */
#include <stddef.h> /* NULL */

#include <R_ext/Rdynload.h> /* R_registerRoutines, R_CallMethodDef, R_RegisterCCallable */
#include <Rinternals.h>     /* SEXP */

#include "qrv_routines.h" /* the routines, the getter and the hooks */

/* Through void (*)(void), the one function type that GCC lets any other be
 * cast to without a warning; R calls each routine with its true arity. */
#define QRV_ROUTINE(fn) ((DL_FUNC)(void (*)(void)) & (fn))

static const R_CallMethodDef qrv_call_routines[] = {
    {"qrv_info", QRV_ROUTINE(qrv_info), 0},
    {"qrv_scratch_c2c_call", QRV_ROUTINE(qrv_scratch_c2c_call), 2},
    {"qrv_stress_call", QRV_ROUTINE(qrv_stress_call), 3},
    {"qrv_fft_call", QRV_ROUTINE(qrv_fft), 8},
    {"qrv_r2r_call", QRV_ROUTINE(qrv_r2r), 9},
    {"qrv_lengths_call", QRV_ROUTINE(qrv_lengths_call), 3},
    {"qrv_set_workers_call", QRV_ROUTINE(qrv_set_workers_call), 1},
    {"qrv_probe_call", QRV_ROUTINE(qrv_probe_call), 1},
    {NULL, NULL, 0},
};

/* R looks up R_unload_qorva through its registered-symbol search, which
 * finds nothing by name once dynamic lookup is off; listed here, the hook
 * runs on unloading and the pool's workers are joined before the library
 * goes. It ignores its argument, so a stray .C call only shuts the pool down. */
static const R_CMethodDef qrv_unload_routine[] = {
    {"R_unload_qorva", QRV_ROUTINE(R_unload_qorva), 1, NULL},
    {NULL, NULL, 0, NULL},
};

void R_init_qorva(DllInfo* dll) {
  R_registerRoutines(dll, qrv_unload_routine, qrv_call_routines, NULL, NULL);
  R_useDynamicSymbols(dll, FALSE);
  R_RegisterCCallable("qorva", "qorva_api_v1", QRV_ROUTINE(qrv_api_v1));
  R_forceSymbols(dll, TRUE);
}
