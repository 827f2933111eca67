#include "replay/base/label.h"

#include <mutex>
#include <ostream>
#include <unordered_set>

namespace replay {

namespace {

// The texts of every label, never removed: there are as many as a replay's
// lines have commands, and the reasons of a close. Elements of an unordered
// set stay where they are as it grows.
struct LabelTexts {
    std::mutex lock;
    std::unordered_set<std::string> texts{std::string()};
};

LabelTexts& labelTexts() {
    static LabelTexts* texts = new LabelTexts;  // outlives every label, also those of static objects
    return *texts;
}

}  // namespace

Label::Label() {
    // The empty text is in the table from its start: no lock for it.
    static const std::string* const empty = &*labelTexts().texts.find(std::string());
    text_ = empty;
}

Label::Label(std::string_view text) {
    LabelTexts& table = labelTexts();
    const std::lock_guard<std::mutex> held(table.lock);
    text_ = &*table.texts.emplace(text).first;
}

std::ostream& operator<<(std::ostream& out, const Label& label) { return out << label.str(); }

}  // namespace replay
