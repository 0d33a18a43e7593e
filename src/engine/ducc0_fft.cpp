// Instantiates ducc0's multi-dimensional transforms in double precision; the
// rest of the engine sees their declarations in ducc0/fft/fft.h only.
#include <experimental/simd>  // std::experimental::native_simd
#include <type_traits>        // std::is_same_v

#include "ducc0/fft/fftnd_impl.h"

// The build information that the library reports is a fact of this build:
// portable two-double vectors and no fused multiply-add. The fuzzer's clang
// build, which checks memory safety only, gets ducc0's own vector types.
#ifndef QRV_FUZZ_BUILD
static_assert(
    std::is_same_v<ducc0::detail_simd::native_simd<double>, std::experimental::native_simd<double>>,
    "ducc0 must use the standard library's portable SIMD types");
static_assert(ducc0::detail_simd::native_simd<double>::size() == 2,
              "ducc0's vectors must hold two doubles: build without -march flags");
#if defined(__FMA__) || defined(__FMA4__) || defined(__AVX__)
#error "build without -march/AVX/FMA flags: the library promises no fused multiply-add"
#endif
#endif  // QRV_FUZZ_BUILD

namespace ducc0 {
namespace detail_fft {

// Only the overloads that the engine calls.
template void c2c(const cfmav<std::complex<double>>& in, const vfmav<std::complex<double>>& out,
                  const shape_t& axes, bool forward, double fct, size_t nthreads);
template void r2c(const cfmav<double>& in, const vfmav<std::complex<double>>& out,
                  const shape_t& axes, bool forward, double fct, size_t nthreads);
template void c2r(const cfmav<std::complex<double>>& in, const vfmav<double>& out,
                  const shape_t& axes, bool forward, double fct, size_t nthreads);
template void dct(const cfmav<double>& in, const vfmav<double>& out, const shape_t& axes, int type,
                  double fct, bool ortho, size_t nthreads);
template void dst(const cfmav<double>& in, const vfmav<double>& out, const shape_t& axes, int type,
                  double fct, bool ortho, size_t nthreads);

}  // namespace detail_fft
}  // namespace ducc0
