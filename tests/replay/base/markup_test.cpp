#include <gtest/gtest.h>

#include <string>

#include "replay/base/markup.h"

namespace {

TEST(Markup, EscapesTextForXmlAndHtml) {
    EXPECT_EQ(replay::xmlEscaped("a<b & \"c\" 'd'>"), "a&lt;b &amp; &quot;c&quot; &apos;d&apos;&gt;");
}

TEST(Markup, JsonStringsEscapeWhatTheirPlaceNeeds) {
    const std::string text = "a\"b\\c\n\x01</script><!--&";
    std::string inScript, inFile;
    replay::appendJsonString(inScript, text, replay::JsonPlace::kScript);
    replay::appendJsonString(inFile, text, replay::JsonPlace::kFile);
    // In a page no string can end its <script> element.
    EXPECT_EQ(inScript, "\"a\\\"b\\\\c\\u000a\\u0001\\u003c/script\\u003e\\u003c!--\\u0026\"");
    // A file of its own keeps markup characters as they are.
    EXPECT_EQ(inFile, "\"a\\\"b\\\\c\\u000a\\u0001</script><!--&\"");
    EXPECT_EQ(replay::scriptSafeJson("{\"note\": \"</script> & <!--\", \"n\": 1}"),
              "{\"note\": \"\\u003c/script\\u003e \\u0026 \\u003c!--\", \"n\": 1}");
}

TEST(Markup, JsonNumbersAreTheShortestThatReadBack) {
    const struct {
        double value;
        const char* json;
    } cases[] = {{0.1, "0.1"},     {0.00001, "1e-05"}, {10000.0, "10000"}, {-1.125, "-1.125"},
                 {1.0 / 3.0, "0.3333333333333333"}, {1.0 / 0.0, "null"}};
    for (const auto& c : cases) {
        std::string text;
        replay::appendJsonNumber(text, c.value);
        EXPECT_EQ(text, c.json);
    }
}

}  // namespace
