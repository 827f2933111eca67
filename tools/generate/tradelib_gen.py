#!/usr/bin/env python3
"""Generates and checks what the build derives from include/tradelib.h.

Subcommands:
  exports        tradelib.def, tradelib.map, exports_windows.txt,
                 exports_linux.txt and export_names.inc
  mqh            the MQL4 import header tradelib.mqh
  imports-inc    mql4_imports.inc: the import block as C declarations, for
                 the stand-in of the terminal in the tests
  check-imports  the import block of an .mqh against the header
  check-calls    the library calls of an MQL4 program against the header
  compare        a committed file against the generated one

Every output is written only when its content changes. Every fault names
the file and line it was found at; the script then exits with status 1.
Standard library only.
"""

import argparse
import os
import re
import sys

MAX_IDENTIFIER = 63  # characters of an MQL4 identifier

# Words MQL4 reserves: no parameter or local variable may carry one as its name.
MQL4_RESERVED = frozenset("""
    bool break case char class color const continue datetime default delete do double else enum
    extern false float for goto if input int long new operator private protected public return
    short sinput sizeof static string struct switch this true uchar uint ulong union ushort
    virtual void while template typename override final interface export dynamic_cast explicit
    friend mutable namespace register reinterpret_cast static_cast const_cast typedef
""".split())


class Fault(Exception):
    """A fault that stops the script; its text names the file and line."""


def write_if_changed(path, text):
    """Writes the file only when its content differs, so that nothing that
    depends on it rebuilds for nothing."""
    try:
        with open(path, encoding="utf-8", newline="") as existing:
            if existing.read() == text:
                return
    except FileNotFoundError:
        pass
    directory = os.path.dirname(path)
    if directory:
        os.makedirs(directory, exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="") as out:
        out.write(text)


def read_text(path):
    try:
        with open(path, encoding="utf-8", newline="") as source:
            return source.read()
    except FileNotFoundError:
        raise Fault(f"{path}: file not found") from None
    except UnicodeDecodeError as error:
        line = error.object[:error.start].count(b"\n") + 1
        raise Fault(f"{path}:{line}: not UTF-8 text") from None


# ---- The header ---------------------------------------------------------

class Param:
    """One C parameter: `const`, the base type, the pointer, the marker
    (TL_REF, TL_BYTES, TL_ADDRESS or ""), the name."""

    def __init__(self, text, const, base, pointer, marker, name):
        self.text = text
        self.const = const
        self.base = base
        self.pointer = pointer
        self.marker = marker
        self.name = name


class Function:
    def __init__(self, name, result, params, decorated, doc, cxx, line, family):
        self.name = name
        self.result = result      # C result type, spaces normalised ("const char*")
        self.params = params      # [Param]; empty for (void)
        self.decorated = decorated
        self.doc = doc
        self.cxx = cxx            # declared for C++ callers only
        self.line = line
        self.family = family      # section title that opens before it, or None

    @property
    def argc(self):
        return len(self.params)


class Header:
    def __init__(self, path):
        self.path = path
        self.functions = []       # in header order, C++-only ones included
        self.layouts = []         # the caller array layouts as MQL4 lines
        self.constants = {}       # TL_ name -> value text

    def imports(self):
        """The functions an Expert Advisor can import, in header order."""
        return [f for f in self.functions if not f.cxx]

    def function(self, name):
        for f in self.functions:
            if f.name == name:
                return f
        return None


DECLARATION = re.compile(
    r"^TL_API (TL_ALSO_DECORATED )?([^()]+?[ *])TL_CALL ([A-Za-z_][A-Za-z0-9_]*)\((.*)\);$")
PARAMETER = re.compile(
    r"^(const )?([A-Za-z0-9_:]+)(\*?)(&?) *(TL_REF |TL_BYTES |TL_ADDRESS )?([A-Za-z_][A-Za-z0-9_]*)$")
SECTION = re.compile(r"^/\* ---- (.*) \*/$")
DOC = re.compile(r"^/\*\* (.*) \*/$")
LAYOUT_DEFINE = re.compile(r"^#define (TL_[A-Z0-9_]+) (\(-[0-9]+\)|[0-9]+) /\* (.*) \*/$")


def parse_param(where, function, text):
    match = PARAMETER.match(text)
    if not match:
        raise Fault(f"{where}: {function}: argument '{text}' not understood")
    const, base, pointer, reference, marker, name = match.groups()
    param = Param(text, bool(const), base, pointer + reference, (marker or "").strip(), name)
    if param.marker == "TL_REF" and (base != "int32_t" or param.pointer != "*" or param.const):
        raise Fault(f"{where}: {function}: TL_REF marks a non-const int32_t*, not '{text}'")
    if param.marker == "TL_BYTES" and (base != "char" or param.pointer != "*" or param.const):
        raise Fault(f"{where}: {function}: TL_BYTES marks a non-const char*, not '{text}'")
    if param.marker == "TL_ADDRESS" and (base != "char" or param.pointer != "*" or not param.const):
        raise Fault(f"{where}: {function}: TL_ADDRESS marks a const char*, not '{text}'")
    return param


def parse_header(path):
    text = read_text(path)
    header = Header(path)
    lines = text.split("\n")
    for number, line in enumerate(lines, 1):
        bad = re.search(r"[^\t -~]", line.rstrip("\r"))
        if bad:
            raise Fault(f"{path}:{number}: holds a character outside printable ASCII "
                        f"({bad.group()!a}), which the MQL4 header cannot carry")

    conditions = []           # one entry per open #if: "cxx" in the C++ branch of #ifdef __cplusplus
    in_layouts = False
    family = None
    doc = None
    for number, line in enumerate(lines, 1):
        where = f"{path}:{number}"
        section = SECTION.match(line)
        if section:
            title = section.group(1)
            in_layouts = title.startswith("Caller array layouts ")
            if in_layouts:
                header.layouts.append(f"// ---- {title}")
            else:
                family = title
            continue
        if in_layouts:
            comment = re.match(r"^/\* (.*) \*/$", line)
            define = LAYOUT_DEFINE.match(line)
            if line == "":
                header.layouts.append("")
            elif comment:
                header.layouts.append(f"// {comment.group(1)}")
            elif define:
                name, value, note = define.groups()
                if name in header.constants:
                    raise Fault(f"{where}: {name} is defined twice")
                header.constants[name] = value
                header.layouts.append(f"#define {name:<30} {value:<7} // {note}")
            else:
                raise Fault(f"{where}: a caller array layout line is a blank line, a one-line comment or "
                            f"'#define TL_NAME <integer> /* comment */', not: {line}")
            continue

        if re.match(r"^#\s*ifdef\s+__cplusplus", line):
            conditions.append("cxx")
        elif re.match(r"^#\s*if", line):
            conditions.append("other")
        elif re.match(r"^#\s*(else|elif)", line) and conditions:
            conditions[-1] = "other"
        elif re.match(r"^#\s*endif", line) and conditions:
            conditions.pop()

        doc_match = DOC.match(line)
        if doc_match:
            doc = doc_match.group(1)
            continue
        if not line.startswith("TL_API "):
            continue
        match = DECLARATION.match(line)
        if not match:
            raise Fault(f"{where}: export declaration not understood: {line}")
        decorated, result, name, arguments = match.groups()
        cxx = "cxx" in conditions
        if header.function(name):
            raise Fault(f"{where}: {name} is declared twice")
        if not doc and not cxx:
            raise Fault(f"{where}: {name} has no /** ... */ comment on the line above")
        if len(name) > MAX_IDENTIFIER:
            raise Fault(f"{where}: {name} is longer than the {MAX_IDENTIFIER} characters of an MQL4 identifier")
        result = re.sub(r"\s*\*", "*", result.strip())
        arguments = arguments.strip()
        params = []
        if arguments not in ("", "void"):
            params = [parse_param(where, name, a.strip()) for a in arguments.split(",")]
        header.functions.append(Function(name, result, params, bool(decorated), doc, cxx, number,
                                         None if cxx else family))
        if not cxx:
            family = None
        doc = None
    if not header.layouts:
        raise Fault(f"{path}: no 'Caller array layouts' section")
    return header


# ---- Export lists ---------------------------------------------------------

def stdcall_bytes(function, where):
    """Bytes the arguments take on the 32-bit stack: the stdcall suffix."""
    total = 0
    for param in function.params:
        if param.pointer:
            total += 4
        elif param.base == "double":
            total += 8
        elif param.base in ("int32_t", "uint32_t"):
            total += 4
        else:
            raise Fault(f"{where}: argument type of {function.name} not understood: '{param.text}'")
    return total


def export_files(header):
    """The export files as {file name: text}."""
    definition = ["LIBRARY tradelib", "EXPORTS"]
    windows, linux = [], []
    for f in header.functions:
        size = stdcall_bytes(f, f"{header.path}:{f.line}")
        linux.append(f.name)
        windows.append(f.name)
        definition.append(f"    {f.name} = {f.name}@{size}")
        if f.decorated:
            windows.append(f"_{f.name}@{size}")
            definition.append(f"    _{f.name}@{size} = {f.name}@{size}")
    windows.sort()
    linux.sort()
    version_script = ["{", "  global:"] + [f"    {n};" for n in linux] + ["  local: *;", "};"]
    return {
        "tradelib.def": "\n".join(definition) + "\n",
        "tradelib.map": "\n".join(version_script) + "\n",
        "exports_windows.txt": "\n".join(windows) + "\n",
        "exports_linux.txt": "\n".join(linux) + "\n",
        "export_names.inc": "".join(f'TL_EXPORT_NAME("{n}")\n' for n in windows),
    }


# ---- The MQL4 mapping -----------------------------------------------------
# Current terminals pass a string to a DLL as UTF-16 and refuse string arrays,
# so the import block holds no string: a text goes in as a uchar array, a
# text result comes back as its address (an int), a string array is an int
# array of descriptors and slots that the bridge prepares.

class MqlParam:
    """The MQL4 form of one parameter: its declaration in the import block,
    the C type by which the terminal passes it, and whether it is a text
    that a tl_ wrapper takes as a string."""

    def __init__(self, mql4, c_type, name, text=False):
        self.mql4 = mql4
        self.c_type = c_type
        self.name = name
        self.text = text

    @property
    def c_declaration(self):
        return f"{self.c_type} {self.name}"


ARRAY_ELEMENTS = {
    # C base type -> (MQL4 element, C element the terminal passes)
    "int32_t": ("int", "int32_t"),
    "double": ("double", "double"),
    "MqlString": ("int", "int32_t"),
}
VALUES = {"int32_t": ("int", "int32_t"), "uint32_t": ("uint", "uint32_t"), "double": ("double", "double")}


def mql4_param(param, where, function):
    name = param.name
    if name in MQL4_RESERVED:
        raise Fault(f"{where}: {function}: argument name '{name}' is reserved in MQL4")
    const = "const " if param.const else ""
    if param.pointer == "" and param.base in VALUES:
        mql4, c_type = VALUES[param.base]
        return MqlParam(f"{mql4} {name}", c_type, name)
    if param.pointer != "*":
        raise Fault(f"{where}: {function}: argument type of '{param.text}' has no MQL4 form")
    if param.marker == "TL_REF":
        return MqlParam(f"int &{name}", "int32_t*", name)
    if param.marker == "TL_ADDRESS":
        return MqlParam(f"int {name}", "TlAddress", name)
    if param.base == "char":
        # TL_BYTES: a byte buffer; otherwise a text (changed in place when not const).
        return MqlParam(f"{const}uchar &{name}[]", f"{const}uint8_t*", name, text=param.marker != "TL_BYTES")
    if param.base in ARRAY_ELEMENTS:
        element, c_element = ARRAY_ELEMENTS[param.base]
        return MqlParam(f"{const}{element} &{name}[]", f"{const}{c_element}*", name)
    if param.base == "void":
        element = "TlBarRecord" if name == "rates" else "double"
        c_element = "void" if name == "rates" else "double"
        return MqlParam(f"{const}{element} &{name}[]", f"{const}{c_element}*", name)
    raise Fault(f"{where}: {function}: argument type of '{param.text}' has no MQL4 form")


RESULTS = {
    # C result -> (MQL4 result, C type the terminal receives, a text)
    "int32_t": ("int", "int32_t", False),
    "uint32_t": ("uint", "uint32_t", False),
    "double": ("double", "double", False),
    "void": ("void", "void", False),
    "const char*": ("int", "TlAddress", True),
    "char*": ("int", "TlAddress", True),
}


def mql4_result(function, where):
    if function.result not in RESULTS:
        raise Fault(f"{where}: {function.name}: result type '{function.result}' has no MQL4 form")
    return RESULTS[function.result]


class Import:
    """An export as the import block declares it."""

    def __init__(self, function, header_path):
        where = f"{header_path}:{function.line}"
        self.function = function
        self.name = function.name
        self.result, self.c_result, self.text_result = mql4_result(function, where)
        self.params = [mql4_param(p, where, function.name) for p in function.params]

    @property
    def declaration(self):
        return f"{self.result:<6} {self.name}({', '.join(p.mql4 for p in self.params)});"

    @property
    def inc_line(self):
        params = ", ".join(p.c_declaration for p in self.params)
        return f"TL_MQL4_IMPORT({self.c_result}, {self.name}, ({params}))"

    @property
    def wrapped(self):
        return self.text_result or any(p.text for p in self.params)


def imports_of(header):
    return [Import(f, header.path) for f in header.imports()]


def imports_inc(header):
    return "".join(i.inc_line + "\n" for i in imports_of(header))


# ---- Command line ----------------------------------------------------------

def command_exports(args):
    header = parse_header(args.header)
    for name, text in export_files(header).items():
        write_if_changed(os.path.join(args.out_dir, name), text)


def command_imports_inc(args):
    write_if_changed(args.out, imports_inc(parse_header(args.header)))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    commands = parser.add_subparsers(dest="command", required=True)

    sub = commands.add_parser("exports", help="the export lists of the libraries")
    sub.add_argument("--header", required=True)
    sub.add_argument("--out-dir", required=True)
    sub.set_defaults(run=command_exports)

    sub = commands.add_parser("imports-inc", help="the import block as C declarations")
    sub.add_argument("--header", required=True)
    sub.add_argument("--out", required=True)
    sub.set_defaults(run=command_imports_inc)

    args = parser.parse_args(argv)
    try:
        return args.run(args) or 0
    except Fault as fault:
        # "<file>:<line>: <what>" as compilers write it: "<file>:<line>: error: <what>".
        print(str(fault).replace(": ", ": error: ", 1), file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
