#!/usr/bin/env bash
# Takes the picture of the window that software centres show: the worked
# example (500 mg in 10 ml, 20 mg/h, a 50 ml syringe) typed into a built
# seringue in French, the focus back on Calculer, the window alone captured
# without any desktop around it.  The window is drawn at twice its size, so
# that the picture is as sharp as a software centre's page wants it (at least
# 624 pixels wide) rather than blown up from 312.
#
#   scripts/screenshot.sh SERINGUE [PNG]
#
# PNG defaults to data/screenshots/seringue-<version>.png; the AppStream
# record gives that picture's width and height, which the script prints.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 SERINGUE [PNG]" >&2
  exit 2
fi
program=$(realpath "$1")
source_dir=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/release-env.sh
source "$source_dir/scripts/release-env.sh"
png=$(realpath -m "${2:-$source_dir/data/screenshots/seringue-$version.png}")

scratch=$(mktemp -d)
# shellcheck source=scripts/xvfb-session.sh
source "$source_dir/scripts/xvfb-session.sh"
start_xvfb 800x600 "$scratch"

# The same French desktop for every run: nothing from the caller's settings.
start_background env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$scratch" \
  XDG_RUNTIME_DIR="$scratch" LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 \
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 "$program" 2>"$scratch/seringue.log"

if ! window=$(timeout 20 xdotool search --sync --onlyvisible --limit 1 \
  --name seringue.example); then
  echo "$0: seringue did not open its window" >&2
  cat "$scratch/seringue.log" >&2
  exit 1
fi
xdotool windowfocus --sync "$window"

# The focus starts on Calculer; Tab goes to each field in the window's order
# (dosage, posologie, volume de l'ampoule, Arrêt, seringue), then back to
# Calculer.
type_field() {
  xdotool key Tab ctrl+a
  xdotool type --delay 20 "$1"
}
type_field 500
type_field 20
type_field 10
xdotool key Tab
type_field 50
xdotool key Tab
# Let the window finish drawing before the picture is taken.
sleep 1

mkdir -p "$(dirname "$png")"
# -strip: no date or other metadata, so the same window gives the same file.
import -window "$window" -strip "$png"
identify -format '%f: %w x %h\n' "$png"
