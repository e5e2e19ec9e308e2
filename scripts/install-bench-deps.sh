#!/usr/bin/env bash
# Installs the Debian packages the benchmarks compare against (R with quantreg, fGarch and
# data.table, gretl, numpy, pandas, statsmodels, hyperfine) beside the build packages. Idempotent.
set -euo pipefail
exec "$(dirname "$0")/install-deps.sh" r-base-core r-cran-quantreg r-cran-data.table r-cran-fgarch gretl python3-numpy python3-scipy python3-pandas \
  python3-statsmodels hyperfine
