#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "GameRun.h"
#include "engine/core/AutomationScript.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

namespace {
namespace fs = std::filesystem;

// The width and height in a PNG file's header; {0, 0} when it is not a PNG.
std::pair<int, int> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Holds the 8-byte signature, the first chunk's 4-byte length and 4-byte type, then width at
    // 16 and height at 20. Zero-filled, so a short read leaves no stray values.
    unsigned char b[24] = {};
    in.read(reinterpret_cast<char*>(b), sizeof b);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (in.gcount() < 24 || !std::equal(signature, signature + 8, b) || std::string(b + 12, b + 16) != "IHDR")
        return {0, 0};
    // PNG stores integers with the highest byte first: 00 00 04 38 gives 4 * 256 + 56 = 1080.
    auto be = [&](int at) { return (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]; };
    return {be(16), be(20)};
}

class Screenshot : public e2e::GameRun {
protected:
    // Runs the game headless with the arguments; answers its exit status, with standard error in errors.
    int Run(const std::string& args) { return GameRun::Run("--headless " + args, errors); }
    std::string errors;
};

TEST_F(Screenshot, HeadlessRunWritesTheLastFrameAtTheScreenSize) {
    struct Case {
        std::string screen;  // empty: the default phone screen
        int w, h;
    };
    // The size is part of the file name, so the second case can't pass on the picture left by the
    // first.
    for (const Case& c : {Case{"", 1080, 2340}, Case{"360x780", 360, 780}}) {
        fs::path png = Dir() / ("shot" + c.screen + ".png");
        std::string args = "--seconds 0.5 --screenshot " + png.string();
        if (!c.screen.empty()) args += " --screen " + c.screen;
        EXPECT_EQ(Run(args), 0) << errors;
        EXPECT_EQ(PngSize(png), std::make_pair(c.w, c.h)) << c.screen;
    }
    // The folder doesn't exist, so the picture can't be written, and that alone must make the exit
    // status non-zero.
    EXPECT_NE(Run("--seconds 0 --screenshot " + (Dir() / "no" / "such" / "folder.png").string()), 0);
    EXPECT_NE(errors.find("screenshot"), std::string::npos) << errors;
}

TEST_F(Screenshot, ScriptLineWritesAPictureOrFailsNamingItsLine) {
    // Here the size comes from the script's own screen line, not from an option.
    const auto play = Write(
        "play.txt", "screen 300x600\nrun 0.2\nscreenshot " + (Dir() / "title.png").string() + "\nrun 0.1\n");
    EXPECT_EQ(Run("--script " + play.string()), 0) << errors;
    EXPECT_EQ(PngSize(Dir() / "title.png"), std::make_pair(300, 600));

    const auto bad = Write("bad.txt", "run 0.1\nscreenshot " + (Dir() / "missing" / "x.png").string() + "\n");
    EXPECT_EQ(Run("--script " + bad.string()), 1);
    EXPECT_NE(errors.find("line 2"), std::string::npos) << errors;
}

// The script's side of the hook, in process: the engine draws nothing, so the runner lends the drawing.
class ScreenshotHook : public enginetest::EngineTest {
protected:
    void TearDown() override {
        // The writer set by a test may capture that test's locals by reference, so it must not
        // outlive the test.
        engine::AutomationScript::SetScreenshotWriter(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(ScreenshotHook, WithoutAWriterTheLineDoesNotLoad) {
    engine::AutomationScript script;
    EXPECT_FALSE(script.Load("run 1\nscreenshot a.png\n"));
    EXPECT_NE(script.Error().find("line 2"), std::string::npos) << script.Error();
    EXPECT_NE(script.Error().find("draws nothing"), std::string::npos) << script.Error();
    // With a writer in place, the missing file name is the one reason left for the load to fail.
    engine::AutomationScript::SetScreenshotWriter([](const std::string&) { return true; });
    EXPECT_FALSE(script.Load("screenshot\n")) << "a line without a file";
}

TEST_F(ScreenshotHook, WriterGetsThePathWhenTheLineRunsAndItsFailureStopsTheScript) {
    // Each entry pairs the path with the frame count at the moment of the call, proving the writer
    // is called when the line runs and not at load.
    std::vector<std::pair<std::string, int64_t>> shots;
    bool succeed = true;
    engine::AutomationScript::SetScreenshotWriter([&](const std::string& path) {
        shots.emplace_back(path, engine::Time::FrameCount());
        return succeed;
    });
    engine::AutomationScript script;
    ASSERT_TRUE(script.Load("run 0.1\nscreenshot shots/one.png\nrun 0.1\nscreenshot two.png\n"));
    EXPECT_TRUE(script.Run()) << script.Error();
    ASSERT_EQ(shots.size(), 2u);
    // Each run of 0.1 advances three frames, so the pictures fall at frames 3 and 6.
    EXPECT_EQ(shots[0], std::make_pair(std::string("shots/one.png"), int64_t{3}));
    EXPECT_EQ(shots[1], std::make_pair(std::string("two.png"), int64_t{6}));

    // The writer captured this flag by reference, so it fails from here on without being set
    // again.
    succeed = false;
    shots.clear();
    ASSERT_TRUE(script.Load("screenshot first.png\nrun 1\n"));
    EXPECT_FALSE(script.Run());
    EXPECT_NE(script.Error().find("line 1"), std::string::npos) << script.Error();
    // The count carries on from the first script, so it would have passed 6 if the run line had
    // been reached.
    EXPECT_EQ(engine::Time::FrameCount(), 6) << "nothing ran after the failed line";
}

}  // namespace
