# shellcheck shell=bash
# Sourced, once source_dir is set, by the release scripts and by
# scripts/screenshot.sh: the one place that reads the version and sets the
# release's date. Sets `version` to the one the programs are built with,
# project()'s, and the one date every file of the release carries,
# SOURCE_DATE_EPOCH (default: the last commit's time), exported with TZ=UTC:
# zip writes local times, the same in every time zone only in one of them.
# Then the functions that give every packaged file the same bytes, times and
# modes.
# shellcheck disable=SC2034,SC2154  # version is for the sourcing script, source_dir from it
version=$(sed -n '/^project(seringue/,/)/s/^ *VERSION \([0-9.]*\)$/\1/p' \
  "$source_dir/CMakeLists.txt")
if [[ ! $version =~ ^[0-9]+\.[0-9]+$ ]]; then
  echo "no VERSION in project() of $source_dir/CMakeLists.txt" >&2
  exit 1
fi
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct)}
export TZ=UTC SOURCE_DATE_EPOCH

# Windows text: CRLF line ends, whatever the checkout's are.
to_crlf() { sed -e 's/\r$//' -e 's/$/\r/' "$1"; }
# Notepad reads a text without a byte-order mark in the ANSI code page on
# older Windows: the mark makes the accents UTF-8 everywhere.
to_windows_utf8() {
  printf '\xef\xbb\xbf'
  to_crlf "$1" | sed '1s/^\xef\xbb\xbf//'
}
# Same times and modes whatever the checkout's or the umask.
fix_file_attributes() {  # paths
  chmod 0644 "$@"
  touch --no-dereference --date="@$SOURCE_DATE_EPOCH" "$@"
}
