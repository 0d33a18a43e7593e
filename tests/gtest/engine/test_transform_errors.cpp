// The transforms' failure tables: status and message of the first fault in
// each transform's own order, output untouched by every rejected call, and
// the message cleared by every successful one.
#include <gtest/gtest.h>

#include <cstdint>     // int32_t, uint64_t
#include <cstring>     // std::memcmp
#include <functional>  // std::function
#include <string>      // std::string
#include <vector>      // std::vector

#include "engine_test_support.hpp"
#include "qrv_core.hpp"
#include "qrv_engine.hpp"

namespace {

using qrv_test::layout_holder;

// Largest element count or offset accepted for 16-byte complex elements: (2^63-1)/16 = 2^59-1.
// Rows go one past it to hit the bound.
constexpr uint64_t L_cplx = 576460752303423487ull;
// The same bound for 8-byte real elements: (2^63-1)/8 = 2^60-1.
constexpr uint64_t L_real = 1152921504606846975ull;

// Two disjoint buffers for the data pointers; large enough for every layout
// below that a transform accepts.
struct buffers {
  // Both buffers are filled with distinct values so that run_rows can compare them with copies
  // taken before the call. Rows with huge layouts never touch them, because they are rejected
  // before any data is read.
  std::vector<double> x = std::vector<double>(512, 1.0);
  std::vector<double> y = std::vector<double>(512, -3.0);
  // The pointers are fetched at call time, because each row gets its own fresh buffers object.
  double* X() { return x.data(); }
  double* Y() { return y.data(); }
};

// One expected outcome: the name labels failures, `call` runs the transform on fresh buffers, and
// status and message are what it must return and leave in qrv_message.
struct row {
  const char* name;
  std::function<int32_t(buffers&)> call;
  int32_t status;
  const char* message;  // "" for success
};

// Axis lists shared by the rows. ax02 and ax2 are out of range for rank-2 layouts, and ax00
// repeats an axis.
const int32_t ax0[] = {0};
const int32_t ax1[] = {1};
const int32_t ax01[] = {0, 1};
const int32_t ax10[] = {1, 0};
const int32_t ax02[] = {0, 2};
const int32_t ax2[] = {2};
const int32_t ax00[] = {0, 0};

// Layouts shared by the rows.
const layout_holder L43({4, 3});
// Shape 3x4 against 4x3 gives the same rank with swapped extents, so only the extent comparison
// can reject it.
const layout_holder L34({3, 4});
const layout_holder L432({4, 3, 2});
const layout_holder Lzero({3, 0, 5});
// Negative stride on axis 0, used to show where the stride check falls in each transform's order.
const layout_holder Lneg({4, 3}, {-1, 1});
const layout_holder L43t({4, 3}, {3, 1});                     // valid, not column-major
// Element (3,0) at offset 3 and element (0,1) at offset 3 coincide, so the layout overlaps itself.
const layout_holder L43self({4, 3}, {1, 3});                  // elements share memory
// All four elements along axis 0 share one address. This is accepted for inputs, while as an
// output it counts as self-overlap.
const layout_holder L43zero({4, 3}, {0, 4});                  // stride 0 on an axis of extent 4
const layout_holder Lbig_c({L_cplx + 1});                     // complex: too many elements
const layout_holder Lbig_r({L_real + 1});                     // real: too many elements
// Exactly L_cplx elements pass the element-count bound. The call then fails later, when the two
// huge footprints are compared.
const layout_holder Lbig_ok({L_cplx});                        // within the complex bound
// Largest offset 2^59 * 2 = 2^60 = L_real + 1, one past the real offset bound, so it fails with
// the strided message rather than the count one.
const layout_holder Lover_r({(uint64_t(1) << 59) + 1}, {2});  // offset beyond the real bound
const layout_holder L33({3, 3});
// Real 4x6 halved along axis 0 gives 4/2+1 = 3, so L36 is its complex half for axes ending in 0.
// L44 (6/2+1 = 4) is the half for axes ending in 1.
const layout_holder L36({3, 6});
const layout_holder L46({4, 6});
const layout_holder L44({4, 4});
// 5/2+1 = 3 as well, so L36 is also the half of 5x6, while 6x6 halves to 4 and is rejected.
const layout_holder L56({5, 6});
const layout_holder L66({6, 6});
// Extent 1 on axis 0 exercises the DCT-I length rule, which applies only when that axis is listed.
const layout_holder L13({1, 3});
// Complex half of L43 along axis 1: 3/2+1 = 2.
const layout_holder L42({4, 2});
const layout_holder L42zero({4, 2}, {0, 4});
// The halved axis of L_real + 1 = 2^60 gives 2^60/2 + 1 = 2^59 + 1, so the output shape check
// passes and the real input bound is what fails.
const layout_holder Lhalf_big({(uint64_t(1) << 59) + 1});  // complex half of Lbig_r
// (2^59+1)/2 + 1 = 2^58 + 1, within the complex bound, so only the real output Lover_r can trigger
// the failure.
const layout_holder Lc_half({(uint64_t(1) << 58) + 1});    // complex half of Lover_r

using fft_fn = int32_t (*)(const qrv_layout*, const void*, const qrv_layout*, void*, int32_t,
                           const int32_t*, int32_t, double, int32_t);
using r2r_fn = int32_t (*)(const qrv_layout*, const void*, const qrv_layout*, void*, int32_t,
                           const int32_t*, int32_t, double, int32_t, int32_t);

// A call with the data pointers given as offsets in doubles into the buffers
// (-1: null; `same` puts y at x + y_ofs).
std::function<int32_t(buffers&)> fft(fft_fn f, const layout_holder* in, const layout_holder* out,
                                     int32_t naxes, const int32_t* axes, int x_ofs = 0,
                                     int y_ofs = 0, bool same = false) {
  // The lambda captures by value, so the layout pointers must outlive the row. Offsets count
  // doubles, so one complex element spans two. Direction 1, factor 1.0 and one worker are fixed.
  return [=](buffers& b) {
    const double* x = x_ofs < 0 ? nullptr : b.X() + x_ofs;
    // With `same`, y points into x's buffer, which is how the overlap rows build aliasing and
    // touching regions.
    double* y = y_ofs < 0 ? nullptr : (same ? b.X() : b.Y()) + y_ofs;
    return f(in ? in->get() : nullptr, x, out ? out->get() : nullptr, y, naxes, axes, 1, 1.0, 1);
  };
}

// Like fft but for the cosine and sine transforms: type comes before the offsets, and factor 1.0,
// flag 0 and one worker are fixed.
std::function<int32_t(buffers&)> r2r(r2r_fn f, const layout_holder* in, const layout_holder* out,
                                     int32_t naxes, const int32_t* axes, int32_t type,
                                     int x_ofs = 0, int y_ofs = 0, bool same = false) {
  return [=](buffers& b) {
    const double* x = x_ofs < 0 ? nullptr : b.X() + x_ofs;
    double* y = y_ofs < 0 ? nullptr : (same ? b.X() : b.Y()) + y_ofs;
    return f(in ? in->get() : nullptr, x, out ? out->get() : nullptr, y, naxes, axes, type, 1.0, 0,
             1);
  };
}

// Rows run in order and share nothing. Each row gets new buffers, so a write made by an earlier
// successful row cannot hide one made by a rejected row.
void run_rows(const std::vector<row>& rows) {
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    buffers b;
    const auto x_before = b.x, y_before = b.y;
    // Seeding a stale message proves that success clears it to "" and that failure replaces it.
    qrv_set_message("stale message from an earlier failure");
    const int32_t status = r.call(b);
    EXPECT_EQ(status, r.status);
    EXPECT_STREQ(qrv_message(), r.message);
    // Untouched output is checked only for rejected calls. Both buffers are compared whole,
    // including bytes outside the layouts.
    if (status != 0) {
      EXPECT_EQ(b.x, x_before) << "input buffer written by a rejected call";
      EXPECT_EQ(b.y, y_before) << "output buffer written by a rejected call";
    }
  }
}

// Compared with EXPECT_STREQ, so every character must match what the engine reports.
const char* const NULLPTR = "NULL data pointer";
const char* const INVALID = "invalid layout";
const char* const ZERO = "zero extent in layout";
const char* const DIFFER = "input and output shapes differ";
const char* const NEG = "negative strides are not supported";
const char* const TOO_LARGE = "array too large";
const char* const STRIDE_OVER = "strided layout overflows ptrdiff_t";
const char* const NO_AXES = "no axes given";
const char* const RANGE = "axis out of range";
const char* const DUP = "duplicate axis";
const char* const SELF = "output layout overlaps itself";
const char* const SAME_VIEW = "input and output overlap but are not the same view";
const char* const NO_OVERLAP = "input and output must not overlap";
const char* const TYPE = "transform type must be 1, 2, 3 or 4";

// The rows follow c2c's order of checks: data pointers, input then output layout, shapes, strides
// and bounds, axes, self-overlap, then input/output overlap. Each row breaks one check while also
// breaking a later one.
TEST(TransformErrors, ComplexToComplex) {
  // A complex L43 view spans 24 doubles, so y at 22 overlaps by one element and y at 24 only
  // touches.
  run_rows({
      {"null x before invalid layouts", fft(qrv_c2c, nullptr, nullptr, 2, ax01, -1), 1, NULLPTR},
      {"null y", fft(qrv_c2c, &L43, &L43, 2, ax01, 0, -1), 1, NULLPTR},
      {"null out", fft(qrv_c2c, &L43, nullptr, 2, ax01), 1, INVALID},
      {"null in", fft(qrv_c2c, nullptr, &L43, 2, ax01), 1, INVALID},
      {"zero extent in, before out", fft(qrv_c2c, &Lzero, nullptr, 2, ax01), 2, ZERO},
      {"rank differs", fft(qrv_c2c, &L43, &L432, 2, ax01), 2, DIFFER},
      {"extents differ", fft(qrv_c2c, &L43, &L34, 2, ax01), 2, DIFFER},
      {"negative input stride", fft(qrv_c2c, &Lneg, &L43, 2, ax01), 1, NEG},
      {"negative output stride", fft(qrv_c2c, &L43, &Lneg, 2, ax01), 1, NEG},
      {"strides before axes", fft(qrv_c2c, &Lneg, &L43, 0, ax01), 1, NEG},
      {"complex bound", fft(qrv_c2c, &Lbig_c, &Lbig_c, 1, ax0), 3, TOO_LARGE},
      // At the bound the strides pass; the huge footprints then meet.
      {"complex bound exact", fft(qrv_c2c, &Lbig_ok, &Lbig_ok, 1, ax0), 1, SAME_VIEW},
      {"no axes", fft(qrv_c2c, &L43, &L43, 0, ax01), 1, NO_AXES},
      {"null axes", fft(qrv_c2c, &L43, &L43, 2, nullptr), 1, NO_AXES},
      {"axis out of range", fft(qrv_c2c, &L43, &L43, 2, ax02), 1, RANGE},
      {"duplicate", fft(qrv_c2c, &L43, &L43, 2, ax00), 1, DUP},
      {"axes before self-overlap", fft(qrv_c2c, &L43, &L43self, 2, ax02), 1, RANGE},
      {"self-overlapping output", fft(qrv_c2c, &L43, &L43self, 2, ax01), 1, SELF},
      {"zero-stride output", fft(qrv_c2c, &L43, &L43zero, 2, ax01), 1, SELF},
      {"self-overlap before io overlap", fft(qrv_c2c, &L43, &L43self, 2, ax01, 0, 0, true), 1,
       SELF},
      {"same pointer, other strides", fft(qrv_c2c, &L43, &L43t, 2, ax01, 0, 0, true), 1, SAME_VIEW},
      {"footprints intersect", fft(qrv_c2c, &L43, &L43, 2, ax01, 0, 22, true), 1, SAME_VIEW},
      {"output right after input", fft(qrv_c2c, &L43, &L43, 2, ax01, 0, 24, true), 0, ""},
      {"input right after output", fft(qrv_c2c, &L43, &L43, 2, ax01, 24, 0, true), 0, ""},
      {"same view in place", fft(qrv_c2c, &L43, &L43, 2, ax10, 0, 0, true), 0, ""},
      {"zero-stride input", fft(qrv_c2c, &L43zero, &L43, 1, ax1), 0, ""},
  });
}

// r2c checks axes against the input before reading the output layout. Any overlap at all is
// NO_OVERLAP, because input and output cannot be the same view.
TEST(TransformErrors, RealToComplex) {
  run_rows({
      {"null x", fft(qrv_r2c, nullptr, nullptr, 0, nullptr, -1), 1, NULLPTR},
      {"axes before output layout", fft(qrv_r2c, &L43, nullptr, 1, ax2), 1, RANGE},
      {"null in before zero-extent out", fft(qrv_r2c, nullptr, &Lzero, 1, ax0), 1, INVALID},
      {"null out", fft(qrv_r2c, &L43, nullptr, 1, ax0), 1, INVALID},
      {"real bound", fft(qrv_r2c, &Lbig_r, &Lhalf_big, 1, ax0), 3, TOO_LARGE},
      {"output not halved", fft(qrv_r2c, &L43, &L43, 1, ax0), 2,
       "output shape must halve the last axis"},
      {"unlisted extent differs", fft(qrv_r2c, &L43, &L34, 1, ax0), 2,
       "output shape must halve the last axis"},
      {"rank differs", fft(qrv_r2c, &L43, &L432, 1, ax0), 2,
       "output shape must halve the last axis"},
      {"(1,0) halves axis 0", fft(qrv_r2c, &L46, &L36, 2, ax10), 0, ""},
      {"(0,1) halves axis 1", fft(qrv_r2c, &L46, &L44, 2, ax01), 0, ""},
      {"(1,0) does not halve axis 1", fft(qrv_r2c, &L46, &L44, 2, ax10), 2,
       "output shape must halve the last axis"},
      {"negative input stride", fft(qrv_r2c, &Lneg, &L33, 1, ax0), 1, NEG},
      {"zero-stride output", fft(qrv_r2c, &L43, &L42zero, 1, ax1), 1, SELF},
      {"zero-stride input", fft(qrv_r2c, &L43zero, &L42, 1, ax1), 0, ""},
      {"equal pointers", fft(qrv_r2c, &L46, &L36, 2, ax10, 0, 0, true), 1, NO_OVERLAP},
      {"footprints intersect", fft(qrv_r2c, &L46, &L36, 2, ax10, 0, 23, true), 1, NO_OVERLAP},
      {"output right after input", fft(qrv_r2c, &L46, &L36, 2, ax10, 0, 24, true), 0, ""},
  });
}

// c2r reads the output layout first, since it carries the full real shape, and checks axes against
// its rank before the input layout.
TEST(TransformErrors, ComplexToReal) {
  run_rows({
      {"null y", fft(qrv_c2r, nullptr, nullptr, 0, nullptr, 0, -1), 1, NULLPTR},
      {"output read first", fft(qrv_c2r, nullptr, &Lzero, 1, ax0), 2, ZERO},
      {"axes against output rank", fft(qrv_c2r, nullptr, &L43, 1, ax2), 1, RANGE},
      {"null in", fft(qrv_c2r, nullptr, &L43, 1, ax0), 1, INVALID},
      {"3x6 to 4x6", fft(qrv_c2r, &L36, &L46, 2, ax10), 0, ""},
      {"3x6 to 5x6", fft(qrv_c2r, &L36, &L56, 2, ax10), 0, ""},
      {"3x6 to 6x6", fft(qrv_c2r, &L36, &L66, 2, ax10), 2,
       "input shape must be the halved output shape"},
      {"self-overlapping output", fft(qrv_c2r, &L33, &L43self, 1, ax0), 1, SELF},
      {"equal pointers", fft(qrv_c2r, &L36, &L46, 2, ax10, 0, 0, true), 1, NO_OVERLAP},
      {"real output bound", fft(qrv_c2r, &Lc_half, &Lover_r, 1, ax0), 3, STRIDE_OVER},
  });
}

// Real input and complex output of the same shape: overlap is never allowed, even with equal
// pointers and matching strides. A real L43 spans 12 doubles, so y at 12 touches without
// overlapping.
TEST(TransformErrors, FullSpectrumOfRealInput) {
  run_rows({
      {"null x", fft(qrv_c2c_real, nullptr, &L43, 2, ax01, -1), 1, NULLPTR},
      {"unlisted extent differs", fft(qrv_c2c_real, &L43, &L34, 1, ax0), 2, DIFFER},
      {"real input bound", fft(qrv_c2c_real, &Lover_r, &Lover_r, 1, ax0), 3, STRIDE_OVER},
      {"complex output bound", fft(qrv_c2c_real, &Lbig_c, &Lbig_c, 1, ax0), 3, TOO_LARGE},
      {"strides before axes", fft(qrv_c2c_real, &L43, &Lneg, 0, nullptr), 1, NEG},
      {"zero-stride output", fft(qrv_c2c_real, &L43, &L43zero, 1, ax1), 1, SELF},
      {"equal pointers", fft(qrv_c2c_real, &L43, &L43, 2, ax01, 0, 0, true), 1, NO_OVERLAP},
      {"equal pointers, real strides", fft(qrv_c2c_real, &L43, &L43t, 2, ax01, 0, 0, true), 1,
       NO_OVERLAP},
      {"output right after input", fft(qrv_c2c_real, &L43, &L43, 2, ax01, 0, 12, true), 0, ""},
      {"zero-stride input", fft(qrv_c2c_real, &L43zero, &L43, 2, ax10), 0, ""},
  });
}

// For both functions the type is checked right after the data pointers, so type 0 with null
// layouts and type 5 with differing shapes both report TYPE.
TEST(TransformErrors, CosineAndSine) {
  for (r2r_fn f : {qrv_dct, qrv_dst}) {
    // Only the DCT has the DCT-I length rule, so `cosine` selects the expected status of the
    // extent-1 row.
    const bool cosine = f == qrv_dct;
    SCOPED_TRACE(cosine ? "dct" : "dst");
    // A real L43 spans 12 doubles: y at 11 overlaps and y at 12 touches. L13 spans 3 doubles, so y
    // at 1 overlaps it.
    run_rows({
        {"null x with bad type", r2r(f, &L43, &L43, 2, ax01, 0, -1), 1, NULLPTR},
        {"type 0 before layouts", r2r(f, nullptr, nullptr, 2, ax01, 0), 1, TYPE},
        {"type 5 before shapes", r2r(f, &L43, &L34, 2, ax01, 5), 1, TYPE},
        {"type -1", r2r(f, &L43, &L43, 2, ax01, -1), 1, TYPE},
        {"shapes differ", r2r(f, &L43, &L34, 2, ax01, 2), 2, DIFFER},
        {"real bound", r2r(f, &Lbig_r, &Lbig_r, 1, ax0, 2), 3, TOO_LARGE},
        {"strided real bound", r2r(f, &Lover_r, &Lover_r, 1, ax0, 2), 3, STRIDE_OVER},
        {"strides before axes", r2r(f, &Lneg, &L43, 0, ax01, 2), 1, NEG},
        {"axes before self-overlap", r2r(f, &L43, &L43zero, 2, ax02, 2), 1, RANGE},
        {"zero-stride output", r2r(f, &L43, &L43zero, 2, ax01, 3), 1, SELF},
        {"zero-stride input", r2r(f, &L43zero, &L43, 2, ax01, 3), 0, ""},
        {"same pointer, other strides", r2r(f, &L43, &L43t, 2, ax01, 4, 0, 0, true), 1, SAME_VIEW},
        {"footprints intersect", r2r(f, &L43, &L43, 2, ax01, 4, 0, 11, true), 1, SAME_VIEW},
        {"output right after input", r2r(f, &L43, &L43, 2, ax01, 4, 0, 12, true), 0, ""},
        {"in place", r2r(f, &L43, &L43, 2, ax10, 1, 0, 0, true), 0, ""},
        {"type 1 with extent 1 unlisted", r2r(f, &L13, &L13, 1, ax1, 1), 0, ""},
        // The DCT-I rule comes after the overlap test and the axis checks.
        {"type 1 extent 1, overlap first", r2r(f, &L13, &L13, 1, ax0, 1, 0, 1, true), 1, SAME_VIEW},
        {"type 1 extent 1, axes first", r2r(f, &L13, &L13, 2, ax02, 1), 1, RANGE},
        {"type 1 listed extent 1", r2r(f, &L13, &L13, 2, ax10, 1), cosine ? 2 : 0,
         cosine ? "DCT-I needs lengths of at least 2" : ""},
        {"type 2 listed extent 1", r2r(f, &L13, &L13, 2, ax10, 2), 0, ""},
    });
  }
}

}  // namespace
