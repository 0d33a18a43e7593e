// The function table "qorva_api_v1" for other packages' native code: thin
// slots over the engine with their worker-count rules.
#include <cstddef>      // offsetof
#include <cstdlib>      // std::getenv
#include <cstring>      // std::strcmp
#include <type_traits>  // std::is_same

#include "qrv_api.h"       // qrv_api_v1_t, qrv_api_layout: what consumers compile against
#include "qrv_core.hpp"    // qrv_default_workers, qrv_hardware_threads, qrv_message
#include "qrv_engine.hpp"  // qrv_layout, the transforms, qrv_good_size
#include "qrv_r.hpp"       // qrv_r_length_limit, qrv_api_v1

static_assert(sizeof(qrv_api_v1_t) == 72, "the version 1 table is 72 bytes");
static_assert(offsetof(qrv_api_v1_t, size) == 0 && offsetof(qrv_api_v1_t, version) == 8 &&
                  offsetof(qrv_api_v1_t, c2c) == 16 && offsetof(qrv_api_v1_t, r2c) == 24 &&
                  offsetof(qrv_api_v1_t, c2r) == 32 && offsetof(qrv_api_v1_t, dct) == 40 &&
                  offsetof(qrv_api_v1_t, dst) == 48 && offsetof(qrv_api_v1_t, good_size) == 56 &&
                  offsetof(qrv_api_v1_t, message) == 64,
              "slot offsets of the version 1 table");
// The consumers' layout record must be the engine's, field for field.
static_assert(sizeof(qrv_api_layout) == sizeof(qrv_layout) && sizeof(qrv_layout) == 24,
              "layout records differ in size");
static_assert(offsetof(qrv_api_layout, ndim) == offsetof(qrv_layout, ndim) &&
                  offsetof(qrv_api_layout, shape) == offsetof(qrv_layout, shape) &&
                  offsetof(qrv_api_layout, strides) == offsetof(qrv_layout, strides),
              "layout records differ in field offsets");
static_assert(
    std::is_same<decltype(qrv_api_layout::ndim), decltype(qrv_layout::ndim)>::value &&
        std::is_same<decltype(qrv_api_layout::shape), decltype(qrv_layout::shape)>::value &&
        std::is_same<decltype(qrv_api_layout::strides), decltype(qrv_layout::strides)>::value,
    "layout records differ in field types");
static_assert(QRV_API_VERSION == 1, "this file builds version 1 of the table");

namespace {

constexpr int32_t qrv_max_workers = 1048576;  // 2^20

/// Worker count for a table call: 0 takes the default set from R, negative
/// counts back from the hardware threads, never more than those threads, at
/// most 2 under _R_CHECK_LIMIT_CORES_; always 1 to 2^20.
int32_t qrv_resolve_workers(int32_t requested) noexcept {
  int32_t r = requested;
  if (r == 0) r = qrv_default_workers();
  const uint64_t hw64 = qrv_hardware_threads();
  const int32_t hw =
      hw64 > static_cast<uint64_t>(qrv_max_workers) ? qrv_max_workers : static_cast<int32_t>(hw64);
  if (r < 0) {
    // hw <= 2^20 keeps this sum in range even for INT32_MIN.
    r = r + hw + 1;
    if (r <= 0) r = 1;
  }
  if (r > hw) r = hw;
  const char* limit = std::getenv("_R_CHECK_LIMIT_CORES_");
  if (limit != nullptr && limit[0] != '\0' && std::strcmp(limit, "false") != 0 &&
      std::strcmp(limit, "FALSE") != 0 && r > 2)
    r = 2;
  return r > 0 ? r : 1;
}

/// The engine record for a consumer's record; null stays null so that the
/// engine reports it. The caller's shape and stride arrays are not copied.
const qrv_layout* qrv_engine_layout(const qrv_api_layout* api, qrv_layout* own) noexcept {
  if (api == nullptr) return nullptr;
  own->ndim = api->ndim;
  own->shape = api->shape;
  own->strides = api->strides;
  return own;
}

// The transform slots: each copies the consumer's layout records, resolves
// the worker count and returns the engine's status unchanged.
using qrv_fft_transform = decltype(&qrv_c2c);
using qrv_r2r_transform = decltype(&qrv_dct);

template <qrv_fft_transform transform>
int32_t qrv_api_fft(const qrv_api_layout* in, const void* x, const qrv_api_layout* out, void* y,
                    int32_t naxes, const int32_t* axes, int32_t forward, double fct,
                    int32_t nthreads) {
  qrv_layout lin, lout;
  return transform(qrv_engine_layout(in, &lin), x, qrv_engine_layout(out, &lout), y, naxes, axes,
                   forward, fct, qrv_resolve_workers(nthreads));
}

template <qrv_r2r_transform transform>
int32_t qrv_api_r2r(const qrv_api_layout* in, const void* x, const qrv_api_layout* out, void* y,
                    int32_t naxes, const int32_t* axes, int32_t type, double fct, int32_t ortho,
                    int32_t nthreads) {
  qrv_layout lin, lout;
  return transform(qrv_engine_layout(in, &lin), x, qrv_engine_layout(out, &lout), y, naxes, axes,
                   type, fct, ortho, qrv_resolve_workers(nthreads));
}

constexpr qrv_api_fft_fn qrv_api_c2c = qrv_api_fft<qrv_c2c>;
constexpr qrv_api_fft_fn qrv_api_r2c = qrv_api_fft<qrv_r2c>;
constexpr qrv_api_fft_fn qrv_api_c2r = qrv_api_fft<qrv_c2r>;
constexpr qrv_api_r2r_fn qrv_api_dct = qrv_api_r2r<qrv_dct>;
constexpr qrv_api_r2r_fn qrv_api_dst = qrv_api_r2r<qrv_dst>;

/// qrv_good_size for 1 to 2^52, the lengths it is exact for; 0 otherwise.
uint64_t qrv_api_good_size(uint64_t n, int32_t real) {
  if (n < 1 || n > qrv_r_length_limit) return 0;
  return qrv_good_size(n, real);
}

const qrv_api_v1_t qrv_api_table = {
    sizeof(qrv_api_v1_t), QRV_API_VERSION, qrv_api_c2c,       qrv_api_r2c, qrv_api_c2r,
    qrv_api_dct,          qrv_api_dst,     qrv_api_good_size, qrv_message,
};

}  // namespace

extern "C" QRV_EXPORT const qrv_api_v1_t* qrv_api_v1(void) { return &qrv_api_table; }
