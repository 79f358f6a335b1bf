#!/usr/bin/env bash
# The desktop entry's StartupWMClass is the class of the window the program
# opens, so that the desktop ties the running window to its menu entry and
# icon.  Qt takes the class from the application's name.
#
#   check_window_class.sh SERINGUE DESKTOP_ENTRY
set -euo pipefail

program=$1
desktop_entry=$2
scratch=$(mktemp -d)
# shellcheck source=scripts/xvfb-session.sh
source "$(dirname "$0")/../../scripts/xvfb-session.sh"
start_xvfb 640x480 "$scratch"

start_background env HOME="$scratch" XDG_RUNTIME_DIR="$scratch" \
  QT_QPA_PLATFORM=xcb "$program"
if ! window=$(timeout 20 xdotool search --sync --onlyvisible --limit 1 \
  --name seringue.example); then
  echo "$program did not open its window" >&2
  exit 1
fi

# WM_CLASS(STRING) = "instance", "class"
wm_class=$(xprop -id "$window" WM_CLASS)
class=$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p' <<<"$wm_class")
startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
echo "window: $wm_class; desktop entry: StartupWMClass=$startup_class"
if [ -z "$class" ] || [ "$class" != "$startup_class" ]; then
  echo "the window's class is not the desktop entry's StartupWMClass" >&2
  exit 1
fi
