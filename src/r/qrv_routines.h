/* The routines that R finds in the library: the eight .Call routines, the
 * getter of the function table and the two library hooks. Plain C, for the
 * registration tables in init.c and for the C++ files that define them. */
#ifndef QRV_ROUTINES_H
#define QRV_ROUTINES_H

#include <R_ext/Rdynload.h> /* DllInfo */
#include <Rinternals.h>     /* SEXP */

#include "qrv_export.h" /* QRV_EXPORT */

#ifdef __cplusplus
extern "C" {
#endif

/* .Call routines; the comment gives the registered name where it differs. */
QRV_EXPORT SEXP qrv_fft(SEXP x, SEXP kind, SEXP dims, SEXP axes, SEXP lens, SEXP forward, SEXP norm,
                        SEXP nthreads); /* "qrv_fft_call" */
QRV_EXPORT SEXP qrv_r2r(SEXP x, SEXP dst, SEXP dims, SEXP axes, SEXP lens, SEXP type, SEXP norm,
                        SEXP ortho, SEXP nthreads); /* "qrv_r2r_call" */
SEXP qrv_info(void);
SEXP qrv_scratch_c2c_call(SEXP x, SEXP forward);
SEXP qrv_stress_call(SEXP nthreads, SEXP lifetimes, SEXP generations);
SEXP qrv_lengths_call(SEXP lengths, SEXP real, SEXP previous);
SEXP qrv_set_workers_call(SEXP n);
SEXP qrv_probe_call(SEXP kind);

/* Getter of the function table "qorva_api_v1" (api.cpp); the table type
 * stays in qrv_api.h, so the registration only needs its address. */
QRV_EXPORT const struct qrv_api_v1_t* qrv_api_v1(void);

/* Library hooks: registration (init.c) and pool shutdown (unload.cpp). */
QRV_EXPORT void R_init_qorva(DllInfo* dll);
QRV_EXPORT void R_unload_qorva(DllInfo* dll);

#ifdef __cplusplus
}
#endif

#endif /* QRV_ROUTINES_H */
