#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. the program and its tests, the window's included, under
#      AddressSanitizer and UndefinedBehaviorSanitizer;
#   2. each fuzz target for about a minute from its seed corpus;
#   3. the core compiled to WebAssembly (emscripten), its unit tests run
#      under node, and the web page built;
#   4. the Windows programs, built with mingw-w64, tested under Wine;
#   5. the release (scripts/release.sh into dist/), each of its files
#      installed or unpacked and started: the Debian package here, the
#      Windows ones under Wine, the web page in Chromium;
#   6. the program and all its tests, the window's and the web page's
#      included (last, so that its ctest summary closes the run).
# The packages are looked up once, here: the scripts it runs install nothing
# again (SERINGUE_DEPS_INSTALLED, see scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
export SERINGUE_DEPS_INSTALLED=1
# A preset's configure, build and test steps (CMakePresets.json's workflow of
# that name), building and testing on every core unless its test preset says
# otherwise; set for these steps only, as the Windows tests run one at a time.
workflow() {
  CMAKE_BUILD_PARALLEL_LEVEL=$(nproc) CTEST_PARALLEL_LEVEL=$(nproc) \
    cmake --workflow --preset "$1"
}

echo "== Program and tests under ASan and UBSan"
workflow asan

echo "== Fuzzing"
workflow fuzz
grep -h -E "Testing: fuzz|^stat::number_of_executed_units" \
  build/fuzz/Testing/Temporary/LastTest.log || true

echo "== The core as WebAssembly under node, and the web page"
workflow web

echo "== Windows programs under Wine"
scripts/test-windows.sh

echo "== Release files installed and started"
scripts/release.sh dist
cmake -S tests/package -B build/package-tests -DSERINGUE_DIST_DIR="$PWD/dist"
ctest --test-dir build/package-tests -L debian --output-on-failure
ctest --test-dir build/package-tests -L web --output-on-failure
scripts/test-windows.sh \
  ctest --test-dir build/package-tests -L windows --output-on-failure

echo "== Program and tests"
workflow ci
