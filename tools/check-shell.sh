#!/bin/sh
# Runs shellcheck over the project's shell scripts, following the files they
# source from their own folder.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

command -v shellcheck >/dev/null 2>&1 || { echo "check-shell: shellcheck is not installed" >&2; exit 1; }

scripts="configure cleanup .ci/run bench/run.sh $(ls tools/*.sh)"
bad=0
n=0
for f in $scripts; do
  n=$((n + 1))
  shellcheck -x -P SCRIPTDIR "$f" || bad=$((bad + 1))
done
echo "check-shell: $((n - bad)) of $n scripts clean"
[ "$bad" -eq 0 ]
