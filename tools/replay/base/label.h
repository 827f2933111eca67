// A short text that many results share: a close's reason, the line and
// command an order opened on, an event's kind. Each text is kept once, in a
// table that lives as long as the program, and a label is the address of
// that one copy: a result holds eight bytes for it, however many results
// share it. Making a label looks the text up under a lock (a replay makes a
// few a close); copying and reading one cost nothing.
#ifndef TRADELIB_REPLAY_BASE_LABEL_H
#define TRADELIB_REPLAY_BASE_LABEL_H

#include <iosfwd>
#include <string>
#include <string_view>

namespace replay {

class Label {
public:
    Label();
    Label(std::string_view text);  // NOLINT: a label stands for its text
    Label(const char* text) : Label(std::string_view(text)) {}
    Label(const std::string& text) : Label(std::string_view(text)) {}

    const std::string& str() const { return *text_; }
    operator const std::string&() const { return *text_; }  // NOLINT
    const char* c_str() const { return text_->c_str(); }
    bool empty() const { return text_->empty(); }

    // One text, one copy: labels of the same text are the same address.
    friend bool operator==(const Label& a, const Label& b) { return a.text_ == b.text_; }
    friend bool operator==(const Label& a, const char* b) { return *a.text_ == b; }
    friend bool operator==(const Label& a, std::string_view b) { return *a.text_ == b; }
    friend bool operator==(const Label& a, const std::string& b) { return *a.text_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const Label& label);

private:
    const std::string* text_;
};

}  // namespace replay

#endif
