#!/usr/bin/env bash
# The Debian package on this machine, one step at a time:
#
#   debian_package.sh install DEB   dpkg -i, with what is missing said plainly
#   debian_package.sh files         what dpkg -L lists is the expected list,
#                                   each file there, root's, 0644 or 0755
#   debian_package.sh purge         dpkg --purge, and nothing of it is left
#
# Dependencies are never fetched: a machine that lacks one is told which.
set -euo pipefail

package=seringue
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

# Every path dpkg -L lists for the package, directories included.
expected_paths() {
  cat <<'EOF'
/usr
/usr/bin
/usr/bin/seringue
/usr/share
/usr/share/applications
/usr/share/applications/example.seringue.calcul.desktop
/usr/share/doc
/usr/share/doc/seringue
/usr/share/doc/seringue/changelog.gz
/usr/share/doc/seringue/copyright
/usr/share/icons
/usr/share/icons/hicolor
/usr/share/icons/hicolor/128x128
/usr/share/icons/hicolor/128x128/apps
/usr/share/icons/hicolor/128x128/apps/seringue.png
/usr/share/icons/hicolor/16x16
/usr/share/icons/hicolor/16x16/apps
/usr/share/icons/hicolor/16x16/apps/seringue.png
/usr/share/icons/hicolor/256x256
/usr/share/icons/hicolor/256x256/apps
/usr/share/icons/hicolor/256x256/apps/seringue.png
/usr/share/icons/hicolor/32x32
/usr/share/icons/hicolor/32x32/apps
/usr/share/icons/hicolor/32x32/apps/seringue.png
/usr/share/icons/hicolor/48x48
/usr/share/icons/hicolor/48x48/apps
/usr/share/icons/hicolor/48x48/apps/seringue.png
/usr/share/icons/hicolor/64x64
/usr/share/icons/hicolor/64x64/apps
/usr/share/icons/hicolor/64x64/apps/seringue.png
/usr/share/icons/hicolor/scalable
/usr/share/icons/hicolor/scalable/apps
/usr/share/icons/hicolor/scalable/apps/seringue.svg
/usr/share/man
/usr/share/man/fr
/usr/share/man/fr/man1
/usr/share/man/fr/man1/seringue.1.gz
/usr/share/man/man1
/usr/share/man/man1/seringue.1.gz
/usr/share/metainfo
/usr/share/metainfo/example.seringue.calcul.metainfo.xml
EOF
}

# The paths that are the package's alone: its files and its doc folder.
# The other folders are shared with the system and stay after a purge.
own_paths() {
  expected_paths | while read -r path; do
    [ -d "$path" ] && [ "$path" != /usr/share/doc/$package ] && continue
    echo "$path"
  done
}

install_package() {
  local deb=$1
  if [ ! -f "$deb" ]; then
    echo "no package $deb: make the release first (scripts/release.sh)" >&2
    exit 1
  fi
  if ! "${as_root[@]}" dpkg -i "$deb"; then
    echo "dpkg could not install $deb; if a dependency is missing above," \
      "install it (scripts/install-deps.sh test) and run again" >&2
    exit 1
  fi
}

check_files() {
  local listed expected status=0
  listed=$(dpkg -L "$package" | LC_ALL=C sort)
  expected=$(expected_paths | LC_ALL=C sort)
  if [ "$listed" != "$expected" ]; then
    echo "dpkg -L $package differs from the expected list (< expected, > listed):" >&2
    diff <(echo "$expected") <(echo "$listed") >&2 || true
    status=1
  fi
  while read -r path; do
    [ -d "$path" ] && continue
    local want=0644
    [ "$path" = /usr/bin/seringue ] && want=0755
    local got
    got=$(stat -c '%04a %U:%G' "$path" 2>/dev/null || echo missing)
    if [ "$got" != "$want root:root" ]; then
      echo "$path: $got, not $want root:root" >&2
      status=1
    fi
  done < <(expected_paths)
  [ "$status" -eq 0 ] && echo "dpkg -L $package: the $(wc -l <<<"$expected") expected paths"
  return "$status"
}

purge_package() {
  "${as_root[@]}" dpkg --purge "$package"
  local left=0
  if dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q installed; then
    echo "$package is still installed" >&2
    left=1
  fi
  while read -r path; do
    if [ -e "$path" ]; then
      echo "left after the purge: $path" >&2
      left=1
    fi
  done < <(own_paths)
  [ "$left" -eq 0 ] && echo "purged: none of the package's files is left"
  return "$left"
}

case "${1:-}" in
  install) install_package "$2" ;;
  files) check_files ;;
  purge) purge_package ;;
  *)
    echo "usage: $0 install DEB | files | purge" >&2
    exit 2
    ;;
esac
