// The per-thread message and the mapping of exceptions to status codes.
#include <cstring>       // strnlen, std::memcpy, std::memset
#include <exception>     // std::exception
#include <new>           // std::bad_alloc
#include <system_error>  // std::system_error

#include "qrv_core.hpp"

// The numbers are what the package's R code and other packages' native code
// tell failures apart by; qrv_status.h is their only definition.
static_assert(QRV_STATUS_OK == 0 && QRV_STATUS_INVALID == 1 && QRV_STATUS_SHAPE == 2 &&
                  QRV_STATUS_OVERFLOW == 3 && QRV_STATUS_NOMEM == 4 && QRV_STATUS_SYSTEM == 5 &&
                  QRV_STATUS_ENGINE == 6 && QRV_STATUS_INTERNAL == 7,
              "status codes are fixed by the interface");

namespace {

constexpr std::size_t qrv_message_size = 512;

// Zero in every new thread, so a thread that never failed reads "".
thread_local char qrv_message_buffer[qrv_message_size];

}  // namespace

void qrv_set_message(const char* text) noexcept {
  constexpr std::size_t room = qrv_message_size - 1;
  std::size_t n = 0;
  if (text != nullptr) {
    // Never reads past the terminator or past 511 bytes.
    n = strnlen(text, room);
    std::memcpy(qrv_message_buffer, text, n);
  }
  std::memset(qrv_message_buffer + n, 0, qrv_message_size - n);
}

void qrv_clear_message() noexcept { qrv_message_buffer[0] = '\0'; }

extern "C" const char* qrv_message(void) { return qrv_message_buffer; }

int32_t qrv_status_from_exception() noexcept {
  // The more special handlers first: system_error derives from runtime_error,
  // and both it and bad_alloc derive from exception.
  try {
    throw;
  } catch (const std::bad_alloc&) {
    qrv_set_message("out of memory");
    return QRV_STATUS_NOMEM;
  } catch (const std::system_error& e) {
    qrv_set_message(e.what());
    return QRV_STATUS_SYSTEM;
  } catch (const std::exception& e) {
    qrv_set_message(e.what());
    return QRV_STATUS_ENGINE;
  } catch (...) {
    qrv_set_message("unknown C++ exception");
    return QRV_STATUS_INTERNAL;
  }
}
