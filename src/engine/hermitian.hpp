// Completion of a full complex spectrum from the half spectrum of a real array.
#pragma once

#include <complex>  // std::complex
#include <cstddef>  // std::size_t

#include "ducc0/infra/mav.h"  // ducc0::detail_mav::vfmav, fmav_info
#include "qrv_core.hpp"       // QRV_EXPORT

/// `full` holds, at indices 0..n/2 along the last listed axis (extent n), the
/// half spectrum of a real array; writes every other element as the conjugate
/// of its mirror (index (m - j) mod m on each listed axis of extent m), and
/// makes mirrored pairs within the self-mirrored planes exact conjugates.
/// `axes`: at least one, in range, no repeats; `nthreads` >= 1. Runs ducc0's
/// parallel loops on the active pool; exceptions (ducc0's, out of memory) pass.
QRV_EXPORT void qrv_hermitian_fill(const ducc0::detail_mav::vfmav<std::complex<double>>& full,
                                   const ducc0::detail_mav::fmav_info::shape_t& axes,
                                   std::size_t nthreads);
