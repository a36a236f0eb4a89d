#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks (the PostgreSQL server only
# for the tests' private server), then configures and builds Velmora with its
# program directory laid out in build/velmora.
#
#   scripts/setup.sh [TARGET...]   builds only the given targets (all without)
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6 libqt6sql6-sqlite libqt6sql6-psql libpq-dev
  qt6-translations-l10n
  libgl-dev libxkbcommon-dev
  sqlite3 libsqlite3-dev
  libicu-dev
  libcrypt-dev
  libcurl4-openssl-dev
  python3-pyftpdlib python3-openssl openssl
  postgresql
  clang-format
  tidy
  fonts-dejavu-core
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
targets=()
if (($#)); then targets=(--target "$@"); fi
cmake --build "$BUILD_DIR" --parallel "${JOBS:-$(nproc)}" "${targets[@]}"
