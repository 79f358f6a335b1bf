#!/usr/bin/env python3
"""Reads what the Windows release tests check inside binary Windows files.

  windows_file_fields.py summary MSI   the package's summary information
  windows_file_fields.py shortcut LNK  a shortcut's target, folder and icon
  windows_file_fields.py program EXE   the machine and subsystem it is built for

Prints one `name=value` line a property, values as UTF-8, so that a shell
test compares them with the texts it expects.
"""
import struct
import sys

# The summary information property set's format identifier, as stored.
SUMMARY_FMTID = bytes.fromhex("E0859FF2F94F6810AB9108002B27B3D9")
SUMMARY_NAMES = {1: "codepage", 2: "title", 3: "subject", 4: "author",
                 6: "comments", 7: "template", 9: "package_code"}
VT_I2, VT_LPSTR = 2, 30


def summary_properties(data):
    """The property set of the summary stream, found by its format id (a
    package's summary stream is small and stored in one piece)."""
    at = data.find(SUMMARY_FMTID)
    if at < 28:
        sys.exit("no summary information")
    stream = at - 28  # byte order, version, system, class id, set count
    section = stream + struct.unpack_from("<I", data, at + 16)[0]
    _, count = struct.unpack_from("<II", data, section)
    properties = {}
    for index in range(count):
        pid, offset = struct.unpack_from("<II", data, section + 8 + 8 * index)
        value_at = section + offset
        kind = struct.unpack_from("<I", data, value_at)[0]
        if kind == VT_I2:
            properties[pid] = struct.unpack_from("<h", data, value_at + 4)[0]
        elif kind == VT_LPSTR:
            size = struct.unpack_from("<I", data, value_at + 4)[0]
            text = data[value_at + 8:value_at + 8 + size]
            properties[pid] = text.split(b"\0", 1)[0]
    return properties


def print_summary(path):
    with open(path, "rb") as package:
        properties = summary_properties(package.read())
    codepage = properties.get(1)
    print(f"codepage={codepage}")
    for pid, name in SUMMARY_NAMES.items():
        if pid == 1 or pid not in properties:
            continue
        raw = properties[pid]
        # Windows reads the texts in the code page: UTF-8 bytes there show
        # as two wrong letters for each accented one.
        try:
            text = raw.decode(f"cp{codepage}")
        except (LookupError, UnicodeDecodeError):
            text = "<not cp%s: %r>" % (codepage, raw)
        print(f"{name}={text}")


# Shell link flags (the .lnk file format's header).
HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME = 0x1, 0x2, 0x4
HAS_RELATIVE_PATH, HAS_WORKING_DIR, HAS_ARGUMENTS = 0x8, 0x10, 0x20
HAS_ICON_LOCATION, IS_UNICODE = 0x40, 0x80


def print_shortcut(path):
    with open(path, "rb") as link:
        data = link.read()
    if data[:4] != b"\x4c\0\0\0":
        sys.exit(f"{path} is no shortcut")
    flags = struct.unpack_from("<I", data, 20)[0]
    at = 76
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    if flags & HAS_LINK_INFO:
        info_size = struct.unpack_from("<I", data, at)[0]
        base_path_at = at + struct.unpack_from("<I", data, at + 16)[0]
        base_path = data[base_path_at:data.index(b"\0", base_path_at)]
        print(f"target={base_path.decode('cp1252')}")
        at += info_size
    for flag, name in ((HAS_NAME, "description"),
                       (HAS_RELATIVE_PATH, "relative_path"),
                       (HAS_WORKING_DIR, "working_dir"),
                       (HAS_ARGUMENTS, "arguments"),
                       (HAS_ICON_LOCATION, "icon")):
        if not flags & flag:
            continue
        length = struct.unpack_from("<H", data, at)[0]
        at += 2
        if flags & IS_UNICODE:
            text = data[at:at + 2 * length].decode("utf-16-le")
            at += 2 * length
        else:
            text = data[at:at + length].decode("cp1252")
            at += length
        # Wine counts the closing NUL in the length.
        print(f"{name}={text.rstrip(chr(0))}")


MACHINES = {0x8664: "x86-64", 0x14C: "i386"}
SUBSYSTEMS = {2: "windows", 3: "console"}


def print_program(path):
    with open(path, "rb") as program:
        data = program.read(4096)
    if data[:2] != b"MZ":
        sys.exit(f"{path} is no Windows program")
    header = struct.unpack_from("<I", data, 0x3C)[0]
    if data[header:header + 4] != b"PE\0\0":
        sys.exit(f"{path} has no PE header")
    machine = struct.unpack_from("<H", data, header + 4)[0]
    # The subsystem sits at the same place in PE32 and PE32+ headers.
    subsystem = struct.unpack_from("<H", data, header + 24 + 68)[0]
    print(f"machine={MACHINES.get(machine, hex(machine))}")
    print(f"subsystem={SUBSYSTEMS.get(subsystem, subsystem)}")


COMMANDS = {"summary": print_summary, "shortcut": print_shortcut,
            "program": print_program}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in COMMANDS:
        sys.exit(__doc__)
    COMMANDS[sys.argv[1]](sys.argv[2])


if __name__ == "__main__":
    main()
