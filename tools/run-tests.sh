#!/usr/bin/env bash
# Runs every test of qorva on this machine, installing what it lacks first:
# the layout of the C++ sources and shellcheck of the scripts, the C++ suites
# (plain, ThreadSanitizer, AddressSanitizer with UndefinedBehaviorSanitizer),
# a bounded fuzzing run, R CMD check of the built package with its testthat
# suite, and a smoke run of the benchmark scripts. Ends with one summary line
# per suite and a total.
#
# Each configuration is compiled once: the C++ builds, the fuzz build and the
# check run side by side, each with its own log; the benchmark smoke run then
# reuses the plain C++ build and the package that the check installed.
#
#   QRV_FUZZ_SECONDS   length of the fuzzing run (default 60)
#   QRV_JOBS           parallel build jobs of each build (default: number of processors)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1

bash tools/setup-system.sh || { echo "qorva: could not install the system packages"; exit 1; }
export QORVA_DUCC0_DIR=${QORVA_DUCC0_DIR:-$root/.cache/ducc0}
sh tools/ducc0.sh path >/dev/null || exit 1

jobs=${QRV_JOBS:-$(nproc)}
fuzz_seconds=${QRV_FUZZ_SECONDS:-60}
logs="$root/build/test-logs"
results="$logs/results"
rm -rf "$logs" && mkdir -p "$results"

# A suite leaves "passed failed" in results/<key> and what it has to say in
# results/<key>.txt; the summary reads them in a fixed order at the end.
key() { echo "${1// /-}"; }
record() {  # suite passed failed
  echo "$2 $3" >"$results/$(key "$1")"
}
say() {  # suite text...
  local k
  k=$(key "$1")
  shift
  printf '%s\n' "$@" >>"$results/$k.txt"
}

# ---- source checks ----
check_suite() {  # suite script
  local log
  log="$logs/$(key "$1").log"
  echo "== $1"
  sh "$2" >"$log" 2>&1
  local rc=$? line
  line=$(tail -n 1 "$log")
  echo "$line"
  if [[ $line =~ ([0-9]+)\ of\ ([0-9]+) ]]; then
    record "$1" "${BASH_REMATCH[1]}" $((BASH_REMATCH[2] - BASH_REMATCH[1]))
  else
    record "$1" 0 1
  fi
  [ "$rc" -eq 0 ] || say "$1" "$1: see ${log#"$root"/}"
}
check_suite format tools/check-format.sh
check_suite shellcheck tools/check-shell.sh

# ---- C++ suites and the fuzzer: one CMake build each ----
ctest_suite() {  # suite build-name cmake-options...
  local suite=$1 dir="$root/build/test-$2" log="$logs/$1.log" start=$SECONDS
  shift 2
  if ! { cmake -S "$root" -B "$dir" "$@" >"$log" 2>&1 &&
         cmake --build "$dir" -j "$jobs" >>"$log" 2>&1; }; then
    say "$suite" "$suite: the build failed" "$(tail -n 40 "$log")"
    record "$suite" 0 1
    return
  fi
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300 >>"$log" 2>&1
  local line failed all
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$line" ]; then
    say "$suite" "$suite: ctest did not finish" "$(tail -n 40 "$log")"
    record "$suite" 0 1
    return
  fi
  failed=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
  all=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$line")
  [ "$failed" -eq 0 ] ||
    say "$suite" "$(grep -E '^\s+[0-9]+ - |\*\*\*Failed|Timeout' "$log" | tail -n 30)"
  say "$suite" "$suite: $line (built and run in $((SECONDS - start)) s)"
  record "$suite" $((all - failed)) "$failed"
}

plain_suite() {
  ctest_suite ctest-plain plain
  # The benchmarks join the plain build while the other builds still run; the
  # smoke run below builds them again (a no-op here) and reports any failure.
  { cmake -S "$root" -B "$root/build/test-plain" -DQRV_BUILD_BENCH=ON &&
    cmake --build "$root/build/test-plain" -j "$jobs"; } >"$logs/bench-build.log" 2>&1
}

fuzz_cxx=clang++-14
command -v "$fuzz_cxx" >/dev/null 2>&1 || fuzz_cxx=clang++
fuzz_cc=${fuzz_cxx/clang++/clang}

# The AddressSanitizer build takes longest, most of it in the one unit that
# instantiates ducc0's transforms, so every other job yields the processors
# to it.
yielding() {  # command...
  renice -n 10 -p "$BASHPID" >/dev/null
  "$@"
}

echo "== C++ tests (plain, tsan, asan) and fuzzing for ${fuzz_seconds}s, in the background"
yielding plain_suite &
TSAN_OPTIONS="second_deadlock_stack=1 halt_on_error=1" yielding ctest_suite ctest-tsan tsan \
  -DQRV_SANITIZE=thread &
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" ctest_suite ctest-asan asan \
  -DQRV_SANITIZE=address &
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" yielding ctest_suite fuzz fuzz -DQRV_FUZZ=ON \
  -DCMAKE_CXX_COMPILER="$fuzz_cxx" -DCMAKE_C_COMPILER="$fuzz_cc" \
  -DQRV_FUZZ_SECONDS="$fuzz_seconds" &

# ---- R CMD check, which runs the testthat suite ----
check_dir="$root/build/check"
check_suite_r() {
  local status_line rc rout line start=$SECONDS
  (
    cd "$check_dir" &&
    R CMD build --no-manual src/qorva >build.log 2>&1 &&
    MAKEFLAGS="-j$jobs" _R_CHECK_FORCE_SUGGESTS_=false NOT_CRAN=true \
      QORVA_SOURCE_DIR="$check_dir/src/qorva" \
      R CMD check --no-manual qorva_*.tar.gz >check.log 2>&1
  )
  rc=$?
  cp "$check_dir"/*.log "$logs/" 2>/dev/null
  status_line=$(grep -E '^Status:' "$check_dir/check.log" 2>/dev/null | tail -n 1)
  say "R CMD check" "R CMD check: ${status_line:-did not finish} ($((SECONDS - start)) s)"
  if [ $rc -eq 0 ] && [ -n "$status_line" ] && ! grep -qE 'ERROR|WARNING' <<<"$status_line"; then
    record "R CMD check" 1 0
  else
    say "R CMD check" "$(tail -n 40 "$check_dir/check.log" 2>/dev/null || tail -n 40 "$check_dir/build.log")"
    record "R CMD check" 0 1
  fi

  # testthat's own count of expectations, from the check's transcript of it.
  rout="$check_dir/qorva.Rcheck/tests/testthat.Rout"
  [ -f "$rout" ] || rout="$rout.fail"
  line=$(grep -E '\[ FAIL [0-9]+ \| WARN [0-9]+ \| SKIP [0-9]+ \| PASS [0-9]+ \]' "$rout" 2>/dev/null |
         tail -n 1)
  if [[ $line =~ FAIL\ ([0-9]+).*SKIP\ ([0-9]+).*PASS\ ([0-9]+) ]]; then
    say testthat "testthat: $line"
    record testthat "${BASH_REMATCH[3]}" "${BASH_REMATCH[1]}"
    [ "${BASH_REMATCH[1]}" -eq 0 ] || say testthat "$(tail -n 40 "$rout")"
  else
    say testthat "testthat: no result in qorva.Rcheck/tests"
    record testthat 0 1
  fi
}

# The check builds from a copy of the sources, taken now: R CMD build copies
# its whole folder before it applies .Rbuildignore, and build/ is being written.
echo "== R CMD check with the testthat suite, in the background"
rm -rf "$check_dir" && mkdir -p "$check_dir/src/qorva"
tar -C "$root" --exclude=./build --exclude=./.cache --exclude=./.git -cf - . |
  tar -C "$check_dir/src/qorva" -xf -
yielding check_suite_r &

wait

# ---- benchmark scripts, tiny sizes (no timing is asserted) ----
echo "== benchmark smoke run"
if R_LIBS="$check_dir/qorva.Rcheck" QRV_BENCH_BUILD="$root/build/test-plain" \
     bash bench/run.sh --smoke >"$logs/bench-smoke.log" 2>&1; then
  record bench-smoke 1 0
else
  say bench-smoke "bench-smoke: failed" "$(tail -n 40 "$logs/bench-smoke.log")"
  record bench-smoke 0 1
fi

echo
total_passed=0
total_failed=0
lines=()
for suite in format shellcheck ctest-plain ctest-tsan ctest-asan fuzz testthat "R CMD check" \
             bench-smoke; do
  k=$(key "$suite")
  [ -f "$results/$k.txt" ] && cat "$results/$k.txt"
  read -r passed failed 2>/dev/null <"$results/$k" || { passed=0; failed=1; }
  lines+=("$(printf '%-22s %d passed, %d failed' "$suite:" "$passed" "$failed")")
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
done
echo
echo "== summary (logs in build/test-logs)"
printf '%s\n' "${lines[@]}"
echo "total: $total_passed passed, $total_failed failed"
[ "$total_failed" -eq 0 ]
