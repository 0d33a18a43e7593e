#!/bin/sh
# Builds the transform fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) under build/fuzz/ and runs it for a bounded time.
#   tests/fuzz/run.sh [seconds]     (default 60)
# Exits nonzero when the fuzzer finds a crash, a sanitizer report or a broken
# status rule; the input that caused it is left in build/fuzz/artifacts/.
set -eu

seconds=${1:-60}
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$root/build/fuzz
cxx=${CXX_FUZZ:-clang++-14}
command -v "$cxx" >/dev/null 2>&1 || cxx=clang++
ducc0=$(sh "$root/tools/ducc0.sh" path)

mkdir -p "$out/obj" "$out/corpus" "$out/artifacts"

# The library's core and engine sources, from the one source list.
sources() { sed -n "s/^$1 = //p" "$root/src/sources.mk"; }
lib_sources="$(sources QRV_CORE_SOURCES) $(sources QRV_ENGINE_SOURCES) $(sources QRV_ENGINE_O3_SOURCES)"

flags="-std=c++17 -g -O1 -fno-omit-frame-pointer -ffp-contract=off
  -fsanitize=address,undefined -fno-sanitize-recover=all
  -DDUCC0_CUSTOM_LOWLEVEL_THREADING -DQRV_FUZZ_BUILD
  -I$root/src/core -I$root/src/engine -I$root/inst/include -isystem $ducc0/src"

# Objects are rebuilt when their source or any header of ours is newer.
newest_header=$(ls -t "$root"/src/core/*.h* "$root"/src/engine/*.hpp | head -n 1)
objects=""
pids=""
for src in $lib_sources; do
  obj=$out/obj/$(basename "$src" .cpp).o
  objects="$objects $obj"
  if [ ! -f "$obj" ] || [ "$root/src/$src" -nt "$obj" ] || [ "$newest_header" -nt "$obj" ]; then
    # shellcheck disable=SC2086
    $cxx $flags -fsanitize=fuzzer-no-link -c "$root/src/$src" -o "$obj" &
    pids="$pids $!"
  fi
done
for pid in $pids; do wait "$pid"; done

# shellcheck disable=SC2086
$cxx $flags -fsanitize=fuzzer "$root/tests/fuzz/fuzz_transforms.cpp" $objects -pthread \
  -o "$out/fuzz_transforms"

# New inputs go to build/fuzz/corpus; the committed seeds are only read.
"$out/fuzz_transforms" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
  -print_final_stats=1 -artifact_prefix="$out/artifacts/" \
  "$out/corpus" "$root/tests/fuzz/corpus"
