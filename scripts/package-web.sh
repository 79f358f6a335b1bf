#!/usr/bin/env bash
# Makes the web page's release file from the site a web build made:
#   OUT_DIR/seringue-<version>-web.zip   seringue-<version>-web/ holding the
#                                        site's files, LICENSE.txt and
#                                        LISEZMOI.txt, to copy onto a server
#
#   scripts/package-web.sh OUT_DIR SITE_DIR
#
# SITE_DIR is the folder the web preset builds (build/web/site). The same
# inputs give the same bytes: every file time inside is SOURCE_DATE_EPOCH
# (default: the last commit's time) and files go in in a fixed order. Needs
# the Debian package zip.
set -euo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 OUT_DIR SITE_DIR" >&2
  exit 2
fi
out_dir=$(realpath -m "$1")
site_dir=$(realpath -m "$2")
source_dir=$(realpath "$(dirname "$0")/..")

# shellcheck source=scripts/release-env.sh
source "$source_dir/scripts/release-env.sh"

# The service worker is written last and lists every other file: without
# it the site is not whole. The core is named after its digest.
for input in index.html sw.js; do
  [[ -f $site_dir/$input ]] || { echo "missing $site_dir/$input" >&2; exit 1; }
done
compgen -G "$site_dir/seringue-core.*.wasm" >/dev/null ||
  { echo "missing $site_dir/seringue-core.<digest>.wasm" >&2; exit 1; }

staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
folder=seringue-$version-web
mkdir "$staging/$folder"
cp -R "$site_dir/." "$staging/$folder/"
# Read on any system, Windows' Notepad included: CRLF and a byte-order mark.
to_crlf "$source_dir/LICENSE" >"$staging/$folder/LICENSE.txt"
to_windows_utf8 "$source_dir/packaging/web/LISEZMOI.txt" >"$staging/$folder/LISEZMOI.txt"
mapfile -t files < <(find "$staging/$folder" -type f)
fix_file_attributes "${files[@]}"

mkdir -p "$out_dir"
zip_file=$out_dir/$folder.zip
rm -f "$zip_file"
# -X: no Unix owners or times beside the fixed DOS time; -D: no folder
# entries, whose times would be the staging folder's.
(cd "$staging" && find "$folder" -type f | LC_ALL=C sort |
  zip -q -X -D "$zip_file" -@)
