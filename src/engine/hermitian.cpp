// Completion of a full complex spectrum through ducc0's hermiteHelper.
#include "hermitian.hpp"

#include <complex>  // std::complex

#include "ducc0/fft/fft.h"  // ducc0::detail_fft::hermiteHelper

void qrv_hermitian_fill(const ducc0::detail_mav::vfmav<std::complex<double>>& full,
                        const ducc0::detail_mav::fmav_info::shape_t& axes,
                        std::size_t nthreads) {
  using cplx = std::complex<double>;
  // Source and target are the same memory: hermiteHelper visits only indices
  // up to n/2 along the halved axis, which the fill never writes except in
  // the self-mirrored planes, where the first visited of two mirrored
  // elements wins.
  const ducc0::detail_mav::cfmav<cplx> source(
      full.data(), static_cast<const ducc0::detail_mav::fmav_info&>(full));
  ducc0::detail_fft::hermiteHelper(
      0, 0, 0, 0, source, full, axes,
      [](const cplx& value, cplx& /*same position*/, cplx& mirror) {
        // Negation flips the sign bit, so a zero imaginary part becomes -0.
        mirror = cplx(value.real(), -value.imag());
      },
      nthreads);
}
