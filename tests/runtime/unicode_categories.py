#!/usr/bin/env python3
"""Writes, as C++ initialisers, the ranges of code points that Python's own
Unicode database puts in the general categories Cc and Cf, so that the error
report's test of which characters it must not show raw has an oracle of its
own. Usage: unicode_categories.py OUTPUT"""
import sys
import unicodedata


def ranges():
    start = None
    for code in range(0x110000):
        hidden = unicodedata.category(chr(code)) in ("Cc", "Cf")
        if hidden and start is None:
            start = code
        elif not hidden and start is not None:
            yield start, code - 1
            start = None
    if start is not None:
        yield start, 0x10FFFF


def main():
    lines = [f"// Unicode {unicodedata.unidata_version}, from Python's unicodedata."]
    lines += [f"{{0x{first:X}, 0x{last:X}}}," for first, last in ranges()]
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
