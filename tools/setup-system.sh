#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and benchmarking qorva
# need, when any of them is missing. Runs as root (or with sudo available).
set -euo pipefail

packages=(
  build-essential cmake git ca-certificates
  r-base-dev r-cran-testthat
  libgtest-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  r-cran-bench r-cran-fftw libfftw3-dev
)
if ! python3 -m pip --version >/dev/null 2>&1; then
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
