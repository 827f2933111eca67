// Text put inside markup: XML and HTML (the chart, the report, the sweep's
// page and heat map) and JSON strings (summary.json, and the data a page
// carries in its <script> elements). The one place that knows which
// characters each of them must escape.
#ifndef TRADELIB_REPLAY_BASE_MARKUP_H
#define TRADELIB_REPLAY_BASE_MARKUP_H

#include <string>
#include <string_view>

namespace replay {

// `text` with & < > " ' as entities, for XML and HTML text and attributes.
std::string xmlEscaped(std::string_view text);

// Where a JSON text stands: a file of its own, or inside a <script> element
// of a page, where "</script>" or "<!--" in a string would end the element.
enum class JsonPlace { kFile, kScript };

// `text` as a JSON string, quotes included: quote, backslash and control
// characters escaped, and in a script '<', '>' and '&' as well (as \u003c,
// which means the same character to a JSON reader).
void appendJsonString(std::string& out, std::string_view text, JsonPlace place = JsonPlace::kScript);

// A JSON number for a finite double, in the shortest form that reads back
// as the same value ("0.1", "1e-05"); null for any other.
void appendJsonNumber(std::string& out, double value);

// Adds the member `key` with the JSON value `value` at the end of the JSON
// object `object` (its text ending in '}', as the outputs write it, one
// member a line).
void appendJsonMember(std::string& object, std::string_view key, std::string_view value);

// JSON text with '<', '>' and '&' escaped, which in JSON can occur only
// inside strings, where the escapes mean the same characters.
std::string scriptSafeJson(std::string_view json);

}  // namespace replay

#endif
