// Completion of a full complex spectrum from its half spectrum: ducc0's
// hermiteHelper for the self-mirrored planes, a loop in memory order for the
// rest.
#include "hermitian.hpp"

#include <complex>  // std::complex
#include <utility>  // std::move
#include <vector>   // std::vector

#include "ducc0/fft/fft.h"          // ducc0::detail_fft::hermiteHelper
#include "ducc0/infra/threading.h"  // ducc0::detail_threading::execParallel

namespace {

using cplx = std::complex<double>;
using ducc0::detail_mav::cfmav;
using ducc0::detail_mav::fmav_info;
using ducc0::detail_mav::vfmav;

// Below this many elements to write, a parallel region costs more than the
// copy it would share out.
constexpr std::size_t qrv_fill_parallel_min = 32768;

// Negation flips the sign bit, so a zero imaginary part becomes -0.
inline cplx qrv_conj(const cplx& v) { return cplx(v.real(), -v.imag()); }

// The plane at index k of the halved axis h, as a view of extent 1 along h;
// along h it is its own mirror, so hermiteHelper pairs elements within it.
// Source and target are the same memory, so of two different mirrored
// elements the first visited keeps its value and the other becomes its
// conjugate, and an element that is its own mirror becomes its conjugate.
void qrv_fill_plane(const vfmav<cplx>& full, const fmav_info::shape_t& axes, std::size_t k,
                    std::size_t nthreads) {
  const std::size_t h = axes.back();
  fmav_info::shape_t shape = full.shape();
  const fmav_info::stride_t& strides = full.stride();
  shape[h] = 1;
  cplx* data = full.data() + static_cast<std::ptrdiff_t>(k) * strides[h];
  const vfmav<cplx> plane(data, shape, strides);
  const cfmav<cplx> source(data, shape, strides);
  ducc0::detail_fft::hermiteHelper(
      0, 0, 0, 0, source, plane, axes,
      [](const cplx& value, cplx& /*same position*/, cplx& mirror) { mirror = qrv_conj(value); },
      plane.size() >= qrv_fill_parallel_min ? nthreads : 1);
}

// Everything above n/2 along the halved axis: the conjugate of the mirror,
// which lies strictly between the two self-mirrored planes and is written by
// no step of the fill, so the order of the writes does not matter. Axis 0 is
// innermost, the memory order of column-major arrays.
class qrv_upper_fill {
 public:
  qrv_upper_fill(const vfmav<cplx>& full, const fmav_info::shape_t& axes)
      : base_(full.data()),
        shape_(full.shape()),
        strides_(full.stride()),
        listed_(shape_.size(), false),
        h_(axes.back()) {
    for (std::size_t a : axes) listed_[a] = true;
  }

  std::size_t top() const { return shape_.size() - 1; }
  std::size_t lo(std::size_t d) const { return d == h_ ? shape_[d] / 2 + 1 : 0; }
  std::size_t hi(std::size_t d) const { return shape_[d]; }

  std::size_t count() const {
    std::size_t c = 1;
    for (std::size_t d = 0; d < shape_.size(); ++d) c *= hi(d) - lo(d);
    return c;
  }

  // Writes indices [first, last) of axis d, everything below it in full, at
  // target offset t from the mirrored source offset s.
  void run(std::size_t d, std::size_t first, std::size_t last, std::ptrdiff_t t,
           std::ptrdiff_t s) const {
    const std::ptrdiff_t st = strides_[d];
    const std::size_t m = shape_[d];
    std::size_t j = first;
    if (d == 0) {
      if (!listed_[0]) {
        for (; j < last; ++j) base_[t + idx(j) * st] = qrv_conj(base_[s + idx(j) * st]);
        return;
      }
      if (j == 0 && j < last) base_[t] = qrv_conj(base_[s]), ++j;
      for (; j < last; ++j) base_[t + idx(j) * st] = qrv_conj(base_[s + idx(m - j) * st]);
      return;
    }
    for (; j < last; ++j) {
      const std::size_t js = listed_[d] && j != 0 ? m - j : j;
      run(d - 1, lo(d - 1), hi(d - 1), t + idx(j) * st, s + idx(js) * st);
    }
  }

 private:
  static std::ptrdiff_t idx(std::size_t i) { return static_cast<std::ptrdiff_t>(i); }

  cplx* base_;
  const fmav_info::shape_t& shape_;  // full's own, which outlives the fill
  const fmav_info::stride_t& strides_;
  std::vector<bool> listed_;
  std::size_t h_;
};

// `full` without its axes of extent 1, the halved axis excepted, and the
// axis list renumbered to match. Index 0 is such an axis's only index and
// its own mirror, so dropping it changes neither which elements pair up nor
// the order in which they are visited. Every axis left but the halved one
// has an extent of at least 2, so there are fewer of them than bits in the
// element count, and the walks below, which recurse once per axis, stay
// shallow however many axes of extent 1 a layout carries.
struct qrv_squeezed {
  vfmav<cplx> view;
  fmav_info::shape_t axes;
};

qrv_squeezed qrv_squeeze(const vfmav<cplx>& full, const fmav_info::shape_t& axes) {
  const std::size_t h = axes.back();
  const auto kept = [&](std::size_t d) { return full.shape(d) > 1 || d == h; };
  fmav_info::shape_t shape, renumbered(full.ndim());
  fmav_info::stride_t strides;
  for (std::size_t d = 0; d < full.ndim(); ++d) {
    renumbered[d] = shape.size();
    if (!kept(d)) continue;
    shape.push_back(full.shape(d));
    strides.push_back(full.stride(d));
  }
  fmav_info::shape_t kept_axes;
  for (std::size_t a : axes)
    if (kept(a)) kept_axes.push_back(renumbered[a]);
  return {vfmav<cplx>(full.data(), shape, strides), std::move(kept_axes)};
}

void qrv_fill(const vfmav<cplx>& full, const fmav_info::shape_t& axes, std::size_t nthreads) {
  const std::size_t n = full.shape(axes.back());
  qrv_fill_plane(full, axes, 0, nthreads);
  if (n % 2 == 0) qrv_fill_plane(full, axes, n / 2, nthreads);

  const qrv_upper_fill upper(full, axes);
  const std::size_t top = upper.top();
  if (upper.count() == 0) return;
  if (nthreads <= 1 || upper.count() < qrv_fill_parallel_min) {
    upper.run(top, upper.lo(top), upper.hi(top), 0, 0);
    return;
  }
  // Disjoint ranges of the outermost axis: no element is written twice, and
  // nothing written is read.
  ducc0::detail_threading::execParallel(upper.lo(top), upper.hi(top), nthreads,
                                        [&upper, top](std::size_t first, std::size_t last) {
                                          upper.run(top, first, last, 0, 0);
                                        });
}

}  // namespace

void qrv_hermitian_fill(const vfmav<cplx>& full, const fmav_info::shape_t& axes,
                        std::size_t nthreads) {
  const qrv_squeezed s = qrv_squeeze(full, axes);
  qrv_fill(s.view, s.axes, nthreads);
}

void qrv_hermitian_fill_vector(cplx* full, std::size_t n) {
  full[0] = qrv_conj(full[0]);
  if (n % 2 == 0) full[n / 2] = qrv_conj(full[n / 2]);
  for (std::size_t j = n / 2 + 1; j < n; ++j) full[j] = qrv_conj(full[n - j]);
}
