// Direct calls of ducc0's transforms on prepared views: the baseline that the
// engine's transforms are measured against. The views are built once, when
// the call is prepared, so that a run is ducc0's own work and nothing else.
#pragma once

#include <cstddef>  // size_t
#include <cstdint>  // uint64_t
#include <memory>   // std::unique_ptr
#include <vector>   // std::vector

namespace qrv_bench {

enum class kind { c2c, r2c, c2r, c2c_real, dct, dst };

/// A ducc0 call over all axes of a contiguous column-major array of `shape`
/// (the real extents for r2c, c2r and c2c_real; the last axis is the halved
/// one). `x` and `y` are the input and output buffers of the sizes the
/// transform needs; `type` is the DCT/DST type. Forward direction, scale 1,
/// no orthonormalisation: the flags the engine benchmarks use as well.
class direct_call {
 public:
  direct_call(kind k, const std::vector<uint64_t>& shape, const double* x, double* y, int type = 2);
  ~direct_call();
  direct_call(const direct_call&) = delete;
  direct_call& operator=(const direct_call&) = delete;
  /// One transform with `nthreads` threads of the active ducc0 pool.
  void run(int nthreads) const;
  /// One transform as run() does it, counting the parallel regions that
  /// ducc0 opens on the active pool.
  size_t count_regions(int nthreads) const;

 private:
  struct views;
  std::unique_ptr<views> v_;
};

/// One empty parallel region of `nthreads` on the active ducc0 pool: the
/// pool's own cost of handing out work and waiting for it.
void empty_region(int nthreads);

}  // namespace qrv_bench
