#!/usr/bin/python3
"""The manual pages read cleanly with Debian's tools, at the program's version.

Each page is written in ASCII, its accents as groff glyph names: groff reads
a UTF-8 page right only through preconv, and garbles it silently without.
groff with every warning on, then man-db as lintian runs it, must have
nothing to say; the whatis line is what apropos will show; the header gives
the program's version.

    check_manual_pages.py VERSION PAGE...
"""

import os
import re
import subprocess
import sys
from pathlib import Path

WHATIS = re.compile(r'^\S+: "seringue - \S.*"$')


def quiet_run(command, page):
    run = subprocess.run([*command, str(page)], capture_output=True, text=True,
                         env=dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80"))
    if run.returncode != 0 or run.stderr:
        raise AssertionError(f"{' '.join(command)} {page}: status "
                             f"{run.returncode}\n{run.stderr}")
    return run.stdout


def check_page(page, version):
    source = page.read_bytes()
    if not source.isascii():
        line = source[:next(i for i, b in enumerate(source) if b > 127)].count(b"\n")
        raise AssertionError(f"{page}:{line + 1}: a character beyond ASCII")
    header = next(line for line in source.decode().splitlines()
                  if line.startswith(".TH "))
    if f'"seringue {version}"' not in header:
        raise AssertionError(f"{page}: {header!r} does not give seringue {version}")
    quiet_run(["groff", "-man", "-Tutf8", "-ww", "-z"], page)
    quiet_run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z"], page)
    whatis = quiet_run(["lexgrog"], page).strip()
    if not WHATIS.match(whatis):
        raise AssertionError(f"{page}: whatis line {whatis!r}")
    print(f"manual page: {page.name}: {whatis}")


def main(version, *pages):
    for page in pages:
        check_page(Path(page), version)
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
