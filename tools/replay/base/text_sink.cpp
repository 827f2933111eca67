#include "replay/base/text_sink.h"

#include <cstddef>

namespace replay {

namespace {

constexpr std::size_t kSinkBytes = 1 << 20;

}  // namespace

void passOn(std::string& text, const TextSink& sink) {
    if (!sink || text.size() < kSinkBytes) return;
    sink(text);
    text.clear();
}

}  // namespace replay
