// A JSON text read into a tree, for the replay's own files (summary.json):
// objects keep their members in order, numbers keep the text they are
// written as. Throws InputError naming the file and the line at fault.
#ifndef TRADELIB_REPLAY_BASE_JSON_READER_H
#define TRADELIB_REPLAY_BASE_JSON_READER_H

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace replay {

// An object's member; a struct of its own, since a pair may not hold the
// value type before it is complete.
struct JsonMember;

struct JsonValue {
    enum class Kind { kNull, kBoolean, kNumber, kString, kArray, kObject };
    Kind kind = Kind::kNull;
    std::string text;  // a string's characters, a number's or a boolean's text
    std::vector<JsonValue> items;     // an array's
    std::vector<JsonMember> members;  // an object's

    // The member named `key` of an object; nullptr for none or another kind.
    const JsonValue* find(std::string_view key) const;
};

struct JsonMember {
    std::string key;
    JsonValue value;
};

JsonValue readJson(std::string_view text, const std::string& fileName);

}  // namespace replay

#endif
