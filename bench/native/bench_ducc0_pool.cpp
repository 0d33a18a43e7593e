// ducc0's c2c scheduled by ducc0's own standard thread pool, over the same
// sizes and worker counts as the engine's scaling benchmarks. This program is
// built from ducc0's sources without the library (whose pool hooks would
// replace ducc0's pool), so it links nothing of the engine.
//
//   bench_ducc0_pool [--smoke] [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <map>     // std::map
#include <memory>  // std::unique_ptr
#include <string>  // std::string

#include "bench_common.hpp"
#include "direct_ducc0.hpp"

namespace {

using namespace qrv_bench;

struct workspace {
  buffer in, out;
  direct_call call;
  explicit workspace(const shape_t& s)
      : in(2 * count(s)), out(2 * count(s)), call(kind::c2c, s, in.data(), out.data()) {
    in.fill(1);
    out.fill(2);
  }
};

// One workspace per shape for the whole run, as in bench_engine.
std::map<std::string, std::unique_ptr<workspace>> workspaces;

void bm_stdpool(benchmark::State& state, shape_t s, int nthreads) {
  std::unique_ptr<workspace>& w = workspaces[shape_name(s)];
  if (!w) w.reset(new workspace(s));
  if (nthreads > 1)
    state.counters["regions"] = static_cast<double>(w->call.count_regions(nthreads));
  for (auto _ : state) {
    w->call.run(nthreads);
    benchmark::ClobberMemory();
  }
}

// ducc0's pool's cost of one empty parallel region.
void bm_region(benchmark::State& state, int nthreads) {
  for (auto _ : state) empty_region(nthreads);
}

}  // namespace

int main(int argc, char** argv) {
  const bool smoke = take_smoke_flag(&argc, argv);
  const case_lists cases = make_cases(smoke);
  for (const auto& s : cases.scale)
    for (int t : cases.threads) {
      const std::string name =
          "scale_c2c/ducc0_stdpool/" + shape_name(s) + "/t" + std::to_string(t);
      auto* b = benchmark::RegisterBenchmark(name.c_str(), bm_stdpool, s, t);
      b->UseRealTime()->Unit(benchmark::kMicrosecond);
      if (!smoke) b->MinWarmUpTime(0.1);
    }
  for (int t : cases.threads)
    if (t > 1) {
      const std::string name = "region/ducc0_stdpool/0/t" + std::to_string(t);
      auto* b = benchmark::RegisterBenchmark(name.c_str(), bm_region, t);
      b->UseRealTime()->Unit(benchmark::kMicrosecond);
    }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  workspaces.clear();
  return 0;
}
