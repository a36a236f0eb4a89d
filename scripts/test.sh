#!/usr/bin/env bash
# Builds Velmora (installing what is missing) and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# The formatting is the configuration's, not a matter of taste per file.
git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' | xargs clang-format --dry-run --Werror
cd "${BUILD_DIR:-build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "${JOBS:-$(nproc)}" --timeout 600
