// The process-wide diagnostic log. It exists from load to unload but owns no
// open stream, so every message is formatted and dropped: the library never
// opens, creates or writes a file.
#ifndef TRADELIB_FRAME_LOG_H
#define TRADELIB_FRAME_LOG_H

#include <cstdarg>
#include <fstream>
#include <string>

namespace tradelib {

class CLog {
public:
    // Creates the instance if there is none, then starts it with `path`.
    static CLog* initInstance(const char* path);
    // Destroys the instance, if any.
    static void exitInstance();
    // The instance, or null before load and after unload.
    static CLog* instance();

    // Message entry points: format into 2048 bytes (cut at 2047 characters)
    // and hand the text to the instance if one exists.
    static void lineMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void rawMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;

    const std::string& path() const { return path_; }
    bool hasStream() const { return stream_ != nullptr; }
    bool writeRefused() const { return writeRefused_ != 0; }

private:
    CLog() = default;
    ~CLog();

    static void deliver(bool asLine, const char* format, std::va_list args) __attribute__((format(printf, 2, 0)));
    void start(const char* path);
    void write(const char* text, bool asLine);

    std::string path_;
    std::ofstream* stream_ = nullptr;
    [[maybe_unused]] unsigned char flushEachMessage_ = 1;  // the silent log never flushes
    unsigned char writeRefused_ = 0;
};

}  // namespace tradelib

#endif
