#!/usr/bin/env bash
# Installs the Debian packages that a task needs and that are missing, each
# profile holding the one before it:
#   scripts/install-deps.sh run       building and starting the program
#   scripts/install-deps.sh deb       that, plus making the Debian package
#   scripts/install-deps.sh release   that, plus making every release file
#   scripts/install-deps.sh test      that, plus what every test needs
# Works as root, and as a normal user through sudo.
#
# A command that has installed what it needs exports SERINGUE_DEPS_INSTALLED
# for the scripts it runs, which then install nothing again: each command
# looks its packages up once.
set -euo pipefail

run_packages=(
  cmake ninja-build g++ pkg-config python3
  qt6-base-dev qt6-base-dev-tools libgl-dev libgtest-dev
  fonts-liberation imagemagick librsvg2-bin qt6-translations-l10n
  libfast-float-dev libfmt-dev
)
# CPack's shared-library dependencies come from dpkg-shlibdeps, which it
# hands the files that `file` finds to be programs.
deb_packages=("${run_packages[@]}" dpkg-dev file)
# The Windows and web builds are the test presets', configured with their
# unit tests: GoogleTest's sources are built for each target.
release_packages=(
  "${deb_packages[@]}"
  googletest libgmock-dev
  g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32
  icoutils msitools wixl faketime zip osslsigncode
  emscripten nodejs node-terser node-clean-css
)
test_packages=(
  "${release_packages[@]}"
  libbenchmark-dev
  clang libclang-rt-14-dev clang-format shellcheck git
  xvfb xauth xdotool x11-utils desktop-file-utils appstream
  dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-gi
  wine wine64 wine32:i386
  weston qt6-wayland lintian
  python3-pefile liblnk-utils
  appstream-compose python3-yaml locales
  chromium firefox-esr webkit2gtk-driver
)

case "${1:-}" in
  run) wanted=("${run_packages[@]}") ;;
  deb) wanted=("${deb_packages[@]}") ;;
  release) wanted=("${release_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  *) echo "usage: $0 run|deb|release|test" >&2; exit 2 ;;
esac
if [[ -n ${SERINGUE_DEPS_INSTALLED:-} ]]; then exit 0; fi

# One look at dpkg's whole list, each package under its name alone and with
# its architecture (wine32:i386).
declare -A installed=()
while read -r _ flag state name arch; do
  if [ "$flag $state" = "ok installed" ]; then
    installed[$name]=1 installed[$name:$arch]=1
  fi
done < <(dpkg-query -W -f='${Status} ${Package} ${Architecture}\n')
missing=()
for package in "${wanted[@]}"; do
  [ -n "${installed[$package]:-}" ] || missing+=("$package")
done
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  # 32-bit Wine, which runs the 32-bit seringue.exe, is an i386 package.
  if [[ " ${missing[*]} " == *":i386 "* ]] &&
    ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${as_root[@]}" dpkg --add-architecture i386
  fi
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

# The tests run in the nurse's locale, French with a decimal comma: without
# it, programs fall back to C without a word, and Wine cannot even name a
# file with an accent. WebKitGTK takes its browser language from the locale:
# the web page's tests in English need en_US too.
if [ "$1" = test ] && ! { locale -a | grep -qx 'fr_FR.utf8' && locale -a | grep -qx 'en_US.utf8'; }; then
  "${as_root[@]}" sed -i 's/^# *\(fr_FR.UTF-8 UTF-8\)/\1/; s/^# *\(en_US.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  "${as_root[@]}" locale-gen
fi

# The web page's tests drive Chromium, Firefox and WebKit with libraries from
# the npm registry, at the versions the lock file pins; none downloads a
# browser of its own (puppeteer-core would not, the variable makes sure).
# npm ci starts from an empty node_modules, then the stamp written into it
# holds the digests of the two package files and of the list npm keeps of
# what it installed there: a fresh clone, a changed lock or a hand-run npm
# install makes it differ, and only then does npm ci run again.
web_tests=$(dirname "$0")/../tests/web
stamp=node_modules/.seringue-installed-from
stamped_files=(package.json package-lock.json node_modules/.package-lock.json)
if [ "$1" = test ] &&
  ! (cd "$web_tests" && sha256sum --check --status "$stamp" 2>/dev/null); then
  if ! command -v npm >/dev/null; then
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q npm
  fi
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix "$web_tests" --no-audit --no-fund
  (cd "$web_tests" && sha256sum "${stamped_files[@]}" >"$stamp")
fi
