// ducc0's transforms called directly on views built once; compiled at -O3
// without contraction, as the package compiles the code that instantiates them.
#include "direct_ducc0.hpp"

#include <complex>     // std::complex
#include <cstddef>     // size_t, ptrdiff_t
#include <functional>  // std::function
#include <optional>    // std::optional
#include <utility>     // std::move

#include "ducc0/fft/fft.h"  // ducc0::c2c, r2c, c2r, dct, dst, hermiteHelper

namespace qrv_bench {

namespace {

using cplx = std::complex<double>;
using ducc0::cfmav;
using ducc0::fmav_info;
using ducc0::vfmav;

fmav_info col_major(const std::vector<uint64_t>& shape) {
  fmav_info::shape_t shp(shape.begin(), shape.end());
  fmav_info::stride_t str(shape.size());
  ptrdiff_t acc = 1;
  for (size_t i = 0; i < shape.size(); ++i) {
    str[i] = acc;
    acc *= static_cast<ptrdiff_t>(shape[i]);
  }
  return fmav_info(shp, str);
}

/// Forwards everything to the pool that was active when it was made and
/// counts the parallel regions opened on it.
class counting_pool final : public ducc0::detail_threading::thread_pool {
 public:
  explicit counting_pool(thread_pool* inner) : inner_(inner) {}
  size_t nthreads() const override { return inner_->nthreads(); }
  size_t adjust_nthreads(size_t n) const override { return inner_->adjust_nthreads(n); }
  void submit(std::function<void()> work) override { inner_->submit(std::move(work)); }
  void parallel_for(size_t n, std::function<void(size_t)> work) override {
    if (n > 1) ++regions;
    thread_pool::parallel_for(n, std::move(work));
  }
  size_t regions = 0;

 private:
  thread_pool* inner_;
};

}  // namespace

void empty_region(int nthreads) {
  ducc0::execParallel(static_cast<size_t>(nthreads), [](size_t) {});
}

struct direct_call::views {
  kind k;
  int type;
  fmav_info::shape_t axes;
  // Only the pair that the kind needs is non-empty.
  std::optional<cfmav<cplx>> cin;
  std::optional<vfmav<cplx>> cout;
  std::optional<cfmav<double>> rin;
  std::optional<vfmav<double>> rout;
  std::optional<vfmav<cplx>> cout_half;  // c2c_real: the first half of the full output
};

direct_call::direct_call(kind k, const std::vector<uint64_t>& shape, const double* x, double* y,
                         int type)
    : v_(new views) {
  v_->k = k;
  v_->type = type;
  for (size_t i = 0; i < shape.size(); ++i) v_->axes.push_back(i);
  std::vector<uint64_t> half(shape);
  half.back() = half.back() / 2 + 1;
  const auto* cx = reinterpret_cast<const cplx*>(x);
  auto* cy = reinterpret_cast<cplx*>(y);
  switch (k) {
    case kind::c2c:
      v_->cin.emplace(cx, col_major(shape));
      v_->cout.emplace(cy, col_major(shape));
      break;
    case kind::r2c:
      v_->rin.emplace(x, col_major(shape));
      v_->cout.emplace(cy, col_major(half));
      break;
    case kind::c2r:
      v_->cin.emplace(cx, col_major(half));
      v_->rout.emplace(y, col_major(shape));
      break;
    case kind::c2c_real: {
      v_->rin.emplace(x, col_major(shape));
      v_->cout.emplace(cy, col_major(shape));
      // The half spectrum lives in the full array, with the full strides.
      const fmav_info full = col_major(shape);
      v_->cout_half.emplace(cy,
                            fmav_info(fmav_info::shape_t(half.begin(), half.end()), full.stride()));
      break;
    }
    case kind::dct:
    case kind::dst:
      v_->rin.emplace(x, col_major(shape));
      v_->rout.emplace(y, col_major(shape));
      break;
  }
}

direct_call::~direct_call() = default;

void direct_call::run(int nthreads) const {
  const size_t nt = static_cast<size_t>(nthreads);
  const views& v = *v_;
  switch (v.k) {
    case kind::c2c: ducc0::c2c(*v.cin, *v.cout, v.axes, true, 1.0, nt); break;
    case kind::r2c: ducc0::r2c(*v.rin, *v.cout, v.axes, true, 1.0, nt); break;
    case kind::c2r: ducc0::c2r(*v.cin, *v.rout, v.axes, true, 1.0, nt); break;
    case kind::c2c_real: {
      ducc0::r2c(*v.rin, *v.cout_half, v.axes, true, 1.0, nt);
      const cfmav<cplx> source(v.cout->data(), static_cast<const fmav_info&>(*v.cout));
      ducc0::detail_fft::hermiteHelper(
          0, 0, 0, 0, source, *v.cout, v.axes,
          [](const cplx& value, cplx&, cplx& mirror) { mirror = std::conj(value); }, nt);
      break;
    }
    case kind::dct: ducc0::dct(*v.rin, *v.rout, v.axes, v.type, 1.0, false, nt); break;
    case kind::dst: ducc0::dst(*v.rin, *v.rout, v.axes, v.type, 1.0, false, nt); break;
  }
}

size_t direct_call::count_regions(int nthreads) const {
  counting_pool counter(ducc0::detail_threading::get_active_pool());
  ducc0::detail_threading::ScopedUseThreadPool use(counter);
  run(nthreads);
  return counter.regions;
}

}  // namespace qrv_bench
