#!/usr/bin/env bash
# Builds the Debian package seringue_<version>_<arch>.deb into OUT_DIR and
# prints its path: the release preset configured and built in build/release,
# then CPack.
#
#   scripts/package-debian.sh OUT_DIR
#
# The same commit gives the same package: every date inside it is the last
# commit's (SOURCE_DATE_EPOCH, unless already set; scripts/release-env.sh).
# Installs what it needs (scripts/install-deps.sh deb) unless the command
# that runs it already has (SERINGUE_DEPS_INSTALLED).
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 OUT_DIR" >&2
  exit 2
fi
mkdir -p "$1"
out_dir=$(realpath "$1")
cd "$(dirname "$0")/.."
source_dir=$PWD

scripts/install-deps.sh deb
# shellcheck source=scripts/release-env.sh
source scripts/release-env.sh

cmake --preset release
cmake --build --preset release
# CPack works in a folder of its own, so that OUT_DIR receives the package
# alone and no package from an earlier run can be taken for this one.
staging=build/release/package
rm -rf "$staging"
cpack --preset release -B "$PWD/$staging"

packages=("$staging"/*.deb)
if [ ${#packages[@]} -ne 1 ] || [ ! -f "${packages[0]}" ]; then
  echo "$0: CPack made ${packages[*]}, not one package" >&2
  exit 1
fi
cp "${packages[0]}" "$out_dir/"
echo "$out_dir/$(basename "${packages[0]}")"
