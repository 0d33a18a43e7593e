#!/usr/bin/env bash
# Runs qorva's benchmarks: builds the native benchmarks (build/bench-native)
# and the R-call floor routine (build/bench-r), runs the native and the R
# level, and writes bench/out/results.md and bench/out/plot.png.
#
#   bash bench/run.sh           full run (about 10 minutes on two cores)
#   bash bench/run.sh --smoke   tiny sizes, one short run each; no timing is judged
#
# The R level uses the qorva found through R_LIBS; when none is found, the
# full run installs this tree into build/bench-rlib first.
#   QRV_JOBS   parallel build jobs (default: number of processors)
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
native_dir="$root/build/bench-native"
r_dir="$root/build/bench-r"
mkdir -p "$out" "$r_dir"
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
  R CMD INSTALL --no-test-load -l "$root/build/bench-rlib" "$src_copy" >"$r_dir/install.log" 2>&1 ||
    { tail -n 30 "$r_dir/install.log"; exit 1; }
  export R_LIBS="$root/build/bench-rlib${R_LIBS:+:$R_LIBS}"
fi

# ---- native benchmarks ----
echo "== building the native benchmarks in build/bench-native"
cmake -S bench -B "$native_dir" >"$native_dir.cmake.log" 2>&1 ||
  { tail -n 30 "$native_dir.cmake.log"; exit 1; }
cmake --build "$native_dir" -j "$jobs" >"$native_dir.build.log" 2>&1 ||
  { grep -E 'error|Error' "$native_dir.build.log" | head -n 30; exit 1; }

# ---- the R-call floor routine, built outside the source tree ----
cp bench/r/floor.c "$r_dir/floor.c"
(cd "$r_dir" && R CMD SHLIB -o floor.so floor.c >shlib.log 2>&1) ||
  { cat "$r_dir/shlib.log"; exit 1; }

# The direct ducc0 call through .Call, for comparison in the same R session:
# ducc0 without threads, the code instantiating its transforms at -O3 as in
# the package. Small wrapper files include the sources, so that every object
# file lands in the build folder.
direct_dir="$r_dir/direct"
mkdir -p "$direct_dir"
ducc0_src="$(sh tools/ducc0.sh path)/src"
cp bench/r/direct.cpp "$direct_dir/direct.cpp"
echo "#include \"$root/bench/native/direct_ducc0.cpp\"" >"$direct_dir/direct_ducc0_inc.cpp"
echo "#include \"$root/src/engine/ducc0_fft.cpp\"" >"$direct_dir/ducc0_fft_inst.cpp"
printf '#include "ducc0/infra/%s"\n' threading.cc mav.cc string_utils.cc >"$direct_dir/ducc0_support.cpp"
cat >"$direct_dir/Makevars" <<MAKEVARS
all: \$(SHLIB)
CXX_STD = CXX17
PKG_CPPFLAGS = -I$ducc0_src -I$root/bench/native -DDUCC0_NO_LOWLEVEL_THREADING
PKG_CXXFLAGS = -ffp-contract=off \$(CXX_VISIBILITY)
direct_ducc0_inc.o: direct_ducc0_inc.cpp
	\$(CXX) \$(ALL_CPPFLAGS) \$(ALL_CXXFLAGS) -O3 -c direct_ducc0_inc.cpp -o \$@
ducc0_fft_inst.o: ducc0_fft_inst.cpp
	\$(CXX) \$(ALL_CPPFLAGS) \$(ALL_CXXFLAGS) -O3 -c ducc0_fft_inst.cpp -o \$@
MAKEVARS
(cd "$direct_dir" && MAKEFLAGS="-j$jobs" R CMD SHLIB -o direct.so direct.cpp direct_ducc0_inc.cpp \
   ducc0_support.cpp ducc0_fft_inst.cpp >shlib.log 2>&1) ||
  { tail -n 30 "$direct_dir/shlib.log"; exit 1; }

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
QRV_FFTW_WISDOM="$native_dir/fftw.wisdom" "$native_dir/bench_engine" "${gb_flags[@]}" \
  --benchmark_filter='^(c2c|r2c|c2r|c2c_real|dct2|dst2)/' \
  --benchmark_out="$out/native.json" --benchmark_out_format=json

# The scaling runs of the two programs (ours, and ducc0 on its own pool)
# alternate in rounds, one repetition each, so that both see the machine in
# the same state; the report takes the median over the rounds.
if [ "$smoke" -eq 1 ]; then rounds=1; else rounds=5; fi
scale_flags=("${gb_flags[@]/--benchmark_repetitions=5/--benchmark_repetitions=1}")
for round in $(seq 1 "$rounds"); do
  echo "== native level: scaling, round $round of $rounds"
  "$native_dir/bench_engine" "${scale_flags[@]}" --benchmark_filter='^(scale_c2c|region)/' \
    --benchmark_out="$out/native_scale_$round.json" --benchmark_out_format=json
  "$native_dir/bench_ducc0_pool" "${scale_flags[@]}" \
    --benchmark_out="$out/native_stdpool_$round.json" --benchmark_out_format=json
done

echo "== R level"
r_flags=()
[ "$smoke" -eq 1 ] && r_flags=(--smoke)
Rscript --vanilla bench/r/bench_r.R "$out/r.csv" "$r_dir/floor.so" "$direct_dir/direct.so" \
  "${r_flags[@]}"

echo "== report"
Rscript --vanilla bench/report.R "$out"
