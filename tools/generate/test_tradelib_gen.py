"""Tests of tradelib_gen.py over small headers: python3 -m unittest discover -s tools/generate"""

import contextlib
import io
import os
import re
import tempfile
import unittest

import tradelib_gen as gen


class Files:
    """Writes files into a temporary folder and gives their paths."""

    def __init__(self, case):
        folder = tempfile.TemporaryDirectory()
        case.addCleanup(folder.cleanup)
        self.folder = folder.name

    def __call__(self, name, text):
        path = os.path.join(self.folder, name)
        with open(path, "w", encoding="utf-8", newline="") as out:
            out.write(text)
        return path


def declarations(*lines):
    """A header of export declarations, each with a doc comment above."""
    return "".join(f"/** Doc {i}. */\n{line}\n" for i, line in enumerate(lines))


class ExportListTest(unittest.TestCase):
    def test_stdcall_suffix_counts_four_bytes_a_pointer_or_int_and_eight_a_double(self):
        files = Files(self)
        header = gen.parse_header(files("t.h", declarations(
            "TL_API TL_ALSO_DECORATED int32_t TL_CALL resetIntBuffer(int32_t* buffer);",
            "TL_API double TL_CALL setTRParam(double* table, int32_t index, int32_t kind, int32_t which, double value);",
            "TL_API TL_ALSO_DECORATED int32_t TL_CALL logExit(void);",
            "TL_API const char* TL_CALL getCmdStr(uint32_t cmd);",
            "#ifdef __cplusplus",
            "TL_API int32_t TL_CALL printAndClear(int32_t* buffer, std::string& text);",
            "#endif")))
        files = gen.export_files(header)
        self.assertEqual(files["tradelib.def"],
                         "LIBRARY tradelib\nEXPORTS\n"
                         "    resetIntBuffer = resetIntBuffer@4\n"
                         "    _resetIntBuffer@4 = resetIntBuffer@4\n"
                         "    setTRParam = setTRParam@24\n"
                         "    logExit = logExit@0\n"
                         "    _logExit@0 = logExit@0\n"
                         "    getCmdStr = getCmdStr@4\n"
                         "    printAndClear = printAndClear@8\n")
        self.assertEqual(files["exports_windows.txt"].split(),
                         ["_logExit@0", "_resetIntBuffer@4", "getCmdStr", "logExit", "printAndClear",
                          "resetIntBuffer", "setTRParam"])
        self.assertEqual(files["exports_linux.txt"].split(),
                         ["getCmdStr", "logExit", "printAndClear", "resetIntBuffer", "setTRParam"])
        self.assertIn("  global:\n    getCmdStr;\n", files["tradelib.map"])
        self.assertTrue(files["tradelib.map"].endswith("  local: *;\n};\n"))
        self.assertIn('TL_EXPORT_NAME("_logExit@0")\n', files["export_names.inc"])

    def test_a_64_bit_dll_exports_the_same_names_from_undecorated_symbols(self):
        files = Files(self)
        header = gen.parse_header(files("t.h", declarations(
            "TL_API TL_ALSO_DECORATED int32_t TL_CALL resetIntBuffer(int32_t* buffer);",
            "TL_API double TL_CALL setTRParam(double* table, int32_t index, int32_t kind, int32_t which, double value);")))
        win32, win64 = gen.export_files(header, 32), gen.export_files(header, 64)
        self.assertEqual(win64["tradelib.def"],
                         "LIBRARY tradelib\nEXPORTS\n"
                         "    resetIntBuffer\n"
                         "    _resetIntBuffer@4 = resetIntBuffer\n"
                         "    setTRParam\n")
        for name in ("exports_windows.txt", "exports_linux.txt", "tradelib.map", "export_names.inc"):
            self.assertEqual(win64[name], win32[name], name)
        with self.assertRaisesRegex(gen.Fault, "32-bit or 64-bit pointers, not 16-bit"):
            gen.export_files(header, 16)

    def test_faults_name_the_file_and_line(self):
        cases = [
            ("TL_API int32_t libInit(const char* version);", "export declaration not understood"),
            ("TL_API int32_t TL_CALL f(float value);", "argument type of 'float value' has no MQL4 form"),
            ("TL_API int32_t TL_CALL f(int32_t string);", "argument name 'string' is reserved in MQL4"),
            ("TL_API int32_t TL_CALL f(double* TL_REF value);", "TL_REF marks a non-const int32_t*"),
            ("TL_API int32_t TL_CALL f(const char* TL_BYTES out);", "TL_BYTES marks a non-const char*"),
            ("TL_API int32_t TL_CALL f(char* TL_ADDRESS at);", "TL_ADDRESS marks a const char*"),
            ("TL_API float TL_CALL f(int32_t kind);", "result type 'float' has no MQL4 form"),
            ("TL_API int32_t TL_CALL f(int32_t a, int32_t);", "argument 'int32_t' not understood"),
            ("TL_API int32_t TL_CALL " + "a" * 64 + "(void);", "longer than the 63 characters"),
            ("TL_API int32_t TL_CALL caf\u00e9(void);", "outside printable ASCII"),
        ]
        files = Files(self)
        for line, message in cases:
            with self.subTest(line=line):
                path = files("t.h", "/* first line */\n/** Doc. */\n" + line + "\n")
                with self.assertRaises(gen.Fault) as caught:
                    gen.imports_of(gen.parse_header(path))
                self.assertIn(f"{path}:3: ", str(caught.exception))
                self.assertIn(message, str(caught.exception))

    def test_an_export_without_doc_comment_or_declared_twice_is_refused(self):
        files = Files(self)
        for text, message in [
            ("\nTL_API void TL_CALL f(void);\n", "f has no /** ... */ comment"),
            (declarations("TL_API void TL_CALL f(void);", "TL_API void TL_CALL f(void);"), "f is declared twice"),
        ]:
            with self.subTest(message=message), self.assertRaises(gen.Fault) as caught:
                gen.parse_header(files("t.h", text))
            self.assertRegex(str(caught.exception), r"t\.h:[0-9]+: " + re.escape(message))


class MappingTest(unittest.TestCase):
    # C parameter -> its import declaration, how the terminal passes it, a text a wrapper converts
    PARAMETERS = [
        ("int32_t cmd", "int cmd", "int32_t cmd", False),
        ("uint32_t time", "uint time", "uint32_t time", False),
        ("double price", "double price", "double price", False),
        ("int32_t* TL_REF count", "int &count", "int32_t* count", False),
        ("const char* text", "const uchar &text[]", "const uint8_t* text", True),
        ("char* text", "uchar &text[]", "uint8_t* text", True),
        ("char* TL_BYTES out", "uchar &out[]", "uint8_t* out", False),
        ("const char* TL_ADDRESS address", "int address", "TlAddress address", False),
        ("int32_t* buffer", "int &buffer[]", "int32_t* buffer", False),
        ("const int32_t* settings", "const int &settings[]", "const int32_t* settings", False),
        ("double* table", "double &table[]", "double* table", False),
        ("const double* markets", "const double &markets[]", "const double* markets", False),
        ("MqlString* symbols", "int &symbols[]", "int32_t* symbols", False),
        ("const MqlString* strings", "const int &strings[]", "const int32_t* strings", False),
        ("const void* rates", "const TlBarRecord &rates[]", "const void* rates", False),
        ("void* stats", "double &stats[]", "double* stats", False),
        ("const void* table", "const double &table[]", "const double* table", False),
    ]
    RESULTS = [
        ("int32_t", "int", "int32_t"), ("uint32_t", "uint", "uint32_t"), ("double", "double", "double"),
        ("void", "void", "void"), ("const char*", "int", "TlAddress"), ("char*", "int", "TlAddress"),
    ]

    def imports(self, *lines):
        return gen.imports_of(gen.parse_header(Files(self)("t.h", declarations(*lines))))

    def test_every_c_parameter_type_has_its_mql4_form_and_none_is_a_string(self):
        for c, mql4, passed, text in self.PARAMETERS:
            with self.subTest(c=c):
                (imp,) = self.imports(f"TL_API void TL_CALL f({c});")
                (param,) = imp.params
                self.assertEqual((param.mql4, param.c_declaration, param.text), (mql4, passed, text))

    def test_every_c_result_type_has_its_mql4_form(self):
        for c, mql4, passed in self.RESULTS:
            with self.subTest(c=c):
                (imp,) = self.imports(f"TL_API {c} TL_CALL f(void);")
                self.assertEqual((imp.result, imp.c_result), (mql4, passed))

    def test_inc_lines_say_how_the_terminal_passes_each_parameter(self):
        imports = self.imports(
            "TL_API TL_ALSO_DECORATED int32_t TL_CALL logExit(void);",
            "TL_API const char* TL_CALL getCmdStringValue(int32_t cmd, const char* buyText, const char* sellText, const char* otherText);",
            "TL_API int32_t TL_CALL bridgeCopyText(const char* TL_ADDRESS address, char* TL_BYTES out, int32_t outSize);",
            "TL_API int32_t TL_CALL _TR_getTrendlineInfoParams(int32_t symbolIndex, const double* markets, void* rows, int32_t* TL_REF rowCount);")
        self.assertEqual([imp.inc_line for imp in imports], [
            "TL_MQL4_IMPORT(int32_t, logExit, ())",
            "TL_MQL4_IMPORT(TlAddress, getCmdStringValue, (int32_t cmd, const uint8_t* buyText, const uint8_t* sellText, const uint8_t* otherText))",
            "TL_MQL4_IMPORT(int32_t, bridgeCopyText, (TlAddress address, uint8_t* out, int32_t outSize))",
            "TL_MQL4_IMPORT(int32_t, _TR_getTrendlineInfoParams, (int32_t symbolIndex, const double* markets, double* rows, int32_t* rowCount))",
        ])

    def test_mql5_holds_addresses_as_long_and_takes_every_other_form_from_mql4(self):
        mql5 = gen.LANGUAGES["mql5"]
        header = gen.parse_header(Files(self)("t.h", declarations(
            *[f"TL_API void TL_CALL f{i}({c});" for i, (c, _, _, _) in enumerate(self.PARAMETERS)],
            *[f"TL_API {c} TL_CALL r{i}(void);" for i, (c, _, _) in enumerate(self.RESULTS)])))
        imports = gen.imports_of(header, mql5)
        for imp, (c, mql4, passed, text) in zip(imports, self.PARAMETERS):
            with self.subTest(c=c):
                (param,) = imp.params
                expected = "long address" if c.endswith("TL_ADDRESS address") else mql4
                self.assertEqual((param.mql4, param.c_declaration, param.text), (expected, passed, text))
        for imp, (c, mql4, passed) in zip(imports[len(self.PARAMETERS):], self.RESULTS):
            with self.subTest(c=c):
                self.assertEqual((imp.result, imp.c_result), ("long" if passed == "TlAddress" else mql4, passed))

    def test_cxx_only_functions_are_no_imports(self):
        imports = self.imports("TL_API void TL_CALL f(void);", "#ifdef __cplusplus",
                               "TL_API int32_t TL_CALL g(std::string& text);", "#endif")
        self.assertEqual([imp.name for imp in imports], ["f"])


class HeaderTest(unittest.TestCase):
    TEMPLATE = ("#define TL_VERSION \"@TL_VERSION@\"\n"
                "@TL_CONSTANTS@@TL_IMPORT_COUNT@\n@TL_IMPORTS@@TL_WRAPPER_COUNT@\n@TL_WRAPPER_NAMES@\n@TL_WRAPPERS@")
    LAYOUTS = "/* ---- Caller array layouts ---- */\n#define TL_A 1 /* one */\n\n/* ---- Texts ---- */\n"

    def mqh(self, *lines, version='#define TL_VERSION "1.00825"\n'):
        text = self.LAYOUTS + version
        return gen.mqh_text(gen.parse_header(Files(self)("t.h", text + declarations(*lines))), self.TEMPLATE)

    def test_the_version_text_comes_from_the_header_once(self):
        self.assertTrue(self.mqh().startswith('#define TL_VERSION "1.00825"\n'))
        with self.assertRaisesRegex(gen.Fault, "no '#define TL_VERSION"):
            self.mqh(version="")
        with self.assertRaisesRegex(gen.Fault, r"t\.h:6: TL_VERSION is defined twice"):
            self.mqh(version='#define TL_VERSION "1.00825"\n#define TL_VERSION "1.00826"\n')

    def test_wrapper_converts_each_text_parameter_into_a_local_array(self):
        text = self.mqh("TL_API int32_t TL_CALL printToIntBuffer(int32_t* buffer, int32_t count, int32_t position, const char* text, int32_t maxLength);",
                        "TL_API void TL_CALL logDebug(const char* text);")
        self.assertIn("\n   int    printToIntBuffer(int &buffer[], int count, int position, const uchar &text[], int maxLength);\n", text)
        self.assertIn(
            "\n// Doc 0.\n"
            "int tl_printToIntBuffer(int &buffer[], int count, int position, string text, int maxLength)\n"
            "  {\n"
            "   uchar textChars[];\n"
            "   TlToChars(text, textChars);\n"
            "   return(printToIntBuffer(buffer, count, position, textChars, maxLength));\n"
            "  }\n", text)
        self.assertIn("void tl_logDebug(string text)\n  {\n   uchar textChars[];\n   TlToChars(text, textChars);\n"
                      "   logDebug(textChars);\n  }\n", text)

    def test_wrapper_reads_a_text_result_before_its_arrays_go_out_of_scope(self):
        text = self.mqh("TL_API const char* TL_CALL getCmdStringValue(int32_t cmd, const char* buyText, const char* sellText, const char* otherText);",
                        "TL_API char* TL_CALL strToLower(char* text);",
                        "TL_API const char* TL_CALL getOrderSymbol(int32_t set, const MqlString* symbols, int32_t index);")
        self.assertIn("   uchar otherTextChars[];\n   TlToChars(otherText, otherTextChars);\n"
                      "   return(TlTextAt(getCmdStringValue(cmd, buyTextChars, sellTextChars, otherTextChars)));\n", text)
        self.assertIn("string tl_strToLower(string text)\n  {\n   uchar textChars[];\n   TlToChars(text, textChars);\n"
                      "   return(TlTextAt(strToLower(textChars)));\n  }\n", text)
        self.assertIn("string tl_getOrderSymbol(int set, const int &symbols[], int index)\n  {\n"
                      "   return(TlTextAt(getOrderSymbol(set, symbols, index)));\n  }\n", text)
        self.assertIn("// tl_getCmdStringValue, tl_strToLower, tl_getOrderSymbol.\n", text)

    def test_no_wrapper_for_byte_buffers_addresses_and_numbers(self):
        text = self.mqh("TL_API int32_t TL_CALL bridgeCopyText(const char* TL_ADDRESS address, char* TL_BYTES out, int32_t outSize);",
                        "TL_API int32_t TL_CALL isCmdBuy(int32_t cmd);")
        self.assertNotIn("tl_", text)
        self.assertNotIn("string", text)

    def test_a_wrapper_local_that_would_shadow_a_parameter_is_refused(self):
        with self.assertRaisesRegex(gen.Fault, r"t\.h:[0-9]+: f: the local array textChars"):
            self.mqh("TL_API void TL_CALL f(const char* text, int32_t textChars);")


class ChecksTest(unittest.TestCase):
    def test_calls_of_helpers_with_default_parameters_take_any_count_between(self):
        files = Files(self)
        header = gen.parse_header(files("t.h", declarations("TL_API int32_t TL_CALL isCmdBuy(int32_t cmd);")))
        helpers = files("h.mqh", "int TlCopyBars(TlBarRecord &bars[], int count, string symbol = NULL, int timeframe = 0)\n"
                                 "  {\n   return(isCmdBuy(count));\n  }\n")
        for call, faults in [("TlCopyBars(b, 5)", 0), ("TlCopyBars(b, 5, NULL, 0)", 0),
                             ("TlCopyBars(b)", 1), ("TlCopyBars(b, 5, NULL, 0, 1)", 1)]:
            with self.subTest(call=call), contextlib.redirect_stderr(io.StringIO()) as errors, \
                    contextlib.redirect_stdout(io.StringIO()):
                source = files("e.mq4", f"void OnTick()\n  {{\n   {call};\n  }}\n")
                self.assertEqual(gen.check_calls(header, source, [helpers]), faults)
                if faults:
                    self.assertIn(f"{source}:3: error: TlCopyBars called with", errors.getvalue())

    def test_a_program_the_scanner_cannot_follow_is_refused_naming_the_line(self):
        files = Files(self)
        for text, message in [
            ('void f()\n  {\n   /* open\n  }\n', ":3: a comment is not closed"),
            ('void f()\n  {\n   Print("open);\n  }\n', ":3: a literal is not closed"),
            ('void f()\n  {\n   g(1;\n  }\n', ":4: '}' closes the '(' of line 3"),
            ('void f()\n  {\n   g(1);\n', ":2: this '{' is not closed"),
        ]:
            with self.subTest(message=message), self.assertRaises(gen.Fault) as caught:
                gen.scan_mql4(files("e.mq4", text))
            self.assertIn("e.mq4" + message, str(caught.exception))

    def test_write_if_changed_leaves_an_equal_file_alone(self):
        path = Files(self)("out.txt", "same\n")
        os.utime(path, (1, 1))
        gen.write_if_changed(path, "same\n")
        self.assertEqual(os.stat(path).st_mtime, 1)
        gen.write_if_changed(path, "new\n")
        self.assertNotEqual(os.stat(path).st_mtime, 1)


if __name__ == "__main__":
    unittest.main()
