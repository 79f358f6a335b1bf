#!/usr/bin/env bash
# Runs a command with an X server of its own, for a browser or window that
# needs a display with nobody at the screen; exits with the command's status.
#
#   scripts/under-xvfb.sh COMMAND ARG...
set -euo pipefail

scratch=$(mktemp -d)
# shellcheck source=scripts/xvfb-session.sh
source "$(dirname "$0")/xvfb-session.sh"
start_xvfb 1280x1024 "$scratch"

status=0
"$@" || status=$?
exit "$status"
