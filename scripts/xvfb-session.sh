# shellcheck shell=bash
# Sourced, not run: an X server of the caller's own, for a script that shows
# the program's window with nobody at the screen; the one way every script
# and test starts one (a command run whole under one: scripts/under-xvfb.sh).
#
#   source scripts/xvfb-session.sh
#   start_xvfb 800x600 "$scratch"     # then DISPLAY names it
#   start_background PROGRAM ARG...   # stopped, like the server, on exit
#
# The caller sets `scratch` to a folder of its own. The EXIT trap set here
# stops what was started, the newest first, then removes the folder; a
# caller with more to undo first sets its own, ending with stop_started.

: "${scratch:?set scratch to a folder of the caller before sourcing}"
pids=()
stop_started() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$scratch"
}
trap stop_started EXIT

start_background() {  # program and its arguments
  "$@" &
  pids+=("$!")
}

# -displayfd tells which display number the server took: several scripts
# can start one at once without racing for a number.
start_xvfb() {  # WIDTHxHEIGHT, folder for its log
  local display_number
  mkfifo "$2/display"
  # The server opens the pipe in the background: opening it blocks until this
  # shell opens it too, to read.
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp \
    3>"$2/display" 2>"$2/xvfb.log" &
  pids+=("$!")
  if ! read -r -t 20 display_number <"$2/display"; then
    echo "Xvfb did not start: $(cat "$2/xvfb.log")" >&2
    return 1
  fi
  export DISPLAY=":$display_number"
}
