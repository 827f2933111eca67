// The library's texts collected during a replay: its info texts (what the
// lines will do, the order book, a filter's message for the user) and its
// debug texts (why a filter decided as it did), each under the bar time and
// the call that produced it.
#ifndef TRADELIB_REPLAY_BROKER_TEXT_LOG_H
#define TRADELIB_REPLAY_BROKER_TEXT_LOG_H

#include <cstdint>
#include <string>

namespace replay {

class TextLog {
public:
    TextLog(bool info, bool debug) : info_(info), debug_(debug) {}

    bool wantsInfo() const { return info_; }
    bool wantsDebug() const { return debug_; }
    bool wantsAny() const { return info_ || debug_; }

    // Adds a text under "[time] title"; empty texts are left out.
    void info(int64_t time, const std::string& title, const std::string& text);
    void debug(int64_t time, const std::string& title, const std::string& text);

    const std::string& text() const { return text_; }

private:
    void add(int64_t time, const std::string& title, const std::string& text);

    bool info_;
    bool debug_;
    std::string text_;
};

}  // namespace replay

#endif
