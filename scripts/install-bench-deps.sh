#!/usr/bin/env bash
# Installs the Debian packages the benchmarks compare against (R, gretl,
# numpy, pandas, statsmodels). Not needed to build or test. Idempotent.
set -euo pipefail
packages=(r-base-core gretl python3-numpy python3-scipy python3-pandas python3-statsmodels hyperfine)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
