/*
 * Checks the JSON reader and writer on records declared with ENGINE_JSON_RECORD. The writer must
 * give exact text: members in declared order, numbers that read back to the same value, and
 * non-finite floats as strings. The reader must restore equal records, report the path of the
 * member that failed and leave the target alone on error. FromJson starts from default values,
 * while FromJsonOverwrite changes just the members present in the text.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/data/Json.h"
#include "engine/data/OrderedMap.h"

namespace datajsontest {

struct Clue {
    std::string id;
    int weight = 1;
    bool operator==(const Clue&) const = default;
};
ENGINE_JSON_RECORD(Clue, id, weight)

enum class Mood { Calm = 0, Angry = 2 };

// Members deliberately not in alphabetical order: the text must follow the declaration.
struct Suspect {
    // A default that is not empty, so a test can tell a member reset to its default from one that
    // was merely blanked.
    std::string name = "nobody";
    std::int64_t bounty = 0;
    float height = 0;
    double score = 0;
    bool guilty = false;
    Mood mood = Mood::Calm;
    std::vector<Clue> clues;
    std::array<int, 3> position{};
    engine::OrderedMap<std::string, int> notes;
    std::optional<Clue> alibi;
    std::optional<int> age;
    std::vector<std::vector<std::string>> aliases;
    bool operator==(const Suspect&) const = default;
};
ENGINE_JSON_RECORD(Suspect, name, bounty, height, score, guilty, mood, clues, position, notes, alibi, age,
                   aliases)

struct Limits {
    // Members at the edges of their types: 64-bit values that do not fit a double exactly, and a
    // byte that must be written as a number and not as a character.
    std::int64_t low = 0;
    std::uint64_t high = 0;
    std::uint8_t small = 0;
    int plain = 0;
    bool operator==(const Limits&) const = default;
};
ENGINE_JSON_RECORD(Limits, low, high, small, plain)

}  // namespace datajsontest

namespace engine {
namespace {

using datajsontest::Clue;
using datajsontest::Suspect;

Suspect MakeSuspect() {
    Suspect s;
    s.name = "Ada \"the fox\"";
    // A double would round this to 9007199254740992, so a reader or writer that goes through
    // double fails the comparison.
    s.bounty = 9007199254740993;  // beyond a double's exact integers
    // Must be written as 1.7. Widening the float to double first would print extra digits.
    s.height = 1.7f;
    s.score = 0.1;
    s.guilty = true;
    s.mood = datajsontest::Mood::Angry;
    s.clues = {{"pipe", 3}, {"glove", 1}};
    s.position = {4, -2, 0};
    // Inserted against alphabetical order, so the output shows whether the map keeps insertion
    // order.
    s.notes["zeta"] = 1;
    s.notes["alpha"] = 2;
    s.alibi = Clue{"cinema", 2};
    s.aliases = {{"A"}, {}};
    return s;
}

TEST(DataJson, WritesMembersInDeclaredOrderWithInvariantNumbers) {
    // The empty optional age is written as null and not left out, the enum as its number 2, and
    // the quotes in the name are escaped.
    EXPECT_EQ(
        Json::ToJson(MakeSuspect()),
        R"({"name":"Ada \"the fox\"","bounty":9007199254740993,"height":1.7,"score":0.1,"guilty":true,)"
        R"("mood":2,"clues":[{"id":"pipe","weight":3},{"id":"glove","weight":1}],"position":[4,-2,0],)"
        R"("notes":{"zeta":1,"alpha":2},"alibi":{"id":"cinema","weight":2},"age":null,"aliases":[["A"],[]]})");
}

TEST(DataJson, PrettyIndentsByFourSpaces) {
    EXPECT_EQ(Json::ToJson(Clue{"pipe", 3}, true), "{\n    \"id\": \"pipe\",\n    \"weight\": 3\n}");
    EXPECT_EQ(Json::ToJson(std::vector<int>{}, true), "[]");
}

TEST(DataJson, RoundTripsNestedRecord) {
    Suspect original = MakeSuspect();
    for (bool pretty : {false, true}) {
        Suspect back;
        ASSERT_TRUE(Json::FromJson(Json::ToJson(original, pretty), back));
        EXPECT_EQ(back, original);
        // Checks the key order on its own, so a reader that sorted the notes would be caught here.
        EXPECT_EQ(back.notes.Keys(), (std::vector<std::string>{"zeta", "alpha"}));
    }
}

TEST(DataJson, IntegersKeepTheirFullRange) {
    datajsontest::Limits limits{std::numeric_limits<std::int64_t>::min(),
                                std::numeric_limits<std::uint64_t>::max(), 255, -1};
    std::string text = Json::ToJson(limits);
    EXPECT_EQ(text, R"({"low":-9223372036854775808,"high":18446744073709551615,"small":255,"plain":-1})");
    datajsontest::Limits back;
    ASSERT_TRUE(Json::FromJson(text, back));
    EXPECT_EQ(back, limits);
    // Integral numbers written as doubles by other tools still read.
    ASSERT_TRUE(Json::FromJson(R"({"plain":3.0,"small":1e2})", back));
    EXPECT_EQ(back.plain, 3);
    EXPECT_EQ(back.small, 100);
}

TEST(DataJson, FloatingPointValuesRoundTrip) {
    // Covers values with no exact binary form, a tiny negative, the largest finite float and
    // negative zero.
    const float floats[] = {0.1f, 1.0f / 3.0f, -2.5e-8f, 3.4028235e38f, 1e15f, -0.0f};
    for (float f : floats) {
        float back = 0;
        ASSERT_TRUE(Json::FromJson(Json::ToJson(f), back)) << Json::ToJson(f);
        EXPECT_EQ(back, f);
    }
    // Large and small magnitudes switch to an upper-case exponent with a sign and at least two
    // digits, while 1.0 is written as plain 1.
    EXPECT_EQ(Json::ToJson(1e15), "1E+15");
    EXPECT_EQ(Json::ToJson(std::vector<double>{1.0, 1e-5}), "[1,1E-05]");
    // JSON has no NaN or infinity: they travel as text and come back.
    std::vector<float> specials{std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(), std::nanf("")};
    std::string text = Json::ToJson(specials);
    EXPECT_EQ(text, R"(["Infinity","-Infinity","NaN"])");
    std::vector<float> back;
    ASSERT_TRUE(Json::FromJson(text, back));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0], specials[0]);
    EXPECT_EQ(back[1], specials[1]);
    // NaN is not equal to itself, so it cannot be checked with EXPECT_EQ as the infinities are.
    EXPECT_TRUE(std::isnan(back[2]));
}

TEST(DataJson, BadTextOrWrongTypeLeavesTargetUntouched) {
    struct Case {
        const char* text;
        const char* logged;  // part of the error line
    };
    // The later cases name the full path of the bad value, with array indexes and map keys, so
    // 'clues[1].id' is the second clue. The bounty 18446744073709551615 fits an unsigned 64-bit
    // integer but not the signed member, which ends at 9223372036854775807.
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{", "not valid JSON"},
        {R"({"name":"x",})", "not valid JSON"},
        {"[1,2]", "(root)' expects an object"},
        {R"({"name":5})", "'name' expects a string"},
        {R"({"bounty":1.5})", "'bounty' expects an integer"},
        {R"({"bounty":18446744073709551615})", "'bounty' number 18446744073709551615 is out of range"},
        {R"({"guilty":1})", "'guilty' expects true or false"},
        {R"({"height":"tall"})", "'height' expects a number, got a string"},
        {R"({"clues":[{"id":"a"},{"id":7}]})", "'clues[1].id' expects a string"},
        {R"({"position":[1,2]})", "'position' expects an array of 3 items"},
        {R"({"notes":{"a":1,"b":"x"}})", "'notes.b' expects an integer"},
        {R"({"alibi":3})", "'alibi' expects an object"},
        {R"({"age":null,"aliases":[["a",1]]})", "'aliases[0][1]' expects a string"},
        {R"({"clues":null})", "'clues' expects an array, got null"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // Starts from a filled record, so a member changed before the failure would show. With
        // 'clues[1].id' the first clue is valid, yet it must not reach the target.
        Suspect target = MakeSuspect();
        EXPECT_FALSE(Json::FromJson(c.text, target)) << c.text;
        EXPECT_FALSE(Json::FromJsonOverwrite(c.text, target)) << c.text;
        EXPECT_EQ(target, MakeSuspect()) << c.text;
        // One error for each of the two calls: a failure stops at the first problem and is not
        // reported twice.
        EXPECT_EQ(log.Count(LogType::Error), 2u) << c.text;
        EXPECT_TRUE(log.Contains(LogType::Error, c.logged))
            << c.text << " logged: " << (log.Entries().empty() ? "" : log.Entries()[0].message);
    }
}

TEST(DataJson, OverwriteKeepsAbsentMembersWhileFromJsonResetsThem) {
    // The member "unknown" has no counterpart in Suspect and is skipped without failing the read.
    const char* text = R"({"guilty":false,"alibi":{"weight":9},"unknown":[1,2]})";

    Suspect overwritten = MakeSuspect();
    ASSERT_TRUE(Json::FromJsonOverwrite(text, overwritten));
    Suspect expected = MakeSuspect();
    expected.guilty = false;
    expected.alibi->weight = 9;  // the nested record is read over too
    // The alibi keeps its id "cinema" and only its weight becomes 9, as merging goes down into
    // nested records.
    EXPECT_EQ(overwritten, expected);

    Suspect fresh = MakeSuspect();
    ASSERT_TRUE(Json::FromJson(text, fresh));
    Suspect defaults;
    // With FromJson the old alibi does not show through: the id falls back to the empty default
    // and only the weight comes from the text.
    defaults.alibi = Clue{"", 9};
    EXPECT_EQ(fresh, defaults);
    EXPECT_EQ(fresh.name, "nobody");
}

TEST(DataJson, NullClearsOptionalAndValueFillsIt) {
    Suspect s = MakeSuspect();
    // The two optionals change in opposite directions: alibi held a value and is emptied by null,
    // while age was empty and is filled with 41.
    ASSERT_TRUE(Json::FromJsonOverwrite(R"({"alibi":null,"age":41})", s));
    EXPECT_FALSE(s.alibi.has_value());
    EXPECT_EQ(s.age, 41);
}

}  // namespace
}  // namespace engine
