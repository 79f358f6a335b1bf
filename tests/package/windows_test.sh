#!/usr/bin/env bash
# The Windows release files as a hospital gets them, checked under Wine.
#
#   windows_test.sh zip-contents ZIP ARCH VERSION SOURCE_DIR
#                                                       what the zip holds
#   windows_test.sh zip-run ZIP                         unpacked and started
#   windows_test.sh msi-contents MSI VERSION            the package's tables
#   windows_test.sh msi-install MSI WIN32_ZIP SOURCE_DIR VERSION
#                                                       installed, started,
#                                                       removed
#   windows_test.sh msi-upgrade MSI VERSION             replaces the release
#                                                       before, is replaced
#                                                       by a later one, not
#                                                       the other way
#   windows_test.sh signed-release DIR SOURCE_DIR WIN64_BUILD WIN32_BUILD
#                       the release's Windows files made into DIR/release,
#                       signed with a code-signing certificate made for the
#                       test in DIR/certificates
#   windows_test.sh signatures DIR VERSION
#                       the signatures of DIR/release's programs and MSI
#   windows_test.sh signing-refusals DIR SOURCE_DIR WIN64_BUILD WIN32_BUILD
#                       a signature asked for and not made fails
#   windows_test.sh unsigned SOURCE_DIR WIN64_BUILD WIN32_BUILD
#                       without a certificate, the files say so
#
# The Wine commands run in the set-up scripts/test-windows.sh makes (its own
# WINEPREFIX and DISPLAY, Wine's services already running). Prints what is
# wrong and exits 1 on the first failed check.
set -euo pipefail

readonly product_name="Aide à la seringue électrique"
readonly publisher="The seringue developers"
readonly window_title="seringue.example"
# Fixed once for every version: a new one would install beside the old.
readonly upgrade_code="{61EC62EB-AF79-4E32-BB36-F1F1BFD38E23}"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
pass() { echo "ok: $*"; }

expect_equal() {  # what, actual, expected
  [[ $2 == "$3" ]] || fail "$1 is \"$2\", not \"$3\""
  pass "$1 is \"$3\""
}

scratch=$(mktemp -d)
cleanup_steps=()
cleanup() {
  local step
  for step in "${cleanup_steps[@]}"; do eval "$step" || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

# --- Windows text -----------------------------------------------------------

expect_crlf() {  # file: every line, the last one too, ends in CR LF
  local lines crlf_lines
  lines=$(tr -cd '\n' <"$1" | wc -c)
  crlf_lines=$(grep -c $'\r$' "$1" || true)
  [[ $lines -gt 0 && $lines -eq $crlf_lines && $(tail -c 1 "$1" | od -An -c) == *'\n' ]] ||
    fail "$(basename "$1"): $crlf_lines of its $lines lines end in CR LF"
  pass "$(basename "$1") has CR LF line ends"
}

expect_same_text() {  # packaged file, source file: same text but for CR LF
  # and the byte-order mark
  sed -e '1s/^\xef\xbb\xbf//' -e 's/\r$//' "$1" | cmp -s - "$2" ||
    fail "$(basename "$1") is not the text of $2"
  pass "$(basename "$1") holds the text of $(basename "$2")"
}

# --- The Wine set-up --------------------------------------------------------

# Wine names files in the locale's character set: in a locale without UTF-8
# the shortcut "Aide à la seringue électrique" cannot be made.
expect_utf8_locale() {
  [[ $(locale charmap 2>/dev/null) == UTF-8 ]] ||
    fail "the locale ($(locale charmap 2>/dev/null)) is not a UTF-8 one;" \
      "generate fr_FR.UTF-8 (package locales)"
}

# What a program could have left on the computer: every file and folder on
# drive C: (a file with its size and time) and the machine's and the user's
# software settings.
snapshot() {  # name
  (cd "$WINEPREFIX/drive_c" &&
    find . \( -type d -printf 'd %p\n' \) -o -printf '%y %s %T@ %p\n' |
    LC_ALL=C sort | without_installer_containers) >"$scratch/$1.files"
  registry_export 'HKLM\Software' "$scratch/$1.hklm"
  registry_export 'HKCU\Software' "$scratch/$1.hkcu"
}

# Windows Installer's own folder and keys, which Windows has from the start
# and Wine makes at its first install and keeps after the last removal:
# C:\windows\Installer and HKLM\Software\Classes\Installer with its Features,
# Products and UpgradeCodes keys. Only the empty folder and keys are left out:
# anything in them is still compared.
ignore_installer_containers=no
without_installer_containers() {
  if [[ $ignore_installer_containers == yes ]]; then
    grep -vxF -e 'd ./windows/Installer' \
      -e '[HKEY_LOCAL_MACHINE\Software\Classes\Installer]' \
      -e '[HKEY_LOCAL_MACHINE\Software\Classes\Installer\Features]' \
      -e '[HKEY_LOCAL_MACHINE\Software\Classes\Installer\Products]' \
      -e '[HKEY_LOCAL_MACHINE\Software\Classes\Installer\UpgradeCodes]' ||
      true
  else
    cat
  fi
}

registry_export() {  # key, file: the key as UTF-8 .reg text
  wine reg export "$1" "$scratch/export.reg" /y >/dev/null 2>&1 ||
    fail "wine reg export $1 failed"
  iconv -f UTF-16 -t UTF-8 "$scratch/export.reg" | tr -d '\r' |
    without_installer_containers | without_wine_metrics_cache | cat -s >"$2"
}

# Wine's user32 keeps its own copy of the system colours and window metrics
# under a volatile key of its own, made the first time any program in the
# prefix draws a window: Wine's bookkeeping, which Windows has no counterpart
# of, and nothing the program asked for. Every other key is compared.
without_wine_metrics_cache() {
  awk '/^\[/ { skip = index($0, "[HKEY_CURRENT_USER\\Software\\Wine\\Temporary System Parameters") == 1 }
       !skip'
}

expect_unchanged_since() {  # snapshot name, what ran
  local part
  snapshot after
  for part in files hklm hkcu; do
    if ! diff -u "$scratch/$1.$part" "$scratch/after.$part" \
      >"$scratch/changes"; then
      head -n 40 "$scratch/changes" >&2
      fail "$2 changed $(describe_part "$part")"
    fi
    pass "$2 left $(describe_part "$part") as it was"
  done
}

describe_part() {
  case $1 in
    files) echo "the files on drive C:" ;;
    hklm) echo "HKLM\\Software" ;;
    hkcu) echo "HKCU\\Software" ;;
  esac
}

# --- The program's window ---------------------------------------------------

find_window() {  # the program's main window on the Wine desktop, if shown
  # xdotool fails when it finds none.
  xdotool search --onlyvisible --name "^${window_title//./\\.}\$" \
    2>/dev/null | head -n 1 || true
}

# Starts COMMAND..., waits for the window, closes it with Alt+F4 as a nurse
# would and expects the program to end with status 0.
expect_window_shown_and_closed() {  # what, command...
  local what=$1 program_pid window="" status=0
  shift
  "$@" >"$scratch/program.out" 2>&1 &
  program_pid=$!
  cleanup_steps+=("kill $program_pid 2>/dev/null")
  for _ in $(seq 150); do
    window=$(find_window)
    [[ -n $window ]] && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.2
  done
  [[ -n $window ]] ||
    fail "$what showed no window \"$window_title\"; it wrote:" \
      "$(cat "$scratch/program.out")"
  pass "$what shows its window \"$window_title\""
  # The keys go to the Wine desktop's active window: the program's, just
  # opened, once Wine has made it active.
  for _ in $(seq 10); do
    xdotool key alt+F4
    for _ in $(seq 10); do
      kill -0 "$program_pid" 2>/dev/null || break 2
      sleep 0.2
    done
  done
  kill -0 "$program_pid" 2>/dev/null && fail "$what did not close on Alt+F4"
  wait "$program_pid" || status=$?
  expect_equal "$what's exit status once closed" "$status" 0
  [[ -z $(find_window) ]] || fail "$what's window stayed open"
}

# --- The zips ---------------------------------------------------------------

zip_contents() {  # zip, arch (win64 or win32), version, source dir
  local zip=$1 arch=$2 folder=seringue-$3-$2 source_dir=$4 listing
  listing=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')
  expect_equal "the zip's listing" "$listing" \
    "$folder/LICENSE.txt $folder/LISEZMOI.txt $folder/seringue.exe "
  unzip -q "$zip" -d "$scratch"
  expect_crlf "$scratch/$folder/LICENSE.txt"
  expect_crlf "$scratch/$folder/LISEZMOI.txt"
  expect_same_text "$scratch/$folder/LICENSE.txt" "$source_dir/LICENSE"
  # The read-me names the MSI of its own version, for IT.
  sed "s/@SERINGUE_VERSION@/$3/g" "$source_dir/packaging/windows/LISEZMOI.txt" \
    >"$scratch/LISEZMOI.txt"
  expect_same_text "$scratch/$folder/LISEZMOI.txt" "$scratch/LISEZMOI.txt"
  grep -qF "msiexec /i seringue-$3.msi /qn" "$scratch/LISEZMOI.txt" ||
    fail "LISEZMOI.txt does not tell IT of seringue-$3.msi"
  pass "LISEZMOI.txt tells IT of seringue-$3.msi"
  # Notepad takes a text without a byte-order mark for ANSI on older
  # Windows, and shows the accents wrong.
  expect_equal "LISEZMOI.txt's first bytes" \
    "$(head -c 3 "$scratch/$folder/LISEZMOI.txt" | od -An -tx1 | tr -d ' ')" \
    efbbbf
  iconv -f UTF-8 -t UTF-16 "$scratch/$folder/LISEZMOI.txt" >/dev/null ||
    fail "LISEZMOI.txt is not UTF-8"
  expect_equal "seringue.exe's machine and subsystem" \
    "$(program_kind "$scratch/$folder/seringue.exe")" \
    "$(format_of "$arch") Windows GUI "
  # The publisher Explorer shows is the one the installer and the list of
  # programs name.
  expect_equal "seringue.exe's CompanyName" \
    "$(company_name "$scratch/$folder/seringue.exe")" "$publisher"
}

# The version record (resource type 16) holds its texts in UTF-16, each
# name followed by its value.
company_name() {  # exe
  wrestool --extract --raw --type=16 "$1" | strings --encoding=l |
    sed -n '/^CompanyName$/{n;p;q;}'
}

# The mingw-w64 objdump reads both machines' programs; in the C locale, as
# it translates its labels.
program_kind() {  # exe: the file format it is read in, then its subsystem
  LC_ALL=C x86_64-w64-mingw32-objdump -p "$1" |
    sed -n -e 's/.*file format //p' -e 's/^Subsystem\t.*(\(.*\))$/\1/p' |
    tr '\n' ' '
}

format_of() {  # arch
  case $1 in
    win64) echo pei-x86-64 ;;
    win32) echo pei-i386 ;;
    *) fail "unknown arch $1" ;;
  esac
}

zip_run() {  # zip
  local zip=$1 folder usb_key folder_before
  folder=$(basename "$zip" .zip)
  expect_utf8_locale
  # The unpacked folder on a drive of its own, as on a USB key.
  usb_key=$scratch/usb-key
  mkdir "$usb_key"
  unzip -q "$zip" -d "$usb_key"
  [[ ! -e $WINEPREFIX/dosdevices/u: ]] || fail "drive U: is taken"
  ln -s "$usb_key" "$WINEPREFIX/dosdevices/u:"
  cleanup_steps+=("rm -f '$WINEPREFIX/dosdevices/u:'")
  folder_before=$(folder_state "$usb_key")
  snapshot before
  expect_window_shown_and_closed "seringue.exe on drive U:" \
    run_in "$usb_key/$folder" wine "U:\\$folder\\seringue.exe"
  [[ $(folder_state "$usb_key") == "$folder_before" ]] ||
    fail "the program changed its folder:" \
      "$(diff <(echo "$folder_before") <(folder_state "$usb_key"))"
  pass "the unpacked folder is byte for byte as unpacked"
  expect_unchanged_since before "seringue.exe"
}

folder_state() {  # folder: every entry, each file with its checksum
  (cd "$1" && find . -printf '%y %p\n' | LC_ALL=C sort &&
    find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
}

run_in() {  # folder, command...: as Explorer starts a program, in its folder
  cd "$1" && shift && exec "$@"
}

# --- The Windows Installer package ------------------------------------------

msi_property() {  # msi, name
  msiinfo export "$1" Property | tr -d '\r' | sed -n "s/^$2\t//p"
}

msi_contents() {  # msi, the program's version
  local msi=$1 codepage summary upgrade action type property value
  expect_equal "ProductName" "$(msi_property "$msi" ProductName)" \
    "$product_name"
  expect_equal "Manufacturer" "$(msi_property "$msi" Manufacturer)" \
    "$publisher"
  expect_equal "UpgradeCode" "$(msi_property "$msi" UpgradeCode)" \
    "$upgrade_code"
  expect_equal "ALLUSERS" "$(msi_property "$msi" ALLUSERS)" 1
  expect_equal "ProductLanguage" "$(msi_property "$msi" ProductLanguage)" 1036
  expect_equal "ARPPRODUCTICON" "$(msi_property "$msi" ARPPRODUCTICON)" \
    seringue.ico
  # msiinfo prints the summary's texts as stored (its labels in the C
  # locale, untranslated); file reads its code page.
  codepage=$(file -b "$msi" | sed -n 's/.*, Code page: \([0-9]*\).*/\1/p')
  expect_equal "the summary's code page" "$codepage" 1252
  # Windows reads the texts in the code page: UTF-8 bytes there show as two
  # wrong letters for each accented one.
  summary=$(LC_ALL=C msiinfo suminfo "$msi" |
    iconv -f "CP$codepage" -t UTF-8) ||
    fail "the summary's texts are not code page $codepage"
  expect_equal "the summary's subject" \
    "$(sed -n 's/^Subject: //p' <<<"$summary")" "$product_name"
  expect_equal "the summary's template" \
    "$(sed -n 's/^Template: //p' <<<"$summary")" "Intel;1036"
  # UTF-8 read as 1252 shows as Ã and another letter.
  if grep -q 'Ã' <<<"$summary"; then
    fail "the summary holds UTF-8 texts: $summary"
  fi
  pass "the summary's texts read right in code page 1252"
  # A later version's package is let replace this one; this one refuses to
  # replace a later one.
  upgrade=$(msiinfo export "$msi" Upgrade | tr -d '\r' | tail -n +4 |
    cut -f1,2,3 | LC_ALL=C sort | tr '\t\n' '| ')
  expect_equal "the Upgrade table (code|from|to)" "$upgrade" \
    "$upgrade_code||$(msi_property "$msi" ProductVersion) $upgrade_code|$(msi_property "$msi" ProductVersion)| "
  expect_file_rows "$msi" "$2"
  expect_machine_shortcut "$msi" "$summary"
  # The folder is set just after CostFinalize has resolved it, before
  # RegisterProduct writes the list of programs' entry.
  # Type 51 sets a property, at once (0x400, in the script, clear).
  IFS=$'\t' read -r action type property value < <(table_rows "$msi" CustomAction)
  expect_equal "the custom action (name|type|property|value)" \
    "$action|$((type & 0x43F))|$property|$value" \
    "SetARPINSTALLLOCATION|51|ARPINSTALLLOCATION|[INSTALLDIR]"
  expect_equal "the number of custom actions" \
    "$(table_rows "$msi" CustomAction | wc -l)" 1
  expect_equal "the steps around SetARPINSTALLLOCATION" \
    "$(table_rows "$msi" InstallExecuteSequence | LC_ALL=C sort -t $'\t' -k3n |
      grep -B1 -A1 '^SetARPINSTALLLOCATION' | cut -f1 | tr '\n' ' ')" \
    "CostFinalize SetARPINSTALLLOCATION MigrateFeatureStates "
}

table_rows() {  # msi, table: its rows, fields between tabs
  msiinfo export "$1" "$2" | tr -d '\r' | tail -n +4
}

# Windows Installer replaces an installed file with a versioned one by
# comparing versions, and an unversioned one only if it is unchanged since
# installed, by its checksum: the program carries its version record's, the
# licence a checksum.
expect_file_rows() {  # msi, the program's version
  local msi=$1 program
  expect_equal "the File table (file|size|version|language)" \
    "$(table_rows "$msi" File | cut -f1,4,5,6 | LC_ALL=C sort |
      tr '\t\n' '| ')" \
    "LICENSE.txt|$(stat -c %s "$(extracted "$msi" LICENSE.txt)")|| seringue.exe|$(stat -c %s "$(extracted "$msi" seringue.exe)")|$(four_part_version "$2")|1036 "
  expect_equal "the files with a checksum" \
    "$(table_rows "$msi" MsiFileHash | cut -f1 | tr '\n' ' ')" "LICENSE.txt "
}

# As the program's version record writes it: 1.01 is 1.1.0.0.
four_part_version() {  # major.minor
  echo "${1%%.*}.$((10#${1#*.})).0.0"
}

extracted() {  # msi, file name: the file, unpacked from the package
  if [[ ! -d $scratch/extracted ]]; then
    msiextract -C "$scratch/extracted" "$1" >/dev/null ||
      fail "msiextract could not unpack $1"
  fi
  find "$scratch/extracted" -name "$2"
}

# Wine puts every shortcut in the user's Start menu: the tables say where
# Windows puts it. ProgramMenuFolder is the all users' Programs folder in a
# per-machine install, which ALLUSERS=1 and a package that asks for the
# administrator's rights (bit 3 of the summary's word count clear) make.
expect_machine_shortcut() {  # msi, its summary
  local word_count
  expect_equal "the Shortcut table (folder|name|component|target)" \
    "$(table_rows "$1" Shortcut | cut -f2-5 | tr '\t\n' '| ')" \
    "ProgramMenuFolder|$product_name|Program|[#seringue.exe] "
  expect_equal "ProgramMenuFolder's parent" \
    "$(table_rows "$1" Directory | awk -F '\t' '$1 == "ProgramMenuFolder" { print $2 }')" \
    TARGETDIR
  word_count=$(sed -n 's/^Source: \([0-9]*\) .*/\1/p' <<<"$2")
  [[ -n $word_count ]] || fail "the summary has no word count: $2"
  (((word_count & 8) == 0)) ||
    fail "the package installs without the administrator (word count $word_count)"
  pass "the package asks for the administrator (word count $word_count)"
  [[ -z $(msi_property "$1" MSIINSTALLPERUSER) ]] ||
    fail "MSIINSTALLPERUSER makes the install the user's"
  pass "no MSIINSTALLPERUSER"
}

msi_install() {  # msi, the 32-bit zip, source dir, the program's version
  local msi=$1 zip=$2 source_dir=$3 version=$4 product_code program_dir shortcut
  local uninstall_key status shortcut_target shortcut_folder
  expect_utf8_locale
  product_code=$(msi_property "$msi" ProductCode)
  program_dir="$WINEPREFIX/drive_c/Program Files (x86)/seringue"
  uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product_code"
  keep_out_of_linux_menus
  ignore_installer_containers=yes
  snapshot before

  # The log IT asks for, outside drive C:, which is compared.
  status=0
  wine msiexec /i "$msi" /qn /l*v "$(winepath -w "$scratch/install.log")" \
    >"$scratch/msiexec.out" 2>&1 || status=$?
  expect_equal "msiexec /i's exit status" "$status" 0
  expect_install_log "$scratch/install.log" "$product_code" "$version"

  expect_equal "the program folder's files" \
    "$(cd "$program_dir" && find . -mindepth 1 -printf '%y %P\n' |
      LC_ALL=C sort | tr '\n' ' ')" "f LICENSE.txt f seringue.exe "
  unzip -q "$zip" -d "$scratch/zip"
  cmp -s "$program_dir/seringue.exe" "$scratch"/zip/*/seringue.exe ||
    fail "the installed seringue.exe is not the 32-bit zip's"
  pass "the installed seringue.exe is the 32-bit program"
  expect_crlf "$program_dir/LICENSE.txt"
  expect_same_text "$program_dir/LICENSE.txt" "$source_dir/LICENSE"

  shortcut=$(find_shortcut)
  [[ -n $shortcut ]] || fail "no Start-menu shortcut \"$product_name\""
  [[ $shortcut != *$'\n'* ]] || fail "two Start-menu shortcuts: $shortcut"
  pass "the Start menu has the shortcut \"$product_name\""
  expect_shortcut "$shortcut" "$product_code"

  registry_export "$uninstall_key" "$scratch/uninstall"
  expect_equal "the list of programs' name" \
    "$(registry_value "$scratch/uninstall" DisplayName)" "$product_name"
  expect_equal "the list of programs' version" \
    "$(registry_value "$scratch/uninstall" DisplayVersion)" "$version"
  expect_equal "the list of programs' publisher" \
    "$(registry_value "$scratch/uninstall" Publisher)" "$publisher"
  expect_equal "the list of programs' install location" \
    "$(registry_value "$scratch/uninstall" InstallLocation)" \
    "C:\\Program Files (x86)\\seringue\\"
  # Windows sets EstimatedSize from the File table's sizes itself; Wine
  # writes 0 there, and the package's own figure under Size.
  expect_equal "the list of programs' size, in kilobytes" \
    "$(registry_value "$scratch/uninstall" Size)" \
    "$(kilobytes_in "$program_dir")"

  # Started as the shortcut says (`wine start` of a shortcut returns at
  # once, without the program's status).
  expect_window_shown_and_closed "seringue.exe from the Start menu" \
    run_in "$(unix_path "$shortcut_folder")" wine "$shortcut_target"

  status=0
  wine msiexec /x "$msi" /qn >"$scratch/msiexec.out" 2>&1 || status=$?
  expect_equal "msiexec /x's exit status" "$status" 0
  [[ ! -e $program_dir ]] || fail "the program folder is still there"
  pass "the program folder is gone"
  [[ -z $(find_shortcut) ]] || fail "the shortcut is still there"
  pass "the shortcut is gone"
  if wine reg query "$uninstall_key" >/dev/null 2>&1; then
    fail "the Uninstall key is still there"
  fi
  pass "the Uninstall key is gone"
  expect_unchanged_since before "installing and removing the package"
}

# Windows writes the verbose log in the ANSI code page, here 1252; among its
# lines, every property of the install as it ended.
expect_install_log() {  # log, product code, version
  local log=$scratch/install.utf8.log line
  [[ -s $1 ]] || fail "msiexec wrote no log"
  iconv -f CP1252 -t UTF-8 "$1" | tr -d '\r' >"$log" ||
    fail "the log is not code page 1252"
  for line in "ProductName = $product_name" "ProductVersion = $3" \
    "ProductCode = $2" "Manufacturer = $publisher"; do
    grep -qxF "Property(S): $line" "$log" ||
      fail "the log has no line \"Property(S): $line\""
    pass "the log says \"Property(S): $line\""
  done
}

kilobytes_in() {  # folder: its files' sizes, in kilobytes rounded up
  find "$1" -type f -printf '%s\n' |
    awk '{ bytes += $1 } END { print int((bytes + 1023) / 1024) }'
}

# Another version's package, as far as an upgrade sees it: its version,
# product code and package code, its Upgrade rows around its own version.
make_package_of() {  # msi, version, product code, package code, output
  local tables=$scratch/tables-$2
  mkdir -p "$tables"
  printf '%s\n' \
    $'UpgradeCode\tVersionMin\tVersionMax\tLanguage\tAttributes\tRemove\tActionProperty' \
    $'s38\tS20\tS20\tS255\ti4\tS255\ts72' \
    $'Upgrade\tUpgradeCode\tVersionMin\tVersionMax\tLanguage\tAttributes' \
    "$upgrade_code"$'\t\t'"$2"$'\t\t1\t\tWIX_UPGRADE_DETECTED' \
    "$upgrade_code"$'\t'"$2"$'\t\t\t2\t\tWIX_DOWNGRADE_DETECTED' \
    >"$tables/Upgrade.idt"
  cp "$1" "$5"
  msibuild "$5" \
    -q "UPDATE Property SET Value='$2' WHERE Property='ProductVersion'" \
    -q "UPDATE Property SET Value='$3' WHERE Property='ProductCode'" \
    -i "$tables/Upgrade.idt" \
    -s "$(iconv -f UTF-8 -t CP1252 <<<"$product_name")" "$publisher" \
    "Intel;1036" "$4" ||
    fail "could not make the package of $2"
}

# The release before this one, 1.00, and its product code, as its package
# holds them.
readonly earlier_version=1.00
readonly earlier_product_code="{00399D5F-53A8-58C4-AE14-67AD23C2F9CE}"

# The list of programs' entries of the program: each one's key and version.
program_entries() {
  registry_export 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' \
    "$scratch/entries"
  awk -v name="\"DisplayName\"=\"$product_name\"" '
    /^\[/ { key = $0; sub(/.*\\/, "", key); sub(/\]$/, "", key) }
    $0 == name { named[key] = 1 }
    /^"DisplayVersion"=/ { version[key] = $0; sub(/^[^=]*="/, "", version[key]); sub(/"$/, "", version[key]) }
    END { for (key in named) print key, version[key] }' "$scratch/entries" |
    LC_ALL=C sort | tr '\n' ' '
}

install_quietly() {  # msi: msiexec /i's status
  local status=0
  wine msiexec /i "$1" /qn >/dev/null 2>&1 || status=$?
  echo "$status"
}

# 1.00 installed, then this version over it, then a later one over this,
# then this one again, refused; each time one entry in the list of programs.
msi_upgrade() {  # msi, the program's version
  local msi=$1 version=$2 product_code later_version earlier_msi later_msi
  local later_code="{0F8E7D6C-5B4A-4392-8170-6F5E4D3C2B1A}" status
  expect_utf8_locale
  product_code=$(msi_property "$msi" ProductCode)
  [[ $product_code != "$earlier_product_code" ]] ||
    fail "this version has $earlier_version's product code"
  earlier_msi=$scratch/seringue-$earlier_version.msi
  make_package_of "$msi" "$earlier_version" "$earlier_product_code" \
    "{7C1D2E3F-4A5B-4C6D-8E7F-9A0B1C2D3E4F}" "$earlier_msi"
  later_version="$((${version%%.*} + 1)).00"
  later_msi=$scratch/seringue-$later_version.msi
  make_package_of "$msi" "$later_version" "$later_code" \
    "{5E2B6C1D-7A4F-4B8E-9C3D-2F1A0E9D8C7B}" "$later_msi"
  keep_out_of_linux_menus
  ignore_installer_containers=yes
  snapshot before

  expect_equal "msiexec /i $earlier_version's exit status" \
    "$(install_quietly "$earlier_msi")" 0
  expect_equal "the list of programs' entries" "$(program_entries)" \
    "$earlier_product_code $earlier_version "
  expect_equal "msiexec /i $version's exit status over $earlier_version" \
    "$(install_quietly "$msi")" 0
  expect_equal "the list of programs' entries" "$(program_entries)" \
    "$product_code $version "
  expect_equal "msiexec /i $later_version's exit status over $version" \
    "$(install_quietly "$later_msi")" 0
  expect_equal "the list of programs' entries" "$(program_entries)" \
    "$later_code $later_version "

  status=$(install_quietly "$msi")
  [[ $status -ne 0 ]] || fail "$version installed over $later_version"
  pass "$version refuses to replace $later_version (status $status)"
  expect_equal "the list of programs' entries" "$(program_entries)" \
    "$later_code $later_version "

  status=0
  wine msiexec /x "$later_msi" /qn >/dev/null 2>&1 || status=$?
  expect_equal "msiexec /x $later_version's exit status" "$status" 0
  expect_unchanged_since before "upgrading and removing the package"
}

# Wine copies each new shortcut into the Linux user's menus and icons,
# outside the Wine prefix, from whichever Wine process makes it (the
# installer's service, started before this test): turned off in the prefix.
keep_out_of_linux_menus() {
  local overrides='HKCU\Software\Wine\DllOverrides'
  wine reg add "$overrides" /v winemenubuilder.exe /d "" /f >/dev/null 2>&1 ||
    fail "could not turn winemenubuilder off"
  cleanup_steps+=("wine reg delete '$overrides' /v winemenubuilder.exe /f >/dev/null 2>&1")
}

# The Start-menu entry, in the all users' Programs folder where Windows puts
# a per-machine package's, or in the user's, where Wine puts it.
find_shortcut() {
  local name="$product_name.lnk" shortcut
  for shortcut in \
    "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$name" \
    "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/"$name"; do
    if [[ -f $shortcut ]]; then echo "$shortcut"; fi
  done
}

expect_shortcut() {  # lnk, product code; sets shortcut_target and _folder
  local fields icon
  fields=$(lnkinfo "$1") || fail "lnkinfo cannot read $1"
  shortcut_target=$(shortcut_field "$fields" 'Local path')
  shortcut_folder=$(shortcut_field "$fields" 'Working directory')
  expect_equal "the shortcut's target" "$shortcut_target" \
    'C:\Program Files (x86)\seringue\seringue.exe'
  expect_equal "the shortcut's folder" "$shortcut_folder" \
    "C:\\Program Files (x86)\\seringue\\"
  icon=$(shortcut_field "$fields" 'Icon location')
  expect_equal "the shortcut's icon" "$icon" \
    "C:\\windows\\Installer\\$2\\seringue.ico"
  [[ $(file -b "$(unix_path "$icon")") == "MS Windows icon resource"* ]] ||
    fail "the shortcut's icon $icon is no icon"
  pass "the shortcut's icon is an icon file"
  # ARPPRODUCTICON: the same icon for the list of programs.
  registry_export 'HKLM\Software\Classes\Installer\Products' "$scratch/products"
  grep -qxF "\"ProductIcon\"=\"${icon//\\/\\\\}\"" "$scratch/products" ||
    fail "the product's icon is not $icon"
  pass "the product's icon is $icon"
}

shortcut_field() {  # lnkinfo's text, a field's name: its value
  sed -n "s/^\t$2\t*: //p" <<<"$1"
}

unix_path() {  # a C:\ path
  local path=${1#C:\\}
  echo "$WINEPREFIX/drive_c/${path//\\//}"
}

registry_value() {  # .reg text, name: the string value, unescaped
  sed -n "s/^\"$2\"=\"\\(.*\\)\"$/\\1/p" "$1" | sed 's/\\\\/\\/g'
}

# --- Signatures -------------------------------------------------------------

# A certificate authority of the test's own, which nothing else trusts.
make_authority() {  # folder, name: folder/ca.pem and folder/ca.key
  mkdir -p "$1"
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=$2" \
    -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -keyout "$1/ca.key" -out "$1/ca.pem" 2>"$1/openssl.log" ||
    fail "openssl could not make the authority $2: $(cat "$1/openssl.log")"
}

# A code-signing certificate from that authority, in a PKCS#12 file under a
# password kept in a file, as IT hands them out.
make_code_signing_certificate() {  # authority folder, name
  local folder=$1
  printf '%s\n' "basicConstraints=critical,CA:FALSE" \
    "keyUsage=critical,digitalSignature" "extendedKeyUsage=codeSigning" \
    >"$folder/code-signing.cnf"
  printf '%s\n' "$signing_password" >"$folder/password"
  { openssl req -newkey rsa:2048 -nodes -subj "/CN=$2" \
    -keyout "$folder/signer.key" -out "$folder/signer.csr" &&
    openssl x509 -req -days 2 -in "$folder/signer.csr" \
      -CA "$folder/ca.pem" -CAkey "$folder/ca.key" -CAcreateserial \
      -extfile "$folder/code-signing.cnf" -out "$folder/signer.pem" &&
    openssl pkcs12 -export -inkey "$folder/signer.key" \
      -in "$folder/signer.pem" -certfile "$folder/ca.pem" \
      -passout "file:$folder/password" -out "$folder/signer.p12"; } \
    2>"$folder/openssl.log" ||
    fail "openssl could not make the certificate $2: $(cat "$folder/openssl.log")"
}

readonly signer_name="seringue test signer"
readonly signing_password="not a real password"

sign_with() {  # authority folder, command...: run with its certificate given
  local folder=$1
  shift
  SERINGUE_SIGN_PKCS12=$folder/signer.p12 \
    SERINGUE_SIGN_PASSWORD_FILE=$folder/password "$@"
}

signed_release() {  # dir, source dir, win64 build, win32 build
  local dir=$1 source_dir=$2 output built
  built=$(sha256sum "$3/bin/seringue.exe" "$4/bin/seringue.exe")
  rm -rf "$dir"
  make_authority "$dir/certificates" "seringue test authority"
  make_code_signing_certificate "$dir/certificates" "$signer_name"
  output=$(sign_with "$dir/certificates" \
    "$source_dir/scripts/package-windows.sh" "$dir/release" "$3" "$4" 2>&1) ||
    fail "package-windows.sh failed: $output"
  [[ $output != *UNSIGNED* ]] || fail "the signed release says: $output"
  [[ $output != *"$signing_password"* ]] ||
    fail "package-windows.sh printed the password: $output"
  pass "package-windows.sh signed, and printed no password"
  # The reproducibility check compares the built programs: they stay unsigned.
  sha256sum --check --quiet <<<"$built" ||
    fail "signing the release changed the built programs"
  pass "the built programs are as built"
}

# Every signed file a hospital gets: each zip's program, the program inside
# the MSI and the MSI.
signed_files() {  # dir, version: extracts them, lists them
  local release=$1/release version=$2 arch
  for arch in win64 win32; do
    unzip -q "$release/seringue-$version-$arch.zip" -d "$scratch/$arch"
    echo "$scratch/$arch/seringue-$version-$arch/seringue.exe"
  done
  msiextract -C "$scratch/msi" "$release/seringue-$version.msi" >/dev/null ||
    fail "msiextract could not unpack the MSI"
  find "$scratch/msi" -name seringue.exe
  echo "$release/seringue-$version.msi"
}

signatures() {  # dir, version
  local dir=$1 file files name verified
  make_authority "$scratch/other" "another authority"
  mapfile -t files < <(signed_files "$dir" "$2")
  expect_equal "the number of signed files" "${#files[@]}" 4
  for file in "${files[@]}"; do
    name=${file#"$scratch"/}
    name=${name#"$dir"/}
    verified=$(osslsigncode verify -CAfile "$dir/certificates/ca.pem" \
      -in "$file" 2>&1) ||
      fail "$name's signature does not verify: $verified"
    grep -qxF "Signature verification: ok" <<<"$verified" ||
      fail "osslsigncode verified no signature of $name: $verified"
    grep -qF "Subject: /CN=$signer_name" <<<"$verified" ||
      fail "$name is not signed by \"$signer_name\": $verified"
    pass "$name is signed by \"$signer_name\", from the test's authority"
    if osslsigncode verify -CAfile "$scratch/other/ca.pem" -in "$file" \
      >/dev/null 2>&1; then
      fail "$name's signature verifies from another authority"
    fi
    pass "$name's signature does not verify from another authority"
    expect_tampering_seen "$file" "$name" "$dir/certificates/ca.pem"
  done
}

# One byte of the signed content changed: the program's DOS message, or the
# product's name in the MSI's strings (code page 1252, as the MSI stores it).
expect_tampering_seen() {  # file, name, authority
  local text offset tampered=$scratch/tampered verified
  case $1 in
    *.exe) text="This program cannot be run in DOS mode" ;;
    *.msi) text=$(iconv -f UTF-8 -t CP1252 <<<"$product_name") ;;
  esac
  offset=$(LC_ALL=C grep -boaF -m 1 "$text" "$1" | cut -d: -f1 | head -n 1)
  [[ -n $offset ]] || fail "$2 does not hold \"$text\""
  cp "$1" "$tampered"
  printf 'X' | dd of="$tampered" bs=1 seek="$offset" conv=notrunc status=none
  cmp -s "$1" "$tampered" && fail "$2: the byte at $offset was already X"
  if verified=$(osslsigncode verify -CAfile "$3" -in "$tampered" 2>&1); then
    fail "$2 with byte $offset changed still verifies"
  fi
  grep -q "MISMATCH" <<<"$verified" ||
    fail "$2 with byte $offset changed fails, but not on its digest: $verified"
  pass "$2 with byte $offset changed fails on its digest"
  rm "$tampered"
}

# A signature asked for and not made fails the signing, and leaves the file
# as it was. Each row: what is wrong, the certificate's PKCS#12 file, the
# password file, the time-stamping server.
signing_refusals() {  # dir, source dir, win64 build, win32 build
  local certificates=$1/certificates source_dir=$2 row what pkcs12 password
  local timestamp output
  printf 'wrong\n' >"$scratch/wrong-password"
  cp "$3/bin/seringue.exe" "$scratch/program.exe"
  cp "$3/bin/seringue.exe" "$scratch/before.exe"
  local rows=(
    "no password file|$certificates/signer.p12||"
    "no PKCS#12 file||$certificates/password|"
    "the wrong password|$certificates/signer.p12|$scratch/wrong-password|"
    "a time-stamping server that does not answer|$certificates/signer.p12|$certificates/password|http://127.0.0.1:9/"
  )
  for row in "${rows[@]}"; do
    IFS='|' read -r what pkcs12 password timestamp <<<"$row"
    if output=$(SERINGUE_SIGN_PKCS12=$pkcs12 \
      SERINGUE_SIGN_PASSWORD_FILE=$password \
      SERINGUE_SIGN_TIMESTAMP_URL=$timestamp \
      "$source_dir/scripts/sign-windows.sh" "$scratch/program.exe" 2>&1); then
      fail "signing with $what succeeded: $output"
    fi
    cmp -s "$scratch/program.exe" "$scratch/before.exe" ||
      fail "signing with $what changed the program"
    [[ -z $(find "$scratch" -name '*.signed*') ]] ||
      fail "signing with $what left files behind"
    pass "signing with $what fails and leaves the program as it was"
  done
  # Half of what signing needs is no reason to make an unsigned release.
  rows=(
    "only the PKCS#12 file|$certificates/signer.p12|"
    "only a time-stamping server||http://127.0.0.1:9/"
  )
  for row in "${rows[@]}"; do
    IFS='|' read -r what pkcs12 timestamp <<<"$row"
    if output=$(env -u SERINGUE_SIGN_PASSWORD_FILE \
      SERINGUE_SIGN_PKCS12="$pkcs12" SERINGUE_SIGN_TIMESTAMP_URL="$timestamp" \
      "$source_dir/scripts/package-windows.sh" "$scratch/release" "$3" "$4" \
      2>&1); then
      fail "package-windows.sh with $what succeeded: $output"
    fi
    [[ ! -e $scratch/release ]] ||
      fail "package-windows.sh with $what made files: $(ls "$scratch/release")"
    pass "package-windows.sh with $what fails and makes no files"
  done
}

unsigned() {  # source dir, win64 build, win32 build
  local output program
  output=$(env -u SERINGUE_SIGN_PKCS12 -u SERINGUE_SIGN_PASSWORD_FILE \
    -u SERINGUE_SIGN_TIMESTAMP_URL \
    "$1/scripts/package-windows.sh" "$scratch/release" "$2" "$3" 2>&1) ||
    fail "package-windows.sh failed: $output"
  grep -q "^release UNSIGNED: " <<<"$output" ||
    fail "the unsigned release does not say so: $output"
  pass "the unsigned release says \"$(grep "^release UNSIGNED: " <<<"$output")\""
  unzip -q "$scratch"/release/*-win64.zip -d "$scratch/win64"
  for program in "$scratch"/win64/*/seringue.exe "$scratch"/release/*.msi; do
    if osslsigncode extract-signature -in "$program" \
      -out "$scratch/signature" >/dev/null 2>&1; then
      fail "$(basename "$program") of the unsigned release carries a signature"
    fi
    pass "$(basename "$program") of the unsigned release carries no signature"
  done
}

usage() {
  sed -n '2,24s/^# \{0,1\}//p' "$0" >&2
  exit 2
}

case ${1:-}:$# in
  zip-contents:5) zip_contents "$2" "$3" "$4" "$5" ;;
  zip-run:2) zip_run "$2" ;;
  msi-contents:3) msi_contents "$2" "$3" ;;
  msi-install:5) msi_install "$2" "$3" "$4" "$5" ;;
  msi-upgrade:3) msi_upgrade "$2" "$3" ;;
  signed-release:5) signed_release "$2" "$3" "$4" "$5" ;;
  signatures:3) signatures "$2" "$3" ;;
  signing-refusals:5) signing_refusals "$2" "$3" "$4" "$5" ;;
  unsigned:4) unsigned "$2" "$3" "$4" ;;
  *) usage ;;
esac
