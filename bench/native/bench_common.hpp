// Shared pieces of the native benchmarks: the case lists (full and smoke),
// aligned buffers filled with reproducible data, and the naming scheme that
// bench/report.R parses ("<transform>/<peer>/<shape>/t<threads>").
#pragma once

#include <cstddef>  // size_t
#include <cstdint>  // uint64_t
#include <cstdlib>  // std::aligned_alloc, std::free
#include <cstring>  // std::strcmp
#include <new>      // std::bad_alloc
#include <random>   // std::mt19937_64, std::uniform_real_distribution
#include <string>   // std::string, std::to_string
#include <thread>   // std::thread::hardware_concurrency
#include <vector>   // std::vector

#ifdef __linux__
#include <sched.h>  // sched_getaffinity, CPU_COUNT
#endif

namespace qrv_bench {

using shape_t = std::vector<uint64_t>;

/// Extents joined by "x", e.g. "1024x1024".
inline std::string shape_name(const shape_t& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (i) out += "x";
    out += std::to_string(s[i]);
  }
  return out;
}

inline uint64_t count(const shape_t& s) {
  uint64_t n = 1;
  for (uint64_t e : s) n *= e;
  return n;
}

/// The shape with the last listed axis (here: the last axis) halved to
/// n/2+1, as r2c produces and c2r consumes.
inline shape_t half_shape(shape_t s) {
  s.back() = s.back() / 2 + 1;
  return s;
}

/// A 64-byte aligned block of doubles, released by its destructor.
class buffer {
 public:
  explicit buffer(size_t ndoubles) : n_(ndoubles) {
    size_t bytes = ((ndoubles * sizeof(double) + 63) / 64) * 64;
    p_ = static_cast<double*>(std::aligned_alloc(64, bytes ? bytes : 64));
    if (!p_) throw std::bad_alloc();
    fill(0);
  }
  buffer(const buffer&) = delete;
  buffer& operator=(const buffer&) = delete;
  ~buffer() { std::free(p_); }
  /// Uniform values in [-1, 1) from a fixed seed: every peer sees the same.
  void fill(unsigned seed) {
    std::mt19937_64 gen(12345 + seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    for (size_t i = 0; i < n_; ++i) p_[i] = dist(gen);
  }
  double* data() const { return p_; }
  size_t size() const { return n_; }

 private:
  size_t n_;
  double* p_;
};

/// The sizes of the run: the full list, or tiny ones for the smoke run.
struct case_lists {
  std::vector<shape_t> c2c, real, r2r, scale;
  std::vector<int> threads;
};

/// The CPUs this process may run on: its affinity mask, which taskset or a
/// container's CPU set narrows below the machine's hardware threads. ducc0's
/// own pool refuses more threads than that.
inline int usable_cpus() {
#ifdef __linux__
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
#endif
  const int hw = static_cast<int>(std::thread::hardware_concurrency());
  return hw < 1 ? 1 : hw;
}

/// The thread counts of the scaling runs, none above the usable CPUs.
inline std::vector<int> thread_counts(bool smoke) {
  const int cpus = usable_cpus();
  std::vector<int> t = smoke ? std::vector<int>{1, 2} : std::vector<int>{1, 2, 4, cpus};
  std::vector<int> out;
  for (int v : t) {
    bool seen = false;
    for (int o : out) seen = seen || o == v;
    if (!seen && v <= cpus) out.push_back(v);
  }
  return out;
}

inline case_lists make_cases(bool smoke) {
  case_lists c;
  if (smoke) {
    c.c2c = {{8}, {64}, {1009}, {16, 16}, {8, 8, 8}};
    c.real = {{64}, {16, 16}};
    c.r2r = {{64}};
    c.scale = {{64, 64}, {4096}};
  } else {
    c.c2c = {{8},     {64},       {1024},    {1009},       {4096},
             {65536}, {1u << 20}, {1000000}, {1024, 1024}, {128, 128, 128}};
    c.real = {{1u << 20}, {1024, 1024}};
    c.r2r = {{65536}};
    c.scale = {{1024, 1024}, {1u << 20}};
  }
  c.threads = thread_counts(smoke);
  return c;
}

/// Removes "--smoke" from argv and says whether it was there.
inline bool take_smoke_flag(int* argc, char** argv) {
  bool smoke = false;
  int j = 1;
  for (int i = 1; i < *argc; ++i) {
    if (std::strcmp(argv[i], "--smoke") == 0)
      smoke = true;
    else
      argv[j++] = argv[i];
  }
  *argc = j;
  return smoke;
}

}  // namespace qrv_bench
