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
#      included.
# One stage at a time: beside the browsers' tests, Wine's desktop tests,
# which run one after another, would wait for the cores at every step.
# A table of the stages, how long each took and how it ended closes the run.
# The packages are looked up once, here: the scripts it runs install nothing
# again (SERINGUE_DEPS_INSTALLED, see scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

# The stages run so far, for the closing table.
stage_lines=()
stage_name=""
stage_start=0
stage() {  # the next stage's name
  end_stage ok
  stage_name=$1
  stage_start=$SECONDS
  echo "== $stage_name"
}
end_stage() {  # how the current stage ended
  if [[ -n $stage_name ]]; then
    local took=$((SECONDS - stage_start))
    stage_lines+=("$(printf '%-54s %3d min %02d s  %s' "$stage_name" \
      $((took / 60)) $((took % 60)) "$1")")
  fi
  stage_name=""
}
summary() {  # the command's exit status
  local status=$1
  [[ $status -eq 0 ]] || end_stage failed
  echo "== Summary"
  printf '%s\n' "${stage_lines[@]}"
  printf '%-54s %3d min %02d s  %s\n' "Whole test command" $((SECONDS / 60)) \
    $((SECONDS % 60)) "$([[ $status -eq 0 ]] && echo passed || echo FAILED)"
}
trap 'summary $?' EXIT

stage "Packages"
scripts/install-deps.sh test
export SERINGUE_DEPS_INSTALLED=1
# A preset's configure, build and test steps (CMakePresets.json's workflow of
# that name), building and testing on every core unless its test preset says
# otherwise; set for these steps only, as test-windows.sh chooses its own.
on_every_core() {
  CMAKE_BUILD_PARALLEL_LEVEL=$(nproc) CTEST_PARALLEL_LEVEL=$(nproc) "$@"
}

stage "Program and tests under ASan and UBSan"
on_every_core cmake --workflow --preset asan

stage "Fuzzing"
on_every_core cmake --workflow --preset fuzz
grep -h -E "Testing: fuzz|^stat::number_of_executed_units" \
  build/fuzz/Testing/Temporary/LastTest.log || true

stage "The core as WebAssembly under node, and the web page"
on_every_core cmake --workflow --preset web

stage "Windows programs under Wine"
scripts/test-windows.sh

stage "Release files installed and started"
scripts/release.sh dist
cmake -S tests/package -B build/package-tests -DSERINGUE_DIST_DIR="$PWD/dist"
ctest --test-dir build/package-tests -L debian --output-on-failure
ctest --test-dir build/package-tests -L web --output-on-failure
scripts/test-windows.sh \
  ctest --test-dir build/package-tests -L windows --output-on-failure

stage "Program and tests"
on_every_core cmake --workflow --preset ci
end_stage ok
