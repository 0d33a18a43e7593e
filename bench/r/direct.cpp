// ducc0's transforms called straight from R, for the benchmarks only: the
// .Call allocates the result and runs the same ducc0 call on views of the R
// vectors, with none of qorva's checks, lock or pool. Timed in the same R
// session as qorva's functions, it sees the same allocation and memory costs.
// Built by bench/CMakeLists.txt as a module for dyn.load; not part of the package.
#include <cstdint>  // uint64_t
#include <vector>   // std::vector

#include <R_ext/Visibility.h>  // attribute_visible
#include <Rinternals.h>        // R's native interface

#include "direct_ducc0.hpp"

namespace {

std::vector<uint64_t> extents(SEXP x) {
  SEXP d = Rf_getAttrib(x, R_DimSymbol);
  std::vector<uint64_t> s;
  if (d == R_NilValue) {
    s.push_back(static_cast<uint64_t>(XLENGTH(x)));
  } else {
    for (R_xlen_t i = 0; i < XLENGTH(d); ++i) s.push_back(static_cast<uint64_t>(INTEGER(d)[i]));
  }
  return s;
}

}  // namespace

// kind 0: c2c of a complex x; 1: r2c of a double x (half spectrum along the
// last axis); 3: full spectrum of a double x; 4: DCT-II of a double x.
extern "C" attribute_visible SEXP qrv_bench_direct(SEXP x, SEXP kind_) {
  using qrv_bench::kind;
  const int code = Rf_asInteger(kind_);
  const kind k = code == 1   ? kind::r2c
                 : code == 3 ? kind::c2c_real
                 : code == 4 ? kind::dct
                             : kind::c2c;
  if ((k == kind::c2c) != (TYPEOF(x) == CPLXSXP) || (k != kind::c2c && TYPEOF(x) != REALSXP))
    Rf_error("x has the wrong type for this kind");
  const std::vector<uint64_t> s = extents(x);
  uint64_t out_n = 1;
  for (size_t i = 0; i < s.size(); ++i)
    out_n *= (k == kind::r2c && i + 1 == s.size()) ? s[i] / 2 + 1 : s[i];
  SEXP y =
      PROTECT(Rf_allocVector(k == kind::dct ? REALSXP : CPLXSXP, static_cast<R_xlen_t>(out_n)));
  const double* px = k == kind::c2c ? reinterpret_cast<const double*>(COMPLEX(x)) : REAL(x);
  double* py = k == kind::dct ? REAL(y) : reinterpret_cast<double*>(COMPLEX(y));
  bool failed = false;
  try {
    qrv_bench::direct_call call(k, s, px, py, 2);
    call.run(1);
  } catch (...) {
    failed = true;  // R's error is raised below, outside the handler
  }
  UNPROTECT(1);
  if (failed) Rf_error("direct ducc0 call failed");
  return y;
}
