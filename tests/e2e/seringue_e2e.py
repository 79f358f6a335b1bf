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
import time

import pyatspi

EXPECTED_TITLE = "Calcul de la PIV"
EXPECTED_LINES = [
    "Calcul du débit en ml/h",
    "Dose ampoule(s): 500 mg",
    "Diluer la ou les ampoules dans 40 ml de sérum Phy ou Glc",
    "Débit =  2ml/h",
    "Equivalent à: 20 mg/h",
]
TIMEOUT_S = 20


def wait_for(what, probe, timeout=TIMEOUT_S):
    """Polls probe() until it returns something true; fails after timeout."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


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


def xdotool(display, *arguments):
    subprocess.run(["xdotool", *arguments], check=True,
                   env=dict(os.environ, DISPLAY=display))


def type_worked_example(display):
    """From the focus on "Calculer": Tab order D, P, V, Arrêt, S, Calculer."""
    def field(text):
        xdotool(display, "key", "Tab", "ctrl+a")
        xdotool(display, "type", "--delay", "20", text)

    field("500")   # txtDosage
    field("20")    # txtPoso
    field("10")    # txtVolume
    xdotool(display, "key", "Tab")  # Arrêt
    field("50")    # txtVS
    xdotool(display, "key", "Tab", "space")  # Calculer


def main(program):
    server, display = start_xvfb()
    home = tempfile.mkdtemp(prefix="seringue-e2e-")
    environment = dict(os.environ, DISPLAY=display, HOME=home,
                       XDG_RUNTIME_DIR=home, LANG="fr_FR.UTF-8",
                       LC_ALL="fr_FR.UTF-8", QT_QPA_PLATFORM="xcb",
                       QT_ACCESSIBILITY="1",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    seringue = subprocess.Popen([program], env=environment)
    try:
        app = wait_for("seringue on the accessibility bus",
                       lambda: application_named("seringue"))
        window_ids = wait_for("the window", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "seringue.example"],
            capture_output=True, text=True,
            env=dict(os.environ, DISPLAY=display)).stdout.split())
        xdotool(display, "windowfocus", "--sync", window_ids[0])
        calculer = wait_for("the Calculer button", lambda: find_descendant(
            app, lambda n: n.getRoleName() == "push button" and n.name == "Calculer"))
        wait_for("the focus on Calculer", lambda: calculer.getState().contains(
            pyatspi.STATE_FOCUSED))

        type_worked_example(display)

        box = wait_for("the result box", lambda: find_descendant(
            app, lambda n: n.name == EXPECTED_TITLE and
            n.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)))
        label = wait_for("the result text", lambda: find_descendant(
            box, lambda n: n.getRole() == pyatspi.ROLE_LABEL and
            "Calcul du débit" in text_of(n)))
        shown = text_of(label).splitlines()
        if shown != EXPECTED_LINES:
            raise AssertionError(f"result box shows {shown!r}")
        buttons = []
        find_descendant(box, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON
                        and buttons.append(n.name))
        if buttons != ["OK"]:
            raise AssertionError(f"result box buttons are {buttons!r}")
        print("end-to-end: the result box shows the worked example exactly")

        xdotool(display, "key", "Return")  # dismiss the box with OK
        wait_for("the box to close", lambda: find_descendant(
            app, lambda n: n.name == EXPECTED_TITLE) is None)
        fields = {}
        find_descendant(app, lambda n: n.getRole() == pyatspi.ROLE_TEXT and
                        fields.setdefault(n.name, text_of(n)) is None)
        expected_fields = {"Dosage de l'ampoule": "500", "Volume de l'ampoule": "10",
                           "Posologie horaire": "20", "Volume seringue (cc)": "50"}
        if fields != expected_fields:
            raise AssertionError(f"fields after the box: {fields!r}")
        print("end-to-end: the fields keep what was typed")

        arret = find_descendant(app, lambda n: n.getRoleName() == "push button"
                                and n.name == "Arrêt")
        arret.queryAction().doAction(0)
        status = seringue.wait(timeout=TIMEOUT_S)
        if status != 0:
            raise AssertionError(f"Arrêt ended the program with status {status}")
        print("end-to-end: Arrêt ends the program with status 0")
    finally:
        if seringue.poll() is None:
            seringue.kill()
            seringue.wait()
        server.terminate()
        server.wait()
        shutil.rmtree(home, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
