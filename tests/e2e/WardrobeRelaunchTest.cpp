// The wardrobe through the executable: an outfit bought and put on is still worn after the game is
// quit and started again, in the store and on the figure as drawn.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameRun.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/world/Texture2D.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kHome = "UiRoot/HomeView(Clone)/";
constexpr const char* kWardrobe = "UiRoot/NewDressUpView(Clone)/";
const std::string kCells = std::string(kWardrobe) + "DressNode/DressTypeScrollView/Viewport/Content/";

// The wardrobe opened from the home screen and left to idle for the same time in every run, so that
// the figure stands in the same pose whenever a picture is taken.
std::string OpenWardrobe() {
    return std::string("wait-active 15 ") + kHome + "DressButton\n" + "run 1\n" + "tap " + kHome +
           "DressButton\n" + "wait-active 5 " + kCells + "1\n" + "run 2\n";
}

class WardrobeRelaunch : public e2e::GameRun {
protected:
    std::shared_ptr<engine::Texture2D> Picture(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto picture = std::make_shared<engine::Texture2D>();
        if (bytes.empty() || !picture->LoadImage(bytes)) return nullptr;
        return picture;
    }
    // Pixels of the figure's part of the screen (the upper middle, below the counter) that differ.
    static int Differing(const engine::Texture2D& a, const engine::Texture2D& b) {
        int n = 0;
        for (int y = 1250; y < 2150; y += 2)
            for (int x = 280; x < 800; x += 2) {
                const engine::Color32 p = a.GetPixel32(x, y), q = b.GetPixel32(x, y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24) ++n;
            }
        return n;
    }
    std::string StoredText(const std::string& key) {
        EXPECT_TRUE(engine::PlayerPrefs::OpenFile((DataDir() / "prefs.db").string()));
        std::string value = engine::PlayerPrefs::GetString(key);
        engine::PlayerPrefs::Close();
        return value;
    }
};

TEST_F(WardrobeRelaunch, AnOutfitPutOnIsStillWornAfterTheGameStartsAgain) {
    StoreReachedLevel(1006);
    Store("Gold", 300);
    const fs::path before = Dir() / "before.png", after = Dir() / "after.png", again = Dir() / "again.png";
    const std::string first = OpenWardrobe() + "screenshot " + before.string() + "\n" + "tap " + kCells +
                              "5/BG\n" + "run 3\n" + "expect-active " + kCells + "5/Select\n" + "tap " +
                              kWardrobe + "DressNode/CloseBtn\n" + OpenWardrobe() + "screenshot " +
                              after.string() + "\n";
    std::string log;
    ASSERT_EQ(Run("--headless --log --script " + Write("first.txt", first).string(), log), 0) << log;
    EXPECT_EQ(Stored("Gold"), 200);
    const auto record = nlohmann::json::parse(StoredText("NewDressInfoJson"), nullptr, false);
    ASSERT_TRUE(record.is_object()) << StoredText("NewDressInfoJson");
    EXPECT_EQ(record.value("EquipDressIndex", 0), 5);

    const std::string second = OpenWardrobe() + "expect-active " + kCells + "5/Select\n" +
                               "wait-inactive 0.1 " + kCells + "1/Select\n" + "screenshot " + again.string() +
                               "\n";
    ASSERT_EQ(Run("--headless --log --script " + Write("second.txt", second).string(), log), 0) << log;
    EXPECT_EQ(Stored("Gold"), 200);

    auto outfit1 = Picture(before), outfit5 = Picture(after), relaunched = Picture(again);
    ASSERT_TRUE(outfit1 && outfit5 && relaunched);
    // The figure changed with the outfit, and the relaunched game draws her as she was left.
    EXPECT_GT(Differing(*outfit1, *outfit5), 2000);
    EXPECT_LT(Differing(*outfit5, *relaunched), 100);
}

}  // namespace
