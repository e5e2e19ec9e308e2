#!/usr/bin/env bash
# Installs the Debian packages the benchmarks compare against (R, gretl, numpy,
# pandas, statsmodels, hyperfine) beside the build packages. Idempotent.
set -euo pipefail
exec "$(dirname "$0")/install-deps.sh" r-base-core gretl python3-numpy python3-scipy python3-pandas \
  python3-statsmodels hyperfine
