// The six transforms: argument checks in each transform's own order, views
// over the caller's memory, the transform lock around ducc0's work, and the
// handlers that turn every failure into a status and a message.
#include <complex>  // std::complex
#include <cstddef>  // std::size_t
#include <cstdint>  // int32_t

#include "ducc0/fft/fft.h"  // ducc0::detail_fft::{c2c, r2c, c2r, dct, dst}
#include "hermitian.hpp"    // qrv_hermitian_fill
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
void qrv_check_io_overlap(const void* x, const qrv_shape& in_shape,
                          const qrv_strides& in_strides, std::size_t in_size,
                          const void* y, const qrv_shape& out_shape,
                          const qrv_strides& out_strides, std::size_t out_size,
                          bool same_view_ok) {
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

template <typename T>
cfmav<T> qrv_input_view(const void* x, const qrv_shape& shape, const qrv_strides& strides) {
  return cfmav<T>(static_cast<const T*>(x), shape, strides);
}

template <typename T>
vfmav<T> qrv_output_view(void* y, const qrv_shape& shape, const qrv_strides& strides) {
  return vfmav<T>(static_cast<T*>(y), shape, strides);
}

// DCT and DST share every step but the DCT-I length rule and the ducc0 call.
template <bool cosine>
int32_t qrv_real_to_real(const qrv_layout* in, const void* x, const qrv_layout* out, void* y,
                         int32_t naxes, const int32_t* axes, int32_t type, double fct,
                         int32_t ortho, int32_t nthreads) noexcept {
  return qrv_run_transform([&] {
    qrv_require_data(x, y);
    if (type < 1 || type > 4)
      qrv_throw(QRV_STATUS_INVALID, "transform type must be 1, 2, 3 or 4");
    const qrv_shape shape = qrv_shape_from_layout(in);
    qrv_require_shape(shape, out, "input and output shapes differ");
    qrv_strides in_strides = qrv_strides_from_layout(in, shape, qrv_real_size);
    qrv_strides out_strides = qrv_strides_from_layout(out, shape, qrv_real_size);
    const qrv_axes axis_list = qrv_axes_from_list(naxes, axes, shape.size());
    qrv_check_no_self_overlap(shape, out_strides);
    qrv_check_io_overlap(x, shape, in_strides, qrv_real_size, y, shape, out_strides,
                         qrv_real_size, true);
    if (cosine && type == 1)
      for (std::size_t a : axis_list)
        if (shape[a] < 2) qrv_throw(QRV_STATUS_SHAPE, "DCT-I needs lengths of at least 2");

    // Here the views are built under the lock.
    const qrv_pool_bracket bracket(nthreads);
    qrv_to_view_strides(shape, in_strides);
    qrv_to_view_strides(shape, out_strides);
    const vfmav<double> out_view = qrv_output_view<double>(y, shape, out_strides);
    const cfmav<double> in_view = qrv_input_view<double>(x, shape, in_strides);
    if (cosine)
      ducc0::detail_fft::dct<double>(in_view, out_view, axis_list, type, fct, ortho != 0,
                                     qrv_ducc0_threads(nthreads));
    else
      ducc0::detail_fft::dst<double>(in_view, out_view, axis_list, type, fct, ortho != 0,
                                     qrv_ducc0_threads(nthreads));
    qrv_clear_message();
  });
}

}  // namespace

extern "C" int32_t qrv_c2c(const qrv_layout* in, const void* x, const qrv_layout* out,
                           void* y, int32_t naxes, const int32_t* axes, int32_t forward,
                           double fct, int32_t nthreads) {
  return qrv_run_transform([&] {
    qrv_require_data(x, y);
    const qrv_shape shape = qrv_shape_from_layout(in);
    qrv_require_shape(shape, out, "input and output shapes differ");
    qrv_strides in_strides = qrv_strides_from_layout(in, shape, qrv_cplx_size);
    qrv_strides out_strides = qrv_strides_from_layout(out, shape, qrv_cplx_size);
    const qrv_axes axis_list = qrv_axes_from_list(naxes, axes, shape.size());
    qrv_check_no_self_overlap(shape, out_strides);
    qrv_check_io_overlap(x, shape, in_strides, qrv_cplx_size, y, shape, out_strides,
                         qrv_cplx_size, true);
    qrv_to_view_strides(shape, in_strides);
    qrv_to_view_strides(shape, out_strides);
    const cfmav<qrv_cplx> in_view = qrv_input_view<qrv_cplx>(x, shape, in_strides);
    const vfmav<qrv_cplx> out_view = qrv_output_view<qrv_cplx>(y, shape, out_strides);

    const qrv_pool_bracket bracket(nthreads);
    ducc0::detail_fft::c2c<double>(in_view, out_view, axis_list, forward != 0, fct,
                                   qrv_ducc0_threads(nthreads));
    qrv_clear_message();
  });
}

extern "C" int32_t qrv_r2c(const qrv_layout* in, const void* x, const qrv_layout* out,
                           void* y, int32_t naxes, const int32_t* axes, int32_t forward,
                           double fct, int32_t nthreads) {
  return qrv_run_transform([&] {
    qrv_require_data(x, y);
    // The axis list decides the half shape, so it is checked before the
    // complex side is read.
    const qrv_shape full = qrv_shape_from_layout(in);
    const qrv_axes axis_list = qrv_axes_from_list(naxes, axes, full.size());
    const qrv_shape half = qrv_half_shape(full, axis_list);
    qrv_require_shape(half, out, "output shape must halve the last axis");
    qrv_strides in_strides = qrv_strides_from_layout(in, full, qrv_real_size);
    qrv_strides out_strides = qrv_strides_from_layout(out, half, qrv_cplx_size);
    qrv_check_no_self_overlap(half, out_strides);
    qrv_check_io_overlap(x, full, in_strides, qrv_real_size, y, half, out_strides,
                         qrv_cplx_size, false);
    qrv_to_view_strides(full, in_strides);
    qrv_to_view_strides(half, out_strides);
    const cfmav<double> in_view = qrv_input_view<double>(x, full, in_strides);
    const vfmav<qrv_cplx> out_view = qrv_output_view<qrv_cplx>(y, half, out_strides);

    const qrv_pool_bracket bracket(nthreads);
    ducc0::detail_fft::r2c<double>(in_view, out_view, axis_list, forward != 0, fct,
                                   qrv_ducc0_threads(nthreads));
    qrv_clear_message();
  });
}

extern "C" int32_t qrv_c2r(const qrv_layout* in, const void* x, const qrv_layout* out,
                           void* y, int32_t naxes, const int32_t* axes, int32_t forward,
                           double fct, int32_t nthreads) {
  return qrv_run_transform([&] {
    qrv_require_data(x, y);
    // The real output decides the full shape (2k and 2k+1 both halve to k+1),
    // so it is read first.
    const qrv_shape full = qrv_shape_from_layout(out);
    const qrv_axes axis_list = qrv_axes_from_list(naxes, axes, full.size());
    const qrv_shape half = qrv_half_shape(full, axis_list);
    qrv_require_shape(half, in, "input shape must be the halved output shape");
    qrv_strides in_strides = qrv_strides_from_layout(in, half, qrv_cplx_size);
    qrv_strides out_strides = qrv_strides_from_layout(out, full, qrv_real_size);
    qrv_check_no_self_overlap(full, out_strides);
    qrv_check_io_overlap(x, half, in_strides, qrv_cplx_size, y, full, out_strides,
                         qrv_real_size, false);
    qrv_to_view_strides(half, in_strides);
    qrv_to_view_strides(full, out_strides);
    const cfmav<qrv_cplx> in_view = qrv_input_view<qrv_cplx>(x, half, in_strides);
    const vfmav<double> out_view = qrv_output_view<double>(y, full, out_strides);

    const qrv_pool_bracket bracket(nthreads);
    // The overload with a read-only input: c2r_mut could overwrite it.
    ducc0::detail_fft::c2r<double>(in_view, out_view, axis_list, forward != 0, fct,
                                   qrv_ducc0_threads(nthreads));
    qrv_clear_message();
  });
}

extern "C" int32_t qrv_c2c_real(const qrv_layout* in, const void* x, const qrv_layout* out,
                                void* y, int32_t naxes, const int32_t* axes,
                                int32_t forward, double fct, int32_t nthreads) {
  return qrv_run_transform([&] {
    qrv_require_data(x, y);
    const qrv_shape shape = qrv_shape_from_layout(in);
    qrv_require_shape(shape, out, "input and output shapes differ");
    qrv_strides in_strides = qrv_strides_from_layout(in, shape, qrv_real_size);
    qrv_strides out_strides = qrv_strides_from_layout(out, shape, qrv_cplx_size);
    const qrv_axes axis_list = qrv_axes_from_list(naxes, axes, shape.size());
    // The whole output is written, so the whole output is checked.
    qrv_check_no_self_overlap(shape, out_strides);
    qrv_check_io_overlap(x, shape, in_strides, qrv_real_size, y, shape, out_strides,
                         qrv_cplx_size, false);
    qrv_to_view_strides(shape, in_strides);
    // The halved axis keeps an extent above 1 in the half view whenever it
    // has one in the full view, so the same view strides serve both.
    qrv_to_view_strides(shape, out_strides);
    const cfmav<double> in_view = qrv_input_view<double>(x, shape, in_strides);
    const vfmav<qrv_cplx> full_view = qrv_output_view<qrv_cplx>(y, shape, out_strides);
    // The leading part of the output, indices 0..n/2 along the halved axis.
    const vfmav<qrv_cplx> half_view =
        qrv_output_view<qrv_cplx>(y, qrv_half_shape(shape, axis_list), out_strides);

    const qrv_pool_bracket bracket(nthreads);
    const std::size_t w = qrv_ducc0_threads(nthreads);
    ducc0::detail_fft::r2c<double>(in_view, half_view, axis_list, forward != 0, fct, w);
    qrv_hermitian_fill(full_view, axis_list, w);
    qrv_clear_message();
  });
}

extern "C" int32_t qrv_dct(const qrv_layout* in, const void* x, const qrv_layout* out,
                           void* y, int32_t naxes, const int32_t* axes, int32_t type,
                           double fct, int32_t ortho, int32_t nthreads) {
  return qrv_real_to_real<true>(in, x, out, y, naxes, axes, type, fct, ortho, nthreads);
}

extern "C" int32_t qrv_dst(const qrv_layout* in, const void* x, const qrv_layout* out,
                           void* y, int32_t naxes, const int32_t* axes, int32_t type,
                           double fct, int32_t ortho, int32_t nthreads) {
  return qrv_real_to_real<false>(in, x, out, y, naxes, axes, type, fct, ortho, nthreads);
}
