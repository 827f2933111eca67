#include "replay/outputs/report_encoding.h"

#include "replay/base/integer_coding.h"

namespace replay {

namespace {

constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

}  // namespace

void appendPacked(std::string& out, int64_t value) {
    uint64_t coded = zigzag(value);
    while (coded >= 32) {
        out += kDigits[32 + (coded & 31u)];
        coded >>= 5;
    }
    out += kDigits[coded];
}

}  // namespace replay
