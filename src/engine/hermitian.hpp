// Completion of a full complex spectrum from the half spectrum of a real array.
#pragma once

#include <complex>  // std::complex
#include <cstddef>  // std::size_t

#include "ducc0/infra/mav.h"  // ducc0::detail_mav::vfmav, fmav_info

/// `full` holds, at indices 0..n/2 along the last listed axis (extent n), the
/// half spectrum of a real array; writes every other element as the conjugate
/// of its mirror (index (m - j) mod m on each listed axis of extent m), and
/// within the self-mirrored planes (k = 0 and, for even n, k = n/2) makes the
/// second of two mirrored elements, in ducc0's hermiteHelper order (axis 0
/// outermost), the conjugate of the first, and an element that is its own
/// mirror its own conjugate. `axes`: at least one, in range, no repeats;
/// `nthreads` >= 1. Runs parallel loops on the active pool; exceptions
/// (ducc0's, out of memory) pass. Any rank: axes of extent 1 cost no depth.
/// Shared with the transforms only, so it is not exported from the library.
void qrv_hermitian_fill(const ducc0::detail_mav::vfmav<std::complex<double>>& full,
                        const ducc0::detail_mav::fmav_info::shape_t& axes, std::size_t nthreads);

/// qrv_hermitian_fill of a contiguous vector of n > 0 elements along its one
/// axis, without a view: element 0, and n/2 for an even n, become their own
/// conjugates, and each element above n/2 the conjugate of its mirror.
void qrv_hermitian_fill_vector(std::complex<double>* full, std::size_t n);
