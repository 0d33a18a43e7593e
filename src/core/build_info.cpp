// Build-information getters and the status probe, which checks from outside
// the library that each kind of failure reaches its status code.
#include <new>           // std::bad_alloc
#include <stdexcept>     // std::runtime_error
#include <system_error>  // std::system_error, std::error_code, std::generic_category

#include "qrv_core.hpp"

extern "C" {

// Constants of the build: two doubles per vector of the portable standard
// vector type, no fused multiply-add, contraction off (checked where ducc0's
// transforms are instantiated), ducc0 running on this library's pool, and R's
// complex vectors handed to the engine in place.
int32_t qrv_simd_width(void) { return 2; }
const char* qrv_simd_backend(void) { return "std::experimental::simd"; }
int32_t qrv_fma(void) { return 0; }
const char* qrv_threading_mode(void) { return "qorva"; }
const char* qrv_complex_path(void) { return "zero-copy"; }
const char* qrv_fp_contract(void) { return "off"; }

int32_t qrv_status_probe(int32_t kind) {
  try {
    switch (kind) {
      case QRV_STATUS_NOMEM: throw std::bad_alloc();
      case QRV_STATUS_SYSTEM:
        // Code 11 is EAGAIN on Linux and on Windows; no text of its own, so
        // what() is the generic category's message for it.
        throw std::system_error(std::error_code(11, std::generic_category()));
      case QRV_STATUS_ENGINE: throw std::runtime_error("engine failure (probe)");
      case QRV_STATUS_INTERNAL: throw 42;
      default: qrv_clear_message(); return QRV_STATUS_OK;
    }
  } catch (...) {
    // Also catches a failure to build the exception itself (memory for its text).
    return qrv_status_from_exception();
  }
}

}  // extern "C"
