#!/usr/bin/env bash
# Builds the Debian package again from a copy of the sources in another
# folder, at another depth, and compares its bytes with the package handed
# out: whoever builds the same sources again, wherever they sit, must get the
# very package that was installed on the wards.
#
#   debian_rebuild.sh DEB SOURCE_DIR
#
# DEB is the package scripts/package-debian.sh made from SOURCE_DIR. The copy
# holds the files git knows there (committed or not, ignored ones left out)
# and is built with the same date, the last commit's unless
# SOURCE_DATE_EPOCH was set. Exits non-zero if the bytes differ, after
# showing what differs.
set -euo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 DEB SOURCE_DIR" >&2
  exit 2
fi
deb=$(realpath "$1")
source_dir=$(realpath "$2")
if [[ ! -f $deb ]]; then
  echo "no package $deb: make the release first (scripts/release.sh)" >&2
  exit 1
fi
# shellcheck source=scripts/release-env.sh
source "$source_dir/scripts/release-env.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
copy=$scratch/built/again/elsewhere/seringue
mkdir -p "$copy"
git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
  tar -C "$source_dir" --null --files-from=- --ignore-failed-read -cf - |
  tar -C "$copy" -xf -

if ! "$copy/scripts/package-debian.sh" "$scratch/out" >"$scratch/build.log" 2>&1
then
  cat "$scratch/build.log" >&2
  exit 1
fi
again=$scratch/out/$(basename "$deb")
if [[ ! -f $again ]]; then
  echo "the copy's package is not named $(basename "$deb"):" "$scratch"/out/* >&2
  exit 1
fi

# What differs between the two packages: diffoscope tells best; without it,
# the files found in one only, and the first bytes of each that differs.
show_difference() {  # first package, second package
  if command -v diffoscope >/dev/null; then
    diffoscope "$1" "$2" >&2 || true
    return
  fi
  local file
  dpkg-deb -R "$1" "$scratch/first"
  dpkg-deb -R "$2" "$scratch/again"
  diff -rq "$scratch/first" "$scratch/again" | grep '^Only in' >&2 || true
  (cd "$scratch/first" && find . -type f -printf '%P\n') | LC_ALL=C sort |
    while read -r file; do
      cmp -s "$scratch/first/$file" "$scratch/again/$file" && continue
      echo "$file differs (offset, octal bytes):" >&2
      cmp -l "$scratch/first/$file" "$scratch/again/$file" 2>&1 | head -n 20 >&2 || true
    done
}

if cmp "$deb" "$again"; then
  echo "$deb built again in $copy: the same $(stat -c %s "$deb") bytes"
else
  echo "$deb built again in $copy: the bytes differ" >&2
  show_difference "$deb" "$again"
  exit 1
fi
