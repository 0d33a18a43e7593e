// The six transforms: argument checks in each transform's own order, views
// over the caller's memory, the transform lock around ducc0's work, and the
// handlers that turn every failure into a status and a message.
#include <algorithm>  // std::find
#include <complex>    // std::complex
#include <cstddef>    // std::size_t
#include <cstdint>    // int32_t, uint64_t
#include <utility>    // std::move
#include <vector>     // std::vector

#include "contiguous.hpp"   // the short cuts for one contiguous vector
#include "ducc0/fft/fft.h"  // ducc0::detail_fft::{c2c, r2c, c2r, dct, dst}
#include "hermitian.hpp"    // qrv_hermitian_fill, qrv_hermitian_fill_vector
#include "layout.hpp"       // qrv_error and the layout checks
#include "qrv_core.hpp"     // messages, qrv_pool_enter, qrv_pool_leave
#include "qrv_engine.hpp"

namespace {

using ducc0::detail_mav::cfmav;
using ducc0::detail_mav::vfmav;
using qrv_cplx = std::complex<double>;

constexpr std::size_t qrv_real_size = sizeof(double);
constexpr std::size_t qrv_cplx_size = sizeof(qrv_cplx);
static_assert(qrv_cplx_size == 2 * qrv_real_size, "complex is two doubles, real part first");

// The transform lock for one transform's ducc0 work: taken on construction,
// released exactly once by the destructor, also while an exception unwinds.
// A nonzero status from qrv_pool_enter leaves the lock free and the reason in
// the thread's message, so it travels as a qrv_error without a message and
// the destructor never runs.
class qrv_pool_bracket {
 public:
  explicit qrv_pool_bracket(int32_t nthreads) {
    const int32_t status = qrv_pool_enter(nthreads);
    if (status != QRV_STATUS_OK) qrv_throw(status, nullptr);
  }
  ~qrv_pool_bracket() { qrv_pool_leave(); }
  qrv_pool_bracket(const qrv_pool_bracket&) = delete;
  qrv_pool_bracket& operator=(const qrv_pool_bracket&) = delete;
};

// ducc0's thread count: the caller's count, at least 1.
std::size_t qrv_ducc0_threads(int32_t nthreads) {
  return nthreads > 0 ? static_cast<std::size_t>(nthreads) : 1;
}

// Runs `body` and maps its outcome to a status: qrv_error by its own code and
// message (null keeps the thread's message), everything else through the
// common exception mapping. No exception leaves.
template <typename Body>
int32_t qrv_run_transform(Body&& body) noexcept {
  try {
    body();
    return QRV_STATUS_OK;
  } catch (const qrv_error& e) {
    if (e.message != nullptr) qrv_set_message(e.message);
    return e.code;
  } catch (...) {
    return qrv_status_from_exception();
  }
}

void qrv_require_data(const void* x, const void* y) {
  if (x == nullptr || y == nullptr) qrv_throw(QRV_STATUS_INVALID, "NULL data pointer");
}

// Checks layout `b` and throws `message` (status 2) unless it has the rank
// and extents `a`.
void qrv_require_shape(const qrv_shape& a, const qrv_layout* b, const char* message) {
  qrv_check_layout(b);
  if (!qrv_layout_has_shape(b, a)) qrv_throw(QRV_STATUS_SHAPE, message);
}

// The input/output rule: overlapping footprints pass only as the identical
// view, and only for transforms that accept one.
void qrv_check_io_overlap(const void* x, const qrv_shape& in_shape, const qrv_strides& in_strides,
                          std::size_t in_size, const void* y, const qrv_shape& out_shape,
                          const qrv_strides& out_strides, std::size_t out_size, bool same_view_ok) {
  const uint64_t f = qrv_footprint(in_shape, in_strides, in_size);
  const uint64_t g = qrv_footprint(out_shape, out_strides, out_size);
  if (!qrv_regions_overlap(x, f, y, g)) return;
  if (same_view_ok && qrv_same_view(x, in_strides, y, out_strides)) return;
  qrv_throw_overlap(same_view_ok);
}

// The shape of the half spectrum: the last listed axis of extent n holds n/2+1.
qrv_shape qrv_half_shape(const qrv_shape& full, const qrv_axes& axes) {
  qrv_shape half(full);
  half[axes.back()] = full[axes.back()] / 2 + 1;
  return half;
}

// Turns checked strides into view strides, once every check that reads the
// caller's strides has run. An axis of extent 1 never steps, so its stride
// does not change which memory the view covers; it is given stride 0 because
// ducc0's iterators add a stride before they wrap an axis, which overflows
// for the huge strides that such an axis may carry.
void qrv_to_view_strides(const qrv_shape& shape, qrv_strides& strides) {
  for (std::size_t i = 0; i < shape.size(); ++i)
    if (shape[i] == 1) strides[i] = 0;
}

// Which side, if any, holds a half spectrum; the other side's layout then
// fixes the shape.
enum class qrv_halved { neither, output, input };

// What a transform's checks depend on besides its arguments.
struct qrv_io_rule {
  std::size_t in_size;   // bytes per input element
  std::size_t out_size;  // bytes per output element
  qrv_halved halved;
  bool same_view_ok;  // whether input and output may be the identical view
};

// A transform's arguments once every check common to the six has passed,
// ready for ducc0's views.
struct qrv_checked_io {
  qrv_shape full;  // both sides' extents, or the real side's where one is halved
  qrv_shape half;  // the complex side's extents where one is halved, else empty
  qrv_strides in_strides;
  qrv_strides out_strides;
  qrv_axes axes;
  qrv_halved halved;

  const qrv_shape& in_shape() const { return halved == qrv_halved::input ? half : full; }
  const qrv_shape& out_shape() const { return halved == qrv_halved::output ? half : full; }
};

// Leaves out of the checked arguments every axis of extent 1 that is not
// listed, renumbering the axis list. Such an axis takes no part in the
// transform and changes no address, but ducc0 pays for it: its iterators
// merge axes one at a time, at a cost that grows with the square of the rank
// for every listed axis, so a tiny array with 100000 axes would take
// seconds. Listed axes of extent 1 stay: ducc0 applies its conventions for
// the length, and the scale factor, along them.
void qrv_drop_unlisted_unit_axes(qrv_checked_io& c) {
  const std::size_t ndim = c.full.size();
  if (std::find(c.full.begin(), c.full.end(), 1) == c.full.end()) return;
  std::vector<bool> listed(ndim, false);
  for (std::size_t a : c.axes) listed[a] = true;
  std::vector<std::size_t> renumbered(ndim);
  std::size_t k = 0;
  for (std::size_t d = 0; d < ndim; ++d) {
    renumbered[d] = k;
    if (c.full[d] == 1 && !listed[d]) continue;
    c.full[k] = c.full[d];
    if (!c.half.empty()) c.half[k] = c.half[d];
    c.in_strides[k] = c.in_strides[d];
    c.out_strides[k] = c.out_strides[d];
    ++k;
  }
  c.full.resize(k);
  if (!c.half.empty()) c.half.resize(k);
  c.in_strides.resize(k);
  c.out_strides.resize(k);
  for (std::size_t& a : c.axes) a = renumbered[a];
}

// The checks after the data pointers, in the order that each kind of
// transform fixes, up to the first failure.
qrv_checked_io qrv_check_io(const qrv_io_rule& rule, const qrv_layout* in, const void* x,
                            const qrv_layout* out, const void* y, int32_t naxes,
                            const int32_t* axes) {
  qrv_checked_io c;
  c.halved = rule.halved;
  if (rule.halved == qrv_halved::neither) {
    c.full = qrv_shape_from_layout(in);
    qrv_require_shape(c.full, out, "input and output shapes differ");
  } else {
    // The real side fixes the full shape (2k and 2k+1 both halve to k+1),
    // and the axis list the half shape, so both are read before the complex
    // side.
    const bool output_halved = rule.halved == qrv_halved::output;
    c.full = qrv_shape_from_layout(output_halved ? in : out);
    c.axes = qrv_axes_from_list(naxes, axes, c.full.size());
    c.half = qrv_half_shape(c.full, c.axes);
    qrv_require_shape(c.half, output_halved ? out : in,
                      output_halved ? "output shape must halve the last axis"
                                    : "input shape must be the halved output shape");
  }
  c.in_strides = qrv_strides_from_layout(in, c.in_shape(), rule.in_size);
  c.out_strides = qrv_strides_from_layout(out, c.out_shape(), rule.out_size);
  if (rule.halved == qrv_halved::neither) c.axes = qrv_axes_from_list(naxes, axes, c.full.size());
  // Only the output must not overlap itself: an input may read one element
  // many times.
  qrv_check_no_self_overlap(c.out_shape(), c.out_strides);
  qrv_check_io_overlap(x, c.in_shape(), c.in_strides, rule.in_size, y, c.out_shape(), c.out_strides,
                       rule.out_size, rule.same_view_ok);
  qrv_drop_unlisted_unit_axes(c);
  qrv_to_view_strides(c.in_shape(), c.in_strides);
  qrv_to_view_strides(c.out_shape(), c.out_strides);
  return c;
}

template <typename T>
cfmav<T> qrv_input_view(const void* x, const qrv_shape& shape, const qrv_strides& strides) {
  return cfmav<T>(static_cast<const T*>(x), shape, strides);
}

template <typename T>
vfmav<T> qrv_output_view(void* y, const qrv_shape& shape, const qrv_strides& strides) {
  return vfmav<T>(static_cast<T*>(y), shape, strides);
}

// A Fourier transform's checked arguments with its two views.
template <typename In, typename Out>
struct qrv_fourier_io {
  qrv_checked_io args;
  cfmav<In> in;
  vfmav<Out> out;
};

// Every check of a Fourier transform, then its views, input first. The views
// are built before the lock, so the lock covers ducc0's work alone and other
// callers never wait for these allocations; a view that cannot be built (out
// of memory) fails like a rejected argument, with the lock never taken.
template <typename In, typename Out>
qrv_fourier_io<In, Out> qrv_prepare_fourier(const qrv_io_rule& rule, const qrv_layout* in,
                                            const void* x, const qrv_layout* out, void* y,
                                            int32_t naxes, const int32_t* axes) {
  qrv_require_data(x, y);
  qrv_checked_io c = qrv_check_io(rule, in, x, out, y, naxes, axes);
  cfmav<In> in_view = qrv_input_view<In>(x, c.in_shape(), c.in_strides);
  vfmav<Out> out_view = qrv_output_view<Out>(y, c.out_shape(), c.out_strides);
  return {std::move(c), std::move(in_view), std::move(out_view)};
}

// ducc0's work under the transform lock, given ducc0's thread count; the
// message is cleared before the lock is released.
template <typename Work>
void qrv_under_lock(int32_t nthreads, Work&& work) {
  const qrv_pool_bracket bracket(nthreads);
  work(qrv_ducc0_threads(nthreads));
  qrv_clear_message();
}

constexpr bool qrv_same_view_ok = true;
constexpr bool qrv_no_overlap = false;

// The length n of a contiguous vector transformed along its one axis: the
// real side's extent where one side is halved (n/2+1 complex elements on
// the other), else both sides' extent. 0 for any other call: more axes or
// dimensions, strides other than 1, an output that overlaps the input
// (unless `same_view_ok` and it is the input itself), n above `max_length`,
// and every call that a general check would refuse. The short cuts below
// take only vectors of a nonzero length, so every failure keeps the general
// road's order and messages.
uint64_t qrv_contiguous_length(const qrv_io_rule& rule, const qrv_layout* in, const void* x,
                               const qrv_layout* out, const void* y, int32_t naxes,
                               const int32_t* axes, uint64_t max_length) {
  if (x == nullptr || y == nullptr || in == nullptr || out == nullptr || in->ndim != 1 ||
      out->ndim != 1 || in->shape == nullptr || out->shape == nullptr || naxes != 1 ||
      axes == nullptr || axes[0] != 0)
    return 0;
  if ((in->strides != nullptr && in->strides[0] != 1) ||
      (out->strides != nullptr && out->strides[0] != 1))
    return 0;
  const uint64_t n = rule.halved == qrv_halved::input ? out->shape[0] : in->shape[0];
  if (n == 0 || n > max_length) return 0;
  const uint64_t in_count = rule.halved == qrv_halved::input ? n / 2 + 1 : n;
  const uint64_t out_count = rule.halved == qrv_halved::output ? n / 2 + 1 : n;
  if (in->shape[0] != in_count || out->shape[0] != out_count) return 0;
  if (rule.same_view_ok && x == y) return n;
  return qrv_regions_overlap(x, in_count * rule.in_size, y, out_count * rule.out_size) ? 0 : n;
}

// The longest vector that every short cut takes: below the general road's
// limit on element offsets for any element size.
constexpr uint64_t qrv_max_vector = static_cast<uint64_t>(INT64_MAX) / qrv_cplx_size;

// The frame of the four Fourier transforms: one contiguous vector of length
// n (up to max_length) takes `short_cut(n, w)` under the lock, with ducc0's
// thread count w; every other call passes all checks and has its views
// built, and `general(io)` then runs ducc0 under the lock itself, after any
// view of its own.
template <typename In, typename Out, typename ShortCut, typename General>
int32_t qrv_fourier_transform(const qrv_io_rule& rule, uint64_t max_length, const qrv_layout* in,
                              const void* x, const qrv_layout* out, void* y, int32_t naxes,
                              const int32_t* axes, int32_t nthreads, ShortCut&& short_cut,
                              General&& general) noexcept {
  return qrv_run_transform([&] {
    if (const uint64_t n = qrv_contiguous_length(rule, in, x, out, y, naxes, axes, max_length)) {
      qrv_under_lock(nthreads, [&](std::size_t w) { short_cut(n, w); });
      return;
    }
    general(qrv_prepare_fourier<In, Out>(rule, in, x, out, y, naxes, axes));
  });
}

// DCT and DST share every step but the DCT-I length rule and the ducc0 call.
template <bool cosine>
int32_t qrv_real_to_real(const qrv_layout* in, const void* x, const qrv_layout* out, void* y,
                         int32_t naxes, const int32_t* axes, int32_t type, double fct,
                         int32_t ortho, int32_t nthreads) noexcept {
  return qrv_run_transform([&] {
    const qrv_io_rule rule{qrv_real_size, qrv_real_size, qrv_halved::neither, qrv_same_view_ok};
    const uint64_t n = type >= 1 && type <= 4
                           ? qrv_contiguous_length(rule, in, x, out, y, naxes, axes, qrv_max_vector)
                           : 0;
    if (n != 0 && !(cosine && type == 1 && n < 2)) {
      qrv_under_lock(nthreads, [&](std::size_t w) {
        qrv_contiguous_dcst(static_cast<const double*>(x), static_cast<double*>(y), n, cosine, type,
                            fct, ortho != 0, w);
      });
      return;
    }
    qrv_require_data(x, y);
    if (type < 1 || type > 4) qrv_throw(QRV_STATUS_INVALID, "transform type must be 1, 2, 3 or 4");
    const qrv_checked_io c = qrv_check_io(rule, in, x, out, y, naxes, axes);
    if (cosine && type == 1)
      for (std::size_t a : c.axes)
        if (c.full[a] < 2) qrv_throw(QRV_STATUS_SHAPE, "DCT-I needs lengths of at least 2");

    // Unlike the Fourier transforms, DCT and DST take the lock before they
    // build their views: a view that cannot be built (out of memory) then
    // fails inside the bracket, which releases the lock before the handler
    // reports status 4. Every check still runs before the lock.
    qrv_under_lock(nthreads, [&](std::size_t w) {
      const vfmav<double> out_view = qrv_output_view<double>(y, c.full, c.out_strides);
      const cfmav<double> in_view = qrv_input_view<double>(x, c.full, c.in_strides);
      if (cosine)
        ducc0::detail_fft::dct<double>(in_view, out_view, c.axes, type, fct, ortho != 0, w);
      else
        ducc0::detail_fft::dst<double>(in_view, out_view, c.axes, type, fct, ortho != 0, w);
    });
  });
}

}  // namespace

extern "C" int32_t qrv_c2c(const qrv_layout* in, const void* x, const qrv_layout* out, void* y,
                           int32_t naxes, const int32_t* axes, int32_t forward, double fct,
                           int32_t nthreads) {
  return qrv_fourier_transform<qrv_cplx, qrv_cplx>(
      {qrv_cplx_size, qrv_cplx_size, qrv_halved::neither, qrv_same_view_ok},
      qrv_contiguous_c2c_limit - 1, in, x, out, y, naxes, axes, nthreads,
      [&](uint64_t n, std::size_t w) {
        qrv_contiguous_c2c(static_cast<const qrv_cplx*>(x), static_cast<qrv_cplx*>(y), n,
                           forward != 0, fct, w);
      },
      [&](const qrv_fourier_io<qrv_cplx, qrv_cplx>& io) {
        qrv_under_lock(nthreads, [&](std::size_t w) {
          ducc0::detail_fft::c2c<double>(io.in, io.out, io.args.axes, forward != 0, fct, w);
        });
      });
}

extern "C" int32_t qrv_r2c(const qrv_layout* in, const void* x, const qrv_layout* out, void* y,
                           int32_t naxes, const int32_t* axes, int32_t forward, double fct,
                           int32_t nthreads) {
  return qrv_fourier_transform<double, qrv_cplx>(
      {qrv_real_size, qrv_cplx_size, qrv_halved::output, qrv_no_overlap}, qrv_max_vector, in, x,
      out, y, naxes, axes, nthreads,
      [&](uint64_t n, std::size_t w) {
        qrv_contiguous_r2c(static_cast<const double*>(x), static_cast<qrv_cplx*>(y), n,
                           forward != 0, fct, w);
      },
      [&](const qrv_fourier_io<double, qrv_cplx>& io) {
        qrv_under_lock(nthreads, [&](std::size_t w) {
          ducc0::detail_fft::r2c<double>(io.in, io.out, io.args.axes, forward != 0, fct, w);
        });
      });
}

extern "C" int32_t qrv_c2r(const qrv_layout* in, const void* x, const qrv_layout* out, void* y,
                           int32_t naxes, const int32_t* axes, int32_t forward, double fct,
                           int32_t nthreads) {
  return qrv_fourier_transform<qrv_cplx, double>(
      {qrv_cplx_size, qrv_real_size, qrv_halved::input, qrv_no_overlap}, qrv_max_vector, in, x, out,
      y, naxes, axes, nthreads,
      [&](uint64_t n, std::size_t w) {
        qrv_contiguous_c2r(static_cast<const qrv_cplx*>(x), static_cast<double*>(y), n,
                           forward != 0, fct, w);
      },
      [&](const qrv_fourier_io<qrv_cplx, double>& io) {
        qrv_under_lock(nthreads, [&](std::size_t w) {
          // The overload with a read-only input: c2r_mut could overwrite it.
          ducc0::detail_fft::c2r<double>(io.in, io.out, io.args.axes, forward != 0, fct, w);
        });
      });
}

extern "C" int32_t qrv_c2c_real(const qrv_layout* in, const void* x, const qrv_layout* out, void* y,
                                int32_t naxes, const int32_t* axes, int32_t forward, double fct,
                                int32_t nthreads) {
  return qrv_fourier_transform<double, qrv_cplx>(
      {qrv_real_size, qrv_cplx_size, qrv_halved::neither, qrv_no_overlap}, qrv_max_vector, in, x,
      out, y, naxes, axes, nthreads,
      [&](uint64_t n, std::size_t w) {
        qrv_contiguous_r2c(static_cast<const double*>(x), static_cast<qrv_cplx*>(y), n,
                           forward != 0, fct, w);
        qrv_hermitian_fill_vector(static_cast<qrv_cplx*>(y), n);
      },
      [&](const qrv_fourier_io<double, qrv_cplx>& io) {
        // ducc0 writes the leading part of the output, indices 0..n/2 along
        // the halved axis, and the fill the rest; the checks covered the
        // whole output. The halved axis keeps an extent above 1 in the half
        // view whenever it has one in the full view, so the same view
        // strides serve both.
        const vfmav<qrv_cplx> half_view =
            qrv_output_view<qrv_cplx>(y, qrv_half_shape(io.args.full, io.args.axes),
                                      io.args.out_strides);
        qrv_under_lock(nthreads, [&](std::size_t w) {
          ducc0::detail_fft::r2c<double>(io.in, half_view, io.args.axes, forward != 0, fct, w);
          qrv_hermitian_fill(io.out, io.args.axes, w);
        });
      });
}

extern "C" int32_t qrv_dct(const qrv_layout* in, const void* x, const qrv_layout* out, void* y,
                           int32_t naxes, const int32_t* axes, int32_t type, double fct,
                           int32_t ortho, int32_t nthreads) {
  return qrv_real_to_real<true>(in, x, out, y, naxes, axes, type, fct, ortho, nthreads);
}

extern "C" int32_t qrv_dst(const qrv_layout* in, const void* x, const qrv_layout* out, void* y,
                           int32_t naxes, const int32_t* axes, int32_t type, double fct,
                           int32_t ortho, int32_t nthreads) {
  return qrv_real_to_real<false>(in, x, out, y, naxes, axes, type, fct, ortho, nthreads);
}
