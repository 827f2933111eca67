#include "replay/broker/text_log.h"

#include "replay/inputs/mt4_time.h"

namespace replay {

void TextLog::info(int64_t time, const std::string& title, const std::string& text) {
    if (info_) add(time, title, text);
}

void TextLog::debug(int64_t time, const std::string& title, const std::string& text) {
    if (debug_) add(time, title, text);
}

void TextLog::add(int64_t time, const std::string& title, const std::string& text) {
    if (text.empty()) return;
    text_ += '[';
    text_ += formatTime(time);
    text_ += "] " + title + "\n" + text;
    if (text.back() != '\n') text_ += '\n';
}

}  // namespace replay
