// Shared helpers of the engine tests: dense column-major arrays, strided
// placement into buffers, and naive O(n^2) reference transforms.
#pragma once

#include <cmath>    // std::cos, std::sin, std::sqrt, std::abs
#include <complex>  // std::complex
#include <cstddef>  // std::size_t
#include <cstdint>  // int32_t, int64_t, uint64_t
#include <random>   // std::mt19937_64, std::uniform_real_distribution
#include <vector>   // std::vector

#include "qrv_engine.hpp"

namespace qrv_test {

using cplx = std::complex<double>;
using shape_v = std::vector<uint64_t>;
using stride_v = std::vector<int64_t>;
using axes_v = std::vector<int32_t>;

constexpr double pi = 3.14159265358979323846;

inline std::size_t count(const shape_v& shape) {
  std::size_t n = 1;
  for (auto e : shape) n *= e;
  return n;
}

inline stride_v column_major(const shape_v& shape) {
  stride_v s(shape.size());
  int64_t p = 1;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    s[i] = p;
    p *= static_cast<int64_t>(shape[i]);
  }
  return s;
}

// Multi-index of dense column-major position `pos`.
inline std::vector<std::size_t> unravel(std::size_t pos, const shape_v& shape) {
  std::vector<std::size_t> idx(shape.size());
  for (std::size_t i = 0; i < shape.size(); ++i) {
    idx[i] = pos % shape[i];
    pos /= shape[i];
  }
  return idx;
}

inline std::size_t offset(const std::vector<std::size_t>& idx, const stride_v& strides) {
  std::size_t o = 0;
  for (std::size_t i = 0; i < idx.size(); ++i) o += idx[i] * static_cast<std::size_t>(strides[i]);
  return o;
}

// Elements a buffer needs for `shape` laid out with `strides`.
inline std::size_t span(const shape_v& shape, const stride_v& strides) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < shape.size(); ++i)
    last += (shape[i] - 1) * static_cast<std::size_t>(strides[i]);
  return last + 1;
}

template <typename T>
std::vector<T> random_values(std::size_t n, uint64_t seed);

template <>
inline std::vector<double> random_values<double>(std::size_t n, uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> v(n);
  for (auto& e : v) e = u(rng);
  return v;
}

template <>
inline std::vector<cplx> random_values<cplx>(std::size_t n, uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<cplx> v(n);
  for (auto& e : v) e = cplx(u(rng), u(rng));
  return v;
}

// Copies dense `values` into a buffer of `span` elements filled with `fill`.
template <typename T>
std::vector<T> scatter(const std::vector<T>& values, const shape_v& shape, const stride_v& strides,
                       T fill) {
  std::vector<T> buf(span(shape, strides), fill);
  for (std::size_t p = 0; p < values.size(); ++p)
    buf[offset(unravel(p, shape), strides)] = values[p];
  return buf;
}

template <typename T>
std::vector<T> gather(const T* buf, const shape_v& shape, const stride_v& strides) {
  std::vector<T> values(count(shape));
  for (std::size_t p = 0; p < values.size(); ++p)
    values[p] = buf[offset(unravel(p, shape), strides)];
  return values;
}

// Direct multi-dimensional DFT over `axes`: every output element is the full
// sum over the input, exp(-+2 pi i sum_a k_a n_a / N_a).
inline std::vector<cplx> naive_dft(const std::vector<cplx>& x, const shape_v& shape,
                                   const axes_v& axes, bool forward) {
  const std::size_t n = count(shape);
  std::vector<cplx> y(n);
  const double sign = forward ? -1.0 : 1.0;
  std::vector<bool> listed(shape.size(), false);
  for (auto a : axes) listed[static_cast<std::size_t>(a)] = true;
  for (std::size_t k = 0; k < n; ++k) {
    const auto ki = unravel(k, shape);
    cplx sum = 0;
    for (std::size_t m = 0; m < n; ++m) {
      const auto mi = unravel(m, shape);
      bool match = true;
      double phase = 0;
      for (std::size_t d = 0; d < shape.size(); ++d) {
        if (listed[d]) {
          phase += static_cast<double>((ki[d] * mi[d]) % shape[d]) / static_cast<double>(shape[d]);
        } else if (ki[d] != mi[d]) {
          match = false;
          break;
        }
      }
      if (match) sum += x[m] * std::polar(1.0, sign * 2 * pi * phase);
    }
    y[k] = sum;
  }
  return y;
}

inline std::vector<cplx> to_complex(const std::vector<double>& x) {
  return std::vector<cplx>(x.begin(), x.end());
}

// The half of a full spectrum with indices 0..n/2 along `axis`.
inline std::vector<cplx> take_half(const std::vector<cplx>& full, const shape_v& shape,
                                   std::size_t axis) {
  shape_v half = shape;
  half[axis] = shape[axis] / 2 + 1;
  std::vector<cplx> h(count(half));
  const stride_v fs = column_major(shape);
  for (std::size_t p = 0; p < h.size(); ++p) h[p] = full[offset(unravel(p, half), fs)];
  return h;
}

// Unnormalised 1-D DCT/DST of type 1..4 (the FFTW REDFT/RODFT conventions,
// which are ducc0's); with `ortho`, the orthonormalising corrections of each
// type are applied around it (the 1/sqrt(N) factor is not included).
inline std::vector<double> naive_r2r_1d(std::vector<double> x, bool cosine, int type, bool ortho) {
  const std::size_t n = x.size();
  const double r2 = std::sqrt(2.0);
  if (ortho) {
    if (cosine && type == 1) {
      x[0] *= r2;
      x[n - 1] *= r2;
    }
    if (cosine && type == 3) x[0] *= r2;
    if (!cosine && type == 3) x[n - 1] *= r2;
  }
  std::vector<double> y(n, 0.0);
  const double N = static_cast<double>(n);
  for (std::size_t k = 0; k < n; ++k) {
    const double K = static_cast<double>(k);
    double s = 0;
    for (std::size_t j = 0; j < n; ++j) {
      const double J = static_cast<double>(j);
      double t = 0;
      if (cosine) {
        switch (type) {
          case 1:
            if (j == 0)
              t = x[0];
            else if (j == n - 1)
              t = ((k % 2) ? -1.0 : 1.0) * x[j];
            else
              t = 2 * x[j] * std::cos(pi * K * J / (N - 1));
            break;
          case 2: t = 2 * x[j] * std::cos(pi * K * (2 * J + 1) / (2 * N)); break;
          case 3: t = (j == 0) ? x[0] : 2 * x[j] * std::cos(pi * J * (2 * K + 1) / (2 * N)); break;
          default: t = 2 * x[j] * std::cos(pi * (2 * J + 1) * (2 * K + 1) / (4 * N)); break;
        }
      } else {
        switch (type) {
          case 1: t = 2 * x[j] * std::sin(pi * (J + 1) * (K + 1) / (N + 1)); break;
          case 2: t = 2 * x[j] * std::sin(pi * (2 * J + 1) * (K + 1) / (2 * N)); break;
          case 3:
            t = (j == n - 1) ? ((k % 2) ? -1.0 : 1.0) * x[j]
                             : 2 * x[j] * std::sin(pi * (2 * K + 1) * (J + 1) / (2 * N));
            break;
          default: t = 2 * x[j] * std::sin(pi * (2 * J + 1) * (2 * K + 1) / (4 * N)); break;
        }
      }
      s += t;
    }
    y[k] = s;
  }
  if (ortho) {
    if (cosine && type == 1) {
      y[0] /= r2;
      y[n - 1] /= r2;
    }
    if (cosine && type == 2) y[0] /= r2;
    if (!cosine && type == 2) y[n - 1] /= r2;
  }
  return y;
}

// The 1-D transform applied along each listed axis in turn.
inline std::vector<double> naive_r2r(std::vector<double> x, const shape_v& shape,
                                     const axes_v& axes, bool cosine, int type, bool ortho) {
  const stride_v st = column_major(shape);
  for (auto a : axes) {
    const std::size_t ax = static_cast<std::size_t>(a), len = shape[ax];
    for (std::size_t p = 0; p < x.size(); ++p) {
      const auto idx = unravel(p, shape);
      if (idx[ax] != 0) continue;  // p starts a line along ax
      std::vector<double> line(len);
      for (std::size_t i = 0; i < len; ++i) line[i] = x[p + i * static_cast<std::size_t>(st[ax])];
      const auto out = naive_r2r_1d(line, cosine, type, ortho);
      for (std::size_t i = 0; i < len; ++i) x[p + i * static_cast<std::size_t>(st[ax])] = out[i];
    }
  }
  return x;
}

// The factor that makes the orthonormalised transform orthogonal:
// 1/sqrt of the product over listed axes of 2(n-1) (DCT-I), 2(n+1) (DST-I), 2n.
inline double ortho_factor(const shape_v& shape, const axes_v& axes, bool cosine, int type) {
  double p = 1;
  for (auto a : axes) {
    const double n = static_cast<double>(shape[static_cast<std::size_t>(a)]);
    p *= type == 1 ? (cosine ? 2 * (n - 1) : 2 * (n + 1)) : 2 * n;
  }
  return 1 / std::sqrt(p);
}

// Largest absolute difference.
template <typename T>
double max_diff(const std::vector<T>& a, const std::vector<T>& b) {
  double m = 0;
  for (std::size_t i = 0; i < a.size(); ++i) m = std::max(m, std::abs(a[i] - b[i]));
  return m;
}

// Tolerance for a result of `n` elements from inputs of magnitude at most 1:
// the naive sums carry an error that grows with n.
inline double tolerance(std::size_t n, double scale = 1.0) {
  return 32 * 2.220446049250313e-16 * static_cast<double>(n) * scale;
}

// A layout over the caller's vectors (null strides when `strides` is empty).
struct layout_holder {
  shape_v shape;
  stride_v strides;
  qrv_layout rec;
  layout_holder(shape_v s, stride_v st = {}) : shape(std::move(s)), strides(std::move(st)) {
    rec.ndim = static_cast<int32_t>(shape.size());
    rec.shape = shape.data();
    rec.strides = strides.empty() ? nullptr : strides.data();
  }
  layout_holder(const layout_holder&) = delete;
  const qrv_layout* get() const { return &rec; }
  stride_v effective_strides() const { return strides.empty() ? column_major(shape) : strides; }
};

}  // namespace qrv_test
