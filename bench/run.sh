#!/usr/bin/env bash
# Runs qorva's benchmarks: builds the native benchmarks and the R level's
# .Call modules with the library's CMake build (build/bench-native), runs the
# native and the R level, and writes bench/out/results.md and bench/out/plot.png.
#
#   bash bench/run.sh           full run (7 to 10 minutes on 8 vCPUs)
#   bash bench/run.sh --smoke   tiny sizes, one short run each; no timing is judged
#
# The R level uses the qorva found through R_LIBS; when none is found, the
# full run installs this tree into build/bench-rlib first.
#   QRV_JOBS          parallel build jobs (default: number of processors)
#   QRV_BENCH_BUILD   a CMake build folder of this tree to build them in
#                     instead (the test command passes its plain C++ build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

smoke=0
for a in "$@"; do
  case "$a" in
    --smoke) smoke=1 ;;
    *) echo "usage: bash bench/run.sh [--smoke]" >&2; exit 2 ;;
  esac
done

jobs=${QRV_JOBS:-$(nproc)}
out="$root/bench/out"
native_dir=${QRV_BENCH_BUILD:-$root/build/bench-native}
mkdir -p "$out"
export QORVA_DUCC0_DIR=${QORVA_DUCC0_DIR:-$root/.cache/ducc0}

# ---- the installed package ----
if ! Rscript --vanilla -e 'suppressPackageStartupMessages(library(qorva))' >/dev/null 2>&1; then
  if [ "$smoke" -eq 1 ]; then
    echo "bench: qorva is not installed in R_LIBS (${R_LIBS:-unset})" >&2
    exit 1
  fi
  # Installed from a copy, so that no object file is built in the source tree.
  echo "== installing qorva into build/bench-rlib"
  src_copy="$root/build/bench-src/qorva"
  rm -rf "$root/build/bench-rlib" "$src_copy" && mkdir -p "$root/build/bench-rlib" "$src_copy"
  tar -C "$root" --exclude=./build --exclude=./.git --exclude=./.cache --exclude=./bench \
      --exclude='*.o' --exclude='*.so' --exclude=./src/Makevars -cf - . | tar -C "$src_copy" -xf -
  R CMD INSTALL --no-test-load -l "$root/build/bench-rlib" "$src_copy" \
      >"$root/build/bench-install.log" 2>&1 || { tail -n 30 "$root/build/bench-install.log"; exit 1; }
  export R_LIBS="$root/build/bench-rlib${R_LIBS:+:$R_LIBS}"
fi

# ---- native benchmarks and the R-level .Call modules ----
# One CMake build holds them all: the library's own, with the package's flags.
if [ -z "${QRV_BENCH_BUILD:-}" ] && [ -f "$native_dir/CMakeCache.txt" ] &&
   ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$native_dir/CMakeCache.txt"; then
  rm -rf "$native_dir"  # left by an older layout that configured bench/ alone
fi
config=(-DQRV_BUILD_BENCH=ON)
[ -f "$native_dir/CMakeCache.txt" ] || config+=(-DQRV_BUILD_TESTS=OFF)
echo "== building the benchmarks in ${native_dir#"$root"/}"
mkdir -p "$native_dir"
cmake -S "$root" -B "$native_dir" "${config[@]}" >"$native_dir/bench-cmake.log" 2>&1 ||
  { tail -n 30 "$native_dir/bench-cmake.log"; exit 1; }
cmake --build "$native_dir" -j "$jobs" \
    --target bench_engine bench_ducc0_pool qrv_bench_floor qrv_bench_direct \
    >"$native_dir/bench-build.log" 2>&1 ||
  { grep -E 'error|Error' "$native_dir/bench-build.log" | head -n 30; exit 1; }
bin="$native_dir/bench"

if [ "$smoke" -eq 1 ]; then
  gb_flags=(--smoke --benchmark_min_time=0.001 --benchmark_repetitions=1)
else
  # Repetitions of all benchmarks are interleaved in random order, so that a
  # passing disturbance of the machine spreads over the peers alike.
  gb_flags=(--benchmark_min_time=0.2 --benchmark_repetitions=5
            --benchmark_report_aggregates_only=true
            --benchmark_enable_random_interleaving=true)
fi

# FFTW's wisdom is kept between runs, so the FFTW_MEASURE planning (outside
# the timing in any case) is slow only the first time.
rm -f "$out"/native*.json
echo "== native level: engine, direct ducc0 and FFTW3"
QRV_FFTW_WISDOM="$native_dir/fftw.wisdom" "$bin/bench_engine" "${gb_flags[@]}" \
  --benchmark_filter='^(c2c|r2c|c2r|c2c_real|dct2|dst2)/' \
  --benchmark_out="$out/native.json" --benchmark_out_format=json

# The scaling runs of the two programs (ours, and ducc0 on its own pool)
# alternate in rounds, one repetition each, so that both see the machine in
# the same state; the report takes the median over the rounds.
if [ "$smoke" -eq 1 ]; then rounds=1; else rounds=5; fi
scale_flags=("${gb_flags[@]/--benchmark_repetitions=5/--benchmark_repetitions=1}")
for round in $(seq 1 "$rounds"); do
  echo "== native level: scaling, round $round of $rounds"
  "$bin/bench_engine" "${scale_flags[@]}" --benchmark_filter='^(scale_c2c|region)/' \
    --benchmark_out="$out/native_scale_$round.json" --benchmark_out_format=json
  "$bin/bench_ducc0_pool" "${scale_flags[@]}" \
    --benchmark_out="$out/native_stdpool_$round.json" --benchmark_out_format=json
done

echo "== R level"
r_flags=()
[ "$smoke" -eq 1 ] && r_flags=(--smoke)
Rscript --vanilla bench/r/bench_r.R "$out/r.csv" "$bin/floor.so" "$bin/direct.so" \
  "${r_flags[@]}"

echo "== report"
Rscript --vanilla bench/report.R "$out"
