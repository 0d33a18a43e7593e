// ducc0's own short cut for one contiguous vector transformed along its one
// axis: its plan applied to the data, with no views or iterators. The
// engine takes it where the general road would end in the same call, so the
// numbers are the same bit for bit.
#pragma once

#include <complex>  // std::complex
#include <cstddef>  // std::size_t

/// Vectors at least this long are transformed by ducc0's c2c in two
/// dimensions instead, so they take the general road.
constexpr std::size_t qrv_contiguous_c2c_limit = 65536 * 2;

/// ducc0's c2c of the n > 0 elements at x into y, which is x or memory apart
/// from it; n < qrv_contiguous_c2c_limit.
void qrv_contiguous_c2c(const std::complex<double>* x, std::complex<double>* y, std::size_t n,
                        bool forward, double fct, std::size_t nthreads);

/// ducc0's r2c of the n > 0 reals at x into the n/2+1 complex elements at y,
/// apart from x.
void qrv_contiguous_r2c(const double* x, std::complex<double>* y, std::size_t n, bool forward,
                        double fct, std::size_t nthreads);

/// ducc0's c2r of the n/2+1 complex elements at x into the n > 0 reals at y,
/// apart from x.
void qrv_contiguous_c2r(const std::complex<double>* x, double* y, std::size_t n, bool forward,
                        double fct, std::size_t nthreads);

/// ducc0's DCT (`cosine`) or DST of type 1 to 4 of the n > 0 elements at x
/// into y, which is x or memory apart from it; n >= 2 for a DCT-I.
void qrv_contiguous_dcst(const double* x, double* y, std::size_t n, bool cosine, int type,
                         double fct, bool ortho, std::size_t nthreads);
