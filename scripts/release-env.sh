# shellcheck shell=bash
# Sourced by the packaging scripts once they have set source_dir: sets
# `version` to the one the programs are built with, project()'s, and the
# one date every file of the release carries, SOURCE_DATE_EPOCH (default:
# the last commit's time), exported with TZ=UTC: zip writes local times, the
# same in every time zone only in one of them.
# shellcheck disable=SC2034,SC2154  # version is for the sourcing script, source_dir from it
version=$(sed -n '/^project(seringue/,/)/s/^ *VERSION \([0-9.]*\)$/\1/p' \
  "$source_dir/CMakeLists.txt")
if [[ ! $version =~ ^[0-9]+\.[0-9]+$ ]]; then
  echo "no VERSION in project() of $source_dir/CMakeLists.txt" >&2
  exit 1
fi
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct)}
export TZ=UTC SOURCE_DATE_EPOCH
