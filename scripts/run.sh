#!/usr/bin/env bash
# Builds Velmora (installing what is missing) and starts it on the shipped club database.
# Only what the program needs is built: the executable, its laid-out program
# directory and the database tool; scripts/test.sh builds the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh velmora velmora_mkdb velmora_layout
exec "${BUILD_DIR:-build}/velmora/velmora"
