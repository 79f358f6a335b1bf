#!/usr/bin/env python3
"""Checks a built seringue.exe from its PE headers, without running Windows.

This reads what Windows reads before it starts the program, and what
Explorer shows of it: the machine and image kind, the Windows it asks for,
the DLLs and functions it needs, its link timestamp, its resources (their
language, the version record, the icon group and the manifest) and, for the
32-bit program, that its arithmetic is SSE2's.

    pe_check.py seringue.exe --machine X86 --objdump i686-w64-mingw32-objdump
    pe_check.py seringue.exe --machine AMD64

Prints one line per check and exits non-zero if any fails.
"""

import argparse
import re
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

MACHINES = {  # CMAKE_SYSTEM_PROCESSOR: (COFF machine, optional header magic)
    "X86": (0x014C, 0x010B),
    "AMD64": (0x8664, 0x020B),
}
PE32 = 0x010B
SUBSYSTEM_WINDOWS_GUI = 2
VISTA = (6, 0)
RT_ICON_GROUP, RT_VERSION, RT_MANIFEST = 14, 16, 24
FRENCH_FRANCE = 0x040C

# DLLs every Windows has: seringue.exe must need no other, so that copying
# it is installing it.
# ole32.dll for COM, which the accessible texts' annotation service needs.
SYSTEM_DLLS = {
    "advapi32.dll", "comctl32.dll", "gdi32.dll", "kernel32.dll",
    "msvcrt.dll", "ole32.dll", "shell32.dll", "user32.dll", "version.dll",
}

# Functions of those DLLs that Windows added after Vista, with the Windows
# that brought each: the window looks the dpi ones up at run time, and the
# C++ runtime linked in must not need the others. Imported, any of them
# would stop the program from starting on Vista.
AFTER_VISTA = {
    "AddDllDirectory": "8",
    "AdjustWindowRectExForDpi": "10 1607",
    "CreateFile2": "8",
    "EnableNonClientDpiScaling": "10 1607",
    "GetActiveProcessorCount": "7",
    "GetDpiForSystem": "10 1607",
    "GetDpiForWindow": "10 1607",
    "GetLogicalProcessorInformationEx": "7",
    "GetSystemMetricsForDpi": "10 1607",
    "GetSystemTimePreciseAsFileTime": "8",
    "QueryUnbiasedInterruptTime": "7",
    "SetDefaultDllDirectories": "8",
    "SetProcessDpiAwarenessContext": "10 1703",
    "SetThreadDescription": "10 1607",
    "SetThreadDpiAwarenessContext": "10 1607",
    "SystemParametersInfoForDpi": "10 1607",
    "TryAcquireSRWLockExclusive": "7",
    "TryAcquireSRWLockShared": "7",
}

EXPECTED_STRINGS = {
    "FileVersion": "1.00",
    "ProductVersion": "1.00",
    "CompanyName": "Équipe seringue",
    "ProductName": "Aide à la seringue électrique",
    "InternalName": "seringue",
    "OriginalFilename": "seringue.exe",
    "LegalCopyright":
        "Copyright © 2026 The seringue developers. Licence MIT.",
}

# The manifest's supportedOS ids: Windows treats the program as made for
# each of these, with no compatibility shims.
SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}": "Vista",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "10 and 11",
}
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
ASSEMBLY = "{urn:schemas-microsoft-com:asm.v1}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"

# SSE2's scalar double arithmetic. The 32-bit C and C++ runtimes linked in
# do theirs on the x87 stack, so only the program's own code, compiled with
# -mfpmath=sse, holds these.
SSE2_DOUBLE_ARITHMETIC = re.compile(r"\s(addsd|subsd|mulsd|divsd)\s")


class PeImage:
    """The parts of a PE file the checks read."""

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        (self.machine, sections, self.timestamp, _, _, optional_size,
         _) = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        self.magic, = struct.unpack_from("<H", data, optional)
        # From here on the 32-bit and 64-bit headers lay out alike.
        self.os_version = struct.unpack_from("<HH", data, optional + 40)
        self.subsystem_version = struct.unpack_from("<HH", data, optional + 48)
        self.subsystem, = struct.unpack_from("<H", data, optional + 68)
        directories = optional + (96 if self.magic == PE32 else 112)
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

    def imports(self):
        """Each imported DLL's name and the names of its functions."""
        rva, _ = self.directories[1]
        imports = {}
        at = self.offset(rva)
        while True:
            descriptor = struct.unpack_from("<IIIII", self.data, at)
            if not any(descriptor):
                return imports
            lookup, _, _, name, _ = descriptor
            imports[self.c_string(name)] = self._imported_names(lookup)
            at += 20

    def _imported_names(self, lookup_rva):
        entry_format, by_ordinal = (
            ("<I", 1 << 31) if self.magic == PE32 else ("<Q", 1 << 63))
        entry_size = struct.calcsize(entry_format)
        names = []
        at = self.offset(lookup_rva)
        while True:
            entry, = struct.unpack_from(entry_format, self.data, at)
            if entry == 0:
                return names
            if entry & by_ordinal:
                names.append(f"#{entry & 0xFFFF}")
            else:
                names.append(self.c_string((entry & 0x7FFFFFFF) + 2))
            at += entry_size

    def resources(self):
        """(type, name, language) of every resource; ids, or names."""
        root, _ = self.directories[2]
        if root == 0:
            return []
        base = self.offset(root)
        found = []
        for type_id, names in self._entries(base, 0):
            for name_id, languages in self._entries(base, names):
                for language, _ in self._entries(base, languages):
                    found.append((type_id, name_id, language))
        return found

    def resource(self, type_id, name_id):
        """The bytes of a resource, in its first language; None if absent."""
        root, _ = self.directories[2]
        if root == 0:
            return None
        base = self.offset(root)
        node = 0
        for wanted in (type_id, name_id, None):  # None: the first language
            node = next((target for ident, target in self._entries(base, node)
                         if wanted is None or ident == wanted), None)
            if node is None:
                return None
        rva, size = struct.unpack_from("<II", self.data, base + node)
        start = self.offset(rva)
        return self.data[start:start + size]

    def _entries(self, base, directory):
        """A directory's (id or name, where it points from the tree's base)."""
        at = base + directory
        named, numbered = struct.unpack_from("<HH", self.data, at + 12)
        for i in range(named + numbered):
            ident, target = struct.unpack_from("<II", self.data, at + 16 + 8 * i)
            if ident & 0x80000000:
                ident = self._resource_name(base + (ident & 0x7FFFFFFF))
            yield ident, target & 0x7FFFFFFF

    def _resource_name(self, at):
        length, = struct.unpack_from("<H", self.data, at)
        return self.data[at + 2:at + 2 + 2 * length].decode("utf-16-le")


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


def image_checks(image, machine):
    expected_machine, expected_magic = MACHINES[machine]
    yield ("machine", image.machine == expected_machine,
           f"{image.machine:#06x}, expected {expected_machine:#06x}")
    yield ("optional header magic", image.magic == expected_magic,
           f"{image.magic:#06x}, expected {expected_magic:#06x}")
    yield ("Windows GUI subsystem", image.subsystem == SUBSYSTEM_WINDOWS_GUI,
           f"subsystem {image.subsystem}")
    yield ("OS version 6.0 (Vista)", image.os_version == VISTA,
           "%d.%d" % image.os_version)
    yield ("subsystem version 6.0 (Vista)", image.subsystem_version == VISTA,
           "%d.%d" % image.subsystem_version)
    yield ("no link timestamp", image.timestamp == 0,
           f"{image.timestamp:#010x}")


def import_checks(image):
    imports = image.imports()
    others = [dll for dll in imports if dll.lower() not in SYSTEM_DLLS]
    yield ("only system DLLs imported", imports and not others,
           ", ".join(imports))
    later = [f"{name} ({AFTER_VISTA[name]})"
             for names in imports.values() for name in names
             if name in AFTER_VISTA]
    count = sum(len(names) for names in imports.values())
    yield ("no function newer than Vista imported", count and not later,
           ", ".join(later) or f"{count} functions")


def resource_checks(image):
    resources = image.resources()
    others = [f"type {kind} name {name}: {language:#06x}"
              for kind, name, language in resources
              if language != FRENCH_FRANCE]
    yield ("every resource French (France)", resources and not others,
           "; ".join(others) or f"{len(resources)} resources")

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
    yield ("icon 1 holds 16, 32, 48 and 256 px", sizes == [16, 32, 48, 256],
           f"sizes {sizes}")

    yield from manifest_checks(image.resource(RT_MANIFEST, 1))


def manifest_checks(manifest):
    try:
        root = ElementTree.fromstring(manifest or b"")
    except ElementTree.ParseError as error:
        yield ("manifest", False, f"not XML: {error}")
        return
    controls = [
        identity for identity in root.iter(f"{ASSEMBLY}assemblyIdentity")
        if identity.get("name") == "Microsoft.Windows.Common-Controls"]
    yield ("manifest: common controls 6",
           [c.get("version") for c in controls] == ["6.0.0.0"],
           f"{len(controls)} dependencies on them")
    ids = [os.get("Id") for os in root.iter(f"{COMPATIBILITY}supportedOS")]
    yield ("manifest: made for Vista, 7, 8, 8.1, 10 and 11",
           sorted(ids) == sorted(SUPPORTED_OS),
           ", ".join(SUPPORTED_OS.get(i, i) for i in ids) or "none")
    aware = [e.text for e in root.iter(f"{SETTINGS_2005}dpiAware")]
    awareness = [e.text for e in root.iter(f"{SETTINGS_2016}dpiAwareness")]
    yield ("manifest: dpiAware true/pm",
           aware == ["true/pm"], repr(aware))
    yield ("manifest: dpiAwareness PerMonitorV2 first",
           len(awareness) == 1
           and awareness[0].split(",")[0].strip() == "PerMonitorV2",
           repr(awareness))


def sse2_checks(exe, objdump):
    if objdump is None:
        yield ("SSE2 arithmetic", False, "no --objdump to disassemble with")
        return
    code = subprocess.run([objdump, "-d", exe], check=True,
                          capture_output=True, text=True).stdout
    found = len(SSE2_DOUBLE_ARITHMETIC.findall(code))
    yield ("built for SSE2: doubles computed in SSE2 registers", found > 0,
           f"{found} SSE2 double operations")


def checks(exe, image, machine, objdump):
    yield from image_checks(image, machine)
    yield from import_checks(image)
    yield from resource_checks(image)
    if machine == "X86":
        yield from sse2_checks(exe, objdump)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("exe")
    parser.add_argument("--machine", choices=sorted(MACHINES), required=True)
    parser.add_argument("--objdump",
                        help="the toolchain's objdump, which disassembles "
                             "the 32-bit program")
    arguments = parser.parse_args()
    with open(arguments.exe, "rb") as exe:
        image = PeImage(exe.read())
    passed = failed = 0
    for name, ok, detail in checks(arguments.exe, image, arguments.machine,
                                   arguments.objdump):
        print(f"{'ok  ' if ok else 'FAIL'} {name}: {detail}")
        passed, failed = passed + bool(ok), failed + (not ok)
    print(f"{arguments.exe}: {passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
