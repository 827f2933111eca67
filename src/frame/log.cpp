#include "frame/log.h"

#include <cstdarg>
#include <cstdio>

namespace tradelib {

namespace {

CLog* gInstance = nullptr;

constexpr int kMessageCapacity = 2048;

}  // namespace

CLog* CLog::instance() { return gInstance; }

CLog* CLog::initInstance(const char* path) {
    lineMessage("CLog::initInstance()");
    if (gInstance == nullptr) gInstance = new CLog();
    gInstance->start(path);
    return gInstance;
}

void CLog::exitInstance() {
    lineMessage("CLog::exitInstance()");
    if (gInstance != nullptr) delete gInstance;
    gInstance = nullptr;
}

CLog::~CLog() {
    gInstance = nullptr;
    rawMessage("CLog destructed.\n");
    delete stream_;
    stream_ = nullptr;
    path_.clear();
}

void CLog::start(const char* /*path*/) {
    // No operation creates the stream, and a start without one does nothing:
    // the path is not even stored.
    if (stream_ == nullptr) return;
}

void CLog::write(const char* text, bool /*asLine*/) {
    if (text[0] == '\0') return;
    if (stream_ == nullptr || !stream_->is_open()) {
        writeRefused_ = 1;
        return;
    }
}

void CLog::deliver(bool asLine, const char* format, std::va_list args) {
    char text[kMessageCapacity];
    if (std::vsnprintf(text, sizeof text, format, args) < 0) text[0] = '\0';
    if (gInstance != nullptr) gInstance->write(text, asLine);
}

void CLog::lineMessage(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    deliver(true, format, args);
    va_end(args);
}

void CLog::rawMessage(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    deliver(false, format, args);
    va_end(args);
}

}  // namespace tradelib
