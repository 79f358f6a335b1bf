#!/usr/bin/env bash
# The web page's release file, as an intranet's administrator gets it:
#   web_test.sh contents ZIP VERSION   one folder holding the site, the
#                                      licence and the read-me, the files
#                                      that change with a release named
#                                      after their content, and a service
#                                      worker that keeps every file the
#                                      page needs offline, and only those
#   web_test.sh unpack ZIP DIR         unpacked afresh into DIR
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

contents() {  # zip, version
  local zip=$1 folder=seringue-$2-web
  [[ -f $zip ]] || fail "no $zip"
  local listing expected
  listing=$(unzip -Z1 "$zip" | LC_ALL=C sort)
  # The files that change with a release carry their digest: DIGEST here.
  expected=$(printf '%s\n' LICENSE.txt LISEZMOI.txt icons/seringue-16.png \
    icons/seringue-192.png icons/seringue-32.png icons/seringue-512.png \
    icons/seringue.svg index.html manifest.webmanifest picture.DIGEST.png \
    seringue-core.DIGEST.js seringue-core.DIGEST.wasm seringue-guard.DIGEST.js \
    seringue.DIGEST.css seringue.DIGEST.js sw.js |
    sed "s|^|$folder/|" | LC_ALL=C sort)
  local named
  named=$(echo "$listing" | sed 's/\.[0-9a-f]\{16\}\./.DIGEST./' | LC_ALL=C sort)
  if [[ $named != "$expected" ]]; then
    diff <(echo "$expected") <(echo "$named") >&2 || true
    fail "the zip holds other files than the site's (- expected, + found)"
  fi

  # A name's digest is that of the file's bytes: a browser may keep the
  # file for ever under its name.
  local file digest
  while read -r file; do
    digest=$(unzip -p "$zip" "$file" | sha256sum | cut -c1-16)
    [[ $file == *".$digest."* ]] || fail "$file is not named after its content ($digest)"
  done < <(echo "$listing" | grep '\.[0-9a-f]\{16\}\.')

  # What the worker keeps is what the page loads offline: a file missing
  # from its list would be missing with the network gone. The page is kept
  # as the site's root; the larger icons only serve to install it, online.
  local kept site_files
  # Its two lists, made smaller by the build or not: the files they name.
  kept=$(unzip -p "$zip" "$folder/sw.js" | tr -d '\n' |
    grep -o -E "k(DigestNamed|FreshNamed) ?= ?\[[^]]*\]" |
    grep -o -E "[\"']\./[^\"']*[\"']" |
    sed -E "s/^[\"']\.\///; s/[\"']$//" | LC_ALL=C sort)
  site_files=$( (echo; echo "$listing" | sed "s|^$folder/||" |
    grep -v -x -e sw.js -e LICENSE.txt -e LISEZMOI.txt -e index.html \
      -e icons/seringue-192.png -e icons/seringue-512.png -e icons/seringue.svg) |
    LC_ALL=C sort)
  if [[ $kept != "$site_files" ]]; then
    diff <(echo "$site_files") <(echo "$kept") >&2 || true
    fail "the service worker keeps other files than the site's (- site, + kept)"
  fi

  # The read-me opens the same in Notepad as elsewhere.
  local readme
  readme=$(unzip -p "$zip" "$folder/LISEZMOI.txt" | head -c 3 | od -An -tx1 | tr -d ' ')
  [[ $readme == efbbbf ]] || fail "LISEZMOI.txt starts with $readme, not a byte-order mark"
  if unzip -p "$zip" "$folder/LISEZMOI.txt" "$folder/LICENSE.txt" |
    grep -q -v $'\r$'; then
    fail "a line of LISEZMOI.txt or LICENSE.txt does not end in CR LF"
  fi
  echo "$zip: $(echo "$listing" | wc -l) files in $folder/, each named as it should be, all the page needs offline kept"
}

unpack() {  # zip, dir
  rm -rf "$2"
  mkdir -p "$2"
  unzip -q "$1" -d "$2"
}

case "${1:-}" in
  contents) contents "$2" "$3" ;;
  unpack) unpack "$2" "$3" ;;
  *) echo "usage: $0 contents ZIP VERSION | unpack ZIP DIR" >&2; exit 2 ;;
esac
