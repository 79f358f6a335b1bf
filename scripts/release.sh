#!/usr/bin/env bash
# Makes release files into a folder of their own (dist/ unless given):
#   seringue_<version>_<arch>.deb     the Debian package
#   seringue-<version>-win64.zip      the 64-bit Windows program, to unpack
#   seringue-<version>-win32.zip      the 32-bit one
#   seringue-<version>.msi            the Windows Installer package
#   seringue-<version>-web.zip        the web page, to copy onto a server
#   SHA256SUMS                        the checksums of the five
#
#   scripts/release.sh [DIST_DIR]
#   scripts/package-debian.sh DIST_DIR    the Debian package alone
#
# The same commit gives the same files: every date inside them is the last
# commit's (SOURCE_DATE_EPOCH, unless already set; scripts/release-env.sh).
# Installs what packaging needs (scripts/install-deps.sh release) unless the
# command that runs it already has (SERINGUE_DEPS_INSTALLED).
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

dist=${1:-dist}
scripts/install-deps.sh release
export SERINGUE_DEPS_INSTALLED=1
# shellcheck source=scripts/release-env.sh
source scripts/release-env.sh

# Nothing from an earlier release may pass for part of this one.
rm -rf "$dist"
mkdir -p "$dist"

scripts/package-debian.sh "$dist"

for preset in win64 win32; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" --target seringue_win32
done
scripts/package-windows.sh "$dist" build/win64 build/win32

cmake --preset web
cmake --build --preset web --target seringue_web
scripts/package-web.sh "$dist" build/web/site

(
  cd "$dist"
  mapfile -t files < <(find . -maxdepth 1 -type f -printf '%P\n' | LC_ALL=C sort)
  sha256sum "${files[@]}" >SHA256SUMS
  echo "Release files in $dist/:"
  ls -l
  sha256sum --check --quiet SHA256SUMS
)
