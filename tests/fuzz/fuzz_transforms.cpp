// libFuzzer target: random layouts, strides, axis lists, types and flags for
// every transform. The engine must not crash or touch memory outside the
// buffers given to it, must return a status from 0 to 7 with a message
// exactly when it fails, and must reject every layout that this target knows
// to be unusable.
//
// Buffers are sized from the footprint that each layout describes (its own
// extents and strides, or the column-major layout), so an accepted call may
// use all of its buffer and nothing more, and AddressSanitizer sees any
// access beyond it. A layout that describes more than kMaxBytes gets a tiny
// buffer and an output pointer one byte past the input's: the two footprints
// then always meet and the call must be rejected before any data is read.
#include <algorithm>  // std::max
#include <cstddef>    // std::size_t
#include <cstdint>    // uint8_t, int32_t, int64_t, uint64_t
#include <cstdio>     // std::fprintf
#include <cstdlib>    // std::abort
#include <cstring>    // std::memset
#include <vector>     // std::vector

#include "qrv_engine.hpp"

namespace {

constexpr std::size_t kMaxBytes = std::size_t(1) << 16;

// Reads the input byte by byte; zeros once it is used up.
class reader {
 public:
  reader(const uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
  uint8_t byte() { return p_ < end_ ? *p_++ : 0; }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

const uint64_t kHugeExtents[] = {
    uint64_t(1) << 32, (uint64_t(1) << 58) + 1, (uint64_t(1) << 59) - 1,
    uint64_t(1) << 59, (uint64_t(1) << 59) + 1, (uint64_t(1) << 60) - 1,
    uint64_t(1) << 60, uint64_t(1) << 62,       uint64_t(1) << 63,
    UINT64_MAX,
};
const int64_t kHugeStrides[] = {
    int64_t(1) << 58, int64_t(1) << 59, int64_t(1) << 60, INT64_MAX, INT64_MIN, -1, 0,
};

struct layout_data {
  bool null_record = false;
  int32_t ndim = 0;
  bool null_shape = false;
  std::vector<uint64_t> shape;
  bool null_strides = true;
  std::vector<int64_t> strides;
  qrv_layout rec{};

  const qrv_layout* get() {
    if (null_record) return nullptr;
    rec.ndim = ndim;
    rec.shape = null_shape ? nullptr : shape.data();
    rec.strides = null_strides ? nullptr : strides.data();
    return &rec;
  }
  // Whether the engine must refuse this layout whatever else it is given.
  bool unusable() const {
    if (null_record || ndim <= 0 || null_shape) return true;
    for (auto e : shape)
      if (e == 0) return true;
    if (!null_strides)
      for (auto s : strides)
        if (s < 0) return true;
    return false;
  }
  // Bytes from the data pointer to the end of the last element, or 0 for an
  // unusable layout; saturates at UINT64_MAX.
  unsigned __int128 footprint(std::size_t elem) const {
    if (unusable()) return 0;
    unsigned __int128 last = 0, product = 1;
    const unsigned __int128 cap = (unsigned __int128)1 << 100;
    for (std::size_t i = 0; i < shape.size(); ++i) {
      if (null_strides) {
        product *= shape[i];
        if (product > cap) return cap;
      } else {
        last += (unsigned __int128)(shape[i] - 1) * (uint64_t)strides[i];
      }
    }
    return elem * (null_strides ? product : last + 1);
  }
};

uint64_t extent(reader& r) {
  const uint8_t b = r.byte();
  return b < 220 ? b % 7 : kHugeExtents[b % (sizeof kHugeExtents / sizeof *kHugeExtents)];
}

int64_t stride(reader& r) {
  const uint8_t b = r.byte();
  return b < 220 ? int64_t(b % 16) - 2
                 : kHugeStrides[b % (sizeof kHugeStrides / sizeof *kHugeStrides)];
}

void read_layout(reader& r, layout_data& l) {
  const uint8_t nd = r.byte();
  l.ndim = nd >= 250 ? -1 : nd % 5;
  const uint8_t mode = r.byte();
  l.null_record = mode == 255;
  l.null_shape = mode == 254;
  l.null_strides = (mode & 1) == 0;
  const std::size_t n = l.ndim > 0 ? static_cast<std::size_t>(l.ndim) : 0;
  l.shape.resize(n);
  l.strides.resize(n);
  for (auto& e : l.shape) e = extent(r);
  for (auto& s : l.strides) s = stride(r);
}

// The other side: a copy of `primary` (halved along the last listed axis
// when `halve_axis` is set), with null, copied or new strides; or a layout
// of its own.
void read_secondary(reader& r, const layout_data& primary, int32_t halve_axis, layout_data& l) {
  const uint8_t how = r.byte();
  if (how % 4 == 0 || primary.unusable()) {
    read_layout(r, l);
    return;
  }
  l.ndim = primary.ndim;
  l.shape = primary.shape;
  if (halve_axis >= 0 && halve_axis < l.ndim) l.shape[halve_axis] = l.shape[halve_axis] / 2 + 1;
  l.strides.resize(l.shape.size());
  if (how % 4 == 1) {
    l.null_strides = true;
  } else if (how % 4 == 2) {
    l.null_strides = primary.null_strides;
    l.strides = primary.strides;
  } else {
    l.null_strides = false;
    for (auto& s : l.strides) s = stride(r);
  }
}

[[noreturn]] void finding(const char* what, int kind, int32_t status) {
  std::fprintf(stderr, "finding: %s (transform %d, status %d, message \"%s\")\n", what, kind,
               status, qrv_message());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  reader r(data, size);
  const int kind = r.byte() % 6;  // c2c, r2c, c2r, c2c_real, dct, dst
  const uint8_t ctl = r.byte();

  // The axis list.
  const uint8_t na = r.byte();
  const bool null_axes = na == 249;
  const int32_t naxes = na >= 250 ? -1 : na % 6;
  std::vector<int32_t> axes(naxes > 0 ? static_cast<std::size_t>(naxes) : 1);
  for (auto& a : axes) a = int32_t(r.byte() % 6) - 1;
  const int32_t last_axis = naxes > 0 ? axes[static_cast<std::size_t>(naxes) - 1] : -1;

  // The real side comes first for r2c and c2r: it decides the half shape.
  layout_data primary, secondary;
  read_layout(r, primary);
  const bool halves = kind == 1 || kind == 2;
  read_secondary(r, primary, halves ? last_axis : -1, secondary);
  layout_data& in = kind == 2 ? secondary : primary;
  layout_data& out = kind == 2 ? primary : secondary;

  const std::size_t in_elem = (kind == 0 || kind == 2) ? 16 : 8;
  const std::size_t out_elem = (kind == 0 || kind == 1 || kind == 3) ? 16 : 8;
  const unsigned __int128 fin = in.footprint(in_elem), fout = out.footprint(out_elem);

  const uint8_t flags = r.byte();
  const int32_t forward = int32_t(flags % 3) - 1;
  const int32_t type = int32_t(r.byte() % 8) - 1;  // -1..6
  const int32_t ortho = int32_t(flags / 3 % 3) - 1;
  const double fct = (flags & 0x80) ? 0.5 : 1.0;
  const int32_t nthreads = int32_t(r.byte() % 7) - 2;  // -2..4
  const uint8_t shift = r.byte();

  // Buffers: see the file comment. ctl 5 puts both arrays in one buffer at a
  // chosen distance, ctl 6 gives both the same address.
  const bool huge = fin > kMaxBytes || fout > kMaxBytes;
  std::vector<char*> owned;
  auto allocate = [&](std::size_t bytes) {
    char* p = new char[bytes == 0 ? 1 : bytes];
    std::memset(p, 0, bytes == 0 ? 1 : bytes);
    owned.push_back(p);
    return p;
  };
  char* x;
  char* y;
  if (huge) {
    x = allocate(16);
    y = x + 1;
  } else if (ctl == 5) {
    const std::size_t off = std::size_t(shift % 16) * 8;
    const std::size_t bytes = std::max<std::size_t>(std::size_t(fin), off + std::size_t(fout));
    x = allocate(bytes);
    y = x + off;
  } else if (ctl == 6) {
    x = y = allocate(std::max(std::size_t(fin), std::size_t(fout)));
  } else {
    x = allocate(std::size_t(fin));
    y = allocate(std::size_t(fout));
  }
  const void* xp = ctl == 1 ? nullptr : x;
  void* yp = ctl == 2 ? nullptr : y;
  const qrv_layout* lin = ctl == 3 ? nullptr : in.get();
  const qrv_layout* lout = ctl == 4 ? nullptr : out.get();
  const int32_t* ap = null_axes ? nullptr : axes.data();

  int32_t status = 0;
  switch (kind) {
    case 0: status = qrv_c2c(lin, xp, lout, yp, naxes, ap, forward, fct, nthreads); break;
    case 1: status = qrv_r2c(lin, xp, lout, yp, naxes, ap, forward, fct, nthreads); break;
    case 2: status = qrv_c2r(lin, xp, lout, yp, naxes, ap, forward, fct, nthreads); break;
    case 3: status = qrv_c2c_real(lin, xp, lout, yp, naxes, ap, forward, fct, nthreads); break;
    case 4: status = qrv_dct(lin, xp, lout, yp, naxes, ap, type, fct, ortho, nthreads); break;
    default: status = qrv_dst(lin, xp, lout, yp, naxes, ap, type, fct, ortho, nthreads); break;
  }
  for (char* p : owned) delete[] p;

  if (status < 0 || status > 7) finding("status out of range", kind, status);
  if (status != 0 && qrv_message()[0] == '\0') finding("failure without a message", kind, status);
  if (status == 0 && qrv_message()[0] != '\0') finding("success with a message", kind, status);
  const bool must_fail = huge || ctl == 1 || ctl == 2 || ctl == 3 || ctl == 4 || in.unusable() ||
                         out.unusable() || naxes <= 0 || null_axes;
  if (must_fail && status == 0) finding("unusable arguments accepted", kind, status);
  return 0;
}
