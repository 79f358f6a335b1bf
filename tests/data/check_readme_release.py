#!/usr/bin/python3
"""The README names the release files of the program's version.

The files of a release carry its version in their names
(seringue_<version>_<arch>.deb, seringue-<version>.msi, ...): every such
name the README quotes, in the release table, its commands and the French
part, must be this version's, or a reader installs a file dist/ does not
hold.

    check_readme_release.py README VERSION
"""

import re
import sys
from pathlib import Path

RELEASE_FILE = re.compile(r"`[^`]*\bseringue[-_](\d+\.\d+)[-_.][^`]*`")


def main(readme, version):
    names = RELEASE_FILE.findall(Path(readme).read_text(encoding="utf-8"))
    if not names:
        raise AssertionError(f"{readme} quotes no release file")
    others = sorted(set(names) - {version})
    if others:
        raise AssertionError(f"{readme} quotes release files of {others}, "
                             f"not {version}")
    print(f"{readme}: {len(names)} release file names, all of {version}")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
