#!/usr/bin/env python3
"""Checks the release package a trader unpacks into a terminal's data folder.

Usage: check_release.py [--terminal mql4|mql5] <zip> <built tradelib.dll> <version>

The zip must hold exactly the files of the terminal's layout below (mql4 by
default), its DLL must be the built one: a DLL of the terminal's word size
(i386 for MetaTrader 4, x86-64 for MetaTrader 5) that imports from
KERNEL32.dll and msvcrt.dll only and carries the version in its version
information.
"""
import struct
import sys
import zipfile

DOCUMENTS = {"tradelib-README.md", "tradelib-trader.md", "tradelib-LICENSE.txt", "tradelib-CHANGELOG.md"}
TERMINALS = {
    # terminal: (the files of its package, the machine of its DLL, that machine's name)
    "mql4": (DOCUMENTS | {"MQL4/Libraries/tradelib.dll", "MQL4/Include/tradelib.mqh",
                          "MQL4/Experts/TradelibTrendLines.mq4", "tradelib-mql4.md"},
             0x14C, "i386: MetaTrader 4 loads 32-bit DLLs only"),
    "mql5": (DOCUMENTS | {"MQL5/Libraries/tradelib.dll", "MQL5/Include/tradelib.mqh",
                          "MQL5/Experts/TradelibTrendLines.mq5", "tradelib-mql5.md", "tradelib-mql4.md"},
             0x8664, "x86-64: MetaTrader 5 loads 64-bit DLLs only"),
}
ALLOWED_IMPORTS = {"kernel32.dll", "msvcrt.dll"}
# The optional header's magic number, and where its data directories start.
DIRECTORIES_AT = {0x10B: 96, 0x20B: 112}   # PE32, PE32+


def pe_sections(image):
    """The PE header fields the checks need: machine, data directories, sections."""
    if image[:2] != b"MZ":
        raise ValueError("not a PE image (no MZ header)")
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE image (no PE signature)")
    machine, section_count = struct.unpack_from("<HH", image, pe + 4)
    optional_size = struct.unpack_from("<H", image, pe + 20)[0]
    optional = pe + 24
    magic = struct.unpack_from("<H", image, optional)[0]
    if magic not in DIRECTORIES_AT:
        raise ValueError(f"not a PE32 or PE32+ image (optional header magic {magic:#x})")
    directories = optional + DIRECTORIES_AT[magic]
    sections = []
    for i in range(section_count):
        at = optional + optional_size + 40 * i
        name = image[at:at + 8].rstrip(b"\0").decode("ascii", "replace")
        virtual_size, virtual_address, raw_size, raw_pointer = struct.unpack_from("<IIII", image, at + 8)
        sections.append((name, virtual_address, max(virtual_size, raw_size), raw_pointer))
    return machine, directories, sections


def file_offset(sections, rva):
    for _, address, size, raw in sections:
        if address <= rva < address + size:
            return raw + rva - address
    raise ValueError(f"address {rva:#x} lies in no section")


def imported_dlls(image):
    machine, directories, sections = pe_sections(image)
    import_rva = struct.unpack_from("<I", image, directories + 8)[0]
    names = []
    at = file_offset(sections, import_rva)
    while True:
        name_rva = struct.unpack_from("<I", image, at + 12)[0]
        if name_rva == 0:
            break
        start = file_offset(sections, name_rva)
        names.append(image[start:image.index(b"\0", start)].decode("ascii"))
        at += 20
    return machine, names


def version_value(image, key):
    """The text of `key` in the version information (UTF-16LE key, then its value)."""
    needle = key.encode("utf-16-le") + b"\0\0"
    at = image.find(needle)
    if at < 0:
        return None
    at += len(needle)
    at += (-at) % 4  # the value starts on a 32-bit boundary
    end = at
    while image[end:end + 2] != b"\0\0":
        end += 2
    return image[at:end].decode("utf-16-le")


def main(zip_path, dll_path, version, terminal="mql4"):
    layout, wanted_machine, machine_name = TERMINALS[terminal]
    folder = terminal.upper()
    dll_name = f"{folder}/Libraries/tradelib.dll"
    faults = []
    with zipfile.ZipFile(zip_path) as package:
        names = {name for name in package.namelist() if not name.endswith("/")}
        for name in sorted(layout - names):
            faults.append(f"missing: {name}")
        for name in sorted(names - layout):
            faults.append(f"not part of the layout: {name}")
        packed_dll = package.read(dll_name) if dll_name in names else b""
    with open(dll_path, "rb") as built:
        if packed_dll and packed_dll != built.read():
            faults.append(f"{dll_name} differs from the built DLL")
    if packed_dll:
        machine, dlls = imported_dlls(packed_dll)
        if machine != wanted_machine:
            faults.append(f"tradelib.dll is for machine {machine:#x}, not {machine_name}")
        stray = [name for name in dlls if name.lower() not in ALLOWED_IMPORTS]
        if stray:
            faults.append("tradelib.dll imports from " + ", ".join(stray) + " (only KERNEL32.dll and msvcrt.dll)")
        for key in ("FileVersion", "ProductVersion"):
            value = version_value(packed_dll, key)
            if value != version:
                faults.append(f"tradelib.dll version information {key} is {value!r}, not {version!r}")
    for fault in faults:
        print(f"{zip_path}: error: {fault}")
    if faults:
        return 1
    print(f"{zip_path}: {len(names)} files in the {folder} layout; tradelib.dll {version}, "
          f"{machine_name.split(':')[0]}, imports {', '.join(dlls)}")
    return 0


if __name__ == "__main__":
    arguments = sys.argv[1:]
    terminal = "mql4"
    if arguments[:1] == ["--terminal"] and len(arguments) > 1:
        terminal = arguments[1]
        arguments = arguments[2:]
    if len(arguments) != 3 or terminal not in TERMINALS:
        sys.exit(__doc__)
    sys.exit(main(*arguments, terminal=terminal))
