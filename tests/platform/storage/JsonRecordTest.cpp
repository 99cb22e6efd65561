/*
 * Checks a small JSON format, an object holding a list of strings under a given key, in both
 * directions. The writer is compared byte for byte, the reader is given tables of texts to accept
 * and to refuse, and a last test passes the writer's output back through the reader.
 */
#include <gtest/gtest.h>

#include "platform/storage/JsonRecord.h"

using namespace platform;

TEST(JsonRecord, WritesCompactJsonWithEscapes) {
    struct Case {
        std::vector<std::string> values;
        std::string want;
    };
    const std::vector<Case> cases{
        {{"dash", "kick"}, R"({"ids":["dash","kick"]})"},
        {{}, R"({"ids":[]})"},
        {{"a\"b", "c\\d", "e/f"}, R"({"ids":["a\"b","c\\d","e/f"]})"},
        {{"l1\nl2\t\r\b\f", std::string("\0\x1f", 2)}, R"({"ids":["l1\nl2\t\r\b\f","\u0000\u001f"]})"},
        {{"\xC3\xA9\xE6\x97\xA5"}, "{\"ids\":[\"\xC3\xA9\xE6\x97\xA5\"]}"},
        {{"bad\xFF"}, "{\"ids\":[\"bad\xEF\xBF\xBD\"]}"},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonRecord::writeStringList("ids", c.values), c.want);
}

TEST(JsonRecord, ReadAcceptsEveryJsonOfTheForm) {
    using List = std::vector<std::string>;
    const std::vector<std::pair<std::string, List>> cases{
        {R"({"ids":["dash","kick"]})", {"dash", "kick"}},
        {" {\n \"ids\" : [ \"dash\" ,\t\"kick\" ] }\n", {"dash", "kick"}},
        {R"({"other":1,"ids":["x"],"more":{"a":[1]}})", {"x"}},
        {R"({"ids":[]})", {}},
        {R"({"ids":["dash","dash"]})", {"dash", "dash"}},
        {R"({"ids":["a\"b","\u00e9\n","\ud83d\ude00"]})", {"a\"b", "\xC3\xA9\n", "\xF0\x9F\x98\x80"}},
    };
    for (const auto& [text, want] : cases) {
        auto got = JsonRecord::readStringList(text, "ids");
        ASSERT_TRUE(got.has_value()) << text;
        EXPECT_EQ(*got, want) << text;
    }
}

TEST(JsonRecord, ReadRejectsEverythingElse) {
    // A list with one element of the wrong type is refused as a whole, with no shortened list
    // returned. The row of 100000 brackets must end in a refusal too, without exhausting the stack
    // through nesting.
    const std::vector<std::string> cases{
        "",
        "   ",
        "dash,kick",
        R"({"ids":["dash","kick"])",
        R"({"ids":["dash",]})",
        R"({"ids":["dash"]} trailing)",
        R"({"ids":["dash"]}{})",
        R"(["dash","kick"])",
        R"("ids")",
        "null",
        R"({})",
        R"({"IDS":["dash"]})",
        R"({"ids":null})",
        R"({"ids":"dash"})",
        R"({"ids":{"0":"dash"}})",
        R"({"ids":["dash",1]})",
        R"({"ids":[["dash"]]})",
        R"({"ids":["dash",null]})",
        R"({'ids':['dash']})",
        "{\"ids\":[\"bad\xFF\"]}",
        "{\"ids\":[\"raw\nnewline\"]}",
        R"({"ids":["\x41"]})",
        R"(/* c */ {"ids":[]})",
        std::string(100000, '['),
    };
    for (const std::string& text : cases)
        EXPECT_FALSE(JsonRecord::readStringList(text, "ids").has_value()) << text.substr(0, 40);
}

TEST(JsonRecord, WrittenTextReadsBack) {
    const std::vector<std::string> values{"dash", "", "q\"b\\s", "\n\t", "\xE6\x97\xA5"};
    auto got = JsonRecord::readStringList(JsonRecord::writeStringList("ids", values), "ids");
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, values);
}
