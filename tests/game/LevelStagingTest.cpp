// How each choice of the first story and its side story looks on a phone's portrait screen while the
// answers wait: the question stays in its bubble however long the player hesitates, and the people and
// clues the choice hangs on stand on screen, above the answer cards, not hidden by the bubble and with
// their faces apart, and nobody cut off by the screen's edge. Rects are measured on screen from the
// objects' sprites and the UI's rects, so the checks follow the camera and the layout as they stand.
// And every picture the levels name for bubbles and answers exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "MiniFramework/CameraController.h"
#include "MiniFramework/LevelScript.h"
#include "MiniFramework/LevelScriptText.h"
#include "MiniFramework/MainView.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/Role.h"
#include "MiniFramework/RoleAction.h"
#include "MiniFramework/SelectAction.h"
#include "MiniFramework/SelectItem.h"
#include "MiniFramework/TalkView.h"
#include "MiniFramework/UIManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/present/OffscreenRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "engine/world/Renderer.h"
#include "engine/world/Sprite.h"
#include "engine/world/Texture2D.h"
#include "game/GameFixture.h"
#include "game/LevelStart.h"
#include "game/ScreenProbe.h"

namespace {

using engine::Rect;
using screenprobe::ScreenRect;

struct ShotCase {
    const char* name;
    int level;
    int sideStoryLevelIndex;           // -1: a story level
    std::vector<int> earlierAnswers;   // the right answers that lead to this choice
    std::vector<const char*> mustSee;  // objects of the room the choice hangs on
    std::vector<const char*> faces;    // actors among them whose heads must not overlap
};
// Named in test output by its case name, not its bytes.
void PrintTo(const ShotCase& c, std::ostream* os) {
    *os << c.name;
}

const ShotCase kShots[] = {
    {"Level1001Choice1", 1001, -1, {}, {"Nora", "Hobbs"}, {"Nora", "Hobbs"}},
    {"Level1001Choice2", 1001, -1, {0}, {"Nora", "Hobbs", "Ben"}, {"Nora", "Hobbs", "Ben"}},
    {"Level1002Choice1",
     1002,
     -1,
     {},
     {"Rosa", "Leo", "Tom", "Poster", "Nora"},
     {"Rosa", "Leo", "Tom", "Nora"}},
    {"Level1002Choice2", 1002, -1, {1}, {"Leo", "GlassCase", "Nora"}, {"Leo", "Nora"}},
    {"Level1003Choice1", 1003, -1, {}, {"Nora", "Leo", "FlourPrints", "Shells"}, {"Nora", "Leo"}},
    {"Level1003Choice2", 1003, -1, {1}, {"Squirrel", "Nest", "Nora", "Tom"}, {"Nora", "Tom"}},
    {"Level2001Choice1", 2001, 0, {}, {"Knot", "Dents"}, {}},
    {"Level2001Choice2", 2001, 0, {0}, {"Knot", "Clop", "Dents", "RockerTracks"}, {"Knot", "Clop"}},
    {"Level2002Choice1", 2002, 1, {}, {"Knot", "Jack"}, {"Knot", "Jack"}},
    {"Level2002Choice2",
     2002,
     1,
     {0},
     {"Knot", "Dolly", "Marla", "Pine", "LatchThread"},
     {"Knot", "Dolly", "Marla", "Pine"}},
    {"Level2003Choice1", 2003, 2, {}, {"Knot", "Jack", "WishingWell", "Dollhouse"}, {"Knot", "Jack"}},
    {"Level2003Choice2", 2003, 2, {0}, {"Pine", "Marla", "WindingKey", "TowerClock"}, {"Pine", "Marla"}},
};

// The characters of the rooms; their props may run off the edge of a shot, people may not.
const std::set<std::string> kPeople = {"Nora", "Ben",  "Hobbs", "Rosa", "Tom",   "Leo",  "Squirrel",
                                       "Knot", "Pine", "Clop",  "Jack", "Dolly", "Marla"};

// Room above a question's bubble for two more lines of text.
constexpr float kGrowth = 120;
// Longer than any question bubble of the old content stayed, and long enough to read several times.
constexpr float kHesitation = 90;

std::string Describe(const Rect& r) {
    std::ostringstream s;
    s << "[x " << r.x << ".." << r.XMax() << ", y " << r.y << ".." << r.YMax() << "]";
    return s.str();
}

// The part of a sprite its picture covers, as fractions of the sprite from its bottom left: the
// drawings leave clear margins round a figure, which hide nothing.
Rect InkPart(const engine::Sprite& sprite) {
    auto texture = std::dynamic_pointer_cast<engine::Texture2D>(sprite.texture);
    if (!texture || sprite.rect.width <= 0 || sprite.rect.height <= 0) return {0, 0, 1, 1};
    const int w = int(sprite.rect.width), h = int(sprite.rect.height);
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (texture->GetPixel32(int(sprite.rect.x) + x, int(sprite.rect.y) + y).a > 64) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {0, 0, 0, 0};
    return {float(x0) / w, float(y0) / h, float(x1 + 1 - x0) / w, float(y1 + 1 - y0) / h};
}

// Where a room object's picture lands on screen through the story camera.
std::optional<Rect> InkOnScreen(engine::Transform* object, const engine::Camera& camera) {
    auto* sr = object ? object->gameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!sr || !sr->sprite) return std::nullopt;
    const engine::Bounds b = sr->GetBounds();
    engine::Vector3 lo = camera.WorldToScreenPoint(b.Min()), hi = camera.WorldToScreenPoint(b.Max());
    const Rect whole{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x),
                     std::abs(hi.y - lo.y)};
    Rect part = InkPart(*sr->sprite);
    if ((object->LossyScale().x < 0) != sr->flipX) part.x = 1 - part.x - part.width;
    return Rect{whole.x + part.x * whole.width, whole.y + part.y * whole.height, part.width * whole.width,
                part.height * whole.height};
}

// The top of a figure: its head, whatever it wears on it.
Rect Head(const Rect& figure) {
    const float h = figure.height * 0.3f;
    return {figure.x + figure.width * 0.15f, figure.YMax() - h, figure.width * 0.7f, h};
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.XMax() <= outer.XMax() && inner.y >= outer.y &&
           inner.YMax() <= outer.YMax();
}

class LevelStaging : public gametest::GameTest, public ::testing::WithParamInterface<ShotCase> {
protected:
    // What the bubble shows now: its text, or the emoji picture's name; empty when it shows nothing.
    static std::string BubbleContent() {
        TalkView* bubble = UIManager::GetWindow<TalkView>();
        if (!bubble || !bubble->gameObject()->ActiveInHierarchy() || !bubble->bg ||
            !bubble->bg->gameObject()->ActiveInHierarchy())
            return "";
        if (bubble->tip && bubble->tip->gameObject()->ActiveInHierarchy() && !bubble->tip->text().empty())
            return bubble->tip->text();
        if (bubble->tipImg && bubble->tipImg->gameObject()->ActiveInHierarchy() && bubble->tipImg->sprite)
            return "@" + bubble->tipImg->sprite->name;
        return "";
    }

    static std::optional<Rect> AnswerArea() {
        MainView* view = UIManager::GetWindow<MainView>();
        if (!view) return std::nullopt;
        std::optional<Rect> area;
        for (const auto& cell : view->SelectList) {
            if (!cell || !cell->gameObject()->ActiveInHierarchy()) continue;
            std::optional<Rect> r = ScreenRect(cell->transform());
            if (!r) continue;
            if (!area) {
                area = r;
                continue;
            }
            const float x0 = std::min(area->x, r->x), y0 = std::min(area->y, r->y);
            area =
                Rect{x0, y0, std::max(area->XMax(), r->XMax()) - x0, std::max(area->YMax(), r->YMax()) - y0};
        }
        return area;
    }

    // For a person to look at: on a failure, or always when SNOOPWELL_STAGING_PICTURES names a folder.
    std::string Picture(bool failed) {
        const char* folder = std::getenv("SNOOPWELL_STAGING_PICTURES");
        if (!failed && !folder) return "";
        namespace fs = std::filesystem;
        fs::path path = fs::path(folder ? folder : fs::temp_directory_path().string()) /
                        (std::string("snoopwell-staging-") + GetParam().name + ".png");
        engine::OffscreenRenderer renderer;
        const bool written =
            renderer.RenderToPng(path.string(), engine::Screen::Width(), engine::Screen::Height());
        renderer.Scene().ReleaseTextures();
        return written ? "picture: " + path.string() : "";
    }
};

TEST_P(LevelStaging, TheQuestionStaysAndWhatTheChoiceHangsOnIsInSightAboveTheAnswers) {
    const ShotCase& c = GetParam();
    engine::Screen::SetResolution(1080, 2340);
    ScriptNative();  // adverts answered by script: nothing covers the level
    gametest::StandBefore(c.level, c.sideStoryLevelIndex);
    ASSERT_TRUE(LoadScene("GameScene"));
    for (size_t i = 0; i < c.earlierAnswers.size(); ++i) {
        ASSERT_TRUE(ReachChoice(int(i) + 1)) << ErrorText();
        ASSERT_TRUE(TapAnswer(c.earlierAnswers[i])) << TapError();
    }
    const int choice = int(c.earlierAnswers.size()) + 1;
    ASSERT_TRUE(ReachChoice(choice)) << ErrorText();
    Seconds(1.5f);  // the answer panel has come up and the camera has settled
    const std::string question = BubbleContent();
    EXPECT_NE(question, "") << "the choice is offered with its question in a bubble";
    Seconds(kHesitation);
    EXPECT_EQ(BubbleContent(), question) << "the question is still there while the answers wait";
    EXPECT_EQ(Count(Define::Msg::SHOW_ACTION), choice) << "nothing else came meanwhile";

    auto* story = MiniFramework::CameraController::Instanse();
    ASSERT_TRUE(story && story->Mycamera());
    const engine::Camera& camera = *story->Mycamera();
    const Rect screen{0, 0, float(engine::Screen::Width()), float(engine::Screen::Height())};
    std::optional<Rect> answers = AnswerArea();
    ASSERT_TRUE(answers);
    // Above the cards and below the progress row, in the part of the screen the room shows through.
    engine::GameObject* progress = engine::GameObject::Find("UiRoot/MainView(Clone)/progress");
    std::optional<Rect> row = progress ? ScreenRect(progress->transform()) : std::nullopt;
    ASSERT_TRUE(row);
    const Rect stage{0, answers->YMax(), screen.width, row->y - answers->YMax()};

    std::optional<Rect> bubble;
    if (TalkView* view = UIManager::GetWindow<TalkView>(); view && view->bg)
        bubble = ScreenRect(view->bg.Get());
    ASSERT_TRUE(bubble);
    bool failed = false;
    // The same question is longer in some languages: its bubble may grow upwards by a few lines.
    const Rect grown{bubble->x, bubble->y, bubble->width, bubble->height + kGrowth};
    if (!Inside(grown, stage)) {
        ADD_FAILURE() << "the bubble " << Describe(*bubble) << ", grown by " << kGrowth
                      << " px, leaves the stage " << Describe(stage);
        failed = true;
    }

    Map* map = Map::Ins.Get();
    ASSERT_TRUE(map && map->sceneRoot && map->sceneRoot->ChildCount() == 1);
    engine::Transform* room = map->sceneRoot->GetChild(0);
    std::map<std::string, Rect> seen;
    for (const char* name : c.mustSee) {
        SCOPED_TRACE(name);
        engine::Transform* object = room->Find(name);
        ASSERT_TRUE(object && object->gameObject()->ActiveInHierarchy()) << "shown in the room";
        std::optional<Rect> ink = InkOnScreen(object, camera);
        ASSERT_TRUE(ink);
        seen[name] = *ink;
        if (!Inside(*ink, stage)) {
            ADD_FAILURE() << name << " " << Describe(*ink) << " is not all on the stage " << Describe(stage);
            failed = true;
        }
        if (ink->Overlaps(grown)) {
            ADD_FAILURE() << name << " " << Describe(*ink) << " is covered by the bubble "
                          << Describe(*bubble);
            failed = true;
        }
    }
    // Anyone on stage is either in the shot or out of it, never cut by the screen's edge.
    for (const auto& [key, role] : MiniFramework::Role::roles) {
        if (!kPeople.contains(key) || !role || !role->gameObject()->ActiveInHierarchy()) continue;
        std::optional<Rect> ink = InkOnScreen(role->transform(), camera);
        if (ink && ink->Overlaps(screen) && !Inside(*ink, screen)) {
            ADD_FAILURE() << key << " " << Describe(*ink) << " stands cut off by the screen's edge";
            failed = true;
        }
    }
    for (size_t i = 0; i < c.faces.size(); ++i)
        for (size_t j = i + 1; j < c.faces.size(); ++j) {
            const Rect a = Head(seen[c.faces[i]]), b = Head(seen[c.faces[j]]);
            if (a.Overlaps(b)) {
                ADD_FAILURE() << "the faces of " << c.faces[i] << " " << Describe(a) << " and " << c.faces[j]
                              << " " << Describe(b) << " overlap";
                failed = true;
            }
        }
    const std::string picture = Picture(failed);
    if (failed) ADD_FAILURE() << picture;
    EXPECT_EQ(ErrorText(), "");
}

INSTANTIATE_TEST_SUITE_P(Choices, LevelStaging, ::testing::ValuesIn(kShots),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

class LevelPictures : public gametest::GameTest {};

// A picture a level names but nobody drew only logs a warning and shows an empty bubble or answer card.
TEST_F(LevelPictures, EveryPictureTheLevelsShowInBubblesAndAnswersIsDrawn) {
    auto asset =
        engine::Resources::Load<engine::TextAsset>(std::string(MiniFramework::LevelScript::LevelsAssetPath));
    ASSERT_TRUE(asset);
    const MiniFramework::LevelScript::LevelTable levels =
        MiniFramework::LevelScript::ReadLevels(asset->Text());
    ASSERT_GT(levels.Size(), 0u);
    std::set<std::string> pictures;
    for (const auto& [key, script] : levels) {
        std::optional<MiniFramework::LevelScript::Level> level =
            MiniFramework::LevelScript::ReadLevel(script);
        ASSERT_TRUE(level) << key;
        for (const auto& node : level->enties) {
            if (node->t == MiniFramework::EntityTag::RoleAction) {
                const auto& role = static_cast<const MiniFramework::RoleAction&>(*node);
                for (const auto& segment : MiniFramework::LevelScriptText::ParseBubble(role.tip))
                    if (segment.kind == MiniFramework::LevelScriptText::BubbleSegment::Content::Emoji)
                        pictures.insert(segment.EmojiPath());
            } else if (node->t == MiniFramework::EntityTag::SelectAction) {
                const auto& choice = static_cast<const MiniFramework::SelectAction&>(*node);
                for (const auto& answer : MiniFramework::LevelScriptText::ParseAnswers(choice.icons))
                    pictures.insert(answer.PicturePath());
            }
        }
    }
    for (const std::string& path : pictures)
        EXPECT_TRUE(engine::Resources::Load<engine::Sprite>(path)) << path;
}

}  // namespace
