#!/usr/bin/env python3
"""Writes the C++ definitions of the report page's parts (report_assets.h).

    embed_assets.py --out report_assets.cpp --source-dir tools/replay

Each part is a file's bytes as a raw string literal. A script that holds
"</script" would end its element early in the page, so it is refused.
"""
import argparse
import pathlib
import re
import sys

VENDOR = "vendor/lightweight-charts/"
PARTS = [
    ("reportPageTemplate", ["report_page.html"]),
    ("reportPageStyle", ["report_page.css"]),
    ("reportPageWatch", ["report_watch.js"]),
    ("reportPageScript", ["report_page.js"]),
    ("chartLibraryScript", [VENDOR + "lightweight-charts.standalone.production.js"]),
    ("chartLibraryNotice", [VENDOR + "NOTICE"]),
    ("chartLibraryLicences", [VENDOR + "LICENSE", VENDOR + "LICENSE-fancy-canvas"]),
]
# Headings of the licences, which the files themselves do not name.
HEADINGS = {
    VENDOR + "LICENSE": "lightweight-charts: Apache License 2.0\n\n",
    VENDOR + "LICENSE-fancy-canvas": "fancy-canvas 2.1.0, which lightweight-charts bundles: MIT licence\n\n",
}
DELIMITER = "tlasset"


def literal(text: str) -> str:
    if ")" + DELIMITER + '"' in text:
        sys.exit(f"embed_assets.py: a part holds the literal's delimiter ){DELIMITER}\"")
    return f'R"{DELIMITER}({text}){DELIMITER}"'


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--source-dir", required=True)
    arguments = parser.parse_args()
    source = pathlib.Path(arguments.source_dir)

    texts = {}
    for name, files in PARTS:
        pieces = []
        for file in files:
            text = (source / file).read_text(encoding="utf-8")
            if file.endswith(".js") and "</script" in text.lower():
                sys.exit(f"embed_assets.py: {file} holds \"</script\", which would end its element in the page")
            pieces.append(HEADINGS.get(file, "") + text)
        texts[name] = ("\n" + "=" * 72 + "\n\n").join(pieces)
    version = re.search(r"Lightweight Charts\u2122 v(\S+)", texts["chartLibraryScript"][:400])
    if not version:
        sys.exit("embed_assets.py: no version in the charting library's licence header")
    texts["chartLibraryVersion"] = version.group(1)

    lines = ["// Written by embed_assets.py from the files it names; do not edit.",
             '#include "replay/outputs/report_assets.h"', "", "namespace replay {", ""]
    for name, text in texts.items():
        lines += [f"const std::string& {name}() {{",
                  f"    static const std::string text = {literal(text)};",
                  "    return text;", "}", ""]
    lines.append("}  // namespace replay")
    out = pathlib.Path(arguments.out)
    content = "\n".join(lines) + "\n"
    if not out.exists() or out.read_text(encoding="utf-8") != content:
        out.write_text(content, encoding="utf-8")


if __name__ == "__main__":
    main()
