// Status codes, the per-thread message, the exception mapping, the status
// probe and the build-information getters.
#include <gtest/gtest.h>

#include <cerrno>        // EAGAIN, EINVAL
#include <functional>    // std::function
#include <new>           // std::bad_alloc, std::bad_array_new_length
#include <stdexcept>     // std::runtime_error, std::invalid_argument, std::length_error
#include <string>        // std::string
#include <system_error>  // std::system_error, std::error_code, std::generic_category
#include <thread>        // std::thread
#include <vector>        // std::vector

#include "qrv_core.hpp"

namespace {

// Runs `thrower` and maps what it throws, as the library's catch-all handlers do.
int32_t status_of(const std::function<void()>& thrower) {
  // qrv_status_from_exception is called inside the catch-all handler, where the thrown object is
  // still the current exception, so it can tell the kinds apart.
  try {
    thrower();
  } catch (...) {
    return qrv_status_from_exception();
  }
  // -1 is returned only when nothing was thrown; no case expects it, so a thrower that does not
  // throw fails the status check.
  return -1;
}

// A thread that never set a message still gets a non-null pointer to empty text; `text` starts as
// "unset" so a missed copy would show.
TEST(ThreadMessage, NewThreadReadsEmptyText) {
  const char* seen = nullptr;
  std::string text = "unset";
  std::thread([&] {
    seen = qrv_message();
    text = seen;
  }).join();
  EXPECT_NE(seen, nullptr);
  EXPECT_EQ(text, "");
}

// The message keeps at most 511 bytes plus its terminator: a 512-letter text comes back as its
// first 511 letters, a 1000-letter one likewise.
TEST(ThreadMessage, CutsAfter511Bytes) {
  struct Case {
    std::size_t length;
    std::size_t kept;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{511, 511}, Case{512, 511}, Case{1000, 511}}) {
    std::string text;
    // Letters cycle a to z, so a cut at the wrong byte changes the compared text rather than
    // matching by chance.
    for (std::size_t i = 0; i < c.length; ++i) text.push_back(static_cast<char>('a' + i % 26));
    qrv_set_message(text.c_str());
    EXPECT_EQ(std::string(qrv_message()), text.substr(0, c.kept)) << "length " << c.length;
  }
}

TEST(ThreadMessage, ShortTextLeavesNothingOfLongerOne) {
  qrv_set_message(std::string(600, 'x').c_str());
  qrv_set_message("short");
  EXPECT_STREQ(qrv_message(), "short");
  // The whole rest of the buffer is zero, not just the byte after the text.
  const char* buffer = qrv_message();
  // Bytes 5 to 511 must all be zero after the 600-byte text was replaced, so the buffer read here
  // is taken to span 512 bytes.
  for (std::size_t i = 5; i < 512; ++i) ASSERT_EQ(buffer[i], '\0') << "byte " << i;
  qrv_clear_message();
  EXPECT_STREQ(qrv_message(), "");
}

TEST(ThreadMessage, NullTextIsEmpty) {
  qrv_set_message("before");
  qrv_set_message(nullptr);
  EXPECT_STREQ(qrv_message(), "");
}

// Each thread writes then reads its own text, yielding in between so that a shared buffer would be
// overwritten; main's "main" must also survive the threads.
TEST(ThreadMessage, EachThreadReadsItsOwn) {
  qrv_set_message("main");
  std::vector<std::string> seen(4);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([i, &seen] {
      const std::string mine = "thread " + std::to_string(i);
      qrv_set_message(mine.c_str());
      std::this_thread::yield();
      seen[i] = qrv_message();
    });
  }
  for (std::thread& t : threads) t.join();
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], "thread " + std::to_string(i));
  EXPECT_STREQ(qrv_message(), "main");
}

struct MappingCase {
  const char* name;
  std::function<void()> thrower;
  int32_t status;
  std::string message;
};

// Not derived from std::exception, though it has a what().
struct foreign_error {
  // This what() is not virtual and the type has no std::exception base, so the mapping can only
  // treat it as unknown, status 7.
  const char* what() const { return "foreign"; }
};

TEST(ExceptionMapping, MatchesMostSpecialHandlerFirst) {
  const std::system_error again(std::error_code(EAGAIN, std::generic_category()));
  const std::system_error with_text(std::error_code(EINVAL, std::generic_category()), "lock");
  // Each case expects one status: the allocation failures give 4 with "out of memory",
  // system_error gives 5 with its what(), other standard exceptions give 6 with theirs, and
  // anything else gives 7. The message is set to "stale" first so each case must overwrite it.
  const std::vector<MappingCase> cases = {
      {"bad_alloc", [] { throw std::bad_alloc(); }, 4, "out of memory"},
      {"bad_array_new_length", [] { throw std::bad_array_new_length(); }, 4, "out of memory"},
      {"system_error", [&] { throw again; }, 5, again.what()},
      {"system_error with text", [&] { throw with_text; }, 5, with_text.what()},
      {"runtime_error", [] { throw std::runtime_error("ducc0 said no"); }, 6, "ducc0 said no"},
      {"invalid_argument", [] { throw std::invalid_argument("bad axis"); }, 6, "bad axis"},
      {"length_error", [] { throw std::length_error("too long"); }, 6, "too long"},
      {"int", [] { throw 42; }, 7, "unknown C++ exception"},
      {"const char*", [] { throw "text that is not used"; }, 7, "unknown C++ exception"},
      {"foreign class", [] { throw foreign_error(); }, 7, "unknown C++ exception"},
  };
  for (const MappingCase& c : cases) {
    qrv_set_message("stale");
    EXPECT_EQ(status_of(c.thrower), c.status) << c.name;
    EXPECT_EQ(std::string(qrv_message()), c.message) << c.name;
  }
}

TEST(ExceptionMapping, LongWhatTextKeepsFirst511Bytes) {
  // The first 511 bytes are the 300 'a' and then 211 'b', so a cut at the wrong end is visible.
  const std::string what = std::string(300, 'a') + std::string(700, 'b');
  EXPECT_EQ(status_of([&] { throw std::runtime_error(what); }), 6);
  EXPECT_EQ(std::string(qrv_message()), what.substr(0, 511));
}

TEST(StatusProbe, EachKindGivesItsStatusAndMessage) {
  const std::string eagain = std::generic_category().message(11);
  struct Case {
    int32_t kind;
    int32_t status;
    std::string message;
  };
  // Kinds 4 to 7 return their own number as the status, each with its own message.
  for (const Case& c :
       {Case{4, 4, "out of memory"}, Case{5, 5, eagain}, Case{6, 6, "engine failure (probe)"},
        Case{7, 7, "unknown C++ exception"}}) {
    qrv_set_message("stale");
    EXPECT_EQ(qrv_status_probe(c.kind), c.status) << "kind " << c.kind;
    EXPECT_EQ(std::string(qrv_message()), c.message) << "kind " << c.kind;
  }
}

TEST(StatusProbe, OtherKindsSucceedAndClearTheMessage) {
  // Any other kind, negative and large ones included, returns 0 and empties a message left by an
  // earlier failure.
  for (const int32_t kind : {0, 1, 2, 3, 8, -1, 1 << 30}) {
    qrv_set_message("left by an earlier failure");
    EXPECT_EQ(qrv_status_probe(kind), 0) << "kind " << kind;
    EXPECT_STREQ(qrv_message(), "") << "kind " << kind;
  }
}

TEST(BuildInfo, ConstantsBeforeAndAfterPoolShutdown) {
  // A pool is built, released and shut down between the two rounds, so the getters must give the
  // same constants whatever the pool's state.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(qrv_simd_width(), 2);
    EXPECT_STREQ(qrv_simd_backend(), "std::experimental::simd");
    EXPECT_EQ(qrv_fma(), 0);
    EXPECT_STREQ(qrv_threading_mode(), "qorva");
    EXPECT_STREQ(qrv_complex_path(), "zero-copy");
    EXPECT_STREQ(qrv_fp_contract(), "off");
    ASSERT_EQ(qrv_pool_enter(3), 0);
    qrv_pool_leave();
    qrv_pool_shutdown();
  }
}

}  // namespace
