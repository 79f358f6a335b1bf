#!/usr/bin/env python3
"""Checks a built seringue.exe from its PE headers, without running Windows.

The 32-bit program cannot run here (Debian's Wine is 64-bit only unless the
i386 architecture is added), so this reads what Windows would read: the
machine and image kind, the DLLs the program needs, its version record, its
icon group and its manifest.

    pe_check.py seringue.exe --machine X86|AMD64

Prints one line per check and exits non-zero if any fails.
"""

import argparse
import struct
import sys

MACHINES = {  # CMAKE_SYSTEM_PROCESSOR: (COFF machine, optional header magic)
    "X86": (0x014C, 0x010B),
    "AMD64": (0x8664, 0x020B),
}
SUBSYSTEM_WINDOWS_GUI = 2
RT_ICON_GROUP, RT_VERSION, RT_MANIFEST = 14, 16, 24

# DLLs every Windows has: seringue.exe must need no other, so that copying
# it is installing it.
SYSTEM_DLLS = {
    "advapi32.dll", "comctl32.dll", "gdi32.dll", "kernel32.dll",
    "msvcrt.dll", "shell32.dll", "user32.dll", "version.dll",
}

EXPECTED_STRINGS = {
    "FileVersion": "1.00",
    "ProductVersion": "1.00",
    "CompanyName": "Équipe seringue",
    "ProductName": "Aide à la seringue électrique",
    "InternalName": "seringue",
    "OriginalFilename": "seringue.exe",
}


class PeImage:
    """The parts of a PE file the checks read."""

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        (self.machine, sections, _, _, _, optional_size,
         _) = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        self.magic, = struct.unpack_from("<H", data, optional)
        self.subsystem, = struct.unpack_from("<H", data, optional + 68)
        directories = optional + (96 if self.magic == 0x010B else 112)
        self.directories = [
            struct.unpack_from("<II", data, directories + 8 * i)
            for i in range(16)]
        table = optional + optional_size
        self.sections = [
            struct.unpack_from("<IIII", data, table + 40 * i + 8)
            for i in range(sections)]

    def offset(self, rva):
        for virtual_size, address, raw_size, raw_offset in self.sections:
            if address <= rva < address + max(virtual_size, raw_size):
                return raw_offset + rva - address
        raise ValueError(f"RVA {rva:#x} in no section")

    def c_string(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def imported_dlls(self):
        rva, _ = self.directories[1]
        names = []
        at = self.offset(rva)
        while True:
            descriptor = struct.unpack_from("<IIIII", self.data, at)
            if not any(descriptor):
                return names
            names.append(self.c_string(descriptor[3]))
            at += 20

    def resource(self, type_id, name_id):
        """The bytes of a resource, in its first language; None if absent."""
        root, _ = self.directories[2]
        if root == 0:
            return None
        base = self.offset(root)
        node = 0
        for wanted in (type_id, name_id, None):  # None: the first language
            node = self._entry(base + node, wanted)
            if node is None:
                return None
        rva, size = struct.unpack_from("<II", self.data, base + node)
        start = self.offset(rva)
        return self.data[start:start + size]

    def _entry(self, directory, wanted):
        """Where a directory's entry for an id points, from the tree's base."""
        named, numbered = struct.unpack_from("<HH", self.data, directory + 12)
        for i in range(named + numbered):
            ident, target = struct.unpack_from(
                "<II", self.data, directory + 16 + 8 * i)
            if wanted is None or ident == wanted:
                return target & 0x7FFFFFFF
        return None


def version_blocks(data, at=0):
    """A version record's block and its children: (key, value, children)."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_end = at + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6:key_end].decode("utf-16-le")
    value_at = (key_end + 2 + 3) & ~3
    value_size = value_length * 2 if kind == 1 else value_length
    value = data[value_at:value_at + value_size]
    if kind == 1:
        value = value.decode("utf-16-le").rstrip("\0")
    children = []
    child = (value_at + value_size + 3) & ~3
    while child < end:
        block = version_blocks(data, child)
        children.append(block)
        child = (child + struct.unpack_from("<H", data, child)[0] + 3) & ~3
    return key, value, children


def version_strings(record):
    strings = {}
    _, _, children = version_blocks(record)
    for key, _, tables in children:
        if key == "StringFileInfo":
            for _, _, entries in tables:
                strings.update((name, value) for name, value, _ in entries)
    return strings


def checks(image, machine):
    expected_machine, expected_magic = MACHINES[machine]
    yield ("machine", image.machine == expected_machine,
           f"{image.machine:#06x}, expected {expected_machine:#06x}")
    yield ("optional header magic", image.magic == expected_magic,
           f"{image.magic:#06x}, expected {expected_magic:#06x}")
    yield ("Windows GUI subsystem", image.subsystem == SUBSYSTEM_WINDOWS_GUI,
           f"subsystem {image.subsystem}")

    dlls = image.imported_dlls()
    others = [dll for dll in dlls if dll.lower() not in SYSTEM_DLLS]
    yield ("only system DLLs imported", dlls and not others,
           ", ".join(dlls))

    record = image.resource(RT_VERSION, 1)
    if record is None:
        yield ("version record", False, "none")
    else:
        _, fixed, _ = version_blocks(record)
        signature, _, ms, ls = struct.unpack_from("<IIII", fixed)
        yield ("FILEVERSION 1,0,0,0",
               signature == 0xFEEF04BD and (ms, ls) == (0x00010000, 0),
               f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}")
        strings = version_strings(record)
        for name, value in EXPECTED_STRINGS.items():
            yield (f"{name} \"{value}\"", strings.get(name) == value,
                   repr(strings.get(name)))

    group = image.resource(RT_ICON_GROUP, 1)
    sizes = []
    if group is not None:
        _, _, count = struct.unpack_from("<HHH", group)
        sizes = sorted(group[6 + 14 * i] or 256 for i in range(count))
    yield ("icon 1 holds 16, 32 and 48 px", sizes == [16, 32, 48],
           f"sizes {sizes}")

    manifest = image.resource(RT_MANIFEST, 1) or b""
    yield ("manifest: common controls 6 and dpi awareness",
           b"Microsoft.Windows.Common-Controls" in manifest
           and b">true</dpiAware>" in manifest,
           f"{len(manifest)} bytes")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("exe")
    parser.add_argument("--machine", choices=sorted(MACHINES), required=True)
    arguments = parser.parse_args()
    with open(arguments.exe, "rb") as exe:
        image = PeImage(exe.read())
    passed = failed = 0
    for name, ok, detail in checks(image, arguments.machine):
        print(f"{'ok  ' if ok else 'FAIL'} {name}: {detail}")
        passed, failed = passed + bool(ok), failed + (not ok)
    print(f"{arguments.exe}: {passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
