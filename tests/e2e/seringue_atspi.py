"""What the end-to-end tests share: the worked example, the model's boxes
as model_boxes prints them, the program's environment, and the program read
back and driven through AT-SPI, as a screen reader does, whatever the
display server.
"""

import json
import os
import subprocess
import tempfile
import time

import pyatspi

# The worked example, by the fields' accessible names: what is typed, and
# what each field still shows once the result box is gone.
WORKED_EXAMPLE = {
    "Dosage de l'ampoule": "500",
    "Volume de l'ampoule": "10",
    "Posologie horaire": "20",
    "Volume seringue (cc)": "50",
}
# Each field's accessible description: the unit beside it.
FIELD_UNITS = {
    "Dosage de l'ampoule": "mg",
    "Volume de l'ampoule": "ml",
    "Posologie horaire": "mg/h",
    "Volume seringue (cc)": "ml",
}
TIMEOUT_S = 20


def wait_for(what, probe, program=None, timeout=TIMEOUT_S):
    """Polls probe() until it returns something true; fails after timeout,
    or at once when the program being waited on has ended."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        if program is not None and program.poll() is not None:
            raise AssertionError(
                f"{program.args[0]} ended with status {program.returncode} "
                f"while waiting for {what}")
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


def keep_accessibility_bus_in(runtime):
    """Has the session bus start the accessibility bus with its socket in
    the test's own runtime folder. Left to itself, the bus would take the
    user's runtime folder, or ~/.cache without one, where the desktop's
    session and any other test running at the same time keep theirs. Call
    before anything asks for the accessibility bus."""
    subprocess.run(["dbus-update-activation-environment",
                    f"XDG_RUNTIME_DIR={runtime}"], check=True)


def program_environment(home, platform):
    """seringue under a French locale, its accessibility on from the start.
    home serves as the private runtime folder too."""
    environment = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=home,
                       LANG="fr_FR.UTF-8", LC_ALL="fr_FR.UTF-8",
                       QT_QPA_PLATFORM=platform, QT_ACCESSIBILITY="1",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    for inherited in ("DISPLAY", "WAYLAND_DISPLAY"):
        environment.pop(inherited, None)
    return environment


def stop(process):
    if process.poll() is None:
        process.kill()
        process.wait()


def find_descendant(node, predicate):
    if predicate(node):
        return node
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            found = find_descendant(child, predicate)
            if found is not None:
                return found
    return None


def find_all(node, predicate):
    """Every node under node, itself included, for which predicate holds,
    in the order of the tree."""
    found = [node] if predicate(node) else []
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            found += find_all(child, predicate)
    return found


def application_named(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == name:
            return app
    return None


def text_of(node):
    """A node's text; a label without the text interface reads as its name."""
    try:
        text = node.queryText()
    except NotImplementedError:
        return node.name
    return text.getText(0, text.characterCount)


def wait_for_application(program):
    return wait_for("seringue on the accessibility bus",
                    lambda: application_named("seringue"), program)


def push_button(app, name, program):
    return wait_for(f"the {name} button", lambda: find_descendant(
        app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON
        and n.name == name), program)


def press(button):
    """Presses a button through its action, as a switch user does."""
    button.queryAction().doAction(0)


def text_fields(app):
    """Every text field's accessible name and text."""
    return {n.name: text_of(n) for n in find_all(
        app, lambda n: n.getRole() == pyatspi.ROLE_TEXT)}


def model_boxes(program, *arguments):
    """The model's boxes that model_boxes prints for its arguments, under
    the program's own locale."""
    printed = subprocess.run(
        [program, *arguments], capture_output=True, text=True, check=True,
        env=dict(os.environ, LANG="fr_FR.UTF-8", LC_ALL="fr_FR.UTF-8")).stdout
    return [json.loads(line) for line in printed.splitlines()]


def worked_example_box(boxes_program):
    """The model's result box for the worked example."""
    with tempfile.NamedTemporaryFile("w", encoding="utf-8",
                                     suffix=".tsv") as rows:
        rows.write("\t".join(["worked-example", *WORKED_EXAMPLE.values()])
                   + "\n")
        rows.flush()
        [box] = model_boxes(boxes_program, rows.name)
    if box["kind"] != "result":
        raise AssertionError(f"the model gives no result for {box!r}")
    return box


def check_result_box(app, program, expected):
    """Waits for the box, checks that its title and exact lines are the
    model's (expected, as model_boxes prints it) and its buttons, and
    returns the box."""
    box = wait_for("the result box", lambda: find_descendant(
        app, lambda n: n.name == expected["title"] and
        n.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)), program)
    label = wait_for("the result text", lambda: find_descendant(
        box, lambda n: n.getRole() == pyatspi.ROLE_LABEL and
        text_of(n)), program)
    shown = text_of(label).splitlines()
    if shown != expected["text"].split("\r\n"):
        raise AssertionError(f"result box shows {shown!r}")
    buttons = [n.name for n in find_all(
        box, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON)]
    if buttons != ["OK"]:
        raise AssertionError(f"result box buttons are {buttons!r}")
    print("end-to-end: the result box shows the worked example exactly")
    return box


def check_box_closed_and_fields_kept(app, program, title):
    wait_for("the box to close", lambda: find_descendant(
        app, lambda n: n.name == title) is None, program)
    fields = text_fields(app)
    if fields != WORKED_EXAMPLE:
        raise AssertionError(f"fields after the box: {fields!r}")
    print("end-to-end: the fields keep what was typed")


def check_arret_ends_with_status_0(app, program):
    press(push_button(app, "Arrêt", program))
    try:
        status = program.wait(timeout=TIMEOUT_S)
    except subprocess.TimeoutExpired as expired:
        raise AssertionError("Arrêt did not end the program") from expired
    if status != 0:
        raise AssertionError(f"Arrêt ended the program with status {status}")
    print("end-to-end: Arrêt ends the program with status 0")


def check_fields_describe_their_units(app):
    descriptions = {n.name: n.description for n in find_all(
        app, lambda n: n.getRole() == pyatspi.ROLE_TEXT)}
    if descriptions != FIELD_UNITS:
        raise AssertionError(f"fields describe themselves as {descriptions!r}")
    print("end-to-end: each field is named by its caption, described by its "
          "unit")


def field_named(app, caption, program):
    return wait_for(f"the field {caption!r}", lambda: find_descendant(
        app, lambda n: n.getRole() == pyatspi.ROLE_TEXT
        and n.name == caption), program)


def check_error_report(app, program, expected):
    """Waits for the error report, checks that it is no result box, that
    its title and whole text are the model's (expected, as model_boxes
    prints it) and its buttons; returns the box."""
    box = wait_for(f"the error report for {expected['name']}",
                   lambda: find_descendant(
                       app, lambda n: n.getRole() in (
                           pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)), program)
    if box.name != expected["title"]:
        raise AssertionError(
            f"{expected['name']}: a box titled {box.name!r} shows")
    texts = [text_of(n) for n in find_all(
        box, lambda n: n.getRole() == pyatspi.ROLE_LABEL) if text_of(n)]
    wanted = expected["text"].replace("\r\n", "\n")
    if texts != [wanted]:
        raise AssertionError(f"{expected['name']}: the report shows {texts!r}")
    buttons = [n.name for n in find_all(
        box, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON)]
    if buttons != ["OK"]:
        raise AssertionError(f"report buttons are {buttons!r}")
    print(f"end-to-end: {expected['name']}: the error report shows the "
          "model's text")
    return box


def selection_of(field):
    """The field's one selection as (start, end), or None, and its length."""
    text = field.queryText()
    selection = (text.getSelection(0) if text.getNSelections() == 1
                 else None)
    return selection, text.characterCount


def whole_text_selected(field):
    selection, length = selection_of(field)
    return selection == (0, length)


def check_focus_on_field_selected(app, caption, program):
    """The field has the focus and its whole text is selected."""
    field = field_named(app, caption, program)
    wait_for(f"the focus on {caption!r}", lambda: field.getState().contains(
        pyatspi.STATE_FOCUSED), program)
    selection, length = selection_of(field)
    if selection != (0, length):
        raise AssertionError(f"{caption!r} selects {selection!r} of {length}")
    print(f"end-to-end: the focus is on {caption!r}, its text selected")
