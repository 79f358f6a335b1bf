#!/usr/bin/env bash
# Builds seringue.exe a second time from the same sources, later and in
# another build folder at another depth, and compares the bytes with the
# first build's: anyone who builds the sources again must get the very
# program that was handed out, or no one can tell what it was built from.
#
#   tests/shell/win32/reproducible_build.sh PRESET
#
# PRESET is win64 or win32; build/PRESET/bin/seringue.exe must be built
# already (scripts/test-windows.sh builds it). Only seringue.exe is built the
# second time. Exits non-zero if the bytes differ, after cmp has shown the
# first difference.
set -euo pipefail
cd "$(dirname "$0")/../../.."

if [[ $# -ne 1 || ($1 != win64 && $1 != win32) ]]; then
  echo "usage: $0 win64|win32" >&2
  exit 2
fi
preset=$1
first="build/$preset/bin/seringue.exe"
if [[ ! -f $first ]]; then
  echo "$first is not built" >&2
  exit 2
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
again="$scratch/built/again/$preset"
cmake --preset "$preset" -B "$again" >"$scratch/configure.log" ||
  { cat "$scratch/configure.log" >&2; exit 1; }
cmake --build "$again" --target seringue_win32 >"$scratch/build.log" ||
  { cat "$scratch/build.log" >&2; exit 1; }

if cmp "$first" "$again/bin/seringue.exe"; then
  echo "$first built again in $again: the same $(stat -c %s "$first") bytes"
else
  echo "$first built again in $again: the bytes differ" >&2
  exit 1
fi
