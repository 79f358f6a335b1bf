#!/usr/bin/python3
"""End to end: the real seringue program on a Wayland compositor.

Starts a headless Weston on a private socket in a private runtime folder
and, on a private session bus, the accessibility bus; starts seringue under
a French locale on Qt's Wayland platform alone, and checks that this is the
platform it runs on. A Wayland client cannot synthesise input into another
one, so the worked example is set through each field's AT-SPI editable text
and "Calculer" and OK are pressed through their actions, as a switch or a
screen reader user does; the result box is read back through AT-SPI.

Run it inside dbus-run-session:
    dbus-run-session -- seringue_wayland_e2e.py SERINGUE MODEL_BOXES
The result box is held against the model's, as model_boxes prints it.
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
    check_fields_describe_their_units,
    check_result_box,
    worked_example_box,
    find_descendant,
    keep_accessibility_bus_in,
    press,
    program_environment,
    push_button,
    stop,
    text_fields,
    wait_for,
    wait_for_application,
)


def start_weston(runtime):
    """Weston's headless backend on a socket of this test's own; its log
    goes to the runtime folder, to be shown should the test fail."""
    socket = f"seringue-e2e-{os.getpid()}"
    weston = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", f"--socket={socket}",
         "--idle-time=0", "--no-config",
         f"--log={os.path.join(runtime, 'weston.log')}"],
        env=dict(os.environ, XDG_RUNTIME_DIR=runtime),
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for("Weston's socket", lambda: os.path.exists(
        os.path.join(runtime, socket)), weston)
    return weston, socket


def loaded_libraries(process):
    try:
        with open(f"/proc/{process.pid}/maps", encoding="utf-8") as maps:
            return {os.path.basename(line.split()[-1]) for line in maps
                    if "/" in line}
    except FileNotFoundError:
        return set()


def check_wayland_platform(seringue):
    """Qt's Wayland plugin is loaded and its X11 one is not."""
    libraries = wait_for("Qt's Wayland platform plugin", lambda: {
        name for name in loaded_libraries(seringue)
        if name.startswith("libqwayland")}, seringue)
    if "libqxcb.so" in loaded_libraries(seringue):
        raise AssertionError("seringue loaded Qt's X11 platform plugin")
    print(f"end-to-end: seringue runs on {', '.join(sorted(libraries))}")


def set_worked_example(app, seringue):
    """Each field's whole text replaced through its editable text."""
    for name, text in WORKED_EXAMPLE.items():
        field = wait_for(f"the field {name!r}", lambda: find_descendant(
            app, lambda n, name=name: n.getRole() == pyatspi.ROLE_TEXT
            and n.name == name), seringue)
        field.queryEditableText().setTextContents(text)
    wait_for("the fields to show the worked example",
             lambda: text_fields(app) == WORKED_EXAMPLE, seringue)


def press_ok(box, seringue):
    press(wait_for("the OK button", lambda: find_descendant(
        box, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON
        and n.name == "OK"), seringue))


def main(program, boxes_program):
    expected = worked_example_box(boxes_program)
    runtime = tempfile.mkdtemp(prefix="seringue-wayland-e2e-")
    keep_accessibility_bus_in(runtime)
    weston, socket = start_weston(runtime)
    environment = dict(program_environment(runtime, "wayland"),
                       WAYLAND_DISPLAY=socket)
    seringue = subprocess.Popen([program], env=environment)
    try:
        app = wait_for_application(seringue)
        check_wayland_platform(seringue)
        wait_for("the fields", lambda: text_fields(app), seringue)
        check_fields_describe_their_units(app)

        set_worked_example(app, seringue)
        press(push_button(app, "Calculer", seringue))

        box = check_result_box(app, seringue, expected)
        press_ok(box, seringue)
        check_box_closed_and_fields_kept(app, seringue, expected["title"])
        check_arret_ends_with_status_0(app, seringue)
    except AssertionError:
        show_weston_log(runtime)
        raise
    finally:
        stop(seringue)
        weston.terminate()
        weston.wait()
        shutil.rmtree(runtime, ignore_errors=True)
    return 0


def show_weston_log(runtime):
    try:
        with open(os.path.join(runtime, "weston.log"), encoding="utf-8") as log:
            sys.stderr.write("Weston's log:\n" + log.read())
    except FileNotFoundError:
        sys.stderr.write("Weston wrote no log\n")


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
