/* The R-call floor: .Call routines that do only what any transform routine
 * must, not part of the package. Built by bench/CMakeLists.txt as a module and
 * loaded with dyn.load.
 *   qrv_bench_floor(x): allocates a complex vector of x's length, untouched.
 *   qrv_bench_fresh(complex, n): allocates a complex (or double) vector of n
 *     elements and writes it once; a fresh result of some megabytes costs
 *     the page faults of its first write, which an R function returning it
 *     cannot avoid and which a native benchmark reusing its output never sees. */
#include <string.h>

#include <R.h>
#include <Rinternals.h>

SEXP qrv_bench_floor(SEXP x) { return Rf_allocVector(CPLXSXP, XLENGTH(x)); }

SEXP qrv_bench_fresh(SEXP complex_, SEXP n_) {
  const int cplx = Rf_asLogical(complex_);
  const R_xlen_t n = (R_xlen_t)Rf_asReal(n_);
  SEXP r = PROTECT(Rf_allocVector(cplx ? CPLXSXP : REALSXP, n));
  if (n > 0) memset(cplx ? (void*)COMPLEX(r) : (void*)REAL(r), 0, (size_t)n * (cplx ? 16 : 8));
  UNPROTECT(1);
  return r;
}
