#!/bin/sh
# Checks the layout of the project's C and C++ sources against .clang-format
# and lists the files that differ (clang-format --dry-run prints each change).
#   sh tools/check-format.sh           check
#   sh tools/check-format.sh --fix     rewrite the files in place
# CLANG_FORMAT names the program (default clang-format-14, else clang-format).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

cf=${CLANG_FORMAT:-clang-format-14}
command -v "$cf" >/dev/null 2>&1 || cf=clang-format
command -v "$cf" >/dev/null 2>&1 || { echo "check-format: clang-format is not installed" >&2; exit 1; }

files=$(find src inst/include tests/gtest tests/fuzz tests/testthat/fixtures/*/src \
             bench/native bench/r -type f \
             \( -name '*.c' -o -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) | LC_ALL=C sort)

if [ "${1:-}" = "--fix" ]; then
  # shellcheck disable=SC2086
  "$cf" -i --style=file $files
  exit 0
fi

bad=0
for f in $files; do
  "$cf" --dry-run --Werror --style=file "$f" || bad=$((bad + 1))
done
n=$(echo "$files" | wc -l)
echo "check-format: $((n - bad)) of $n files formatted"
[ "$bad" -eq 0 ]
