// The stories played one after another through the executable, as a player plays them: each level's
// right answers tapped once offered, its win screen's Continue into the next level, and after a story's
// last level the home's play button into the next story. The script is written from the shipped
// content: the right answers from each level's script, the tip bonus and the story ends from the tables.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameRun.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kActions = "UiRoot/MainView(Clone)/Actions";
constexpr const char* kWin = "UiRoot/ResultBView(Clone)/";
constexpr const char* kHome = "UiRoot/HomeView(Clone)/";
// A story that ends at this level or later hands the player over to furnishing.
constexpr int kFirstFurnishedLevel = 1005;

Json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return Json::parse(in, nullptr, false);
}

// The rows of a table file by key, each as column name to value.
std::map<std::string, Json> Rows(const std::string& table) {
    const Json doc = ReadJson(std::string(SNOOPWELL_SOURCE_DIR) + "/data/tables/" + table + ".json");
    std::map<std::string, Json> rows;
    if (!doc.is_object()) return rows;
    for (const Json& row : doc["rows"]) {
        Json named;
        for (size_t i = 0; i < doc["columns"].size(); ++i)
            named[doc["columns"][i]["name"].get<std::string>()] = row[i];
        rows[row[0].get<std::string>()] = named;
    }
    return rows;
}

// The right open answer of each choice of a stage, in the order of the choices; empty when the
// stage is not shipped. An open answer whose path reaches "Fail" (not through another choice) is wrong.
std::vector<int> RightAnswers(int stage) {
    static const Json doc = ReadJson(std::string(SNOOPWELL_ASSETS_DIR) + "/Map/levels.json");
    for (const Json& level : doc["levels"]) {
        if (level.begin().value() != stage) continue;
        std::map<int, const Json*> byId;
        std::map<int, const Json*> choices;
        for (const Json& node : level["enties"]) {
            byId[node["Id"].get<int>()] = &node;
            if (node.value("t", 0) == 2) choices[node.value("Index", 1)] = &node;
        }
        const auto fails = [&byId](int start) {
            std::vector<int> todo{start};
            std::set<int> seen;
            while (!todo.empty()) {
                const int id = todo.back();
                todo.pop_back();
                if (!seen.insert(id).second || !byId.count(id)) continue;
                const Json& node = *byId[id];
                if (node.value("n", "") == "Fail") return true;
                if (node.value("t", 0) == 2) continue;
                for (const Json& next : node.value("act", Json::array())) todo.push_back(next.get<int>());
            }
            return false;
        };
        std::vector<int> right;
        for (const auto& [index, choice] : choices) {
            const Json& act = (*choice)["act"];
            right.push_back(act.size() > 0 && !fails(act[0].get<int>()) ? 0 : 1);
        }
        return right;
    }
    return {};
}

class StoryChainOf : public e2e::GameRun, public ::testing::WithParamInterface<int> {};

TEST_P(StoryChainOf, LevelsFollowEachOtherFromEachWinIntoTheNextAndOnIntoTheNextStory) {
    const auto levels = Rows("LevelResourceTemplate");
    const auto stories = Rows("StoryTemplate");
    ASSERT_TRUE(stories.count(std::to_string(GetParam())));
    std::vector<int> story;
    std::stringstream list(stories.at(std::to_string(GetParam()))["Levels"].get<std::string>());
    for (std::string level; std::getline(list, level, ',');) story.push_back(std::stoi(level));
    ASSERT_FALSE(story.empty());

    std::string script;
    int outfitBar = 0;  // a player who starts at the story's first level has an empty bar
    for (int level : story) {
        const Json& row = levels.at(std::to_string(level));
        // A first pass fills the outfit bar; a full one brings the outfit reward, which leads on to the
        // tip bonus or the furniture like a plain win: odd stories let the outfit go, even ones watch its
        // video to the end.
        outfitBar += row["Present"].get<int>();
        const bool outfitReward = outfitBar >= 100;
        if (outfitReward) outfitBar = 0;
        const std::vector<int> right = RightAnswers(row["ResourceIndex"].get<int>());
        ASSERT_FALSE(right.empty()) << "level " << level << " plays a stage that is not shipped";
        // The win's buttons wait behind an outfit reward.
        script += "# level " + std::to_string(level) + "\n" + Answers(right) + "wait-active 90 " +
                  (outfitReward ? std::string("UiRoot/ChangeSkinView(Clone)/btns/Change")
                                : std::string(kWin) + "btns/Double") +
                  "\nwait-inactive 15 DesktopAdvert\n";
        if (outfitReward)
            script += GetParam() % 2 == 1 ? "wait-active 10 UiRoot/ChangeSkinView(Clone)/btns/NoThanks\n"
                                            "tap UiRoot/ChangeSkinView(Clone)/btns/NoThanks\n"
                                            "run 0.5\n"
                                          : "wait-active 10 UiRoot/ChangeSkinView(Clone)/btns/Change\n"
                                            "run 1.2\n"
                                            "tap UiRoot/ChangeSkinView(Clone)/btns/Change\n"
                                            "run 3\n"
                                            "wait-inactive 10 DesktopAdvert\n"
                                            "wait-inactive 5 UiRoot/ChangeSkinView(Clone)\n";
        if (row["GoldBonus"].get<int>() == 1)
            script +=
                "wait-active 5 UiRoot/RemunerationView(Clone)/btns/NoThanks\n"
                "tap UiRoot/RemunerationView(Clone)/btns/NoThanks\n"
                "run 0.5\n";
        // A level that brings furniture offers it on the delivery car; this player lets it go.
        else if (row["Bonus"].get<int>() == 1)
            script +=
                "wait-active 5 UiRoot/ChangeFurnitureView(Clone)/btns/NoThanks\n"
                "tap UiRoot/ChangeFurnitureView(Clone)/btns/NoThanks\n"
                "run 0.5\n";
        script +=
            std::string("wait-active 10 ") + kWin + "btns/Continue\n" + "tap " + kWin + "btns/Continue\n";
    }
    // The first story's end leads home, whose play button starts the next story; later ends lead into
    // furnishing, whose next-level button does. Where the next story is not shipped, that button stays.
    const int next = story.back() + 1;
    const bool nextShipped =
        !RightAnswers(levels.at(std::to_string(next))["ResourceIndex"].get<int>()).empty();
    const std::string play = next >= kFirstFurnishedLevel
                                 ? "UiRoot/DecorationView(Clone)/Con/UiNode/NextLevelButton"
                                 : std::string(kHome) + "ClickArea";
    script += "wait-active 15 " + play + "\n" + "run 1\n" + "tap " + play + "\n";
    script += nextShipped ? std::string("wait-active 90 ") + kActions + "/0\n"
                          : "run 2\nexpect-active " + play + "\n";

    StoreReachedLevel(story.front());
    std::string log;
    ASSERT_EQ(Run("--headless --log --scene GameScene --script " + Write("chain.txt", script).string(), log),
              0)
        << log.substr(log.size() > 6000 ? log.size() - 6000 : 0);
    EXPECT_EQ(Stored("MAX_UNLOCK_LEVEL"), next);
    EXPECT_EQ(Stored("currlevelId"), next);
}

INSTANTIATE_TEST_SUITE_P(Shipped, StoryChainOf, ::testing::Range(1, 11),
                         [](const auto& info) { return "Story" + std::to_string(info.param); });

}  // namespace
