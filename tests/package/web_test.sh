#!/usr/bin/env bash
# The web page's release file, as an intranet's administrator gets it:
#   web_test.sh contents ZIP VERSION   one folder holding the site, the
#                                      licence and the read-me, and a
#                                      service worker that keeps every file
#                                      of the site, and only those
#   web_test.sh unpack ZIP DIR         unpacked afresh into DIR
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

contents() {  # zip, version
  local zip=$1 folder=seringue-$2-web
  [[ -f $zip ]] || fail "no $zip"
  local listing expected
  listing=$(unzip -Z1 "$zip" | LC_ALL=C sort)
  expected=$(printf '%s\n' LICENSE.txt LISEZMOI.txt icons/seringue-16.png \
    icons/seringue-192.png icons/seringue-32.png icons/seringue-512.png \
    icons/seringue.svg index.html manifest.webmanifest picture.png \
    seringue-core.js seringue-core.wasm seringue.css seringue.js sw.js |
    sed "s|^|$folder/|" | LC_ALL=C sort)
  if [[ $listing != "$expected" ]]; then
    diff <(echo "$expected") <(echo "$listing") >&2 || true
    fail "the zip holds other files than the site's (- expected, + found)"
  fi

  # What the worker keeps is what the page loads offline: a file missing
  # from its list would be missing with the network gone.
  local kept site_files
  kept=$(unzip -p "$zip" "$folder/sw.js" |
    sed -n "s|^  '\./\(.*\)',$|\1|p" | LC_ALL=C sort)
  site_files=$( (echo; echo "$listing" | sed "s|^$folder/||" |
    grep -v -x -e sw.js -e LICENSE.txt -e LISEZMOI.txt) | LC_ALL=C sort)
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
  echo "$zip: $(echo "$listing" | wc -l) files in $folder/, all kept for offline use"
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
