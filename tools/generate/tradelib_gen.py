#!/usr/bin/env python3
"""Generates and checks what the build derives from include/tradelib.h.

Subcommands:
  exports        tradelib.def, tradelib.map, exports_windows.txt,
                 exports_linux.txt and export_names.inc
  mqh            the import header tradelib.mqh, for MQL4 (the 32-bit DLL) or
                 MQL5 (the 64-bit DLL)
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


class Language:
    """What sets an Expert Advisor's language apart at the DLL boundary: the
    integer type that holds an address of the DLL it loads."""

    def __init__(self, name, address):
        self.name = name
        self.address = address


# MetaTrader 4 loads the 32-bit DLL, MetaTrader 5 the 64-bit one.
LANGUAGES = {"mql4": Language("MQL4", "int"), "mql5": Language("MQL5", "long")}
MQL4 = LANGUAGES["mql4"]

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


class Header:
    def __init__(self, path):
        self.path = path
        self.functions = []       # in header order, C++-only ones included
        self.layouts = []         # the caller array layouts as MQL4 lines
        self.constants = {}       # TL_ name -> value text
        self.version = None       # the TL_VERSION text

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
    r"^(const )?([A-Za-z0-9_:]+)(?: *([*&]) *| +)(?:(TL_REF|TL_BYTES|TL_ADDRESS) +)?([A-Za-z_][A-Za-z0-9_]*)$")
SECTION = re.compile(r"^/\* ---- (.*) \*/$")
DOC = re.compile(r"^/\*\* (.*) \*/$")
LAYOUT_DEFINE = re.compile(r"^#define (TL_[A-Z0-9_]+) (\(-[0-9]+\)|[0-9]+) /\* (.*) \*/$")
VERSION_DEFINE = re.compile(r'^#define TL_VERSION "([0-9]+\.[0-9]+)"$')


def parse_param(where, function, text):
    match = PARAMETER.match(text)
    if not match:
        raise Fault(f"{where}: {function}: argument '{text}' not understood")
    const, base, pointer, marker, name = match.groups()
    param = Param(text, bool(const), base, pointer or "", marker or "", name)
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

        version = VERSION_DEFINE.match(line)
        if version:
            if header.version is not None:
                raise Fault(f"{where}: TL_VERSION is defined twice")
            header.version = version.group(1)
            continue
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
        if len(name) > MAX_IDENTIFIER and not cxx:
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


def export_files(header, pointer_bits=32):
    """The export files as {file name: text}, the .def for a DLL whose
    pointers have `pointer_bits` bits.

    The exported names are the same on both Windows targets: a host binds a
    function by the name it knows. Only the symbols behind them differ: a
    32-bit __stdcall function is the object symbol "name@bytes", while x64
    has one calling convention and no decoration, so there the plain name
    and the decorated alias (the 32-bit name, kept so that a host binding
    it finds the same function) both lead to the symbol "name"."""
    if pointer_bits not in (32, 64):
        raise Fault(f"a Windows DLL has 32-bit or 64-bit pointers, not {pointer_bits}-bit ones")
    definition = ["LIBRARY tradelib", "EXPORTS"]
    windows, linux = [], []
    for f in header.functions:
        size = stdcall_bytes(f, f"{header.path}:{f.line}")
        symbol = f"{f.name}@{size}" if pointer_bits == 32 else f.name
        linux.append(f.name)
        windows.append(f.name)
        definition.append(f"    {f.name} = {symbol}" if symbol != f.name else f"    {f.name}")
        if f.decorated:
            windows.append(f"_{f.name}@{size}")
            definition.append(f"    _{f.name}@{size} = {symbol}")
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

    def __init__(self, mql4, c_type, name, text=False, strings=False):
        self.mql4 = mql4
        self.c_type = c_type
        self.name = name
        self.text = text
        self.strings = strings    # a string array: an int array the bridge prepares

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


def mql4_param(param, where, function, language=MQL4):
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
        return MqlParam(f"{language.address} {name}", "TlAddress", name)
    if param.base == "char":
        # TL_BYTES: a byte buffer; otherwise a text (changed in place when not const).
        return MqlParam(f"{const}uchar &{name}[]", f"{const}uint8_t*", name, text=param.marker != "TL_BYTES")
    if param.base in ARRAY_ELEMENTS:
        element, c_element = ARRAY_ELEMENTS[param.base]
        return MqlParam(f"{const}{element} &{name}[]", f"{const}{c_element}*", name,
                        strings=param.base == "MqlString")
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
    "const char*": (None, "TlAddress", True),   # an address: the language's address type
    "char*": (None, "TlAddress", True),
}


def mql4_result(function, where, language=MQL4):
    if function.result not in RESULTS:
        raise Fault(f"{where}: {function.name}: result type '{function.result}' has no MQL4 form")
    result, c_result, text = RESULTS[function.result]
    return (result or language.address), c_result, text


class Import:
    """An export as the import block declares it."""

    def __init__(self, function, header_path, language=MQL4):
        where = f"{header_path}:{function.line}"
        self.function = function
        self.name = function.name
        self.result, self.c_result, self.text_result = mql4_result(function, where, language)
        self.params = [mql4_param(p, where, function.name, language) for p in function.params]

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


def imports_of(header, language=MQL4):
    return [Import(f, header.path, language) for f in header.imports()]


def imports_inc(header):
    return "".join(i.inc_line + "\n" for i in imports_of(header))


# ---- The MQL4 header -------------------------------------------------------

WRAPPER_PREFIX = "tl_"


def wrapper_lines(imp, header):
    """The tl_ wrapper of an import that takes or gives a text."""
    where = f"{header.path}:{imp.function.line}"
    name = WRAPPER_PREFIX + imp.name
    if len(name) > MAX_IDENTIFIER:
        raise Fault(f"{where}: {name} is longer than the {MAX_IDENTIFIER} characters of an MQL4 identifier")
    if header.function(name):
        raise Fault(f"{where}: {name}, the wrapper of {imp.name}, is also an export")
    names = {p.name for p in imp.params}
    parameters, arguments, body = [], [], []
    for p in imp.params:
        if not p.text:
            parameters.append(p.mql4)
            arguments.append(p.name)
            continue
        local = p.name + "Chars"
        if local in names or local in MQL4_RESERVED:
            raise Fault(f"{where}: {imp.name}: the local array {local} of the wrapper would collide "
                        f"with a parameter or a reserved word")
        parameters.append(f"string {p.name}")
        arguments.append(local)
        body += [f"   uchar {local}[];", f"   TlToChars({p.name}, {local});"]
    call = f"{imp.name}({', '.join(arguments)})"
    if imp.text_result:
        body.append(f"   return(TlTextAt({call}));")
    elif imp.result == "void":
        body.append(f"   {call};")
    else:
        body.append(f"   return({call});")
    result = "string" if imp.text_result else imp.result
    return ["", f"// {imp.function.doc}", f"{result} {name}({', '.join(parameters)})", "  {"] + body + ["  }"]


def comment_list(names, width=100):
    """Names as comment lines of at most `width` characters."""
    lines, line = [], "//"
    for i, name in enumerate(names):
        word = f" {name}" + ("," if i + 1 < len(names) else ".")
        if len(line) + len(word) > width:
            lines.append(line)
            line = "//"
        line += word
    return lines + [line]


def mqh_text(header, template, language=MQL4):
    if not header.layouts:
        raise Fault(f"{header.path}: no 'Caller array layouts' section")
    if header.version is None:
        raise Fault(f'{header.path}: no \'#define TL_VERSION "<major>.<minor>"\'')
    imports = imports_of(header, language)
    block = []
    for imp in imports:
        if imp.function.family:
            block += ["", f"   // ---- {imp.function.family}"]
        block += [f"   // {imp.function.doc}", f"   {imp.declaration}"]
    wrapped = [imp for imp in imports if imp.wrapped]
    wrappers = [line for imp in wrapped for line in wrapper_lines(imp, header)]
    replacements = {
        "@TL_VERSION@": header.version,
        "@TL_CONSTANTS@": "".join(line + "\n" for line in header.layouts),
        "@TL_IMPORT_COUNT@": str(len(imports)),
        "@TL_IMPORTS@": "".join(line + "\n" for line in block),
        "@TL_WRAPPER_COUNT@": str(len(wrapped)),
        "@TL_WRAPPER_NAMES@": "\n".join(comment_list([WRAPPER_PREFIX + imp.name for imp in wrapped])),
        "@TL_WRAPPERS@": "".join(line + "\n" for line in wrappers),
    }
    for key, value in replacements.items():
        if key not in template:
            raise Fault(f"template: {key} is missing")
        template = template.replace(key, value)
    return template


# ---- Checks of MQL4 files ---------------------------------------------------

class Faults:
    """Collects the faults a check finds, each naming file and line."""

    def __init__(self):
        self.count = 0

    def __call__(self, where, text):
        print(f"{where}: error: {text}", file=sys.stderr)
        self.count += 1


def normalised(declaration):
    """An MQL4 parameter or type with its spacing made canonical."""
    text = re.sub(r"\s+", " ", declaration.strip())
    text = re.sub(r"\s*&\s*", " &", text)
    return re.sub(r"\s*\[\s*\]", "[]", text)


IMPORT_LINE = re.compile(r"^\s*([A-Za-z_][A-Za-z0-9_]*)\s+([A-Za-z_][A-Za-z0-9_]*)\s*\(([^()]*)\)\s*;\s*$")


def check_imports(header, mqh, exports=None, language=MQL4):
    """Checks the #import "tradelib.dll" block of an .mqh: no string anywhere,
    every export an Expert Advisor can call declared once, nothing else, each
    with the parameters the header maps it to. Returns the number of faults."""
    expected = {imp.name: imp for imp in imports_of(header, language)}
    names = list(expected) if exports is None else [n for n in exports if n in expected or not header.function(n)]
    fault = Faults()
    imported = {}
    block_line = None
    in_block = False
    for number, line in enumerate(read_text(mqh).split("\n"), 1):
        where = f"{mqh}:{number}"
        if re.match(r'^\s*#import\s+"tradelib\.dll"\s*$', line):
            in_block, block_line = True, number
            continue
        if re.match(r"^\s*#import", line):
            in_block = False
            continue
        code = line.split("//", 1)[0]
        if not in_block or not code.strip():
            continue
        if re.search(r"\bstring\b", code):
            fault(where, "string in the tradelib.dll import block: current terminals pass a string as UTF-16 "
                         "and refuse string arrays; a text is a const uchar array, "
                         f"a text result its address as {language.address}, "
                         f"a string array an int array: {code.strip()}")
        match = IMPORT_LINE.match(code)
        if not match:
            fault(where, f"not an import declaration: {code.strip()}")
            continue
        result, name, parameters = match.groups()
        parameters = [normalised(p) for p in parameters.split(",")] if parameters.strip() else []
        if name in imported:
            fault(where, f"{name} is imported twice (first at line {imported[name]})")
            continue
        imported[name] = number
        if name not in names:
            fault(where, f"{name} is no export of the library an Expert Advisor can call")
            continue
        imp = expected[name]
        if len(parameters) != len(imp.params):
            fault(where, f"{name} imported with {len(parameters)} arguments, declared with {len(imp.params)} "
                         f"in {header.path}")
            continue
        if result != imp.result and "string" not in result:
            fault(where, f"{name} imported with the result {result}, the header gives {imp.result}")
        for index, (given, wanted) in enumerate(zip(parameters, imp.params), 1):
            if given != normalised(wanted.mql4) and "string" not in given:
                fault(where, f"{name} argument {index} imported as '{given}', the header gives '{wanted.mql4}'")
    if block_line is None:
        fault(mqh, 'no #import "tradelib.dll" block')
    else:
        for name in names:
            if name not in imported:
                fault(f"{mqh}:{block_line}", f"{name} is exported but not imported")
    if fault.count:
        print(f"{mqh}: error: {fault.count} faults in the import block", file=sys.stderr)
    else:
        print(f"{mqh}: imports all {len(imported)} functions an Expert Advisor can call, "
              "with their parameters, and no string")
    return fault.count


# The functions of MQL4 that the call check knows; add to it when a program
# uses another one.
MQL4_FUNCTIONS = frozenset("""
    Alert Comment DebugBreak ExpertRemove GetLastError GetMicrosecondCount GetTickCount IsConnected
    IsDemo IsDllsAllowed IsExpertEnabled IsLibrariesAllowed IsOptimization IsStopped IsTesting
    IsTradeAllowed IsTradeContextBusy IsVisualMode MessageBox MQLInfoInteger MQLInfoString
    PeriodSeconds Period PlaySound Print PrintFormat RefreshRates ResetLastError SendMail
    SendNotification SetUserError Sleep Symbol TerminalClose TerminalCompany TerminalInfoDouble
    TerminalInfoInteger TerminalInfoString TerminalName TerminalPath UninitializeReason ZeroMemory
    EventSetMillisecondTimer EventSetTimer EventKillTimer EventChartCustom
    AccountBalance AccountCompany AccountCredit AccountCurrency AccountEquity AccountFreeMargin
    AccountFreeMarginCheck AccountFreeMarginMode AccountInfoDouble AccountInfoInteger
    AccountInfoString AccountLeverage AccountMargin AccountName AccountNumber AccountProfit
    AccountServer AccountStopoutLevel AccountStopoutMode
    ArrayBsearch ArrayCompare ArrayCopy ArrayCopyRates ArrayCopySeries ArrayDimension ArrayFill
    ArrayFree ArrayGetAsSeries ArrayInitialize ArrayIsDynamic ArrayIsSeries ArrayMaximum
    ArrayMinimum ArrayRange ArrayResize ArraySetAsSeries ArraySize ArraySort
    CharArrayToString CharToStr CharToString ColorToARGB ColorToString DoubleToStr DoubleToString
    EnumToString IntegerToString NormalizeDouble ShortArrayToString ShortToString StringFormat
    StringToCharArray StringToColor StringToDouble StringToInteger StringToShortArray StringToTime
    StrToDouble StrToInteger StrToTime TimeToStr TimeToString
    MathAbs MathArccos MathArcsin MathArctan MathCeil MathCos MathExp MathFloor MathIsValidNumber
    MathLog MathLog10 MathMax MathMin MathMod MathPow MathRand MathRound MathSin MathSqrt MathSrand
    MathTan fabs fmax fmin fmod pow round floor ceil sqrt log exp rand srand
    StringAdd StringBufferLen StringCompare StringConcatenate StringFill StringFind StringGetChar
    StringGetCharacter StringInit StringLen StringReplace StringSetChar StringSetCharacter
    StringSplit StringSubstr StringToLower StringToUpper StringTrimLeft StringTrimRight
    Day DayOfWeek DayOfYear Hour Minute Month Seconds StructToTime TimeCurrent TimeDay
    TimeDayOfWeek TimeDayOfYear TimeDaylightSavings TimeGMT TimeGMTOffset TimeHour TimeLocal
    TimeMinute TimeMonth TimeSeconds TimeToStruct TimeYear Year
    Bars MarketInfo SymbolInfoDouble SymbolInfoInteger SymbolInfoString SymbolInfoTick SymbolName
    SymbolSelect SymbolsTotal SeriesInfoInteger CopyClose CopyHigh CopyLow CopyOpen CopyRates
    CopyTickVolume CopyTime iBars iBarShift iClose iHigh iHighest iLow iLowest iOpen iTime iVolume
    iAC iAD iADX iAlligator iAO iATR iBands iBearsPower iBullsPower iCCI iCustom iDeMarker
    iEnvelopes iForce iFractals iGator iIchimoku iMA iMACD iMFI iMomentum iOBV iOsMA iRSI iRVI
    iSAR iStdDev iStochastic iWPR
    ChartFirst ChartGetDouble ChartGetInteger ChartGetString ChartID ChartNext ChartPeriod
    ChartRedraw ChartSetDouble ChartSetInteger ChartSetString ChartSymbol WindowFind
    WindowRedraw WindowsTotal
    ObjectCreate ObjectDelete ObjectDescription ObjectFind ObjectGet ObjectGetDouble
    ObjectGetInteger ObjectGetShiftByValue ObjectGetString ObjectGetTimeByValue
    ObjectGetValueByShift ObjectGetValueByTime ObjectMove ObjectName ObjectSet ObjectSetDouble
    ObjectSetInteger ObjectSetString ObjectSetText ObjectsDeleteAll ObjectsTotal ObjectType
    OrderClose OrderCloseBy OrderClosePrice OrderCloseTime OrderComment OrderCommission
    OrderDelete OrderExpiration OrderLots OrderMagicNumber OrderModify OrderOpenPrice
    OrderOpenTime OrderPrint OrderProfit OrderSelect OrderSend OrdersHistoryTotal OrderStopLoss
    OrdersTotal OrderSwap OrderSymbol OrderTakeProfit OrderTicket OrderType
    GlobalVariableCheck GlobalVariableDel GlobalVariableGet GlobalVariableSet GlobalVariablesTotal
    GlobalVariableTemp GlobalVariableTime
    FileClose FileFlush FileIsEnding FileOpen FileReadArray FileReadString FileSize FileWrite
    FileWriteString
""".split())
# The functions above that MQL5 does not have: MQL4's order pool, its account,
# market and object shortcuts, its date parts and its old names.
MQL4_ONLY_FUNCTIONS = frozenset("""
    IsConnected IsDemo IsDllsAllowed IsExpertEnabled IsLibrariesAllowed IsOptimization IsTesting
    IsTradeAllowed IsTradeContextBusy IsVisualMode RefreshRates TerminalCompany TerminalName TerminalPath
    AccountBalance AccountCompany AccountCredit AccountCurrency AccountEquity AccountFreeMargin
    AccountFreeMarginCheck AccountFreeMarginMode AccountLeverage AccountMargin AccountName AccountNumber
    AccountProfit AccountServer AccountStopoutLevel AccountStopoutMode ArrayCopyRates ArrayCopySeries
    CharToStr DoubleToStr StrToDouble StrToInteger StrToTime TimeToStr StringGetChar StringSetChar
    Day DayOfWeek DayOfYear Hour Minute Month Seconds TimeDay TimeDayOfWeek TimeDayOfYear TimeHour
    TimeMinute TimeMonth TimeSeconds TimeYear Year MarketInfo
    ObjectDescription ObjectGet ObjectGetShiftByValue ObjectGetValueByShift ObjectSet ObjectSetText ObjectType
    OrderClose OrderCloseBy OrderClosePrice OrderCloseTime OrderComment OrderCommission OrderDelete
    OrderExpiration OrderLots OrderMagicNumber OrderModify OrderOpenPrice OrderOpenTime OrderPrint
    OrderProfit OrderStopLoss OrderSwap OrderSymbol OrderTakeProfit OrderTicket OrderType
    OrdersHistoryTotal WindowFind WindowRedraw WindowsTotal
""".split())
# MQL5 has the rest of them, and these of its own (positions, trade requests,
# object properties by chart); add to it when an MQL5 program uses another one.
MQL5_FUNCTIONS = (MQL4_FUNCTIONS - MQL4_ONLY_FUNCTIONS) | frozenset("""
    Bars PeriodSeconds PositionGetDouble PositionGetInteger PositionGetString PositionGetTicket
    PositionSelect PositionSelectByTicket PositionsTotal OrderCheck OrderSendAsync HistorySelect
    HistoryDealSelect HistoryDealGetInteger HistoryDealGetDouble ObjectsTotal ObjectName
    ObjectGetInteger ObjectGetDouble ObjectGetString ObjectSetString SymbolInfoTick
""".split())

# Functions that show or join texts: an address there is a fault.
TEXT_TAKERS = frozenset("Alert Comment Print PrintFormat StringConcatenate StringFormat".split())
# Words that may stand before '(' without naming a function.
MQL4_WORDS = frozenset("if while for switch return sizeof else do case".split())
# Type names: before '(' a cast; before a name followed by '(' a definition.
MQL4_TYPES = frozenset("void bool char uchar short ushort int uint long ulong float double string color datetime".split())

MQL4_TOKEN = re.compile(r"""
    (?P<newline>\n)
  | (?P<space>[ \t\r\f\v]+)
  | (?P<line_comment>//[^\n]*)
  | (?P<block_comment>/\*.*?\*/)
  | (?P<open_comment>/\*)
  | (?P<literal>"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')
  | (?P<open_literal>["'])
  | (?P<word>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<number>[0-9][A-Za-z0-9_.]*)
  | (?P<other>.)
""", re.S | re.X)


class Program:
    """What the call check learns from one MQL4 file."""

    def __init__(self, path):
        self.path = path
        self.definitions = {}     # name -> [(fewest, most arguments, line)]
        self.calls = []           # (name, line, [argument tokens], name of the enclosing call)
        self.types = {}           # variable name -> set of the types it is declared with
        self.string_macros = set()


def scan_mql4(path):
    """Tokenises an MQL4 file (comments out, literals as single tokens,
    preprocessor lines apart) and collects its definitions and calls."""
    text = read_text(path)
    program = Program(path)
    tokens = []               # (kind, text, line)
    line = 1
    at_line_start = True
    position = 0
    while position < len(text):
        match = MQL4_TOKEN.match(text, position)
        kind, value = match.lastgroup, match.group()
        if kind == "other" and value == "#" and at_line_start:
            end = text.find("\n", position)
            end = len(text) if end < 0 else end
            directive = re.match(r'#\s*define\s+([A-Za-z_][A-Za-z0-9_]*)\s+"', text[position:end])
            if directive:
                program.string_macros.add(directive.group(1))
            position = end
            continue
        if kind == "open_comment":
            raise Fault(f"{path}:{line}: a comment is not closed")
        if kind == "open_literal":
            raise Fault(f"{path}:{line}: a literal is not closed: {text[position:text.find(chr(10), position)]}")
        if kind == "newline":
            at_line_start = True
        elif kind not in ("space",):
            if kind in ("word", "number", "literal", "other"):
                tokens.append((kind, value, line))
                at_line_start = False
        line += value.count("\n")
        position = match.end()

    types = set(MQL4_TYPES)
    # The language's enumerations are types too (ENUM_ORDER_TYPE_FILLING f()).
    types |= {value for kind, value, _ in tokens if kind == "word" and value.startswith("ENUM_")}
    # Open brackets, innermost last: a dict for '(' (the call or definition it
    # opens, its arguments as token lists), the bracket itself for '[' and '{'.
    stack = []
    previous = before_previous = None
    declared_type = None      # the type word a declaration is reading after
    for kind, value, number in tokens:
        calls = [entry for entry in stack if isinstance(entry, dict)]
        if calls and value != ")" and not (value == "," and stack[-1] is calls[-1]):
            calls[-1]["arguments"][-1].append(value)
        if kind == "word" and value not in types and declared_type:
            program.types.setdefault(value, set()).add(declared_type)
        if kind == "word" and value in types:
            declared_type = value
        elif value not in ("&", "const"):
            declared_type = None

        if value == "(":
            entry = {"name": None, "line": number, "arguments": [[]], "definition": False, "default": None}
            if (previous and re.match(r"^[A-Za-z_]", previous) and previous not in MQL4_WORDS
                    and previous not in types and before_previous != "."):
                entry["name"] = previous
                entry["definition"] = before_previous in types
            stack.append(entry)
        elif value in ("{", "["):
            stack.append((value, number))
        elif value == "," and stack and isinstance(stack[-1], dict):
            stack[-1]["arguments"].append([])
        elif value == "=" and stack and isinstance(stack[-1], dict) and stack[-1]["default"] is None:
            stack[-1]["default"] = len(stack[-1]["arguments"]) - 1
        elif value in (")", "}", "]"):
            if not stack:
                raise Fault(f"{path}:{number}: '{value}' closes nothing")
            entry = stack.pop()
            bracket, line_opened = ("(", entry["line"]) if isinstance(entry, dict) else entry
            if {"(": ")", "{": "}", "[": "]"}[bracket] != value:
                raise Fault(f"{path}:{number}: '{value}' closes the '{bracket}' of line {line_opened}")
            if isinstance(entry, dict) and entry["name"]:
                arguments = entry["arguments"] if entry["arguments"][0] else []
                if entry["definition"]:
                    most = len(arguments)
                    fewest = most if entry["default"] is None else entry["default"]
                    program.definitions.setdefault(entry["name"], []).append((fewest, most, entry["line"]))
                else:
                    parents = [e["name"] for e in stack if isinstance(e, dict)]
                    program.calls.append((entry["name"], entry["line"], arguments, parents[-1] if parents else None))
        elif previous in ("struct", "class", "enum") and kind == "word":
            types.add(value)
        before_previous, previous = previous, value
    if stack:
        opened = stack[-1]
        bracket, number = ("(", opened["line"]) if isinstance(opened, dict) else opened
        raise Fault(f"{path}:{number}: this '{bracket}' is not closed")
    return program


def is_string(program, tokens):
    """True when an argument is a string for certain: a literal, a #define
    of one, or a variable declared as a string and as nothing else."""
    if len(tokens) != 1:
        return False
    token = tokens[0]
    return (token.startswith('"') or token in program.string_macros
            or program.types.get(token) == {"string"})


def check_calls(header, source, definition_files=(), language=MQL4):
    """Checks every call of an MQL4 program: a library function gets as
    many arguments as the header declares and no string, a function the
    program or the definition files (the .mqh) define gets as many as it
    takes, and any other call names a known MQL4 function. Returns the
    number of faults."""
    imports = {imp.name: imp for imp in imports_of(header, language)}
    cxx = {f.name for f in header.functions if f.cxx}
    program = scan_mql4(source)
    helpers = {}
    for path in definition_files:
        for name, forms in scan_mql4(path).definitions.items():
            helpers.setdefault(name, []).extend((fewest, most, f"{path}:{line}") for fewest, most, line in forms)
    own = {name: [(fewest, most, f"{source}:{line}") for fewest, most, line in forms]
           for name, forms in program.definitions.items()}
    fault = Faults()
    checked, called = 0, set()
    for name, line, arguments, parent in program.calls:
        where = f"{source}:{line}"
        count = len(arguments)
        if name in imports:
            imp = imports[name]
            checked += 1
            called.add(name)
            if count != len(imp.params):
                fault(where, f"{name} called with {count} arguments, declared with {len(imp.params)} in {header.path}")
                continue
            for index, (argument, param) in enumerate(zip(arguments, imp.params), 1):
                if is_string(program, argument):
                    if param.text:
                        hint = f"call {WRAPPER_PREFIX}{name}, or pass the bytes TlToChars gives"
                    elif param.strings:
                        hint = "pass an int array prepared with TlSymbolsPrepare or TlTrStringsPrepare"
                    else:
                        hint = "the library takes no string here"
                    fault(where, f"{name} gets the string {argument[0]} as argument {index}, which the library "
                                 f"takes as '{param.mql4}': {hint}")
            if imp.text_result and parent in TEXT_TAKERS:
                fault(where, f"{name} gives the address of its text, which {parent} would show as a number: "
                             f"call {WRAPPER_PREFIX}{name}, or read it with TlTextAt")
        elif name in cxx:
            fault(where, f"{name} is declared for C++ callers only; an Expert Advisor cannot import it")
        elif name in own or name in helpers:
            forms = own.get(name, []) + helpers.get(name, [])
            if name in helpers:
                checked += 1
                called.add(name)
            if not any(fewest <= count <= most for fewest, most, _ in forms):
                fewest, most, at = forms[0]
                takes = f"{fewest}" if fewest == most else f"{fewest} to {most}"
                fault(where, f"{name} called with {count} arguments, defined with {takes} at {at}")
        elif name not in (MQL5_FUNCTIONS if language is LANGUAGES["mql5"] else MQL4_FUNCTIONS):
            fault(where, f"{name} is neither declared in {header.path} nor defined in the program nor a known "
                         f"{language.name} function")
    if fault.count:
        print(f"{source}: error: {fault.count} faulty calls", file=sys.stderr)
    elif checked == 0:
        fault(source, "no call of a library function found")
    else:
        print(f"{source}: {checked} calls of {len(called)} library functions and helpers agree with {header.path}")
    return fault.count


def compare(committed, generated, hint=""):
    """0 when the committed file equals the generated one; else names the
    first line that differs and returns 1."""
    if not os.path.exists(generated):
        raise Fault(f"{generated}: not generated (build first)")
    if not os.path.exists(committed):
        raise Fault(f"{committed}: missing; it must be a copy of {generated}. {hint}")
    old, new = read_text(committed), read_text(generated)
    if old == new:
        print(f"{committed} agrees with {generated}")
        return 0
    old_lines, new_lines = old.split("\n"), new.split("\n")
    index = 0
    while index < len(old_lines) and index < len(new_lines) and old_lines[index] == new_lines[index]:
        index += 1

    def shown(lines):
        if index < len(lines):
            return "'" + lines[index].replace("\r", "<CR>") + "'"
        return "(end of file)"
    print(f"{committed}:{index + 1}: error: differs from the generated {generated}\n"
          f"  committed: {shown(old_lines)}\n  generated: {shown(new_lines)}\n{hint}", file=sys.stderr)
    return 1


# ---- Command line ----------------------------------------------------------

def command_exports(args):
    header = parse_header(args.header)
    for name, text in export_files(header, args.pointer_bits).items():
        write_if_changed(os.path.join(args.out_dir, name), text)


def command_imports_inc(args):
    write_if_changed(args.out, imports_inc(parse_header(args.header)))


def command_mqh(args):
    write_if_changed(args.out, mqh_text(parse_header(args.header), read_text(args.template),
                                        LANGUAGES[args.language]))


def command_check_imports(args):
    exports = None
    if args.exports:
        exports = [n for n in read_text(args.exports).split("\n") if n]
    return 1 if check_imports(parse_header(args.header), args.mqh, exports, LANGUAGES[args.language]) else 0


def command_check_calls(args):
    return 1 if check_calls(parse_header(args.header), args.source, args.definitions,
                            LANGUAGES[args.language]) else 0


def command_compare(args):
    return compare(args.committed, args.generated, args.hint)


LANGUAGE_OPTION = ("--language", {"choices": sorted(LANGUAGES), "default": "mql4",
                                  "help": "mql4 for the 32-bit DLL (default), mql5 for the 64-bit one"})

# subcommand: (what it does, its function, its options as (name, keyword arguments of add_argument))
SUBCOMMANDS = {
    "exports": ("the export lists of the libraries", command_exports,
                [("--header", {"required": True}), ("--out-dir", {"required": True}),
                 ("--pointer-bits", {"type": int, "default": 32, "choices": (32, 64),
                                     "help": "pointer width of the Windows DLL the .def is for (default 32)"})]),
    "mqh": ("the import header of MQL4 or MQL5", command_mqh,
            [("--header", {"required": True}), ("--template", {"required": True}), ("--out", {"required": True}),
             LANGUAGE_OPTION]),
    "imports-inc": ("the import block as C declarations", command_imports_inc,
                    [("--header", {"required": True}), ("--out", {"required": True})]),
    "check-imports": ("the import block of an .mqh against the header", command_check_imports,
                      [("--header", {"required": True}), ("--mqh", {"required": True}),
                       ("--exports", {"help": "the names the library exports (default: the header's)"}),
                       LANGUAGE_OPTION]),
    "check-calls": ("the calls of an MQL4 program against the header", command_check_calls,
                    [("--header", {"required": True}), ("--source", {"required": True}),
                     ("--definitions", {"action": "append", "default": [],
                                        "help": "a file whose functions the program may call (the .mqh); may repeat"}),
                     LANGUAGE_OPTION]),
    "compare": ("a committed file against the generated one", command_compare,
                [("--committed", {"required": True}), ("--generated", {"required": True}),
                 ("--hint", {"default": ""})]),
}


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    commands = parser.add_subparsers(dest="command", required=True)
    for name, (description, run, options) in SUBCOMMANDS.items():
        sub = commands.add_parser(name, help=description)
        for option, settings in options:
            sub.add_argument(option, **settings)
        sub.set_defaults(run=run)
    args = parser.parse_args(argv)
    try:
        return args.run(args) or 0
    except Fault as fault:
        # "<file>:<line>: <what>" as compilers write it: "<file>:<line>: error: <what>".
        print(str(fault).replace(": ", ": error: ", 1), file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
