#include <gtest/gtest.h>

#include "frame/log.h"
#include "tradelib.h"

namespace {

TEST(Version, ComparesWithTheLibraryVersionAsUnsignedBytes) {
    struct Case {
        const char* version;
        int32_t expected;
    };
    const Case cases[] = {
        {TL_VERSION, 0}, {"1.00825", 0},  {"1.00826", -1}, {"1.0082", 1},  {"", 1},
        {"1.008250", -1}, {"1.00824", 1},  {"\xFF", -1}, {"0.9", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(libInit(c.version), c.expected) << c.version;
    EXPECT_EQ(libInit(nullptr), 1);
}

TEST(Log, InitAndExitAddressOneSilentInstance) {
    const int32_t first = logInit("C:\\terminal\\tradelib.log");
    EXPECT_NE(first, 0);
    EXPECT_EQ(logInit(""), first);
    EXPECT_EQ(logInit(nullptr), first);
    EXPECT_EQ(logExit(), first);
    logDebug("anything");
    logDebug(nullptr);

    tradelib::CLog* log = tradelib::CLog::instance();
    ASSERT_NE(log, nullptr);
    EXPECT_FALSE(log->hasStream());
    EXPECT_TRUE(log->path().empty());  // a start without a stream stores nothing
}

TEST(Log, MessagesWithoutAStreamAreDroppedAndMarked) {
    tradelib::CLog::initInstance(nullptr);
    tradelib::CLog::lineMessage("value %d", 5);
    EXPECT_TRUE(tradelib::CLog::instance()->writeRefused());
    tradelib::CLog::exitInstance();
    EXPECT_EQ(tradelib::CLog::instance(), nullptr);
    tradelib::CLog::rawMessage("after exit %s\n", "dropped");  // no instance: nothing happens
    EXPECT_NE(logExit(), 0);  // the log comes back on demand
    EXPECT_NE(tradelib::CLog::instance(), nullptr);
}

}  // namespace
