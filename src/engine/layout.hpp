// The engine's exception type and the checks that every transform runs on its
// layouts, axis list and data pointers before it touches any data.
#pragma once

#include <cstddef>  // std::size_t
#include <cstdint>  // int32_t, uint64_t

#include "ducc0/infra/mav.h"  // ducc0::detail_mav::fmav_info
#include "qrv_engine.hpp"     // qrv_layout

/// Extents, one per axis, in the shape type that fmav_info takes.
using qrv_shape = ducc0::detail_mav::fmav_info::shape_t;
/// Element strides, one per axis, in the stride type that fmav_info takes.
using qrv_strides = ducc0::detail_mav::fmav_info::stride_t;
/// Axis numbers in the order listed, in the axis-list type of ducc0's transforms.
using qrv_axes = ducc0::detail_mav::fmav_info::shape_t;

/// A rejected argument: a status code (never 0) and a static reason, or null
/// when the calling thread's message already holds the reason. Deliberately
/// not a std::exception: only the transforms catch it, and no handler for
/// standard exceptions can swallow it on the way.
struct qrv_error {
  int32_t code;
  const char* message;
};

/// Throws qrv_error{code, message}; `message` must be static or null.
[[noreturn]] void qrv_throw(int32_t code, const char* message);
/// Throws the overlap failure: the message names the same-view exception only
/// for the transforms that accept one (`same_view_ok`).
[[noreturn]] void qrv_throw_overlap(bool same_view_ok);

/// Checks that `layout` is usable: 1 "invalid layout", 2 "zero extent in layout".
void qrv_check_layout(const qrv_layout* layout);

/// qrv_check_layout, then a copy of the extents.
qrv_shape qrv_shape_from_layout(const qrv_layout* layout);

/// Whether the checked `layout` has the rank and extents `extents`.
bool qrv_layout_has_shape(const qrv_layout* layout, const qrv_shape& extents);

/// The element strides of `layout` for `extents` (which may differ from the
/// layout's own, e.g. a half spectrum): given strides are checked to be
/// non-negative with the largest element offset at most (2^63-1)/elem_size;
/// null strides give the column-major strides, with the element count at most
/// that bound. Reads only `layout->strides`.
qrv_strides qrv_strides_from_layout(const qrv_layout* layout, const qrv_shape& extents,
                                    std::size_t elem_size);

/// Checks the axis list against `ndim` dimensions and returns it in order.
qrv_axes qrv_axes_from_list(int32_t naxes, const int32_t* axes, uint64_t ndim);

/// Rejects an output whose elements could share memory: sorted by stride, the
/// axes longer than 1 must each step past everything the previous ones span.
void qrv_check_no_self_overlap(const qrv_shape& extents, const qrv_strides& strides);

/// Bytes from the data pointer to the end of the element with the largest
/// offset. No wrap for strides accepted by qrv_strides_from_layout.
uint64_t qrv_footprint(const qrv_shape& extents, const qrv_strides& strides, std::size_t elem_size);

/// Whether [p, p+f) and [q, q+g) intersect; regions that only touch do not.
bool qrv_regions_overlap(const void* p, uint64_t f, const void* q, uint64_t g);

/// Same data pointer and the same element strides axis by axis.
bool qrv_same_view(const void* x, const qrv_strides& in_strides, const void* y,
                   const qrv_strides& out_strides);
