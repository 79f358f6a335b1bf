#!/usr/bin/env bash
# Makes release files into a folder of their own (dist/ unless given):
#   seringue_<version>_<arch>.deb     the Debian package
#   seringue-<version>-win64.zip      the 64-bit Windows program, to unpack
#   seringue-<version>-win32.zip      the 32-bit one
#   seringue-<version>.msi            the Windows Installer package
#   seringue-<version>-web.zip        the web page, to copy onto a server
#   SHA256SUMS                        the checksums of the five
#
#   scripts/release.sh [SIGNING OPTIONS] [DIST_DIR]
#   scripts/package-debian.sh DIST_DIR    the Debian package alone
#
# Both Windows programs, inside the zips and the MSI, and the MSI itself are
# signed when a code-signing certificate is given (scripts/sign-windows.sh),
# by these options or the environment variables beside them:
#   --sign-pkcs12 FILE          SERINGUE_SIGN_PKCS12
#   --sign-password-file FILE   SERINGUE_SIGN_PASSWORD_FILE
#   --sign-timestamp-url URL    SERINGUE_SIGN_TIMESTAMP_URL (optional)
# Without a certificate the release is unsigned, and says so. SHA256SUMS
# holds the checksums of the files as signed.
#
# The same commit gives the same files: every date inside them is the last
# commit's (SOURCE_DATE_EPOCH, unless already set; scripts/release-env.sh).
# Installs what packaging needs (scripts/install-deps.sh release) unless the
# command that runs it already has (SERINGUE_DEPS_INSTALLED).
set -euo pipefail
usage() {
  sed -n '/^#   scripts\/release.sh/,/^# Without/s/^# \{0,1\}//p' "$0" >&2
  exit 2
}
while [[ $# -gt 0 && $1 == -* ]]; do
  [[ $# -ge 2 ]] || usage
  case $1 in
    --sign-pkcs12) export SERINGUE_SIGN_PKCS12=$2 ;;
    --sign-password-file) export SERINGUE_SIGN_PASSWORD_FILE=$2 ;;
    --sign-timestamp-url) export SERINGUE_SIGN_TIMESTAMP_URL=$2 ;;
    *) usage ;;
  esac
  shift 2
done
[[ $# -le 1 ]] || usage
# The certificate's files are named from the folder the command runs in.
for variable in SERINGUE_SIGN_PKCS12 SERINGUE_SIGN_PASSWORD_FILE; do
  if [[ -n ${!variable:-} ]]; then
    export "$variable=$(realpath -m "${!variable}")"
  fi
done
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
