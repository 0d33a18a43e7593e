#!/usr/bin/env bash
# Runs every test of qorva on this machine, installing what it lacks first:
# the C++ suites (plain, ThreadSanitizer, AddressSanitizer with
# UndefinedBehaviorSanitizer), a bounded fuzzing run, the R tests against the
# installed package, R CMD check of the built package and a smoke run of the
# benchmark scripts. Ends with one summary line per suite and a total.
#
#   QRV_FUZZ_SECONDS   length of the fuzzing run (default 60)
#   QRV_JOBS           parallel build jobs (default: number of processors)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash tools/setup-system.sh || { echo "qorva: could not install the system packages"; exit 1; }
export QORVA_DUCC0_DIR=${QORVA_DUCC0_DIR:-$root/.cache/ducc0}
sh tools/ducc0.sh path >/dev/null || exit 1

jobs=${QRV_JOBS:-$(nproc)}
fuzz_seconds=${QRV_FUZZ_SECONDS:-60}
logs="$root/build/test-logs"
mkdir -p "$logs"

summary=()
total_passed=0
total_failed=0
record() {  # suite passed failed
  summary+=("$(printf '%-22s %d passed, %d failed' "$1:" "$2" "$3")")
  total_passed=$((total_passed + $2))
  total_failed=$((total_failed + $3))
}

# ---- C++ suites ----
run_ctest() {  # name sanitizer
  local name=$1 san=$2 dir="$root/build/test-$1" log="$logs/ctest-$1.log"
  echo "== C++ tests ($name)"
  if ! { cmake -S "$root" -B "$dir" -DQRV_SANITIZE="$san" >"$log" 2>&1 &&
         cmake --build "$dir" -j "$jobs" >>"$log" 2>&1; }; then
    tail -n 40 "$log"
    record "ctest-$name" 0 1
    return
  fi
  local opts=""
  [ "$san" = "thread" ] && opts="second_deadlock_stack=1 halt_on_error=1"
  TSAN_OPTIONS="$opts" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300 >>"$log" 2>&1
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$line" ]; then
    tail -n 40 "$log"
    record "ctest-$name" 0 1
    return
  fi
  local failed all
  failed=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
  all=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$line")
  [ "$failed" -eq 0 ] || grep -E '^\s+[0-9]+ - |\*\*\*Failed|Timeout' "$log" | tail -n 30
  echo "$line"
  record "ctest-$name" $((all - failed)) "$failed"
}
run_ctest plain ""
run_ctest tsan thread
run_ctest asan address

# ---- fuzzing ----
echo "== fuzzing for ${fuzz_seconds}s"
if bash tests/fuzz/run.sh "$fuzz_seconds" >"$logs/fuzz.log" 2>&1; then
  tail -n 3 "$logs/fuzz.log"
  record fuzz 1 0
else
  tail -n 40 "$logs/fuzz.log"
  record fuzz 0 1
fi

# ---- R package: install, testthat, R CMD check ----
rlib="$root/build/rlib"
rm -rf "$rlib" && mkdir -p "$rlib"
echo "== R tests"
if R CMD INSTALL --preclean --no-multiarch -l "$rlib" . >"$logs/r-install.log" 2>&1; then
  ./cleanup
  R_LIBS="$rlib" NOT_CRAN=true Rscript --vanilla tools/run-testthat.R >"$logs/testthat.log" 2>&1
  cat "$logs/testthat.log" | tail -n 30
  line=$(grep -E '^testthat: [0-9]+ passed, [0-9]+ failed' "$logs/testthat.log" | tail -n 1)
  if [ -n "$line" ]; then
    record testthat "$(sed -E 's/testthat: ([0-9]+) passed.*/\1/' <<<"$line")" \
                    "$(sed -E 's/.* ([0-9]+) failed.*/\1/' <<<"$line")"
  else
    record testthat 0 1
  fi
else
  ./cleanup
  tail -n 40 "$logs/r-install.log"
  record testthat 0 1
fi

echo "== R CMD check"
check_dir="$root/build/check"
rm -rf "$check_dir" && mkdir -p "$check_dir"
(
  cd "$check_dir" &&
  R CMD build --no-manual "$root" >build.log 2>&1 &&
  _R_CHECK_FORCE_SUGGESTS_=false NOT_CRAN=true R CMD check --no-manual qorva_*.tar.gz >check.log 2>&1
)
rc=$?
cp "$check_dir"/*.log "$logs/" 2>/dev/null
status_line=$(grep -E '^Status:' "$check_dir/check.log" 2>/dev/null | tail -n 1)
echo "${status_line:-R CMD check did not finish}"
if [ $rc -eq 0 ] && [ -n "$status_line" ] && ! grep -qE 'ERROR|WARNING' <<<"$status_line"; then
  record "R CMD check" 1 0
else
  tail -n 40 "$check_dir/check.log" 2>/dev/null || tail -n 40 "$check_dir/build.log"
  record "R CMD check" 0 1
fi

# ---- benchmark scripts, tiny sizes (no timing is asserted) ----
if [ -f bench/run.sh ]; then
  echo "== benchmark smoke run"
  if R_LIBS="$rlib" bash bench/run.sh --smoke >"$logs/bench-smoke.log" 2>&1; then
    record bench-smoke 1 0
  else
    tail -n 40 "$logs/bench-smoke.log"
    record bench-smoke 0 1
  fi
fi

echo
echo "== summary (logs in build/test-logs)"
printf '%s\n' "${summary[@]}"
echo "total: $total_passed passed, $total_failed failed"
[ "$total_failed" -eq 0 ]
