// The layout checks: every status and message, the order in which faults are
// found, the overflow bounds at their exact boundaries, self-overlap and the
// input/output overlap rule.
#include <gtest/gtest.h>
#include <sys/resource.h>  // setrlimit, RLIMIT_AS
#include <sys/wait.h>      // waitpid, WIFEXITED, WEXITSTATUS
#include <unistd.h>        // fork, _exit, sysconf

#include <cstdint>  // uint64_t, int64_t, INT64_MAX, INT32_MAX
#include <cstring>  // std::strcmp
#include <fstream>  // std::ifstream
#include <string>   // std::string
#include <vector>   // std::vector

#include "engine_test_support.hpp"
#include "layout.hpp"

namespace {

using qrv_test::layout_holder;
using qrv_test::shape_v;
using qrv_test::stride_v;

struct outcome {
  int32_t code;
  std::string message;  // empty: accepted
};

// Runs `f` and reports the qrv_error it throws, or {0, ""}.
template <typename F>
outcome run(F&& f) {
  try {
    f();
  } catch (const qrv_error& e) {
    return {e.code, e.message == nullptr ? std::string("<null>") : std::string(e.message)};
  }
  return {0, ""};
}

void expect_outcome(const outcome& got, int32_t code, const char* message) {
  EXPECT_EQ(got.code, code);
  EXPECT_EQ(got.message, message);
}

constexpr uint64_t L_real = 1152921504606846975ull;  // (2^63-1)/8 = 2^60-1
constexpr uint64_t L_cplx = 576460752303423487ull;   // (2^63-1)/16 = 2^59-1

TEST(EngineError, ThrowHelpersCarryCodeAndStaticText) {
  expect_outcome(run([] { qrv_throw(3, "x"); }), 3, "x");
  expect_outcome(run([] { qrv_throw(5, nullptr); }), 5, "<null>");
  expect_outcome(run([] { qrv_throw_overlap(true); }), 1,
                 "input and output overlap but are not the same view");
  expect_outcome(run([] { qrv_throw_overlap(false); }), 1, "input and output must not overlap");
  // Not a standard exception: a handler for std::exception does not see it.
  bool seen_as_std = false, seen_as_qrv = false;
  try {
    try {
      qrv_throw(1, "x");
    } catch (const std::exception&) {
      seen_as_std = true;
    }
  } catch (const qrv_error&) {
    seen_as_qrv = true;
  }
  EXPECT_FALSE(seen_as_std);
  EXPECT_TRUE(seen_as_qrv);
}

TEST(ShapeFromLayout, RejectsInvalidRecordsAndZeroExtents) {
  const uint64_t ext2[] = {3, 4};
  const uint64_t ext_zero[] = {3, 0, 5};
  const uint64_t ext_zero_first[] = {0, 1};
  struct row {
    qrv_layout rec;
    bool null_record;
    int32_t code;
    const char* message;
  } rows[] = {
      {{2, ext2, nullptr}, true, 1, "invalid layout"},
      {{0, ext2, nullptr}, false, 1, "invalid layout"},
      {{-1, ext2, nullptr}, false, 1, "invalid layout"},
      {{2, nullptr, nullptr}, false, 1, "invalid layout"},
      {{3, ext_zero, nullptr}, false, 2, "zero extent in layout"},
      {{2, ext_zero_first, nullptr}, false, 2, "zero extent in layout"},
      {{2, ext2, nullptr}, false, 0, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.message);
    expect_outcome(run([&] { qrv_shape_from_layout(r.null_record ? nullptr : &r.rec); }), r.code,
                   r.message);
  }
  const qrv_layout ok{2, ext2, nullptr};
  EXPECT_EQ(qrv_shape_from_layout(&ok), (qrv_shape{3, 4}));
}

TEST(StridesFromLayout, DerivesColumnMajorStridesForNullPointer) {
  const qrv_layout rec{3, nullptr, nullptr};  // only `strides` is read
  EXPECT_EQ(qrv_strides_from_layout(&rec, {4, 3, 2}, 16), (qrv_strides{1, 4, 12}));
  const int64_t given[] = {7, 0, 2, 99};  // only as many entries as extents are read
  const qrv_layout rec2{1, nullptr, given};
  EXPECT_EQ(qrv_strides_from_layout(&rec2, {5, 9, 3}, 8), (qrv_strides{7, 0, 2}));
}

TEST(StridesFromLayout, BoundsAtTheirExactBoundaries) {
  const int64_t s2[] = {2};
  const int64_t s1[] = {1};
  const int64_t s0[] = {0, 0};
  const int64_t neg[] = {-1, 1};
  const int64_t big_then_neg[] = {4, -1};
  const int64_t ok_then_neg[] = {1, -1};
  const uint64_t two30 = uint64_t(1) << 30;
  struct row {
    const int64_t* strides;
    qrv_shape extents;
    std::size_t elem;
    int32_t code;
    const char* message;
  } rows[] = {
      // null strides: element count at most L
      {nullptr, {L_cplx}, 16, 0, ""},
      {nullptr, {L_cplx + 1}, 16, 3, "array too large"},
      {nullptr, {L_real}, 8, 0, ""},
      {nullptr, {L_real + 1}, 8, 3, "array too large"},
      {nullptr, {two30, two30}, 16, 3, "array too large"},
      {nullptr, {two30, two30 / 2 - 1}, 16, 0, ""},  // 2^59 - 2^30 elements
      // given strides: largest offset at most L
      {s2, {uint64_t(1) << 59}, 8, 0, ""},  // offset 2^60 - 2
      {s2, {(uint64_t(1) << 59) + 1}, 8, 3, "strided layout overflows ptrdiff_t"},
      {s1, {L_cplx + 1}, 16, 0, ""},  // offset exactly L_cplx
      {s1, {L_cplx + 2}, 16, 3, "strided layout overflows ptrdiff_t"},
      {s0, {UINT64_MAX, UINT64_MAX}, 16, 0, ""},  // zero strides add nothing
      {neg, {3, 3}, 8, 1, "negative strides are not supported"},
      // axis 0 is checked completely before axis 1 is read
      {big_then_neg, {L_real, 3}, 8, 3, "strided layout overflows ptrdiff_t"},
      {ok_then_neg, {L_real, 3}, 8, 1, "negative strides are not supported"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.extents[0] << " elem " << r.elem << " " << r.message);
    const qrv_layout rec{static_cast<int32_t>(r.extents.size()), nullptr, r.strides};
    expect_outcome(run([&] { qrv_strides_from_layout(&rec, r.extents, r.elem); }), r.code,
                   r.message);
  }
}

TEST(StridesFromLayout, RunningSumBoundAcrossAxes) {
  // Offsets add up: each axis alone is fine, together one element too far.
  const uint64_t half = (L_real - 1) / 2;  // L_real is odd
  const int64_t st[] = {1, 1};
  const qrv_layout rec{2, nullptr, st};
  expect_outcome(run([&] { qrv_strides_from_layout(&rec, {half + 1, half + 2}, 8); }), 0, "");
  expect_outcome(run([&] {
                   qrv_strides_from_layout(&rec, {half + 1, half + 3}, 8);
                 }),
                 3, "strided layout overflows ptrdiff_t");
}

TEST(AxesFromList, OrderOfFaults) {
  struct row {
    std::vector<int32_t> axes;
    bool null_pointer;
    int32_t naxes_override;  // -100: use axes.size()
    uint64_t ndim;
    int32_t code;
    const char* message;
  } rows[] = {
      {{0}, false, 0, 3, 1, "no axes given"},
      {{0}, false, -2, 3, 1, "no axes given"},
      {{0, 1}, true, 2, 3, 1, "no axes given"},
      {{1, 1}, false, -100, 3, 1, "duplicate axis"},
      {{0, 3}, false, -100, 3, 1, "axis out of range"},
      {{-1}, false, -100, 3, 1, "axis out of range"},
      {{0, 0, 7}, false, -100, 2, 1, "duplicate axis"},
      {{7, 0, 0}, false, -100, 2, 1, "axis out of range"},
      {{2, 0}, false, -100, 3, 0, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.message);
    const int32_t n =
        r.naxes_override == -100 ? static_cast<int32_t>(r.axes.size()) : r.naxes_override;
    expect_outcome(run([&] {
                     qrv_axes_from_list(n, r.null_pointer ? nullptr : r.axes.data(), r.ndim);
                   }),
                   r.code, r.message);
  }
  const int32_t list[] = {2, 0};
  EXPECT_EQ(qrv_axes_from_list(2, list, 3), (qrv_axes{2, 0}));
}

// Runs `f` in a child process whose address space may grow by at most
// `headroom` bytes, and returns what `f` returned: -1 when the child did not
// exit by itself, -2 when no limit could be set, -3 when `f` threw (the
// exception must not reach the test framework's copy in the child).
int run_with_address_space_limit(uint64_t headroom, int (*f)()) {
  const pid_t pid = fork();
  if (pid == 0) {
    uint64_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t limit = pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE)) + headroom;
    const rlimit rl{limit, limit};
    if (pages == 0 || setrlimit(RLIMIT_AS, &rl) != 0) _exit(254);
    int result = 253;
    try {
      result = f();
    } catch (...) {
    }
    _exit(result);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  const int code = WEXITSTATUS(status);
  return code == 254 ? -2 : code == 253 ? -3 : code;
}

TEST(AxesFromList, HugeCountFailsAtTheFirstRepeatWithoutMemoryForTheCount) {
  // The repeat is found at the second entry, so an array of two is all the
  // check may read, whatever naxes claims.
  static const int32_t list[] = {0, 0};
  expect_outcome(run([] { qrv_axes_from_list(INT32_MAX, list, 3); }), 1, "duplicate axis");
  // Room for INT32_MAX axis numbers would be 16 GiB; the answer must not
  // depend on getting it.
  const int result = run_with_address_space_limit(uint64_t(1) << 30, [] {
    const outcome o = run([] { qrv_axes_from_list(INT32_MAX, list, 3); });
    return o.code == 1 && o.message == "duplicate axis" ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
}

TEST(NoSelfOverlap, AcceptsOnlyDistinctElementLayouts) {
  struct row {
    qrv_shape extents;
    qrv_strides strides;
    bool accepted;
  } rows[] = {
      {{4, 3}, {1, 4}, true},
      {{4, 3}, {3, 1}, true},
      {{4, 3}, {1, 3}, false},
      {{4, 3}, {2, 10}, true},
      {{3, 2}, {2, 3}, false},
      {{1, 5}, {0, 1}, true},
      {{5}, {0}, false},
      {{2, 2}, {1, 1}, false},
      {{1, 1, 1}, {0, 5, 0}, true},
      {{2, 3, 4}, {12, 4, 1}, true},
      {{2, 3, 4}, {12, 4, 2}, false},
      {{2, 3, 4}, {24, 8, 2}, true},
      {{2, 3, 4}, {11, 4, 1}, false},
      {{3}, {1}, true},
      {{1}, {0}, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "strides " << r.strides[0]);
    expect_outcome(run([&] { qrv_check_no_self_overlap(r.extents, r.strides); }),
                   r.accepted ? 0 : 1, r.accepted ? "" : "output layout overlaps itself");
  }
}

TEST(OverlapRule, FootprintsRegionsAndSameView) {
  EXPECT_EQ(qrv_footprint({4, 3}, {1, 4}, 16), 16u * 12);
  EXPECT_EQ(qrv_footprint({4, 3}, {0, 0}, 8), 8u);
  EXPECT_EQ(qrv_footprint({5}, {3}, 8), 8u * 13);
  // The largest accepted offset gives 2^63 bytes without wrapping.
  EXPECT_EQ(qrv_footprint({L_cplx + 1}, {1}, 16), uint64_t(1) << 63);

  std::vector<char> buf(64);
  const char* p = buf.data();
  EXPECT_FALSE(qrv_regions_overlap(p, 16, p + 16, 16));  // touching
  EXPECT_FALSE(qrv_regions_overlap(p + 16, 16, p, 16));
  EXPECT_TRUE(qrv_regions_overlap(p, 17, p + 16, 16));
  EXPECT_TRUE(qrv_regions_overlap(p + 16, 16, p, 17));
  EXPECT_TRUE(qrv_regions_overlap(p, 8, p, 8));
  EXPECT_TRUE(qrv_regions_overlap(p, 64, p + 8, 8));  // nested
  // Regions near the top of the address space compare without wrapping.
  const void* top = reinterpret_cast<const void*>(UINTPTR_MAX - 15);
  const void* low = reinterpret_cast<const void*>(uintptr_t(16));
  EXPECT_FALSE(qrv_regions_overlap(top, uint64_t(1) << 63, low, 16));
  EXPECT_FALSE(qrv_regions_overlap(low, 16, top, uint64_t(1) << 63));

  const qrv_layout nul{2, nullptr, nullptr};
  const int64_t cm[] = {1, 4};
  const qrv_layout explicit_cm{2, nullptr, cm};
  const auto a = qrv_strides_from_layout(&nul, {4, 3}, 16);
  const auto b = qrv_strides_from_layout(&explicit_cm, {4, 3}, 16);
  EXPECT_TRUE(qrv_same_view(p, a, p, b));
  EXPECT_FALSE(qrv_same_view(p, a, p + 16, b));
  EXPECT_FALSE(qrv_same_view(p, a, p, qrv_strides{1, 5}));
  EXPECT_FALSE(qrv_same_view(p, a, p, qrv_strides{1}));
}

}  // namespace
