#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine with what building qorva needs (not the
# test tool chain), installs qorva into R's library and runs a short
# demonstration.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash tools/setup-system.sh demo
sh tools/ducc0.sh path >/dev/null
R CMD INSTALL --preclean --no-multiarch . >build-install.log 2>&1 || { tail -n 40 build-install.log; exit 1; }
rm -f build-install.log
./cleanup

Rscript --vanilla tools/demo.R
