#!/usr/bin/env bash
# Builds Velmora (installing what is missing) and starts it on the shipped club database.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec "${BUILD_DIR:-build}/velmora/velmora"
