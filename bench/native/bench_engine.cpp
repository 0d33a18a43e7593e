// Native benchmarks of the engine: every transform against the same ducc0
// call made directly on the same views (the cost of validation, lock and
// pool) and against FFTW3 with FFTW_MEASURE plans made outside the timing;
// and the scaling of qrv_c2c over worker counts, next to the direct ducc0
// call scheduled on the same pool.
//
//   bench_engine [--smoke] [Google Benchmark flags]
//   QRV_FFTW_WISDOM=<file>  FFTW wisdom read at start and written at the end
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cstdint>    // uint64_t, int32_t
#include <cstdio>     // std::fprintf
#include <cstdlib>    // std::getenv
#include <cstring>    // std::memcpy
#include <map>        // std::map
#include <memory>     // std::unique_ptr
#include <stdexcept>  // std::runtime_error
#include <string>     // std::string
#include <vector>     // std::vector

#include "bench_common.hpp"
#include "direct_ducc0.hpp"
#include "qrv_core.hpp"
#include "qrv_engine.hpp"

namespace {

using namespace qrv_bench;

const char* kind_name(kind k) {
  switch (k) {
    case kind::c2c: return "c2c";
    case kind::r2c: return "r2c";
    case kind::c2r: return "c2r";
    case kind::c2c_real: return "c2c_real";
    case kind::dct: return "dct2";
    case kind::dst: return "dst2";
  }
  return "?";
}

/// Everything one case needs, shared by its three peers so that all of them
/// read the same input: buffers, the engine's layouts, the prepared direct
/// ducc0 call and the FFTW plan.
struct workspace {
  kind k;
  shape_t shape, in_shape, out_shape;
  buffer in, out, fftw_in;
  std::vector<int32_t> axes;
  qrv_layout in_layout{}, out_layout{};
  std::unique_ptr<direct_call> direct;
  fftw_plan plan = nullptr;

  static size_t in_doubles(kind k, const shape_t& s) {
    switch (k) {
      case kind::c2c: return 2 * count(s);
      case kind::c2r: return 2 * count(s);  // room for either halved axis
      default: return count(s);
    }
  }
  static size_t out_doubles(kind k, const shape_t& s) {
    switch (k) {
      case kind::c2r:
      case kind::dct:
      case kind::dst: return count(s);
      default: return 2 * count(s);
    }
  }

  workspace(kind kk, const shape_t& s)
      : k(kk),
        shape(s),
        in_shape(kk == kind::c2r ? half_shape(s) : s),
        out_shape(kk == kind::r2c ? half_shape(s) : s),
        in(in_doubles(kk, s)),
        out(out_doubles(kk, s)),
        fftw_in(kk == kind::c2r ? in_doubles(kk, s) : 0) {
    for (size_t i = 0; i < s.size(); ++i) axes.push_back(static_cast<int32_t>(i));
    in_layout = qrv_layout{static_cast<int32_t>(in_shape.size()), in_shape.data(), nullptr};
    out_layout = qrv_layout{static_cast<int32_t>(out_shape.size()), out_shape.data(), nullptr};
    direct.reset(new direct_call(k, s, in.data(), out.data(), 2));
    make_plan();
    in.fill(1);  // FFTW_MEASURE scribbles over the arrays it plans on
    out.fill(2);
  }
  ~workspace() {
    if (plan) fftw_destroy_plan(plan);
  }

  // FFTW is row-major: the column-major array of extents (n0, n1, ...) is
  // its array (..., n1, n0), so the axis FFTW halves is our first one.
  void make_plan() {
    const int rank = static_cast<int>(shape.size());
    std::vector<int> n(rank);
    for (int i = 0; i < rank; ++i) n[i] = static_cast<int>(shape[rank - 1 - i]);
    auto* cin = reinterpret_cast<fftw_complex*>(in.data());
    auto* cout = reinterpret_cast<fftw_complex*>(out.data());
    switch (k) {
      case kind::c2c:
        plan = fftw_plan_dft(rank, n.data(), cin, cout, FFTW_FORWARD, FFTW_MEASURE);
        break;
      case kind::r2c:
      case kind::c2c_real:  // FFTW has no full spectrum: its half spectrum
        plan = fftw_plan_dft_r2c(rank, n.data(), in.data(), cout, FFTW_MEASURE);
        break;
      case kind::c2r:
        plan = fftw_plan_dft_c2r(rank, n.data(), reinterpret_cast<fftw_complex*>(fftw_in.data()),
                                 out.data(), FFTW_MEASURE);
        break;
      case kind::dct:
      case kind::dst: {
        std::vector<fftw_r2r_kind> kinds(rank, k == kind::dct ? FFTW_REDFT10 : FFTW_RODFT10);
        plan = fftw_plan_r2r(rank, n.data(), in.data(), out.data(), kinds.data(), FFTW_MEASURE);
        break;
      }
    }
    if (!plan) throw std::runtime_error("FFTW could not plan");
  }

  int32_t run_qorva(int nthreads) {
    const void* x = in.data();
    void* y = out.data();
    const int32_t na = static_cast<int32_t>(axes.size());
    switch (k) {
      case kind::c2c:
        return qrv_c2c(&in_layout, x, &out_layout, y, na, axes.data(), 1, 1.0, nthreads);
      case kind::r2c:
        return qrv_r2c(&in_layout, x, &out_layout, y, na, axes.data(), 1, 1.0, nthreads);
      case kind::c2r:
        return qrv_c2r(&in_layout, x, &out_layout, y, na, axes.data(), 1, 1.0, nthreads);
      case kind::c2c_real:
        return qrv_c2c_real(&in_layout, x, &out_layout, y, na, axes.data(), 1, 1.0, nthreads);
      case kind::dct:
        return qrv_dct(&in_layout, x, &out_layout, y, na, axes.data(), 2, 1.0, 0, nthreads);
      case kind::dst:
        return qrv_dst(&in_layout, x, &out_layout, y, na, axes.data(), 2, 1.0, 0, nthreads);
    }
    return -1;
  }
};

// Every case keeps its workspace for the whole run (a few hundred megabytes
// at the full sizes), so that interleaved repetitions find their data and
// plans ready.
std::map<std::string, std::unique_ptr<workspace>> workspaces;

workspace& get_workspace(kind k, const shape_t& s) {
  std::unique_ptr<workspace>& w = workspaces[std::string(kind_name(k)) + "/" + shape_name(s)];
  if (!w) w.reset(new workspace(k, s));
  return *w;
}

void bm_qorva(benchmark::State& state, kind k, shape_t s, int nthreads) {
  workspace& w = get_workspace(k, s);
  for (auto _ : state) {
    if (w.run_qorva(nthreads) != 0) {
      state.SkipWithError(qrv_message());
      break;
    }
    benchmark::ClobberMemory();
  }
}

void bm_ducc0(benchmark::State& state, kind k, shape_t s, int nthreads) {
  workspace& w = get_workspace(k, s);
  if (nthreads > 1 && qrv_pool_enter(nthreads) == 0) {
    state.counters["regions"] = static_cast<double>(w.direct->count_regions(nthreads));
    qrv_pool_leave();
  }
  for (auto _ : state) {
    if (nthreads > 1) {
      // The same pool and lock as the engine, without its checks.
      if (qrv_pool_enter(nthreads) != 0) {
        state.SkipWithError(qrv_message());
        break;
      }
      w.direct->run(nthreads);
      qrv_pool_leave();
    } else {
      w.direct->run(1);
    }
    benchmark::ClobberMemory();
  }
}

void bm_fftw(benchmark::State& state, kind k, shape_t s) {
  workspace& w = get_workspace(k, s);
  if (k == kind::c2r) {
    // FFTW's c2r destroys its input: a fresh copy before each run, untimed.
    for (auto _ : state) {
      state.PauseTiming();
      std::memcpy(w.fftw_in.data(), w.in.data(), w.in.size() * sizeof(double));
      state.ResumeTiming();
      fftw_execute(w.plan);
      benchmark::ClobberMemory();
    }
  } else {
    for (auto _ : state) {
      fftw_execute(w.plan);
      benchmark::ClobberMemory();
    }
  }
}

// The pool's cost of one empty parallel region, under the transform lock.
void bm_region(benchmark::State& state, int nthreads) {
  if (qrv_pool_enter(nthreads) != 0) {
    state.SkipWithError(qrv_message());
    return;
  }
  for (auto _ : state) empty_region(nthreads);
  qrv_pool_leave();
}

std::string bench_name(const char* what, const char* peer, const shape_t& s, int t) {
  return std::string(what) + "/" + peer + "/" + shape_name(s) + "/t" + std::to_string(t);
}

void finish(benchmark::internal::Benchmark* b, double warmup) {
  b->UseRealTime()->Unit(benchmark::kMicrosecond);
  if (warmup > 0) b->MinWarmUpTime(warmup);
}

void register_all(bool smoke) {
  const case_lists cases = make_cases(smoke);
  const double warmup = smoke ? 0.0 : 0.1;
  auto peers = [&](kind k, const shape_t& s) {
    finish(benchmark::RegisterBenchmark(bench_name(kind_name(k), "qorva", s, 1).c_str(), bm_qorva,
                                        k, s, 1),
           warmup);
    finish(benchmark::RegisterBenchmark(bench_name(kind_name(k), "ducc0", s, 1).c_str(), bm_ducc0,
                                        k, s, 1),
           warmup);
    finish(benchmark::RegisterBenchmark(bench_name(kind_name(k), "fftw3", s, 1).c_str(), bm_fftw, k,
                                        s),
           warmup);
  };
  for (const auto& s : cases.c2c) peers(kind::c2c, s);
  for (kind k : {kind::r2c, kind::c2r, kind::c2c_real})
    for (const auto& s : cases.real) peers(k, s);
  for (kind k : {kind::dct, kind::dst})
    for (const auto& s : cases.r2r) peers(k, s);
  for (const auto& s : cases.scale)
    for (int t : cases.threads) {
      finish(benchmark::RegisterBenchmark(bench_name("scale_c2c", "qorva", s, t).c_str(), bm_qorva,
                                          kind::c2c, s, t),
             warmup);
      finish(benchmark::RegisterBenchmark(bench_name("scale_c2c", "ducc0_ourpool", s, t).c_str(),
                                          bm_ducc0, kind::c2c, s, t),
             warmup);
    }
  for (int t : cases.threads)
    if (t > 1)
      finish(benchmark::RegisterBenchmark(bench_name("region", "qorva_pool", {0}, t).c_str(),
                                          bm_region, t),
             warmup);
}

}  // namespace

int main(int argc, char** argv) {
  const bool smoke = take_smoke_flag(&argc, argv);
  const char* wisdom = std::getenv("QRV_FFTW_WISDOM");
  if (wisdom && *wisdom) fftw_import_wisdom_from_filename(wisdom);
  register_all(smoke);
  benchmark::AddCustomContext("compiler", "g++ " __VERSION__);
  benchmark::AddCustomContext("fftw_version", fftw_version);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  workspaces.clear();
  if (wisdom && *wisdom && !fftw_export_wisdom_to_filename(wisdom))
    std::fprintf(stderr, "could not write FFTW wisdom to %s\n", wisdom);
  qrv_pool_shutdown();
  return 0;
}
