#!/usr/bin/env python3
"""Translates an MQL4 program (.mq4 and the .mqh files it includes) into C++
for the runtime in tools/mql4run/runtime.

    mql4run.py PROGRAM.mq4 --include DIR [--include DIR...] --out PROGRAM.cpp

The program becomes one class derived from mql::ProgramBase: its globals are
members (a restart constructs the class anew, a re-init keeps the object), its
functions are member functions (so that, as in MQL4, a function may be called
above its definition), and the built-in functions and variables are members
of the base. Each construct is translated by what the MQL4 reference says of
it; a construct this translator does not know is refused naming the file and
line, never passed through on a guess. Standard library only.
"""

import argparse
import os
import re
import sys

BASIC_TYPES = {
    "void": "void", "bool": "bool", "char": "char", "uchar": "uchar", "short": "short", "ushort": "ushort",
    "int": "int", "uint": "uint", "long": "mql_long", "ulong": "mql_ulong", "float": "float",
    "double": "double", "string": "string", "datetime": "datetime", "color": "color",
}

# What a build 600+ terminal hands a DLL for a parameter passed by value
# (docs.mql4.com/basis/preprosessor/import): 4 bytes for the integer types up
# to int and for color, 8 for long and datetime, a pointer to UTF-16 text for
# a string.
DLL_VALUE_TYPES = {
    "bool": "int32_t", "char": "int32_t", "uchar": "int32_t", "short": "int32_t", "ushort": "int32_t",
    "int": "int32_t", "uint": "uint32_t", "color": "uint32_t", "long": "int64_t", "ulong": "uint64_t",
    "datetime": "int64_t", "double": "double", "float": "float", "string": "const char16_t*",
}
DLL_RESULT_TYPES = dict(DLL_VALUE_TYPES, void="void", string="const char16_t*")

TOKEN = re.compile(r"""
    (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<directive>^[ \t]*\#(?:[^\n\\]|\\.)*)
  | (?P<string>"(?:[^"\\\n]|\\.)*")
  | (?P<char>'(?:[^'\\\n]|\\.)+')
  | (?P<number>(?:0[xX][0-9a-fA-F]+|\d+\.?\d*(?:[eE][-+]?\d+)?|\.\d+(?:[eE][-+]?\d+)?)[uUlL]*)
  | (?P<ident>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<space>[ \t\r\n]+)
  | (?P<punct>::|->|\+\+|--|<<=|>>=|<<|>>|<=|>=|==|!=|&&|\|\||[-+*/%&|^!]=|[-+*/%&|^!~<>=?:;,.(){}\[\]])
  | (?P<bad>.)
""", re.S | re.M | re.X)


class Fault(Exception):
    pass


class Token:
    __slots__ = ("kind", "text", "file", "line")

    def __init__(self, kind, text, file, line):
        self.kind, self.text, self.file, self.line = kind, text, file, line


def tokenize(text, file):
    tokens, line = [], 1
    for m in TOKEN.finditer(text):
        kind = m.lastgroup
        if kind == "bad":
            raise Fault(f"{file}:{line}: error: unexpected character {m.group()!r}")
        tokens.append(Token(kind, m.group(), file, line))
        line += m.group().count("\n")
    return tokens


def cxx_escapes(text):
    """MQL4's \\xhhhh takes 1 to 4 hex digits (docs.mql4.com/basis/types/integer/symbolconstants),
    where C++ takes every hex digit that follows: it becomes a \\u escape."""
    return re.sub(r"\\(x[0-9a-fA-F]{1,4}|.)",
                  lambda m: "\\u%04X" % int(m.group(1)[1:], 16) if m.group(1)[0] == "x" else m.group(0), text)


def cxx_string_literal(text):
    """An MQL4 string literal as a runtime string: UTF-16, as MQL4 keeps it."""
    return f"mql::string(u{cxx_escapes(text)})"


class Translator:
    def __init__(self, include_dirs):
        self.include_dirs = include_dirs
        self.included = set()
        self.types = set(BASIC_TYPES)
        self.out = []
        self.inputs = []

    def fault(self, token, message):
        raise Fault(f"{token.file}:{token.line}: error: {message}")

    def find_include(self, token, name, angle, here):
        candidates = ([] if angle else [os.path.dirname(here)]) + self.include_dirs
        for folder in candidates:
            path = os.path.join(folder, name)
            if os.path.isfile(path):
                return os.path.abspath(path)
        self.fault(token, f"cannot open include file '{name}'")

    def collect_types(self, tokens):
        for i, t in enumerate(tokens):
            if t.kind == "ident" and t.text in ("struct", "enum"):
                j = i + 1
                while tokens[j].kind in ("space", "comment"):
                    j += 1
                if tokens[j].kind == "ident":
                    self.types.add(tokens[j].text)

    def translate_file(self, path):
        path = os.path.abspath(path)
        if path in self.included:
            return  # the terminal includes a file once
        self.included.add(path)
        with open(path, encoding="utf-8-sig") as f:
            text = f.read()
        tokens = tokenize(text, os.path.basename(path))
        self.collect_types(tokens)
        self.emit_line(1, path)
        self.translate_tokens(tokens, path)

    def emit_line(self, line, path):
        self.out.append(f'\n#line {line} "{path}"\n')

    def significant(self, tokens, i):
        while i < len(tokens) and tokens[i].kind in ("space", "comment"):
            i += 1
        return i

    def translate_tokens(self, tokens, path):
        i, depth = 0, 0
        pending_function = None
        while i < len(tokens):
            t = tokens[i]
            if t.kind == "directive":
                i = self.directive(tokens, i, path)
                continue
            if t.kind == "comment":
                self.out.append("\n" * t.text.count("\n") if t.text.startswith("/*") else "")
                i += 1
                continue
            if t.kind == "string":
                self.out.append(cxx_string_literal(t.text))
            elif t.kind == "char":
                self.out.append("u" + cxx_escapes(t.text))
            elif t.kind == "punct" and t.text == "{":
                depth += 1
                self.out.append("{")
                if pending_function is not None and depth == 1:
                    name, line = pending_function
                    self.out.append(f' MQL_FUNCTION("{name}");')
                pending_function = None
            elif t.kind == "punct" and t.text == "}":
                depth -= 1
                self.out.append("}")
            elif t.kind == "punct" and t.text == ";" and depth == 0:
                pending_function = None
                self.out.append(";")
            elif t.kind == "ident":
                i = self.identifier(tokens, i, depth)
                if depth == 0:
                    # A definition at file scope: type name ( ... ) {
                    j = self.significant(tokens, i)
                    if j < len(tokens) and tokens[j].text == "(" and tokens[i - 1].kind == "ident":
                        prev = self.significant_before(tokens, i - 1)
                        if prev is not None and (tokens[prev].text in self.types or tokens[prev].text in ("&",)):
                            pending_function = (tokens[i - 1].text, tokens[i - 1].line)
                continue
            else:
                self.out.append(t.text)
            i += 1

    def significant_before(self, tokens, i):
        i -= 1
        while i >= 0 and tokens[i].kind in ("space", "comment"):
            i -= 1
        return i if i >= 0 else None

    def identifier(self, tokens, i, depth):
        t = tokens[i]
        word = t.text
        if word in ("input", "sinput", "extern") and depth == 0:
            return self.input_variable(tokens, i)
        if word == "static" and depth > 0:
            self.fault(t, "a static local variable is not supported by the runner (it would outlive a restart)")
        if word == "NULL":
            self.out.append("mql::null")
            return i + 1
        if word == "struct":
            j = self.significant(tokens, i + 1)
            self.out.append("struct __attribute__((packed))")  # MQL4 structures carry no padding
            return i + 1 if j >= len(tokens) else i + 1
        if word in ("class", "template", "typename", "operator", "virtual", "new", "delete"):
            self.fault(t, f"'{word}' is not supported by the runner")
        if word in self.types:
            return self.maybe_array(tokens, i)
        self.out.append(word)
        return i + 1

    def type_text(self, word):
        return BASIC_TYPES.get(word, word)

    def maybe_array(self, tokens, i):
        """TYPE [&] NAME [ ... ]: an MQL4 array becomes an mql::Array."""
        word = tokens[i].text
        j = self.significant(tokens, i + 1)
        reference = False
        if j < len(tokens) and tokens[j].text == "&":
            reference = True
            j = self.significant(tokens, j + 1)
        if j >= len(tokens) or tokens[j].kind != "ident":
            self.out.append(self.type_text(word))
            return i + 1
        name = tokens[j]
        k = self.significant(tokens, j + 1)
        if k >= len(tokens) or tokens[k].text != "[":
            self.out.append(self.type_text(word))
            return i + 1
        # The bracket's contents, translated as an expression.
        end = self.matching(tokens, k, "[", "]")
        size = tokens[k + 1:end]
        after = self.significant(tokens, end + 1)
        if after < len(tokens) and tokens[after].text == "[":
            self.fault(name, f"the multi-dimensional array '{name.text}' is not supported by the runner")
        element = self.type_text(word)
        if reference:
            if any(s.kind not in ("space", "comment") for s in size):
                self.fault(name, f"a reference to the array '{name.text}' takes no size")
            self.out.append(f"mql::Array<{element}> &{name.text}")
            return end + 1
        saved, self.out = self.out, []
        self.translate_tokens(size, name.file)
        size_text = "".join(self.out).strip()
        self.out = saved
        if size_text:
            self.out.append(f'mql::Array<{element}> {name.text}{{mql::fixed, ({size_text}), u"{name.text}"}}')
        else:
            self.out.append(f'mql::Array<{element}> {name.text}{{u"{name.text}"}}')
        return end + 1

    def matching(self, tokens, i, open_text, close_text):
        level = 0
        for k in range(i, len(tokens)):
            if tokens[k].text == open_text:
                level += 1
            elif tokens[k].text == close_text:
                level -= 1
                if level == 0:
                    return k
        self.fault(tokens[i], f"'{open_text}' without '{close_text}'")

    def input_variable(self, tokens, i):
        """input TYPE NAME = VALUE;  ->  a member that the terminal's inputs may set."""
        j = self.significant(tokens, i + 1)
        type_token = tokens[j]
        if type_token.text not in self.types:
            self.fault(type_token, f"an input of the unknown type '{type_token.text}'")
        k = self.significant(tokens, j + 1)
        name = tokens[k]
        m = self.significant(tokens, k + 1)
        end = m
        while end < len(tokens) and tokens[end].text != ";":
            end += 1
        value_tokens = tokens[m + 1:end] if tokens[m].text == "=" else []
        saved, self.out = self.out, []
        self.translate_tokens(value_tokens, name.file)
        value = "".join(self.out).strip() or f"{self.type_text(type_token.text)}{{}}"
        self.out = saved
        element = self.type_text(type_token.text)
        self.out.append(f'{element} {name.text} = mql_input<{element}>(u"{name.text}", {value})')
        self.inputs.append((element, name.text))
        return end

    def directive(self, tokens, i, path):
        t = tokens[i]
        text = t.text.strip()
        m = re.match(r"#\s*(\w+)\s*(.*)", text, re.S)
        word, rest = (m.group(1), m.group(2)) if m else ("", "")
        if word == "property":
            self.out.append("")
            return i + 1
        if word == "include":
            inc = re.match(r'[<"]([^>"]+)[>"]', rest)
            if not inc:
                self.fault(t, "#include without a file name")
            target = self.find_include(t, inc.group(1), rest.startswith("<"), path)
            self.translate_file(target)
            self.emit_line(t.line + 1, path)
            return i + 1
        if word == "import":
            if rest.strip() == "":
                self.fault(t, "#import without an open import block")
            return self.import_block(tokens, i, path, rest.strip().strip('"'))
        if word == "define":
            dm = re.match(r"(\w+(?:\([^)]*\))?)(.*)", rest, re.S)
            saved, self.out = self.out, []
            self.translate_tokens(tokenize(dm.group(2), t.file), path)
            body = "".join(self.out)
            self.out = saved
            self.out.append(f"#define {dm.group(1)} {body.strip()}")
            return i + 1
        if word in ("ifdef", "ifndef", "else", "endif", "undef"):
            self.out.append(text)
            return i + 1
        self.fault(t, f"the directive #{word} is not supported by the runner")

    def import_block(self, tokens, i, path, library):
        """The declarations up to the closing #import, each bound by name."""
        i += 1
        declaration = []
        while i < len(tokens):
            t = tokens[i]
            if t.kind == "directive":
                if re.match(r"\s*#\s*import\s*$", t.text):
                    self.emit_line(t.line + 1, path)
                    return i + 1
                self.fault(t, "a directive inside an import block")
            if t.kind in ("comment", "space"):
                if "\n" in t.text and not declaration:
                    self.out.append("\n" * t.text.count("\n"))
                i += 1
                continue
            declaration.append(t)
            if t.text == ";":
                self.out.append(self.import_function(declaration, library))
                declaration = []
            i += 1
        self.fault(tokens[i - 1], "an import block without its closing #import")

    def import_function(self, tokens, library):
        words = [t.text for t in tokens]
        first = tokens[0]
        try:
            open_at = words.index("(")
            close_at = len(words) - 1 - words[::-1].index(")")
        except ValueError:
            self.fault(first, "an import declaration the runner cannot read")
        head = words[:open_at]
        if head and head[0] == "const":
            head = head[1:]
        if len(head) != 2 or head[0] not in DLL_RESULT_TYPES:
            self.fault(first, f"an import result the runner cannot pass: {' '.join(words[:open_at])}")
        result, name = head
        params, c_types, args = [], [], []
        current = []
        for t in tokens[open_at + 1:close_at] + [Token("punct", ",", first.file, first.line)]:
            if t.text != ",":
                current.append(t.text)
                continue
            if not current or current == ["void"]:
                current = []
                continue
            p = current
            current = []
            const = p[0] == "const"
            if const:
                p = p[1:]
            if "=" in p:
                p = p[:p.index("=")]  # a default value stays MQL4's business
            type_word = p[0]
            if type_word not in self.types:
                self.fault(first, f"{name}: a parameter of the unknown type '{type_word}'")
            element = self.type_text(type_word)
            cv = "const " if const else ""
            if p[1:2] == ["&"] and p[-2:] == ["[", "]"]:
                pname = p[2]
                if type_word == "string":
                    self.fault(first, f"{name}: the string array '{pname}' cannot be passed to a DLL "
                                      "(build 600 and later refuse it)")
                params.append(f"{cv}mql::Array<{element}> &{pname}")
                c_types.append(f"{cv}void*")
                args.append(f"mql::address({pname})")
            elif p[1:2] == ["&"]:
                pname = p[2]
                if type_word == "string":
                    self.fault(first, f"{name}: a string by reference cannot be passed to a DLL by the runner")
                params.append(f"{cv}{element} &{pname}")
                c_types.append(f"{cv}void*")
                args.append(f"static_cast<{cv}void*>(&{pname})")
            else:
                pname = p[1]
                if type_word not in DLL_VALUE_TYPES:
                    self.fault(first, f"{name}: the structure '{pname}' cannot be passed by value to a DLL")
                params.append(f"{cv}{element} {pname}")
                c_types.append(DLL_VALUE_TYPES[type_word])
                args.append(f"mql::dll_value<{DLL_VALUE_TYPES[type_word]}>({pname})")
        c_result = DLL_RESULT_TYPES[result]
        pointer = f"{c_result}(MQL_STDCALL*)({', '.join(c_types)})"
        call = f'mql_import<{pointer}>(u"{library}", "{name}")({", ".join(args)})'
        if result == "void":
            body = f"{call};"
        elif result == "string":
            body = f"return mql::string::from_utf16({call});"
        elif result == "bool":
            body = f"return {call} != 0;"
        else:
            body = f"return {call};"
        return f'{self.type_text(result)} {name}({", ".join(params)}) {{ MQL_FUNCTION("{name}"); {body} }}'


PROLOGUE = """// Generated by tools/mql4run/mql4run.py from {source}: do not edit.
#include "runtime/program.h"

namespace mql_program {{
using namespace mql;

struct Program final : ProgramBase {{
    explicit Program(Terminal& terminal) : ProgramBase(terminal, u"{name}") {{}}
"""

EPILOGUE = """
};

}  // namespace mql_program

mql::ProgramBase* mql_create_program(mql::Terminal& terminal) { return new mql_program::Program(terminal); }
"""


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("--include", action="append", default=[])
    parser.add_argument("--out", required=True)
    args = parser.parse_args(argv)
    translator = Translator([os.path.abspath(d) for d in args.include])
    try:
        translator.translate_file(args.program)
    except Fault as fault:
        print(fault, file=sys.stderr)
        return 1
    name = os.path.basename(args.program)
    reload = "".join(f' {n} = mql_input<{t}>(u"{n}", {n});' for t, n in translator.inputs)
    text = (PROLOGUE.format(source=name, name=name) + "".join(translator.out)
            + f"\n    void mql_reload_inputs() override {{{reload} }}" + EPILOGUE)
    old = None
    if os.path.exists(args.out):
        with open(args.out, encoding="utf-8") as f:
            old = f.read()
    if old != text:
        with open(args.out, "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
