#!/usr/bin/env bash
# Installs the Debian 12 packages that qorva needs, when any of them is
# missing. Runs as root (or with sudo available).
#
#   bash tools/setup-system.sh [test]   building, testing and benchmarking (the default)
#   bash tools/setup-system.sh demo     building and installing the R package only
#
# pip is added only when it is missing and the ducc0 cache does not hold the
# pinned archive already (tools/ducc0.sh fetches it with pip).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

demo=(build-essential ca-certificates r-base-dev)
case "${1:-test}" in
  demo) packages=("${demo[@]}") ;;
  test)
    packages=("${demo[@]}" cmake git r-cran-testthat
              libgtest-dev googletest libbenchmark-dev
              clang libclang-rt-14-dev clang-format-14 shellcheck
              r-cran-bench r-cran-fftw libfftw3-dev) ;;
  *) echo "usage: bash tools/setup-system.sh [demo|test]" >&2; exit 2 ;;
esac

. "$here/ducc0.lock"
cache=${QORVA_DUCC0_DIR:-"$here/../.cache/ducc0"}
if [ ! -f "$cache/ducc0-$DUCC0_VERSION.tar.gz" ] && ! python3 -m pip --version >/dev/null 2>&1; then
  packages+=(python3-pip)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "qorva: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
