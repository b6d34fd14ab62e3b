// Store products and the consent texts, and the game's name in every text.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/tables/GDPRTemplate.h"
#include "data/tables/StoreTemplate.h"
#include "data/tables/StringsTemplate.h"

namespace {

// Pins the order of the products as well as their values, so adding, removing or moving a row
// means changing the expected list too.
TEST(TableStoreTest, ProductsInOrderWithTheirPrices) {
    const std::vector<std::pair<std::string, float>> expected = {{"NoAds", 2.99f},
                                                                 {"Bundle499", 4.99f},
                                                                 {"Bundle299", 2.99f},
                                                                 {"AllInOneBundle699", 6.99f},
                                                                 {"AllInOneBundle499", 4.99f}};
    const auto rows = StoreTemplate::Lis();
    // Stops the test on a difference, since the loop reads both lists with the same index.
    ASSERT_EQ(rows.size(), expected.size());
    std::set<std::string> ids;
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(rows[i]->key, expected[i].first);
        // An exact float comparison: the table must hold the very value that the literal gives,
        // with no tolerance.
        EXPECT_EQ(rows[i]->productPrice, expected[i].second);
        EXPECT_EQ(rows[i]->Icon, "");
        // Store product ids: lower-case letters and digits, one per product.
        ASSERT_FALSE(rows[i]->IapId.empty());
        for (char c : rows[i]->IapId) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << c;
        ids.insert(rows[i]->IapId);
    }
    // A set drops duplicates, so two products sharing an IapId would leave it smaller than the row
    // list.
    EXPECT_EQ(ids.size(), rows.size());
    EXPECT_EQ(StoreTemplate::Tem("NoAds")->productPrice, 2.99f);
    EXPECT_EQ(StoreTemplate::Tem("Bundle999"), nullptr);
    // Keys are case-sensitive.
    EXPECT_EQ(StoreTemplate::Tem("noads"), nullptr);
}

// The keys run without a gap from "@1001" at index 0 to "@1025" at index 24.
TEST(TableStoreTest, ConsentTextsInOrder) {
    const auto rows = GDPRTemplate::Lis();
    ASSERT_EQ(rows.size(), 25u);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->key, "@" + std::to_string(1001 + i));
    // An empty text is still a row, which differs from a key that is missing and gives null.
    EXPECT_EQ(GDPRTemplate::Tem("@1025")->text, "");
    // The "@" is part of the key, so the bare number finds nothing.
    EXPECT_EQ(GDPRTemplate::Tem("1001"), nullptr);
}

// The comparison covers every character, including trailing spaces. Curly apostrophes, bullets and
// no-break spaces are written as escapes because they are hard to tell from plain ones: "@1006"
// has a curly apostrophe, "@1011" a straight one.
TEST(TableStoreTest, ConsentTextsKeepTheirExactCharacters) {
    struct Case {
        const char* key;
        const char* text;
    };
    // Neighbouring literals are joined into one string, so the breaks inside a long text are
    // layout and add no character.
    const Case cases[] = {
        {"@1001", "Make <color=#ff5590>Snoop</color><color=#01cedb>well</color> better and keep it free!"},
        {"@1002",
         "Hi! We hope you\u2019re excited to play Snoopwell. Before you get started, we want to let you "
         "know "
         "that upon getting your consent, we\u2019re going to improve our game with your data. Specifically, "
         "we will be using your data to optimize the gameplay mechanics, performance, and relevant "
         "advertising. "},
        {"@1005", "How your data makes <color=#ff5590>Snoop</color><color=#01cedb>well</color> better!"},
        {"@1006", "Thanks for learning more.\u00a0 Here\u2019s what sharing your data will help us do:"},
        {"@1007",
         "\u25cf Figure out which level(s) people can\u2019t pass which can cause them to quit the "
         "application "
         "and then optimize those bad experiences out of the game.\u00a0"},
        {"@1008", "\u25cf Allow us to fix bugs and problems that occur on people\u2019s devices with ease"},
        {"@1011", "Here's the controls below to adjust which data we can utilize:"},
        {"@1012", "Analytics & Support"},
        {"@1016", "Here's a link to our partner's privacy policy:"},
        {"@1020",
         "If you don't give us consent to use your data, you will be making our ability to support the "
         "application harder. We may not be able to discover what's causing issues within the game, and will "
         "even need to show more ads since our ad partners are paying us less."},
        {"@1023",
         "You are limiting our ability to maintain the game. If you want to fix this issue, please tap "
         "here."},
    };
    for (const Case& c : cases) {
        const GDPRTemplate* row = GDPRTemplate::Tem(c.key);
        ASSERT_NE(row, nullptr) << c.key;
        EXPECT_EQ(row->text, c.text) << c.key;
    }
}

// A text as the player reads it: rich-text tags left out.
std::string Shown(const std::string& text) {
    std::string shown;
    // The flag is set before the append and cleared after it, which drops both brackets along with
    // what lies between them. For example "<b>Hi</b>" becomes "Hi". A "<" that is not closed drops
    // the rest of the text.
    bool inTag = false;
    for (char c : text) {
        if (c == '<') inTag = true;
        if (!inTag) shown += c;
        if (c == '>') inTag = false;
    }
    return shown;
}

// Every place a text names the game reads "Snoopwell", whole, however its letters are coloured.
::testing::AssertionResult NamesTheGameWhole(const std::string& text) {
    // Tags must go first, because a colour change may fall between "Snoop" and "well".
    const std::string shown = Shown(text);
    // Checks each occurrence, moving on one character after a hit. A text without "Snoop" passes,
    // and so does a lower-case "snoop", which is not searched for.
    for (size_t at = shown.find("Snoop"); at != std::string::npos; at = shown.find("Snoop", at + 1))
        if (shown.compare(at, 9, "Snoopwell") != 0)
            return ::testing::AssertionFailure() << "\"" << shown.substr(at, 12) << "\" in: " << shown;
    return ::testing::AssertionSuccess();
}

TEST(TableStoreTest, TheGameIsCalledSnoopwellInEveryText) {
    // Counts the texts that really contain the name. Without it the test would also pass if no
    // text named the game, because NamesTheGameWhole accepts those.
    int naming = 0;
    for (const GDPRTemplate* row : GDPRTemplate::Lis()) {
        EXPECT_TRUE(NamesTheGameWhole(row->text)) << row->key;
        naming += Shown(row->text).find("Snoopwell") != std::string::npos;
    }
    EXPECT_GE(naming, 3) << "the consent pages' headings and their first words name the game";
    // Walks through all the language columns listed here; a new column has to be added to the list
    // to be covered. Pointers avoid copying the strings.
    for (const StringsTemplate* row : StringsTemplate::Lis())
        for (const std::string* text : {&row->text_zh, &row->text_en, &row->text_cht, &row->text_jp,
                                        &row->text_kr, &row->text_fr, &row->text_de, &row->text_ru,
                                        &row->text_vi, &row->text_it, &row->text_br})
            EXPECT_TRUE(NamesTheGameWhole(*text)) << row->key;
    // These two lines test the helper itself. The second text reads "Snoop Well" once its tags are
    // gone, and the space and capital letter must make it fail.
    EXPECT_TRUE(NamesTheGameWhole("<color=#ff5590>Snoop</color><color=#01cedb>well</color>"));
    EXPECT_FALSE(NamesTheGameWhole("<color=#ff5590>Snoop</color> <color=#01cedb>Well</color>"));
}

// A link is "<a href=" address ">" address "</a>".
bool IsLink(const std::string& line) {
    const std::string open = "<a href=";
    // The first ">" ends the opening tag, so the address itself cannot contain that character.
    const size_t close = line.find('>');
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. It also guarantees that the ">" lies at or after the end of the opening text, so the
    // length below cannot wrap around.
    if (line.rfind(open, 0) != 0 || close == std::string::npos) return false;
    const std::string address = line.substr(open.size(), close - open.size());
    // Rebuilding the line from the address and comparing it whole refuses a different visible
    // address and any extra text before or after the link.
    return !address.empty() && line == open + address + ">" + address + "</a>";
}

TEST(TableStoreTest, ConsentLinksAreAnchorsOfTheirAddress) {
    const std::string links = GDPRTemplate::Tem("@1017")->text;
    std::vector<std::string> lines;
    size_t start = 0;
    // Cuts the text at each line break and moves start past it. Text after the last break would
    // not be added to the list, which is why the next check wants start to have reached the end.
    for (size_t end; (end = links.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(links.substr(start, end - start));
    EXPECT_EQ(start, links.size()) << "every line ends with a line break";
    ASSERT_EQ(lines.size(), 15u);
    for (const std::string& line : lines) EXPECT_TRUE(IsLink(line)) << line;

    const std::string further = GDPRTemplate::Tem("@1024")->text;
    // This text is one link with no line break after it, unlike the lines of "@1017".
    EXPECT_TRUE(IsLink(further)) << further;
    EXPECT_NE(GDPRTemplate::Tem("@1013")->text.find(" and "), std::string::npos);
    EXPECT_NE(GDPRTemplate::Tem("@1015")->text.find(", "), std::string::npos);
}

}  // namespace
