#!/usr/bin/env bash
# Makes the Windows release files from the two cross-built programs:
#   OUT_DIR/seringue-<version>-win64.zip   seringue-<version>-win64/ holding
#   OUT_DIR/seringue-<version>-win32.zip   seringue.exe, LICENSE.txt and
#                                          LISEZMOI.txt, to unpack and start
#   OUT_DIR/seringue-<version>.msi         the 32-bit program, installed for
#                                          every user, with a Start-menu entry
#
#   scripts/package-windows.sh OUT_DIR WIN64_BUILD_DIR WIN32_BUILD_DIR
#
# Each build folder is one made by the win64 or win32 preset (bin/seringue.exe
# built). The same inputs give the same bytes: every file time inside is
# SOURCE_DATE_EPOCH (default: the last commit's time) and files go in in a
# fixed order. Needs the Debian packages zip, msitools, wixl, faketime,
# binutils-mingw-w64-x86-64 and python3.
#
# Given a code-signing certificate (SERINGUE_SIGN_PKCS12 and
# SERINGUE_SIGN_PASSWORD_FILE, see scripts/sign-windows.sh, which needs
# osslsigncode), it signs both programs, then packages the signed ones, then
# signs the MSI; a signature holds its time, so only the unsigned files are
# the same bytes each time. Without one, it says that the files are unsigned.
set -euo pipefail

if [[ $# -ne 3 ]]; then
  echo "usage: $0 OUT_DIR WIN64_BUILD_DIR WIN32_BUILD_DIR" >&2
  exit 2
fi
out_dir=$(realpath -m "$1")
win64_build=$(realpath -m "$2")
win32_build=$(realpath -m "$3")
source_dir=$(realpath "$(dirname "$0")/..")
packaging_dir=$source_dir/packaging/windows

# shellcheck source=scripts/release-env.sh
source "$source_dir/scripts/release-env.sh"
# The package names the publisher the programs' version records name.
publisher=$(sed -n 's/^set(SERINGUE_PUBLISHER "\(.*\)")$/\1/p' \
  "$source_dir/CMakeLists.txt")
if [[ -z $publisher ]]; then
  echo "no SERINGUE_PUBLISHER in $source_dir/CMakeLists.txt" >&2
  exit 1
fi

# A program built for the other machine would be packaged under the wrong
# name: the arguments' order is easily swapped.
# The mingw-w64 objdump names either machine's file format (in the C locale,
# as it translates its labels).
check_machine() {  # exe, the file format its PE header makes it
  local format
  format=$(LC_ALL=C x86_64-w64-mingw32-objdump -f "$1" |
    sed -n 's/.*file format //p')
  if [[ $format != "$2" ]]; then
    echo "$1 is built for $format, not $2" >&2
    exit 1
  fi
}
win64_exe=$win64_build/bin/seringue.exe
win32_exe=$win32_build/bin/seringue.exe
icon=$win32_build/src/shell/win32/seringue.ico
for input in "$win64_exe" "$win32_exe" "$icon"; do
  [[ -f $input ]] || { echo "missing $input" >&2; exit 1; }
done
check_machine "$win64_exe" pei-x86-64
check_machine "$win32_exe" pei-i386

staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT

# Half a certificate given, or a time-stamping server alone, is a mistake
# that scripts/sign-windows.sh reports, not a reason to sign nothing.
if [[ -n ${SERINGUE_SIGN_PKCS12:-}${SERINGUE_SIGN_PASSWORD_FILE:-}${SERINGUE_SIGN_TIMESTAMP_URL:-} ]]; then
  sign() { "$source_dir/scripts/sign-windows.sh" "$@"; }
  signing_note="release signed with ${SERINGUE_SIGN_PKCS12:-}"
else
  sign() { :; }
  signing_note="release UNSIGNED: no code-signing certificate given"
  signing_note+=" (SERINGUE_SIGN_PKCS12 and SERINGUE_SIGN_PASSWORD_FILE)"
fi
# The build's programs stay as built: copies are signed.
programs=$staging/programs
mkdir -p "$programs/win64" "$programs/win32"
cp "$win64_exe" "$programs/win64/seringue.exe"
cp "$win32_exe" "$programs/win32/seringue.exe"
win64_exe=$programs/win64/seringue.exe
win32_exe=$programs/win32/seringue.exe
sign "$win64_exe" "$win32_exe"

texts=$staging/texts
mkdir "$texts"
to_crlf "$source_dir/LICENSE" >"$texts/LICENSE.txt"
# The read-me names the MSI of its own version.
to_windows_utf8 "$packaging_dir/LISEZMOI.txt" |
  sed "s/@SERINGUE_VERSION@/$version/g" >"$texts/LISEZMOI.txt"

mkdir -p "$out_dir"

make_zip() {  # arch, exe
  local folder=seringue-$version-$1
  local zip_file=$out_dir/$folder.zip
  mkdir "$staging/$folder"
  cp "$2" "$staging/$folder/seringue.exe"
  cp "$texts/LICENSE.txt" "$texts/LISEZMOI.txt" "$staging/$folder/"
  fix_file_attributes "$staging/$folder"/*
  rm -f "$zip_file"
  # -X: no Unix owners or times beside the fixed DOS time; -D: no folder
  # entries, whose times would be the staging folder's.
  (cd "$staging" && zip -q -X -D "$zip_file" \
    "$folder/seringue.exe" "$folder/LICENSE.txt" "$folder/LISEZMOI.txt")
}
make_zip win64 "$win64_exe"
make_zip win32 "$win32_exe"

# The product and package codes are made from the version and from the
# inputs rather than drawn at random: a rebuild of the same version from the
# same files is the same package.
msi_sources=$staging/msi
mkdir "$msi_sources"
cp "$win32_exe" "$msi_sources/seringue.exe"
cp "$texts/LICENSE.txt" "$msi_sources/LICENSE.txt"
cp "$icon" "$msi_sources/seringue.ico"
fix_file_attributes "$msi_sources"/*
wxs=$packaging_dir/seringue.wxs
upgrade_code=$(sed -n 's/.*UpgradeCode="\([0-9A-F-]*\)".*/\1/p' "$wxs")
code_from() {  # text: a GUID of its own for it, under the upgrade code
  python3 -c 'import sys, uuid
print(str(uuid.uuid5(uuid.UUID(sys.argv[1]), sys.argv[2])).upper())' \
    "$upgrade_code" "$1"
}
product_code=$(code_from "product $version")
inputs_digest=$(cat "$wxs" "$msi_sources"/* | sha256sum | cut -d' ' -f1)
package_code=$(code_from "package $version $inputs_digest")

# The size the list of programs shows, in kilobytes as Windows counts them.
installed_bytes=$(stat -c %s "$msi_sources/seringue.exe" \
  "$msi_sources/LICENSE.txt" | awk '{ total += $1 } END { print total }')
installed_kilobytes=$(((installed_bytes + 1023) / 1024))

msi_file=$out_dir/seringue-$version.msi
rm -f "$msi_file"
# wixl dates the package with the clock, finds the files by names relative
# to the folder it runs in.
(cd "$msi_sources" &&
  faketime -f "$(date -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S')" \
    wixl --arch x86 \
    -D Version="$version" \
    -D Publisher="$publisher" \
    -D ProductCode="$product_code" \
    -D ProgramFile=seringue.exe \
    -D LicenceFile=LICENSE.txt \
    -D IconFile=seringue.ico \
    -D InstalledKilobytes="$installed_kilobytes" \
    -o "$msi_file" "$wxs")
# FILEVERSION of the program's version record, whose fixed part starts with
# the signature 0xFEEF04BD: the version Windows Installer compares.
file_version() {  # exe: major.minor.patch.build
  python3 - "$1" <<'EOF'
import struct
import sys

image = open(sys.argv[1], 'rb').read()
at = image.find(struct.pack('<I', 0xFEEF04BD))
if at < 0:
    sys.exit(f'{sys.argv[1]} has no version record')
high, low = struct.unpack_from('<II', image, at + 8)
print(f'{high >> 16}.{high & 0xFFFF}.{low >> 16}.{low & 0xFFFF}')
EOF
}
property() {  # name: its value in the package's Property table
  msiinfo export "$msi_file" Property | sed -n "s/^$1\t//p" | tr -d '\r'
}
# The summary's texts are read in its code page, 1252, and msibuild writes
# the bytes it is given. A versioned file is replaced by version, never by
# checksum: seringue.exe's row loses the checksum wixl gave it.
subject=$(property ProductName | iconv -f UTF-8 -t CP1252)
language=$(property ProductLanguage)
program_version=$(file_version "$msi_sources/seringue.exe")
msibuild "$msi_file" \
  -q "UPDATE File SET Version='$program_version', Language='$language' WHERE File='seringue.exe'" \
  -q "DELETE FROM MsiFileHash WHERE File_='seringue.exe'" \
  -s "$subject" "$(property Manufacturer)" "Intel;$language" "{$package_code}"
sign "$msi_file"

ls -l "$out_dir/seringue-$version-win64.zip" \
  "$out_dir/seringue-$version-win32.zip" "$msi_file"
echo "$signing_note"
