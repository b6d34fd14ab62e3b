// The text table: every language filled, placeholders kept, the fixed texts word for word and the
// characters the screens and the reminders depend on.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/tables/StringsTemplate.h"

namespace {

// Checks the text table through StringsTemplate's own lookups: Tem finds one row, Lis walks the
// rows and Dic gives the keys in table order. Most language checks loop over kColumns and read a
// row through the member pointer in Column, so one loop body serves each language. Row fetches a
// row that has to exist, while Split, Count and Placeholders turn a text into lists and numbers
// that can be compared with the English text or with fixed values. The tests only read the table,
// so they can run in any order.
struct Column {
    const char* name;
    std::string StringsTemplate::*text;
};

// The list decides which languages the loops below look at: a text column of StringsTemplate
// without an entry here goes unchecked by them. The member pointers also serve as identity, since
// tests compare column.text with &StringsTemplate::text_zh and the like to treat one language
// differently.
const std::vector<Column> kColumns = {
    {"text_zh", &StringsTemplate::text_zh},   {"text_en", &StringsTemplate::text_en},
    {"text_cht", &StringsTemplate::text_cht}, {"text_jp", &StringsTemplate::text_jp},
    {"text_kr", &StringsTemplate::text_kr},   {"text_fr", &StringsTemplate::text_fr},
    {"text_de", &StringsTemplate::text_de},   {"text_ru", &StringsTemplate::text_ru},
    {"text_vi", &StringsTemplate::text_vi},   {"text_it", &StringsTemplate::text_it},
    {"text_br", &StringsTemplate::text_br},
};

// The privacy address: only Chinese and English hold it, the other languages fall back to English.
constexpr std::string_view kPrivacyKey = "10029";

// The order counts, because the row-order test compares this list with the first three keys of the
// table.
const std::vector<std::string> kReminderKeys = {"nextday", "thirdday", "fourthday"};

// The screen-text keys: 10017 to 10022, 10033 and 10034 have no row.
std::vector<std::string> ScreenKeys() {
    // Built in ascending order, which the row-order test relies on when it compares the whole
    // list. 10000 to 10070 are 71 numbers and 8 are skipped, so 63 keys come out.
    std::vector<std::string> keys;
    for (int key = 10000; key <= 10070; ++key) {
        if ((key >= 10017 && key <= 10022) || key == 10033 || key == 10034) continue;
        keys.push_back(std::to_string(key));
    }
    return keys;
}

// The line numbers each story group may have: the level scripts are written against exactly these keys,
// and some groups skip numbers or start at 01 on purpose.
const std::map<int, std::string> kStoryLines = {
    {1001, "00 01 02 03 04"},
    {1002, "00"},
    {1003, "00 01 02"},
    {1004, "00 01 02 03 04 05 06 07"},
    {1005, "00 01 02 03"},
    {1006, "00 01 02"},
    {1007, "00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16"},
    {1008, "00 01 02 03"},
    {1009, "00 01 02 03"},
    {1010, "00 01"},
    {1011, "00 01 02"},
    {1012, "00 01 02 03"},
    {1013, "00 01 02 03 04 05 06 07 08 09 10 11"},
    {1014, "00 01 03"},
    {1015, "00 01 02 03 04"},
    {1016, "00 01 02 03 04 05 06 07 08 09"},
    {1017, "00 01 02 03 04 05 06 08"},
    {1018, "00 01 02 03 04 05"},
    {1019, "00 01 02 03 04 05 06"},
    {1020, "00 01 02 03 04 05"},
    {1021, "00 01 02 03 04 05 06 07 08 09 10 11 12"},
    {1022, "00 01 02 03 04 05"},
    {1023, "00 01 02 03 04 05 06"},
    {1024, "00 01 02 04"},
    {1025, "01 02 03 04 05"},
    {1026, "01 02 03 04"},
    {1027, "01 02 03 04 05 06"},
    {1028, "01 02 03 04 05 06"},
    {1029, "01 02 03 04 05 06"},
    {1030, "01 02 03 04"},
    {1031, "00 01 02 03 04 05 06"},
    {1032, "00"},
    {1033, "00 01 02 03"},
    {1034, "01 02 03 04 05 06"},
    {1035, "01 02 03 04 05"},
    {1036, "01 02 03 04 05"},
    {1037, "00 01 02 03 04"},
    {1038, "00 01 02 03 04 05"},
    {1039, "00 01 02"},
    {1040, "00 01 02 03"},
    {1041, "00 01 02 03 04 05"},
    {1042, "00 01 02 03"},
    {1043, "01 02 03 04 05 06 07"},
    {1044, "01 02 03 04 05 06 07 08 09"},
    {1045, "00 01 02 03 04 05 06"},
    {1046, "00 01"},
    {1047, "00 01"},
    {1048, "00 01"},
    {1049, "00 01 02 03 04 05 06 07 08 09 10 11 12"},
    {1050, "00 01 02 03 04 05 06 07 08"},
    {1051, "00 01 02 04 05 06 07 08 09 10 11 12"},
    {1052, "01 02 03 04"},
    {1053, "01 02 03 04 05"},
    {1054, "01 02 03 04"},
    {1055, "00 01 02"},
    {1056, "00"},
    {1057, "00 01 02 03"},
    {1058, "01 02 03 04 05"},
    {1059, "01 02 03 04"},
    {1060, "01 02 03 04"},
    {1061, "01 02 03 04"},
    {1062, "01 03 04"},
    {1063, "01 02 03 04 05"},
    {1064, "00 01 02 03 04 05 06 07 08 09 10 11"},
    {1065, "00 01 02 03 04 05"},
    {1066, "00 01 02 03 04 05 06"},
    {1067, "00 01 02 03 04 05 06 07 08 09"},
    {1068, "00 01 03 04 05 06 07 08 09"},
    {1069, "01 02 03 04 05 06"},
    {1070, "01 02 03 04"},
    {1071, "01 02 03"},
    {1072, "01 02"},
    {1073, "00"},
    {1074, "00 01"},
    {1075, "00 01 02 03 04 05 06 07 08 09"},
    {1076, "00 01 02 03"},
    {1077, "00 01 02 03"},
    {1078, "00 01 02"},
    {1079, "01 02 03 04 05 06 07 08 09 10"},
    {1080, "01 02 03 04 05 06 07"},
    {1081, "01 02 03 04 05 06 07 08"},
    {1082, "00 01 02 03 04 05 06"},
    {1083, "00 01 02 03 04 05"},
    {1084, "00 01 02 03 04"},
    {1085, "00"},
    {1086, "00"},
    {1087, "00"},
    {1088, "00 01 02 03"},
    {1089, "00 01 02 03 04"},
    {1090, "00 01 02"},
    {1091, "01 02 03 04 05"},
    {1092, "01 02"},
    {1093, "01"},
    {1094, "00 01 02 03 04"},
    {1095, "00 01 02 03 04"},
    {1096, "00"},
    {1097, "00 01 02 03"},
    {1100, "00 01 02 03 04 05"},
    {1101, "00 01 02 03 04 05 06"},
    {1102, "00 01 02 03 04 05 06 07 08 09 10 11 12"},
    {1103, "00 01 02"},
    {1106, "00 01 02 03 04"},
    {1107, "00 01"},
    {1108, "00 01 02 03"},
    {1109, "00 01 02 03 04 05"},
    {1110, "00 01 02 03"},
    {1111, "00 01 02 03 04 05"},
    {1116, "00 01 02 03 04 05"},
    {1117, "00 01 02 03 04"},
    {1118, "00 01"},
    {1119, "00"},
    {1120, "00"},
    {1127, "00 01 02 03"},
    {1128, "00"},
    {1129, "00"},
};

// Looks up a row that the test takes for granted. A missing key is recorded as a failure and an
// empty row comes back, so callers can read fields without a null check and a loop over many keys
// reports each missing one.
const StringsTemplate& Row(std::string_view key) {
    // Static because the function returns a reference: a plain local would be gone by the time the
    // caller reads it.
    static const StringsTemplate missing;
    const StringsTemplate* row = StringsTemplate::Tem(key);
    // The EXPECT form is needed here, as gtest's ASSERT macros return without a value and do not
    // compile in a function that returns something.
    EXPECT_NE(row, nullptr) << "no row " << key;
    return row ? *row : missing;
}

// Cuts the text at each separator and keeps empty parts, so n separators always give n + 1 parts:
// "a|||b" gives "a" and "b", and an empty text gives one empty part. The separator must not be
// empty, or start would never move on.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The search sits in the loop condition, so start jumps past the separator just found only
    // after the part before it has been stored.
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
        parts.push_back(text.substr(start, at - start));
    // The rest after the last separator, or the whole text when there is none.
    parts.push_back(text.substr(start));
    return parts;
}

// Counts without overlap, since the search resumes after the end of each hit: "aa" is found twice
// in "aaaa". It compares bytes, so a character such as "…" is matched as its whole UTF-8 sequence.
// The part must not be empty, or the position would stand still.
size_t Count(const std::string& text, std::string_view part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Broken escaping in the generated rows would show up as invalid UTF-8.
bool IsUtf8(const std::string& text) {
    // No step in the header: i moves by the length of the character just checked, so it always
    // stands on a lead byte.
    for (size_t i = 0; i < text.size();) {
        // char may be signed, and a byte from 0x80 up would then be negative and match the wrong
        // branch below.
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length of the sequence: 0xC3 >> 5 is 0x6, so two
        // bytes, and 0xF0 >> 3 is 0x1E, so four. A byte that cannot start a character, such as
        // 0x80, gets 0.
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xE  ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 0;
        // Has to come before the inner loop, which reads up to length - 1 bytes ahead; a sequence
        // cut off at the end of the text is refused here.
        if (length == 0 || i + length > text.size()) return false;
        // Each following byte must have the form 10xxxxxx, which the mask 0xC0 reduces to 0x80.
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// The "{n}" placeholders of a text, sorted, and whether any brace stands outside one.
std::vector<std::string> Placeholders(const std::string& text, bool& strayBrace) {
    // Static, so the pattern is compiled once and not for each text. It wants at least one digit,
    // so "{}" or "{x}" is no placeholder and its braces count as stray.
    static const std::regex placeholder(R"(\{\d+\})");
    std::vector<std::string> found;
    // The default-constructed iterator end marks the end of the matches.
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
        found.push_back(it->str());
    // With the well-formed placeholders cut out, any brace still left is a stray one.
    const std::string rest = std::regex_replace(text, placeholder, "");
    strayBrace = rest.find_first_of("{}") != std::string::npos;
    // Sorting lets a translation put the placeholders in another order than English. Repeated ones
    // stay in the list, so their number has to agree too.
    std::sort(found.begin(), found.end());
    return found;
}

TEST(StringsTemplateTest, EveryRowHasValidTextInEveryLanguage) {
    // Without rows the loops below would check nothing and the test would pass.
    ASSERT_FALSE(StringsTemplate::Dic().Keys().empty());
    for (const StringsTemplate* row : StringsTemplate::Lis()) {
        for (const Column& column : kColumns) {
            SCOPED_TRACE(row->key + " " + column.name);
            const std::string& text = row->*column.text;
            EXPECT_TRUE(IsUtf8(text));
            // True for the privacy row in nine of the eleven columns, all but Chinese (text_zh)
            // and English.
            const bool keptEmpty = row->key == kPrivacyKey && column.text != &StringsTemplate::text_zh &&
                                   column.text != &StringsTemplate::text_en;
            if (keptEmpty) {
                // Empty is required here, not just allowed: the fallback depends on the column
                // holding no text.
                EXPECT_EQ(text, "");
                continue;
            }
            // Must stop the test before the end check: for an empty text, size() - 1 wraps round
            // to the same value as npos, so that comparison would pass.
            ASSERT_FALSE(text.empty());
            // A stray space or line break at either end shows in the bubble; "10068" ends with one on
            // purpose.
            if (row->key != "10068") {
                // Holds only if the last character is neither a space nor a line break.
                EXPECT_EQ(text.find_last_not_of(" \n"), text.size() - 1);
            }
            EXPECT_EQ(text.find_first_not_of(" \n"), 0u);
            // Carriage returns are refused anywhere in the text, not just at its ends.
            EXPECT_EQ(text.find('\r'), std::string::npos);
        }
    }
}

TEST(StringsTemplateTest, PlaceholdersMatchTheEnglishText) {
    for (const StringsTemplate* row : StringsTemplate::Lis()) {
        bool stray = false;
        // English is the reference, so its own braces are checked first. Placeholders overwrites
        // stray on each call, so the flag has to be read before the next call.
        const std::vector<std::string> english = Placeholders(row->text_en, stray);
        EXPECT_FALSE(stray) << row->key;
        for (const Column& column : kColumns) {
            const std::string& text = row->*column.text;
            if (text.empty()) continue;  // falls back to English
            SCOPED_TRACE(row->key + " " + column.name + ": " + text);
            // This call also sets stray for the line after it, so the two checks have to stay in
            // this order.
            EXPECT_EQ(Placeholders(text, stray), english);
            EXPECT_FALSE(stray);
        }
    }
    // The screens fill these, so a lost placeholder would drop the number or the price.
    for (const char* key : {"10028", "10037", "10043", "10061", "10065", "10066", "10069"})
        EXPECT_EQ(Count(Row(key).text_en, "{0}"), 1u) << key;
}

TEST(StringsTemplateTest, RowsRunRemindersThenStoryThenScreenTexts) {
    const std::vector<std::string> keys = StringsTemplate::Dic().Keys();
    // Guards begin() + 3 below, which would run past the end of a shorter list.
    ASSERT_GE(keys.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 3), kReminderKeys);

    std::vector<std::string> story, screen;
    for (size_t i = 3; i < keys.size(); ++i) {
        const std::string& key = keys[i];
        SCOPED_TRACE(key);
        // Has to hold before std::stoi below, which throws when a key does not start with a
        // number.
        ASSERT_TRUE(std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }));
        ASSERT_TRUE(key.size() == 6 || key.size() == 5);
        if (key.size() == 6) {
            // Once a five-digit key has been seen, no six-digit key may follow, which keeps the
            // two blocks from mixing.
            EXPECT_TRUE(screen.empty()) << "story text after the screen texts";
            const int group = std::stoi(key.substr(0, 4));
            // Only the outer bounds of kStoryLines; whether a group inside them exists is checked
            // in StoryGroupsHoldExactlyTheirFixedLines.
            EXPECT_TRUE(group >= 1001 && group <= 1129);
            story.push_back(key);
        } else {
            screen.push_back(key);
        }
    }
    // Comparing as strings gives the numeric order here, because the story keys all have six
    // digits.
    EXPECT_TRUE(std::is_sorted(story.begin(), story.end()));
    // Comparing whole lists catches a missing, an extra and a misplaced screen text at once.
    EXPECT_EQ(screen, ScreenKeys());
    EXPECT_EQ(keys.back(), "10070");
}

// Tries the two ends of the first gap, both single gaps, the number just past the last row, a
// prefix of real keys and the empty key. None may resolve to a neighbouring or partly matching
// row.
TEST(StringsTemplateTest, ScreenTextsWithoutARowFindNothing) {
    for (const char* key : {"10017", "10022", "10033", "10034", "10071", "100", ""})
        EXPECT_EQ(StringsTemplate::Tem(key), nullptr) << key;
    // Two null pointers would compare equal below, so the row must be known to exist first.
    ASSERT_NE(StringsTemplate::Tem("10000"), nullptr);
    // Compares addresses: the number and the string form of a key must lead to the very same row.
    EXPECT_EQ(StringsTemplate::Tem(10000), StringsTemplate::Tem("10000"));
}

TEST(StringsTemplateTest, StoryGroupsHoldExactlyTheirFixedLines) {
    // Within a group the keys stay in table order, so the comparison below checks the order of the
    // lines as well as their presence.
    std::map<int, std::vector<std::string>> byGroup;
    // Six characters mean a story key. The reminder keys have seven, eight and nine, so std::stoi
    // sees only digits here.
    for (const std::string& key : StringsTemplate::Dic().Keys())
        if (key.size() == 6) byGroup[std::stoi(key.substr(0, 4))].push_back(key);
    ASSERT_FALSE(byGroup.empty());

    // Groups are written one scene at a time, so only the groups present are checked; a line the
    // scripts do not name is dead text, a missing one shows an empty bubble.
    for (const auto& [group, keys] : byGroup) {
        SCOPED_TRACE(group);
        // Reports an unknown group by its number and stops before kStoryLines.at would throw.
        ASSERT_TRUE(kStoryLines.contains(group)) << "no such story group";
        // Rebuilds the full keys from the fixed line numbers: group 1014 with "00 01 03" gives
        // 101400, 101401 and 101403.
        std::vector<std::string> expected;
        for (const std::string& line : Split(kStoryLines.at(group), " "))
            expected.push_back(std::to_string(group) + line);
        EXPECT_EQ(keys, expected);
    }
}

// The stories the game ships so far, whole: every line of their groups, in every language.
TEST(StringsTemplateTest, TheFirstTenStoriesHaveEveryLineInEveryLanguage) {
    // Walks from the fixed lines to the table, the other way round from the test before, so a
    // group that is wholly absent fails here.
    for (const auto& [group, lines] : kStoryLines) {
        // The map is sorted by group, so the first one above 1030 ends the range.
        if (group > 1030) break;
        for (const std::string& line : Split(lines, " ")) {
            const std::string key = std::to_string(group) + line;
            const StringsTemplate* row = StringsTemplate::Tem(key);
            ASSERT_NE(row, nullptr) << key;
            for (const Column& column : kColumns)
                EXPECT_FALSE((row->*column.text).empty()) << key << " " << column.name;
        }
    }
}

TEST(StringsTemplateTest, TheLighthouseQuestionMarksReadAsGivenInEveryLanguage) {
    const StringsTemplate& row = Row("100401");
    for (const Column& column : kColumns) {
        // The wide question mark takes three bytes in UTF-8 and the plain one takes one, so a
        // mix-up of the two forms makes the strings differ. Korean uses the plain form, unlike the
        // other two East Asian languages.
        const bool fullWidth = column.text == &StringsTemplate::text_zh ||
                               column.text == &StringsTemplate::text_cht ||
                               column.text == &StringsTemplate::text_jp;
        EXPECT_EQ(row.*column.text, fullWidth ? "？？？" : "???") << column.name;
    }
}

TEST(StringsTemplateTest, FirstStoryLineReadsAsGivenInEveryLanguage) {
    const StringsTemplate& row = Row("100100");
    EXPECT_EQ(row.text_zh, "我回来啦，宝贝！");
    EXPECT_EQ(row.text_en, "I'm home, baby!");
    EXPECT_EQ(row.text_cht, "寶貝，我回來了！");
    EXPECT_EQ(row.text_jp, "ただいまベイビー！");
    EXPECT_EQ(row.text_kr, "나 집에 왔어, 자기!");
    EXPECT_EQ(row.text_fr, "Je suis rentrée, bébé !");
    EXPECT_EQ(row.text_de, "Ich bin zu Hause, Liebling!");
    EXPECT_EQ(row.text_ru, "Я дома, милый!");
    EXPECT_EQ(row.text_vi, "Em về rồi, anh yêu!");
    EXPECT_EQ(row.text_it, "Sono a casa, tesoro!");
    EXPECT_EQ(row.text_br, "Cheguei, amor!");
}

// Compares byte for byte, so the wide "！" of 10016, the single "…" of 10023, the line break in
// 10062 and the space at the end of 10068 all count. A change to one of these English texts has to
// be made here as well.
TEST(StringsTemplateTest, EnglishTextsAreWordForWord) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"nextday",
         "A brand new day with brand new challenges!😄 What are you waiting for? New levels every week, don't "
         "miss any!😄|||Hey mate!😄 Come have some fun now!😄New levels every week, don't miss any!|||What a "
         "busy day!😄 Come on play and relax now!😄New levels every week, don't miss any!"},
        {"thirdday", "Hey mate!😄 Come have some fun now!😄New levels every week, don't miss any!"},
        {"fourthday", "What a busy day!😄 Come on play and relax now!😄New levels every week, don't miss any!"},
        {"10000", "Click too often, please try again later!"},
        {"10001", "TAP TO START"},
        {"10002", "NO ADS"},
        {"10003", "LEVELS"},
        {"10004", "OPTIONS"},
        {"10005", "Connect with us!"},
        {"10006", "Get it"},
        {"10007", "RESTART"},
        {"10008", "NEXT LEVEL!"},
        {"10009", "CONTINUE"},
        {"10010", "FREE"},
        {"10011", "Lose it"},
        {"10012", "DAILY REWARD"},
        {"10013", "Internet connection lost, please check it out and try again."},
        {"10014", "Ads are not ready yet. Please try again in a few seconds."},
        {"10015", "You are here!"},
        {"10016", "Pass previous levels to unlock！"},
        {"10023", "Loading…"},
        {"10024", "NEW SKIN UNLOCKED"},
        {"10025", "I am playing #Snoopwell! Let's play together!"},
        {"10026", "The video is not finished playing."},
        {"10027", "SKIP"},
        {"10028", "DAY{0}"},
        {"10030", "Skin"},
        {"10031", "Base"},
        {"10032", "Not Enough Money"},
        {"10035", "Congratulations!"},
        {"10036", "OK"},
        {"10037", "LEVEL {0}"},
        {"10038", "Once you miss it, it may be gone forever!"},
        {"10039", "Update to the latest version before starting levels."},
        {"10040", "GAME OVER"},
        {"10041", "New Item!"},
        {"10042", "Base Upgrade"},
        {"10043", "Finish floor {0} first"},
        {"10044", "Claim it in your base"},
        {"10045", "SOLD OUT"},
        {"10046", "SOLD OUT"},
        {"10047", "Case closed!"},
        {"10048", "Your client is especially pleased!"},
        {"10049", "World of Woocraft"},
        {"10050", "Pink Witch"},
        {"10051", "Cleopatra"},
        {"10052", "Premium Stories"},
        {"10053", "Coming Soon"},
        {"10054", "Complete"},
        {"10055", "Claim it in Premium Stories"},
        {"10056", "PLAY"},
        {"10057", "FULL"},
        {"10058", "REFILL"},
        {"10059", "NO ENERGY LEFT"},
        {"10060", "wait until you got one or press the refill button!"},
        {"10061", "YOU HAVE {0} LEFT"},
        {"10062", "FULL ENERGY\nEnergy is full for the adventure!"},
        {"10063", "ALL IN ONE BUNDLE"},
        {"10064", "NO ADS!"},
        {"10065", "New skin x {0}!"},
        {"10066", "New furniture decoration X {0}!"},
        {"10067", "For life"},
        {"10068", "This is a one time offer only. "},
        {"10069", "Price will revert to {0} once you exit the screen."},
        {"10070", "SHOP"},
        {"100400", "Help!!!"},
        {"100706", "What's the password?"},
    };
    // Row returns an empty row for a missing key, so the loop goes on and names each key that
    // fails.
    for (const auto& [key, english] : cases) EXPECT_EQ(Row(key).text_en, english) << key;
    // The two "SOLD OUT" rows tell apart in Chinese.
    EXPECT_EQ(Row("10045").text_zh, "售光");
    EXPECT_EQ(Row("10046").text_zh, "该部件已售罄");
}

TEST(StringsTemplateTest, PrivacyAddressIsEnglishAndChineseOnly) {
    const StringsTemplate& row = Row(kPrivacyKey);
    // With a start position of 0, rfind can only match at the very beginning, which makes this a
    // prefix test.
    EXPECT_EQ(row.text_en.rfind("https://", 0), 0u) << row.text_en;
    // No space anywhere, so the text is the bare address without words around it.
    EXPECT_EQ(row.text_en.find(' '), std::string::npos);
    EXPECT_EQ(row.text_zh, row.text_en);
}

TEST(StringsTemplateTest, ReminderAlternativesKeepTheirShapeInEveryLanguage) {
    for (const Column& column : kColumns) {
        SCOPED_TRACE(column.name);
        // Split by the same separator as the language under test, so alternatives are compared by
        // position.
        const std::vector<std::string> english = Split(Row("nextday").text_en, "|||");
        const std::vector<std::string> choices = Split(Row("nextday").*column.text, "|||");
        // The scheduling picks one of three at random; an empty or missing one sends a blank reminder.
        ASSERT_EQ(choices.size(), 3u);
        // Counted for each alternative and not for the whole text, so an emoji moved from one to
        // another is noticed. In English each of the three has two.
        for (size_t i = 0; i < choices.size(); ++i) {
            EXPECT_FALSE(choices[i].empty()) << i;
            EXPECT_EQ(Count(choices[i], "😄"), Count(english[i], "😄")) << i;
        }
        // The single reminders are the second and third alternatives on their own.
        EXPECT_EQ(Row("thirdday").*column.text, choices[1]);
        // Must be equal to the byte, so a change to the second or third alternative has to be made
        // in the single reminder's row too, in the same language.
        EXPECT_EQ(Row("fourthday").*column.text, choices[2]);
    }
}

TEST(StringsTemplateTest, SpecialCharactersStayWhereTheScreensExpectThem) {
    for (const Column& column : kColumns) {
        SCOPED_TRACE(column.name);
        // Title, line break, subtitle.
        const std::vector<std::string> energy = Split(Row("10062").*column.text, "\n");
        // Exactly one line break gives two parts; the check stops the test before energy[1] could
        // be read out of range.
        ASSERT_EQ(energy.size(), 2u);
        EXPECT_FALSE(energy[0].empty());
        EXPECT_FALSE(energy[1].empty());

        const std::string& loading = Row("10023").*column.text;
        // The one-character ellipsis is required, once, and three separate dots are refused in the
        // next check.
        EXPECT_EQ(Count(loading, "…"), 1u) << loading;
        EXPECT_EQ(loading.find("..."), std::string::npos);

        const std::string& locked = Row("10016").*column.text;
        // The wide exclamation mark is expected in each language, also in those written with Latin
        // letters.
        EXPECT_TRUE(locked.ends_with("！")) << locked;

        const std::string& offer = Row("10068").*column.text;
        // Exactly one space at the end. EveryRowHasValidTextInEveryLanguage leaves this row out of
        // its end check, so the rule for it is kept here.
        EXPECT_TRUE(offer.ends_with(" ") && !offer.ends_with("  ")) << '"' << offer << '"';

        // The share text carries the game's tag untranslated.
        EXPECT_NE((Row("10025").*column.text).find("#Snoopwell"), std::string::npos);
    }
}

}  // namespace
