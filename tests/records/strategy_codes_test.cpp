#include <cctype>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "tradelib.h"

namespace {

struct Row {
    const char* name;
    uint32_t code;
};
const Row kTable[] = {
    {"Tarn", 0x01000000},   {"Quell", 0x02000000}, {"Ombra", 0x07000000},       {"Lumen", 0x0A000000},
    {"Rivet", 0xE0000000},  {"Rivet_tuned", 0xE1000000}, {"Sable", 0x21000000}, {"QRT", 0x06000000},
    {"NUB", 0x03000000},    {"ZED", 0x04000000},   {"ZED2", 0x05000000},        {"Brindle", 0x11000000},
    {"Vantor", 0x10000000}, {"Cobalt", 0x08000000},
};

std::string withCase(const char* name, int (*change)(int)) {
    std::string text(name);
    for (char& c : text) c = static_cast<char>(change(static_cast<unsigned char>(c)));
    return text;
}

TEST(StrategyCodes, NamesAndCodesConvertBothWaysInAnyLetterCase) {
    for (const Row& row : kTable) {
        const int32_t code = static_cast<int32_t>(row.code);
        EXPECT_EQ(getStrategyCode(row.name), code) << row.name;
        for (const std::string& spelling : {withCase(row.name, ::tolower), withCase(row.name, ::toupper)}) {
            EXPECT_EQ(getStrategyCode(spelling.c_str()), code) << spelling;
            EXPECT_STREQ(getStrategyStr(getStrategyCode(spelling.c_str())), row.name) << spelling;
        }
        EXPECT_STREQ(getStrategyStr(code), row.name);
    }
    EXPECT_LT(getStrategyCode("rivet"), 0);
}

TEST(StrategyCodes, AnyOtherNameGetsTheLastRowsCode) {
    for (const char* name : {"ZED 2", " ZED2", "ZED2 ", "", "ZED22", "Rivet-tuned", "Z\xC9" "D2"}) {
        EXPECT_EQ(getStrategyCode(name), 0x08000000) << '"' << name << '"';
    }
    EXPECT_EQ(getStrategyCode(nullptr), 0x08000000);
}

TEST(StrategyCodes, AnyOtherCodeIsInvalid) {
    for (int32_t code : {0, 0x01000001, 0x09000000, -1, static_cast<int32_t>(0xE0000001u)}) {
        EXPECT_STREQ(getStrategyStr(code), "INVALID!") << code;
    }
}

TEST(MagicNumbers, CompensateWhenEqual) {
    EXPECT_EQ(isMagicCompensate(0x05000012, 0x05000012), 1);
    EXPECT_EQ(isMagicCompensate(0x05000012, 0x05000013), 0);
    EXPECT_EQ(isMagicCompensate(-1, -1), 1);
    EXPECT_EQ(isMagicCompensate(INT32_MIN, INT32_MAX), 0);
}

}  // namespace
