#!/usr/bin/python3
"""End to end: the real seringue program in a real X server.

Starts Xvfb and, on a private session bus, the accessibility bus; starts
seringue under a French locale; types the worked example with the keyboard as
a nurse would (Tab from "Calculer" to each field, then back to "Calculer" and
the space bar), through XTEST with xdotool; then reads the result box through
AT-SPI, as a screen reader does, and checks its title and exact text.

Run it inside dbus-run-session:  dbus-run-session -- seringue_e2e.py SERINGUE
"""

import os
import shutil
import subprocess
import sys
import tempfile

import pyatspi

from seringue_atspi import (
    WORKED_EXAMPLE,
    check_arret_ends_with_status_0,
    check_box_closed_and_fields_kept,
    check_result_box,
    keep_accessibility_bus_in,
    program_environment,
    push_button,
    stop,
    wait_for,
    wait_for_application,
)


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "640x480x24",
         "-nolisten", "tcp"],
        pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        display = pipe.readline().strip()
    if not display:
        raise AssertionError("Xvfb did not start")
    return server, ":" + display


def xdotool(display, *arguments):
    subprocess.run(["xdotool", *arguments], check=True,
                   env=dict(os.environ, DISPLAY=display))


def type_worked_example(display):
    """From the focus on "Calculer": Tab order D, P, V, Arrêt, S, Calculer."""
    def field(name):
        xdotool(display, "key", "Tab", "ctrl+a")
        xdotool(display, "type", "--delay", "20", WORKED_EXAMPLE[name])

    field("Dosage de l'ampoule")
    field("Posologie horaire")
    field("Volume de l'ampoule")
    xdotool(display, "key", "Tab")  # Arrêt
    field("Volume seringue (cc)")
    xdotool(display, "key", "Tab", "space")  # Calculer


def focus_window(display, seringue):
    window_ids = wait_for("the window", lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "seringue.example"],
        capture_output=True, text=True,
        env=dict(os.environ, DISPLAY=display)).stdout.split(), seringue)
    xdotool(display, "windowfocus", "--sync", window_ids[0])


def main(program):
    server, display = start_xvfb()
    home = tempfile.mkdtemp(prefix="seringue-e2e-")
    keep_accessibility_bus_in(home)
    environment = dict(program_environment(home, "xcb"), DISPLAY=display)
    seringue = subprocess.Popen([program], env=environment)
    try:
        app = wait_for_application(seringue)
        focus_window(display, seringue)
        calculer = push_button(app, "Calculer", seringue)
        wait_for("the focus on Calculer", lambda: calculer.getState().contains(
            pyatspi.STATE_FOCUSED), seringue)

        type_worked_example(display)

        check_result_box(app, seringue)
        xdotool(display, "key", "Return")  # dismiss the box with OK
        check_box_closed_and_fields_kept(app, seringue)
        check_arret_ends_with_status_0(app, seringue)
    finally:
        stop(seringue)
        server.terminate()
        server.wait()
        shutil.rmtree(home, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
