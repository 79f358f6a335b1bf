#!/usr/bin/python3
"""End to end: the real seringue program in a real X server.

On the X server DISPLAY names and, on a private session bus, the
accessibility bus, starts seringue under a French locale; types the worked
example with the keyboard as a nurse would (Tab from "Calculer" to each
field, then back to "Calculer" and the space bar), through XTEST with
xdotool; then reads the result box through AT-SPI, as a screen reader does,
and checks that its title and exact text are the model's, as model_boxes
prints them.
Before that, a click left or right of a field's start "0" then a digit must
leave the digit alone; after it, each row of values the window refuses must
show the error report with the model's text, as model_boxes prints it, and
then put the focus on the field it names, its text selected.

Run it inside dbus-run-session, with an X server of its own:
    dbus-run-session -- scripts/under-xvfb.sh \
        seringue_e2e.py SERINGUE [MODEL_BOXES ROWS.tsv]
Without MODEL_BOXES (an installed program, away from the build tree), the
result box is held against the worked example's box written out below, and
the refused values and the paste past the limit are not tried.
"""

import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

import pyatspi

from seringue_atspi import (
    WORKED_EXAMPLE,
    check_arret_ends_with_status_0,
    check_box_closed_and_fields_kept,
    check_error_report,
    check_fields_describe_their_units,
    check_focus_on_field_selected,
    check_result_box,
    field_named,
    find_descendant,
    keep_accessibility_bus_in,
    model_boxes,
    program_environment,
    push_button,
    stop,
    text_of,
    wait_for,
    wait_for_application,
    whole_text_selected,
    worked_example_box,
)

# What an installed program, with no model beside it, must show for the
# worked example: the box the Calculer case table writes out for it.
CASE_TABLE = pathlib.Path(__file__).resolve().parent.parent / "calc" / "calculer_cases.json"


def installed_programs_result():
    with open(CASE_TABLE, encoding="utf-8") as table:
        row = next(row for row in json.load(table) if row["name"] == "WorkedExample")
    result = row["calculation"]["result"]
    return {"title": result["title"], "text": "\r\n".join(result["lines"])}


# The longest text a field takes, in UTF-16 code units, as the model sets it.
LENGTH_LIMIT = 256
# The fields by caption, in the order of the model's rows: D, V, P, S.
CAPTIONS = ["Dosage de l'ampoule", "Volume de l'ampoule", "Posologie horaire",
            "Volume seringue (cc)"]


def own_display():
    """The X server under-xvfb.sh started for this test alone."""
    display = os.environ.get("DISPLAY")
    if not display:
        raise AssertionError(
            "no DISPLAY: run under scripts/under-xvfb.sh")
    return display


def xdotool(display, *arguments):
    subprocess.run(["xdotool", *arguments], check=True,
                   env=dict(os.environ, DISPLAY=display))


def type_fields(display, fields):
    """From the focus on "Calculer": Tab order D, P, V, Arrêt, S, Calculer;
    ends with Space on "Calculer"."""
    def field(name):
        xdotool(display, "key", "Tab", "ctrl+a")
        xdotool(display, "type", "--delay", "20", "--", fields[name])

    field("Dosage de l'ampoule")
    field("Posologie horaire")
    field("Volume de l'ampoule")
    xdotool(display, "key", "Tab")  # Arrêt
    field("Volume seringue (cc)")
    xdotool(display, "key", "Tab", "space")  # Calculer


def read_rows(rows):
    with open(rows, encoding="utf-8") as lines:
        return [line.rstrip("\n").split("\t")[1:] for line in lines
                if line.strip() and not line.startswith("#")]


def check_click_selects_start_zero(display, app, seringue):
    """A click left of one field's "0", right of another's, then a digit:
    each field holds the digit alone, never 50 or 05."""
    for caption, where, digit in (("Dosage de l'ampoule", "left", "5"),
                                  ("Volume de l'ampoule", "right", "7")):
        field = field_named(app, caption, seringue)
        x, y, width, height = field.queryComponent().getExtents(
            pyatspi.DESKTOP_COORDS)
        x += 3 if where == "left" else width - 4
        xdotool(display, "mousemove", str(x), str(y + height // 2),
                "click", "1")
        xdotool(display, "type", digit)
        shown = wait_for(f"{caption!r} to change", lambda field=field: (
            text_of(field) if text_of(field) != "0" else None), seringue)
        if shown != digit:
            raise AssertionError(
                f"a click {where} of {caption!r}'s 0 then {digit}: {shown!r}")
        print(f"end-to-end: a click {where} of the start 0 then {digit} "
              f"gives {digit}")


def focus_calculer(display, calculer, seringue):
    focus_window(display, seringue)
    calculer.queryComponent().grabFocus()
    wait_for("the focus on Calculer", lambda: calculer.getState().contains(
        pyatspi.STATE_FOCUSED), seringue)


def find_report(app):
    return find_descendant(app, lambda n: n.getRole() in (
        pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT))


def check_refused_values(display, app, seringue, calculer, rows, boxes):
    for values, expected in zip(rows, boxes):
        if expected["kind"] != "report" or not expected["field_to_correct"]:
            raise AssertionError(f"the model does not refuse {expected!r}")
        focus_calculer(display, calculer, seringue)
        type_fields(display, dict(zip(CAPTIONS, values)))
        check_error_report(app, seringue, expected)
        xdotool(display, "key", "Return")  # OK
        wait_for("the report to close", lambda: find_report(app) is None,
                 seringue)
        # Xvfb has no window manager to hand the activation back.
        focus_window(display, seringue)
        check_focus_on_field_selected(app, expected["field_to_correct"],
                                      seringue)


def click_at(display, field, clicks, button):
    x, y, width, height = field.queryComponent().getExtents(
        pyatspi.DESKTOP_COORDS)
    xdotool(display, "mousemove", str(x + width // 2), str(y + height // 2),
            "click", "--repeat", str(clicks), str(button))


def check_middle_click_past_the_limit(display, app, seringue, boxes_program):
    """A field filled to the limit, its number selected by a double click
    (the X11 selection), pasted by the middle button into "Posologie
    horaire": the paste is refused whole and the model's report shows."""
    dosage = field_named(app, CAPTIONS[0], seringue)
    poso = field_named(app, CAPTIONS[2], seringue)
    before = text_of(poso)
    dosage.queryEditableText().setTextContents("9" * LENGTH_LIMIT)
    wait_for("the field filled", lambda: len(text_of(dosage)) == LENGTH_LIMIT,
             seringue)
    click_at(display, dosage, 2, 1)
    # The middle button pastes what the X11 selection holds once the double
    # click has been taken: on a loaded machine, not yet when xdotool ends.
    wait_for("the number selected by the double click",
             lambda: whole_text_selected(dosage), seringue)
    click_at(display, poso, 1, 2)
    [expected] = model_boxes(boxes_program, "--edit", "2",
                             str(len(before) + LENGTH_LIMIT))
    check_error_report(app, seringue, expected)
    if text_of(poso) != before:
        raise AssertionError(f"the refused paste left {text_of(poso)!r}")
    xdotool(display, "key", "Return")  # OK
    wait_for("the report to close", lambda: find_report(app) is None,
             seringue)
    focus_window(display, seringue)
    check_focus_on_field_selected(app, CAPTIONS[2], seringue)


def focus_window(display, seringue):
    window_ids = wait_for("the window", lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "seringue.example"],
        capture_output=True, text=True,
        env=dict(os.environ, DISPLAY=display)).stdout.split(), seringue)
    xdotool(display, "windowfocus", "--sync", window_ids[0])


def main(program, boxes_program=None, rows=None):
    boxes = model_boxes(boxes_program, rows) if boxes_program else None
    result = (worked_example_box(boxes_program) if boxes_program
              else installed_programs_result())
    display = own_display()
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

        check_fields_describe_their_units(app)
        check_click_selects_start_zero(display, app, seringue)
        focus_calculer(display, calculer, seringue)

        type_fields(display, WORKED_EXAMPLE)

        check_result_box(app, seringue, result)
        xdotool(display, "key", "Return")  # dismiss the box with OK
        check_box_closed_and_fields_kept(app, seringue, result["title"])
        # An installed program is tried without the model beside it: what
        # it is held against comes from the build tree.
        if boxes_program:
            check_refused_values(display, app, seringue, calculer,
                                 read_rows(rows), boxes)
            check_middle_click_past_the_limit(display, app, seringue,
                                              boxes_program)
        check_arret_ends_with_status_0(app, seringue)
    finally:
        stop(seringue)
        shutil.rmtree(home, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
