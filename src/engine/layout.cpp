// Validation of layout records, axis lists and input/output overlap.
#include "layout.hpp"

#include <algorithm>  // std::sort, std::fill_n, std::equal, std::min
#include <cstdint>    // uint64_t, uintptr_t, INT64_MAX
#include <vector>     // std::vector

namespace {

// Working storage for `n` elements: in the frame for up to N of them, on the
// heap beyond, so that the common low ranks cost no allocation.
template <typename T, std::size_t N>
class qrv_scratch {
 public:
  explicit qrv_scratch(std::size_t n)
      : heap_(n > N ? n : 0), data_(n > N ? heap_.data() : local_) {}
  qrv_scratch(const qrv_scratch&) = delete;
  qrv_scratch& operator=(const qrv_scratch&) = delete;
  T* data() { return data_; }
  T& operator[](std::size_t i) { return data_[i]; }

 private:
  T local_[N];
  std::vector<T> heap_;
  T* data_;
};

// Largest element offset (given strides) or element count (null strides) for
// an element of `elem_size` bytes: its byte offset then stays within ptrdiff_t.
uint64_t qrv_offset_limit(std::size_t elem_size) {
  return static_cast<uint64_t>(INT64_MAX) / elem_size;
}

}  // namespace

void qrv_throw(int32_t code, const char* message) { throw qrv_error{code, message}; }

void qrv_throw_overlap(bool same_view_ok) {
  qrv_throw(QRV_STATUS_INVALID, same_view_ok ? "input and output overlap but are not the same view"
                                             : "input and output must not overlap");
}

void qrv_check_layout(const qrv_layout* layout) {
  if (layout == nullptr || layout->ndim <= 0 || layout->shape == nullptr)
    qrv_throw(QRV_STATUS_INVALID, "invalid layout");
  for (int32_t i = 0; i < layout->ndim; ++i)
    if (layout->shape[i] == 0) qrv_throw(QRV_STATUS_SHAPE, "zero extent in layout");
}

qrv_shape qrv_shape_from_layout(const qrv_layout* layout) {
  qrv_check_layout(layout);
  return qrv_shape(layout->shape, layout->shape + layout->ndim);
}

bool qrv_layout_has_shape(const qrv_layout* layout, const qrv_shape& extents) {
  return static_cast<std::size_t>(layout->ndim) == extents.size() &&
         std::equal(extents.begin(), extents.end(), layout->shape);
}

qrv_strides qrv_strides_from_layout(const qrv_layout* layout, const qrv_shape& extents,
                                    std::size_t elem_size) {
  const uint64_t limit = qrv_offset_limit(elem_size);
  qrv_strides strides(extents.size());
  if (layout->strides != nullptr) {
    // Invariant: sum <= limit, so limit - sum never wraps. Each axis is checked
    // fully (sign, then bound) before the next one is read.
    uint64_t sum = 0;
    for (std::size_t i = 0; i < extents.size(); ++i) {
      const int64_t s = layout->strides[i];
      if (s < 0) qrv_throw(QRV_STATUS_INVALID, "negative strides are not supported");
      const uint64_t us = static_cast<uint64_t>(s);
      const uint64_t steps = extents[i] - 1;
      if (us != 0 && (limit - sum) / us < steps)
        qrv_throw(QRV_STATUS_OVERFLOW, "strided layout overflows ptrdiff_t");
      sum += us * steps;
      strides[i] = s;
    }
  } else {
    // Column-major: invariant product <= limit.
    uint64_t product = 1;
    for (std::size_t i = 0; i < extents.size(); ++i) {
      strides[i] = static_cast<std::ptrdiff_t>(product);
      if (limit / product < extents[i]) qrv_throw(QRV_STATUS_OVERFLOW, "array too large");
      product *= extents[i];
    }
  }
  return strides;
}

qrv_axes qrv_axes_from_list(int32_t naxes, const int32_t* axes, uint64_t ndim) {
  if (naxes <= 0 || axes == nullptr) qrv_throw(QRV_STATUS_INVALID, "no axes given");
  // A list longer than ndim must repeat an axis and is refused at its first
  // repeat, so room for ndim entries is all an accepted list needs; a huge
  // naxes must not cost memory before the entries are even read.
  qrv_axes list;
  list.reserve(std::min(static_cast<uint64_t>(naxes), ndim));
  // One flag per dimension keeps the duplicate test linear; ndim is the size
  // of an extents vector that already exists, so this costs far less.
  qrv_scratch<unsigned char, 64> seen(ndim);
  std::fill_n(seen.data(), ndim, static_cast<unsigned char>(0));
  for (int32_t k = 0; k < naxes; ++k) {
    const int32_t a = axes[k];
    if (a < 0 || static_cast<uint64_t>(a) >= ndim)
      qrv_throw(QRV_STATUS_INVALID, "axis out of range");
    if (seen[static_cast<std::size_t>(a)] != 0) qrv_throw(QRV_STATUS_INVALID, "duplicate axis");
    seen[static_cast<std::size_t>(a)] = 1;
    list.push_back(static_cast<std::size_t>(a));
  }
  return list;
}

void qrv_check_no_self_overlap(const qrv_shape& extents, const qrv_strides& strides) {
  qrv_scratch<std::size_t, 64> order(extents.size());
  std::size_t count = 0;
  for (std::size_t i = 0; i < extents.size(); ++i)
    if (extents[i] > 1) order[count++] = i;
  std::sort(order.data(), order.data() + count,
            [&](std::size_t a, std::size_t b) { return strides[a] < strides[b]; });
  // For accepted strides s * n <= 2 * limit, far inside int64_t.
  int64_t expected = 1;
  for (std::size_t j = 0; j < count; ++j) {
    const std::size_t k = order[j];
    if (strides[k] < expected) qrv_throw(QRV_STATUS_INVALID, "output layout overlaps itself");
    expected = strides[k] * static_cast<int64_t>(extents[k]);
  }
}

uint64_t qrv_footprint(const qrv_shape& extents, const qrv_strides& strides,
                       std::size_t elem_size) {
  uint64_t last = 0;
  for (std::size_t i = 0; i < extents.size(); ++i)
    last += (extents[i] - 1) * static_cast<uint64_t>(strides[i]);
  return elem_size * (last + 1);
}

bool qrv_regions_overlap(const void* p, uint64_t f, const void* q, uint64_t g) {
  // Differences instead of p + f and q + g: the sums could wrap for regions
  // near the top of the address space, the differences cannot.
  const uintptr_t a = reinterpret_cast<uintptr_t>(p);
  const uintptr_t b = reinterpret_cast<uintptr_t>(q);
  return b >= a ? b - a < f : a - b < g;
}

bool qrv_same_view(const void* x, const qrv_strides& in_strides, const void* y,
                   const qrv_strides& out_strides) {
  return x == y && in_strides == out_strides;
}
