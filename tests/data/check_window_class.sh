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
pids=()
# The program first, then its X server.
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$scratch"
}
trap cleanup EXIT

mkfifo "$scratch/display"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp \
  3>"$scratch/display" 2>/dev/null &
pids+=("$!")
read -r -t 20 display_number <"$scratch/display"
export DISPLAY=":$display_number"

HOME="$scratch" XDG_RUNTIME_DIR="$scratch" QT_QPA_PLATFORM=xcb "$program" &
pids+=("$!")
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
