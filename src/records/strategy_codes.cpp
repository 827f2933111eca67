#include "records/strategy_codes.h"

#include "frame/letter_case.h"

namespace tradelib {

namespace {

struct Strategy {
    const char* name;
    int32_t code;
};

// Rows 4 and 5 are negative as signed integers.
constexpr Strategy kStrategies[] = {
    {"Tarn", 0x01000000},
    {"Quell", 0x02000000},
    {"Ombra", 0x07000000},
    {"Lumen", 0x0A000000},
    {"Rivet", static_cast<int32_t>(0xE0000000u)},
    {"Rivet_tuned", static_cast<int32_t>(0xE1000000u)},
    {"Sable", 0x21000000},
    {"QRT", 0x06000000},
    {"NUB", 0x03000000},
    {"ZED", 0x04000000},
    {"ZED2", 0x05000000},
    {"Brindle", 0x11000000},
    {"Vantor", 0x10000000},
    {"Cobalt", kUnknownStrategyCode},
};

}  // namespace

int32_t strategyCode(std::string_view name) {
    for (const Strategy& strategy : kStrategies) {
        if (equalIgnoringCase(name, strategy.name)) return strategy.code;
    }
    return kUnknownStrategyCode;
}

const char* strategyName(int32_t code) {
    for (const Strategy& strategy : kStrategies) {
        if (strategy.code == code) return strategy.name;
    }
    return "INVALID!";
}

}  // namespace tradelib
