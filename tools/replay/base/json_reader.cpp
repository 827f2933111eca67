#include "replay/base/json_reader.h"

#include "replay/base/input_error.h"

namespace replay {

namespace {

class JsonParser {
public:
    JsonParser(std::string_view text, const std::string& fileName) : text_(text), fileName_(fileName) {}

    JsonValue document() {
        JsonValue value = next();
        blanks();
        if (at_ != text_.size()) fail("more after the JSON value");
        return value;
    }

private:
    [[noreturn]] void fail(const std::string& message) const {
        int line = 1;
        for (std::size_t i = 0; i < at_ && i < text_.size(); ++i) line += text_[i] == '\n' ? 1 : 0;
        throw InputError(fileName_, line, "", "not JSON: " + message);
    }

    void blanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
            ++at_;
        }
    }

    bool take(char c) {
        blanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    void expect(char c) {
        if (!take(c)) fail(std::string("expected '") + c + "'");
    }

    JsonValue next() {
        blanks();
        if (at_ >= text_.size()) fail("the text ends before a value");
        const char c = text_[at_];
        JsonValue value;
        if (c == '{') {
            ++at_;
            value.kind = JsonValue::Kind::kObject;
            if (take('}')) return value;
            do {
                blanks();
                if (at_ >= text_.size() || text_[at_] != '"') fail("expected a member's name");
                std::string key = string();
                expect(':');
                value.members.push_back(JsonMember{std::move(key), next()});
            } while (take(','));
            expect('}');
        } else if (c == '[') {
            ++at_;
            value.kind = JsonValue::Kind::kArray;
            if (take(']')) return value;
            do value.items.push_back(next());
            while (take(','));
            expect(']');
        } else if (c == '"') {
            value.kind = JsonValue::Kind::kString;
            value.text = string();
        } else {
            const std::size_t start = at_;
            if (std::string_view(",]}:").find(c) != std::string_view::npos) fail(std::string("unexpected '") + c + "'");
            while (at_ < text_.size() && std::string_view(",]} \t\r\n").find(text_[at_]) == std::string_view::npos) ++at_;
            value.text = std::string(text_.substr(start, at_ - start));
            if (value.text == "true" || value.text == "false") {
                value.kind = JsonValue::Kind::kBoolean;
            } else if (value.text == "null") {
                value.kind = JsonValue::Kind::kNull;
            } else if (!value.text.empty() && (value.text[0] == '-' || (value.text[0] >= '0' && value.text[0] <= '9'))) {
                value.kind = JsonValue::Kind::kNumber;
            } else {
                fail("unexpected \"" + value.text + "\"");
            }
        }
        return value;
    }

    // A string at its opening quote; \uXXXX escapes below 0x80 only, as the
    // replay writes them.
    std::string string() {
        ++at_;
        std::string out;
        while (at_ < text_.size() && text_[at_] != '"') {
            char c = text_[at_++];
            if (c == '\\') {
                if (at_ >= text_.size()) break;
                const char escaped = text_[at_++];
                switch (escaped) {
                    case 'n': c = '\n'; break;
                    case 't': c = '\t'; break;
                    case 'r': c = '\r'; break;
                    case 'b': c = '\b'; break;
                    case 'f': c = '\f'; break;
                    case 'u': {
                        if (at_ + 4 > text_.size()) fail("a \\u escape is cut short");
                        unsigned code = 0;
                        for (const char digit : text_.substr(at_, 4)) {
                            const std::size_t value = std::string_view("0123456789abcdef").find(
                                static_cast<char>(digit >= 'A' && digit <= 'F' ? digit - 'A' + 'a' : digit));
                            if (value == std::string_view::npos) fail("a \\u escape that is not hex");
                            code = code * 16 + static_cast<unsigned>(value);
                        }
                        if (code >= 0x80) fail("a \\u escape beyond ASCII");
                        c = static_cast<char>(code);
                        at_ += 4;
                        break;
                    }
                    default: c = escaped;
                }
            }
            out.push_back(c);
        }
        if (at_ >= text_.size()) fail("a string is not closed");
        ++at_;
        return out;
    }

    std::string_view text_;
    const std::string& fileName_;
    std::size_t at_ = 0;
};

}  // namespace

const JsonValue* JsonValue::find(std::string_view key) const {
    for (const auto& [name, value] : members) {
        if (name == key) return &value;
    }
    return nullptr;
}

JsonValue readJson(std::string_view text, const std::string& fileName) { return JsonParser(text, fileName).document(); }

}  // namespace replay
