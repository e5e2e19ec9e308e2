#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, and any further
# packages named as arguments. Idempotent.
set -euo pipefail
packages=(
  build-essential cmake g++ pkg-config python3 clang
  libgtest-dev libgmock-dev libbenchmark-dev
  libopenblas-dev liblapack-dev
  libjsoncpp-dev libcurl4-openssl-dev zlib1g-dev libminizip-dev libtinyxml-dev
  libfast-float-dev libsecret-1-dev
  ghostscript poppler-utils libreoffice-calc-nogui libreoffice-draw-nogui python3-numpy python3-scipy python3-pil python3-pandas python3-openpyxl
  qt6-base-dev qt6-svg-dev libqscintilla2-qt6-dev libxcb1-dev libgif-dev libfontconfig-dev fonts-liberation fonts-crosextra-carlito fonts-dejavu-core locales
  xvfb xauth x11-utils openbox xdotool xclip dbus-x11 at-spi2-core python3-pyatspi
  unixodbc-dev libsqliteodbc sqlite3
  "$@"
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
