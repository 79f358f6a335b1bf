#!/usr/bin/env bash
# Installs the Debian packages that a task needs and that are missing.
#   scripts/install-deps.sh run    what building and starting the program needs
#   scripts/install-deps.sh test   that, plus what every test needs
# Works as root, and as a normal user through sudo.
set -euo pipefail

run_packages=(
  cmake ninja-build g++ pkg-config python3
  qt6-base-dev qt6-base-dev-tools libgl-dev libgtest-dev
  fonts-liberation imagemagick librsvg2-bin qt6-translations-l10n
  libfast-float-dev libfmt-dev
)
test_packages=(
  "${run_packages[@]}"
  googletest libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool x11-utils desktop-file-utils appstream
  dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-gi
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine64 wine32:i386 file
  weston qt6-wayland dpkg-dev lintian icoutils msitools zip
  python3-pefile liblnk-utils
  appstream-compose python3-yaml wixl faketime locales
  emscripten nodejs node-terser node-clean-css chromium firefox-esr webkit2gtk-driver
)

case "${1:-}" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$package")
  fi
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
if [ "$1" = test ]; then
  if ! command -v npm >/dev/null; then
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q npm
  fi
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix "$(dirname "$0")/../tests/web" --no-audit --no-fund
fi
