#!/usr/bin/env bash
# Builds seringue.exe and its tests for 64-bit and 32-bit Windows with
# mingw-w64, builds each seringue.exe a second time elsewhere to check that
# the bytes come out the same, and runs both builds' tests under Wine (the
# 32-bit ones under 32-bit Wine, from the i386 architecture) in a new Wine
# prefix on an X display of its own; then the window's tests of both again
# with the screen at 120 and at 144 dpi.
#
#   scripts/test-windows.sh               all of the above
#   scripts/test-windows.sh COMMAND...    no build and no tests: COMMAND run
#                                         in the same Wine set-up, e.g.
#                                         wine build/win64/bin/form1_test.exe
#
# Needs the Debian packages cmake, ninja-build, g++-mingw-w64-x86-64-win32,
# g++-mingw-w64-i686-win32, googletest, wine, wine64, wine32:i386, xvfb,
# python3, python3-pefile and icoutils: installed when it is run on its own,
# by scripts/test.sh when run from there (SERINGUE_DEPS_INSTALLED, see
# scripts/install-deps.sh).
# Exits non-zero if a build or a test fails (or with COMMAND's status);
# ctest's summary of each run closes it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

presets=(win64 win32)  # each building into build/<preset>

# Configured afresh: the toolchain file's flags are read at a build folder's
# first configure only, and kept in its cache.
build() {
  cmake --preset "$1" --fresh
  cmake --build --preset "$1"
}

status=0
if [[ $# -eq 0 ]]; then
  for preset in "${presets[@]}"; do build "$preset"; done
  ls -l build/win64/bin/seringue.exe build/win32/bin/seringue.exe
  for preset in "${presets[@]}"; do
    tests/shell/win32/reproducible_build.sh "$preset" || status=1
  done
fi

scratch=$(mktemp -d)
# shellcheck source=scripts/xvfb-session.sh
source scripts/xvfb-session.sh
# Wine's services stopped before the X server they draw on.
trap 'WINEPREFIX="$scratch/prefix" wineserver -k 2>/dev/null || true; stop_started' EXIT
start_xvfb 1024x768 "$scratch"

# A new prefix: no Gecko or Mono install dialog, no Wine debug output, and no
# menu entries copied into the Linux desktop's menus for what the tests install.
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
mkdir "$WINEPREFIX"
wineboot -i
wineserver -w
# One virtual desktop for every window: Wine then manages focus and
# activation itself, with no X window manager to wait for.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 \
  /f >/dev/null
wineserver -w
# Wine's services kept running from here, started with no pipe of ctest's
# to hold open (test discovery waits for the end of its output).
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1
# The desktop held open from here too: without it every test that draws
# starts Wine's desktop anew, and waits a second for it to close.
keeper=build/win64/bin/desktop_keeper.exe
if [[ -f $keeper ]]; then
  start_background wine "$keeper" </dev/null >/dev/null 2>&1
fi

# The nurse's locale: French, with a decimal comma.
in_nurse_locale() { LC_ALL=fr_FR.UTF-8 "$@"; }

if [[ $# -gt 0 ]]; then
  in_nurse_locale "$@" || status=$?
  exit "$status"
fi

# Now and then Wine fails to start one of the hundreds of test processes, and
# the test fails in a hundredth of a second with no output: each test gets a
# second start. A real failure fails both.
retry=(--repeat until-pass:2)
# A Wine process spends most of its start waiting, not computing: twice as
# many at once as there are cores keep the cores busy. The tests on Wine's
# desktop (labels window and screen, tests/shell/win32/CMakeLists.txt) run
# one at a time after the rest, with no other Wine process starting beside.
on_desktop='window|screen'
for preset in "${presets[@]}"; do
  echo "The $preset build's tests:"
  in_nurse_locale ctest --test-dir "build/$preset" --output-on-failure \
    "${retry[@]}" -LE "$on_desktop" -j "$(($(nproc) * 2))" ||
    status=1
  echo "The $preset build's tests on the desktop:"
  in_nurse_locale ctest --test-dir "build/$preset" --output-on-failure \
    "${retry[@]}" -L "$on_desktop" ||
    status=1
done
# Wine reads the screen's dpi from the user's LogPixels setting as each
# program starts: the window's tests again on larger screens.
for dpi in 120 144; do
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
    /d "$dpi" /f >/dev/null
  for preset in "${presets[@]}"; do
    echo "The $preset build's window tests at $dpi dpi:"
    in_nurse_locale ctest --test-dir "build/$preset" --output-on-failure \
      -L window "${retry[@]}" ||
      status=1
  done
done
wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null
exit "$status"
