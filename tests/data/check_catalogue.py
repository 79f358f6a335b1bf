#!/usr/bin/python3
"""The AppStream catalogue a distribution would make from an install.

Runs `appstreamcli compose` (without the network) on a staged install and
checks what a software centre would receive: the component, with the desktop
entry's data merged in, its icons cached at 64 and 128 px as compose writes
them, and no error or warning among the hints compose reports.

    check_catalogue.py APPSTREAMCLI STAGED_ROOT WORK_DIR
"""

import gzip
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

import yaml

from png_size import png_size

ORIGIN = "seringue"
COMPONENT_ID = "example.seringue.calcul"
CACHED_ICON_SIZES = (64, 128)
FAILING_SEVERITIES = ("error", "warning")
XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"


def compose(appstreamcli, staged_root, work_dir):
    shutil.rmtree(work_dir, ignore_errors=True)
    result_root = work_dir / "result"
    hints_dir = work_dir / "hints"
    run = subprocess.run([appstreamcli, "compose", "--no-net", "--no-color",
                          f"--origin={ORIGIN}", f"--result-root={result_root}",
                          f"--hints-dir={hints_dir}", str(staged_root)])
    return result_root / "usr/share/swcatalog", hints_dir, run.returncode


def failing_hints(hints_file):
    """The hints of a failing severity, as 'component: tag (severity) vars'."""
    definitions, units = yaml.safe_load_all(hints_file.read_text())
    severity = {entry["Tag"]: entry["Severity"] for entry in definitions}
    failing = []
    for unit in units:
        for per_component in unit.get("Hints", []):
            for component, hints in per_component.items():
                for hint in hints:
                    level = severity.get(hint["tag"], "unknown")
                    print(f"hint: {component}: {hint['tag']} ({level})")
                    if level in FAILING_SEVERITIES or level == "unknown":
                        failing.append(f"{component}: {hint['tag']} ({level}) "
                                       f"{hint.get('variables', {})}")
    return failing


def the_component(catalogue):
    with gzip.open(catalogue) as stream:
        components = ET.parse(stream).getroot().findall("component")
    ids = [component.findtext("id") for component in components]
    if ids != [COMPONENT_ID]:
        raise AssertionError(f"the catalogue holds {ids}, not [{COMPONENT_ID!r}]")
    return components[0]


def check_icons(component, swcatalog):
    cached = {(icon.get("width"), icon.get("height")): icon.text
              for icon in component.findall("icon[@type='cached']")}
    for size in CACHED_ICON_SIZES:
        name = cached.get((str(size), str(size)))
        if name != f"{COMPONENT_ID}.png":
            raise AssertionError(f"no cached {size} px icon, only {cached}")
        png = swcatalog / "icons" / ORIGIN / f"{size}x{size}" / name
        if not png.is_file():
            raise AssertionError(f"the catalogue names {png}, which is missing")
        if png_size(png) != (size, size):
            raise AssertionError(f"{png} is {png_size(png)}, not {size} px")
    print(f"catalogue: cached icons {CACHED_ICON_SIZES} px")


def check_desktop_entry_merged(component):
    """What only the desktop entry gives shows that compose found it."""
    categories = [c.text for c in component.findall("categories/category")]
    if categories != ["Science", "MedicalSoftware"]:
        raise AssertionError(f"categories are {categories}")
    english = [k.text for k in component.findall("keywords")
               if k.get(XML_LANG) == "en"]
    if not english:
        raise AssertionError("no English keywords from the desktop entry")
    print("catalogue: the desktop entry's categories and keywords")


def main(appstreamcli, staged_root, work_dir):
    swcatalog, hints_dir, status = compose(appstreamcli, Path(staged_root),
                                           Path(work_dir))
    # The hints first: when compose fails, they say why.
    failing = failing_hints(hints_dir / f"{ORIGIN}.hints.yaml")
    if failing:
        raise AssertionError("compose reports:\n  " + "\n  ".join(failing))
    if status != 0:
        raise AssertionError(f"compose ended with status {status}")
    component = the_component(swcatalog / "xml" / f"{ORIGIN}.xml.gz")
    check_icons(component, swcatalog)
    check_desktop_entry_merged(component)
    binaries = [b.text for b in component.findall("provides/binary")]
    if binaries != ["seringue"]:
        raise AssertionError(f"provides binaries {binaries}")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
