#!/usr/bin/python3
"""Checks a built seringue.exe from its PE headers, without running Windows.

This reads what Windows reads before it starts the program, and what
Explorer shows of it: the machine and image kind, the Windows it asks for,
how it is loaded (ASLR, DEP, Terminal-Server awareness), the DLLs and
functions it needs, its link timestamp, its resources (their language, the
version record, the icon group and the manifest) and, for the 32-bit
program, that its arithmetic is SSE2's. Debian's readers of Windows files
read it: python3-pefile the headers, the imports and the version record,
wrestool and icotool (icoutils) the resources, objdump the load flags and
the code.

    pe_check.py seringue.exe --machine X86 --objdump i686-w64-mingw32-objdump \
        --version VERSION
    pe_check.py seringue.exe --machine AMD64 \
        --objdump x86_64-w64-mingw32-objdump --version VERSION

VERSION is project()'s, major.minor, which the version record must carry.

Prints one line per check and exits non-zero if any fails.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

import pefile

MACHINES = {  # CMAKE_SYSTEM_PROCESSOR: (COFF machine, optional header magic)
    "X86": (0x014C, 0x010B),
    "AMD64": (0x8664, 0x020B),
}
SUBSYSTEM_WINDOWS_GUI = 2
VISTA = (6, 0)
RT_ICON_GROUP, RT_MANIFEST = 14, 24
FRENCH_FRANCE = 1036
VERSION_SIGNATURE = 0xFEEF04BD

# DllCharacteristics, as objdump -p lists them, and their value: each one
# asked for, and no other. HIGH_ENTROPY_VA (ASLR over the whole 64-bit
# address space) is for 64-bit programs only.
DLL_CHARACTERISTICS = {
    "AMD64": (0x8160, ["HIGH_ENTROPY_VA", "DYNAMIC_BASE", "NX_COMPAT",
                       "TERMINAL_SERVICE_AWARE"]),
    "X86": (0x8140, ["DYNAMIC_BASE", "NX_COMPAT", "TERMINAL_SERVICE_AWARE"]),
}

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

# Every function seringue.exe imports, by DLL: a new one, which a change of
# the program or of what is linked in brings, is seen and looked at before
# it ships. The C and C++ runtimes linked in need the Tls, Semaphore and
# CriticalSection ones, the Rtl ones unwind a 64-bit exception, and
# mingw-w64's start-up code VirtualQuery and VirtualProtect (to relocate
# the program's references to data in DLLs); nothing suspends a thread, reads
# or sets its registers, or opens another process.
# What the window's own code calls outside the runtimes, alike on both
# machines. In user32 the one difference is where a window keeps its own
# data: GetWindowLongPtrW and SetWindowLongPtrW exist on 64-bit Windows
# alone, and 32-bit headers make them GetWindowLongW and SetWindowLongW.
WINDOW_IMPORTS = {
    "comctl32.dll": """
        DefSubclassProc InitCommonControlsEx RemoveWindowSubclass
        SetWindowSubclass
    """.split(),
    "gdi32.dll": """
        CreateFontIndirectW CreateFontW DeleteObject GetDeviceCaps
        GetTextExtentPoint32W GetTextFaceW GetTextMetricsW SelectObject
        SetBkColor SetTextColor
    """.split(),
    "ole32.dll": """
        CoCreateInstance CoInitializeEx CoUninitialize
    """.split(),
}
WINDOW_USER32_IMPORTS = """
        AdjustWindowRectEx CallNextHookEx CloseClipboard CreateWindowExW
        DefWindowProcW DestroyWindow DialogBoxIndirectParamW
        DispatchMessageW DrawTextW EmptyClipboard EndDialog GetAncestor
        GetClassInfoExW GetClientRect GetClipboardData GetDC GetDlgItem
        GetFocus GetKeyState GetMessageW GetMonitorInfoW GetSysColor
        GetSysColorBrush GetSystemMetrics GetWindow GetWindowLongW
        GetWindowRect GetWindowTextLengthW GetWindowTextW IsChild
        IsDialogMessageW LoadCursorW LoadImageW MessageBoxW
        MonitorFromWindow OpenClipboard PostQuitMessage RedrawWindow
        RegisterClassExW ReleaseDC SendMessageW SetClipboardData
        SetFocus SetWindowPos SetWindowTextW SetWindowsHookExW
        ShowWindow SystemParametersInfoW TranslateMessage
        UnhookWindowsHookEx
""".split()

AMD64_IMPORTS = {
    **WINDOW_IMPORTS,
    "kernel32.dll": """
        CloseHandle CompareStringOrdinal CreateSemaphoreW
        DeleteCriticalSection EnterCriticalSection GetCurrentThreadId
        GetLastError GetLocaleInfoEx GetModuleHandleW GetProcAddress
        GetStartupInfoW GlobalAlloc GlobalFree GlobalLock GlobalSize
        GlobalUnlock InitializeCriticalSection IsDBCSLeadByteEx
        LeaveCriticalSection LoadLibraryW MulDiv MultiByteToWideChar
        RaiseException ReleaseSemaphore RtlCaptureContext
        RtlLookupFunctionEntry RtlUnwindEx RtlVirtualUnwind SetLastError
        SetUnhandledExceptionFilter Sleep TlsAlloc TlsFree TlsGetValue
        TlsSetValue VirtualProtect VirtualQuery WaitForSingleObject
        WideCharToMultiByte __C_specific_handler
    """.split(),
    "msvcrt.dll": """
        ___lc_codepage_func ___mb_cur_max_func __iob_func __set_app_type
        __setusermatherr __wgetmainargs __winitenv _amsg_exit _cexit
        _close _commode _errno _fmode _initterm _onexit _read _wcmdln
        abort calloc exit fprintf fputc fputs free fwrite localeconv
        malloc memchr memcmp memcpy memmove memset realloc signal strcmp
        strerror strlen strncmp vfprintf wcslen
    """.split(),
    "user32.dll": WINDOW_USER32_IMPORTS + ["GetWindowLongPtrW",
                                           "SetWindowLongPtrW"],
}

X86_IMPORTS = {
    **WINDOW_IMPORTS,
    "kernel32.dll": """
        CloseHandle CompareStringOrdinal CreateSemaphoreW
        DeleteCriticalSection EnterCriticalSection FreeLibrary
        GetCurrentThreadId GetLastError GetLocaleInfoEx GetModuleHandleA
        GetModuleHandleW GetProcAddress GetStartupInfoW GlobalAlloc
        GlobalFree GlobalLock GlobalSize GlobalUnlock
        InitializeCriticalSection IsDBCSLeadByteEx LeaveCriticalSection
        LoadLibraryA LoadLibraryW MulDiv MultiByteToWideChar
        ReleaseSemaphore SetLastError SetUnhandledExceptionFilter Sleep
        TlsAlloc TlsFree TlsGetValue TlsSetValue VirtualProtect
        VirtualQuery WaitForSingleObject WideCharToMultiByte
    """.split(),
    "msvcrt.dll": """
        __mb_cur_max __p__commode __p__fmode __p__wcmdln __set_app_type
        __setusermatherr __wgetmainargs __winitenv _amsg_exit _cexit
        _close _errno _initterm _iob _onexit _read abort atoi calloc
        exit fprintf fputc fputs free fwrite localeconv malloc memchr
        memcmp memcpy memmove memset realloc setlocale signal strchr
        strcmp strerror strlen strncmp vfprintf wcslen
    """.split(),
    "user32.dll": WINDOW_USER32_IMPORTS + ["SetWindowLongW"],
}
EXPECTED_IMPORTS = {"AMD64": AMD64_IMPORTS, "X86": X86_IMPORTS}

EXPECTED_STRINGS = {
    "CompanyName": "The seringue developers",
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


def output(command):
    return subprocess.run(command, check=True, capture_output=True,
                          text=True).stdout


def image_checks(image, machine):
    expected_machine, expected_magic = MACHINES[machine]
    header, optional = image.FILE_HEADER, image.OPTIONAL_HEADER
    yield ("machine", header.Machine == expected_machine,
           f"{header.Machine:#06x}, expected {expected_machine:#06x}")
    yield ("optional header magic", optional.Magic == expected_magic,
           f"{optional.Magic:#06x}, expected {expected_magic:#06x}")
    yield ("Windows GUI subsystem",
           optional.Subsystem == SUBSYSTEM_WINDOWS_GUI,
           f"subsystem {optional.Subsystem}")
    os_version = (optional.MajorOperatingSystemVersion,
                  optional.MinorOperatingSystemVersion)
    yield ("OS version 6.0 (Vista)", os_version == VISTA,
           "%d.%d" % os_version)
    subsystem_version = (optional.MajorSubsystemVersion,
                         optional.MinorSubsystemVersion)
    yield ("subsystem version 6.0 (Vista)", subsystem_version == VISTA,
           "%d.%d" % subsystem_version)
    yield ("no link timestamp", header.TimeDateStamp == 0,
           f"{header.TimeDateStamp:#010x}")


def dll_characteristics(exe, objdump):
    """The value objdump -p gives, and the flags it lists under it."""
    listing = subprocess.run([objdump, "-p", exe], check=True,
                             capture_output=True, text=True,
                             env={**os.environ, "LC_ALL": "C"}).stdout
    match = re.search(r"^DllCharacteristics\t([0-9a-f]+)\n((?:\t+\S+\n)*)",
                      listing, re.MULTILINE)
    if match is None:
        return None, []
    return int(match.group(1), 16), match.group(2).split()


def load_flag_checks(exe, image, machine, objdump):
    expected_value, expected_flags = DLL_CHARACTERISTICS[machine]
    value, flags = dll_characteristics(exe, objdump)
    yield ("load flags: " + ", ".join(expected_flags),
           sorted(flags) == sorted(expected_flags),
           ", ".join(flags) or "none")
    headers_value = image.OPTIONAL_HEADER.DllCharacteristics
    yield (f"DllCharacteristics {expected_value:#06x}",
           value == expected_value and headers_value == expected_value,
           f"objdump {value:#06x}, pefile {headers_value:#06x}"
           if value is not None else "objdump lists none")


def imported_names(entry):
    return [imported.name.decode() if imported.name
            else f"#{imported.ordinal}" for imported in entry.imports]


def import_checks(image, machine):
    imports = {entry.dll.decode(): imported_names(entry)
               for entry in getattr(image, "DIRECTORY_ENTRY_IMPORT", [])}
    others = [dll for dll in imports if dll.lower() not in SYSTEM_DLLS]
    yield ("only system DLLs imported", imports and not others,
           ", ".join(imports))
    later = [f"{name} ({AFTER_VISTA[name]})"
             for names in imports.values() for name in names
             if name in AFTER_VISTA]
    count = sum(len(names) for names in imports.values())
    yield ("no function newer than Vista imported", count and not later,
           ", ".join(later) or f"{count} functions")
    yield from import_list_checks(imports, EXPECTED_IMPORTS[machine])


def import_list_checks(imports, expected):
    actual = {dll.lower(): set(names) for dll, names in imports.items()}
    yield ("the DLLs imported: " + ", ".join(expected),
           sorted(actual) == sorted(expected), ", ".join(sorted(actual)))
    for dll, names in expected.items():
        found = actual.get(dll, set())
        missing, new = sorted(set(names) - found), sorted(found - set(names))
        yield (f"{dll}: the {len(names)} functions expected",
               not missing and not new,
               "; ".join(part for part in (
                   "new: " + ", ".join(new) if new else "",
                   "gone: " + ", ".join(missing) if missing else "")
                   if part) or f"{len(found)} functions")


def version_strings(image):
    return {key.decode(): value.decode()
            for info in getattr(image, "FileInfo", [])
            for block in info if block.Key == b"StringFileInfo"
            for table in block.StringTable
            for key, value in table.entries.items()}


def version_checks(image, version):
    if not hasattr(image, "VS_FIXEDFILEINFO"):
        yield ("version record", False, "none")
        return
    fixed = image.VS_FIXEDFILEINFO[0]
    ms, ls = fixed.FileVersionMS, fixed.FileVersionLS
    major, minor = (int(number) for number in version.split("."))
    yield (f"FILEVERSION {major},{minor},0,0",
           fixed.Signature == VERSION_SIGNATURE
           and (ms, ls) == (major << 16 | minor, 0),
           f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}")
    strings = version_strings(image)
    expected = dict(EXPECTED_STRINGS, FileVersion=version,
                    ProductVersion=version)
    for name, value in expected.items():
        yield (f"{name} \"{value}\"", strings.get(name) == value,
               repr(strings.get(name)))


def icon_sizes(exe):
    """The sizes of icon group 1, as an .ico file made of it lists them."""
    with tempfile.TemporaryDirectory() as scratch:
        icon = os.path.join(scratch, "group.ico")
        output(["wrestool", "--extract", f"--type={RT_ICON_GROUP}",
                "--name=1", f"--output={icon}", exe])
        if not os.path.exists(icon):
            return []
        listing = output(["icotool", "--list", icon])
    return sorted(int(width) for width in re.findall(r"--width=(\d+)",
                                                     listing))


def resource_checks(exe, image, version):
    resources = output(["wrestool", "--list", exe]).splitlines()
    others = [resource for resource in resources
              if f" --language={FRENCH_FRANCE} " not in resource]
    yield ("every resource French (France)", resources and not others,
           "; ".join(others) or f"{len(resources)} resources")

    yield from version_checks(image, version)

    sizes = icon_sizes(exe)
    yield ("icon 1 holds 16, 32, 48 and 256 px", sizes == [16, 32, 48, 256],
           f"sizes {sizes}")

    manifest = subprocess.run(
        ["wrestool", "--extract", "--raw", f"--type={RT_MANIFEST}",
         "--name=1", exe], check=True, capture_output=True).stdout
    yield from manifest_checks(manifest)


def manifest_checks(manifest):
    try:
        root = ElementTree.fromstring(manifest)
    except ElementTree.ParseError as error:
        yield ("manifest", False, f"not XML: {error}")
        return
    controls = [
        identity for identity in root.iter(f"{ASSEMBLY}assemblyIdentity")
        if identity.get("name") == "Microsoft.Windows.Common-Controls"]
    yield ("manifest: common controls 6",
           [c.get("version") for c in controls] == ["6.0.0.0"],
           f"{len(controls)} dependencies on them")
    ids = [supported.get("Id")
           for supported in root.iter(f"{COMPATIBILITY}supportedOS")]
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
    code = output([objdump, "-d", exe])
    found = len(SSE2_DOUBLE_ARITHMETIC.findall(code))
    yield ("built for SSE2: doubles computed in SSE2 registers", found > 0,
           f"{found} SSE2 double operations")


def checks(exe, image, machine, objdump, version):
    yield from image_checks(image, machine)
    yield from load_flag_checks(exe, image, machine, objdump)
    yield from import_checks(image, machine)
    yield from resource_checks(exe, image, version)
    if machine == "X86":
        yield from sse2_checks(exe, objdump)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("exe")
    parser.add_argument("--machine", choices=sorted(MACHINES), required=True)
    parser.add_argument("--objdump", required=True,
                        help="the toolchain's objdump, which lists the load "
                             "flags and disassembles the 32-bit program")
    parser.add_argument("--version", required=True,
                        help="the program's version, major.minor")
    arguments = parser.parse_args()
    image = pefile.PE(arguments.exe)
    passed = failed = 0
    for name, ok, detail in checks(arguments.exe, image, arguments.machine,
                                   arguments.objdump, arguments.version):
        print(f"{'ok  ' if ok else 'FAIL'} {name}: {detail}")
        passed, failed = passed + bool(ok), failed + (not ok)
    print(f"{arguments.exe}: {passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
