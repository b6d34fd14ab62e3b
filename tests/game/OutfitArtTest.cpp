// The detective's figure as the build draws it, and what dressing her takes from it: a picture for every
// dressed slot in every outfit of the table, plain and through smoke, sized so that dressing keeps her
// shape; the wardrobe's icons and drawings; and the moves the screens play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/tables/DressUpItemTemplate.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/present/OffscreenRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimator.h"
#include "engine/skeleton/SkeletonAsset.h"
#include "engine/world/Animator.h"
#include "engine/world/Camera.h"
#include "engine/world/Texture2D.h"
#include "game/GameFixture.h"

namespace {

// Every slot name an outfit dresses: the clothes, the hats, the shoes and the parts smoke changes.
const std::vector<std::string> kDressedNames = {
    "arml01",    "arml02", "armr01",   "armr02", "body01", "body02", "body03", "body04", "body05",
    "body06",    "body07", "body08",   "body09", "body10", "legl01", "legl02", "legl03", "legl04",
    "xianglian", "maozi",  "maozihou", "shoel",  "shoer",  "handl",  "handr",  "head",   "leg"};

// Builds the resource path of one part in one outfit, with the number padded to two digits: body01
// in outfit 7 through smoke is clothes/dajiayanwu/body01/cloth07_body01, and in outfit 12 without
// smoke it is clothes/body01/cloth12_body01.
std::string OutfitTexture(const std::string& slot, int outfit, bool fog) {
    std::string number = outfit < 10 ? "0" + std::to_string(outfit) : std::to_string(outfit);
    return std::string("clothes/") + (fog ? "dajiayanwu/" : "") + slot + "/cloth" + number + "_" + slot;
}

// The table's keys are outfit numbers stored as text. std::stoi throws on a key that does not
// start with a number, which fails the test that asked.
std::vector<int> OutfitNumbers() {
    std::vector<int> out;
    for (const auto& [key, row] : DressUpItemTemplate::Dic()) out.push_back(std::stoi(key));
    return out;
}

// How colourful a picture is: the mean spread of its channels over its visible pixels.
double Colourfulness(const engine::Texture2D& t) {
    // Each pixel counts by its alpha, so a half-clear one weighs half. An opaque pixel of (200,
    // 100, 50) adds a spread of 150 and a grey one adds 0. A wholly clear picture answers 0
    // instead of dividing by zero.
    double sum = 0, weight = 0;
    for (const engine::Color32& p : t.GetPixels32()) {
        int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
        sum += (hi - lo) * (p.a / 255.0);
        weight += p.a / 255.0;
    }
    return weight > 0 ? sum / weight : 0;
}

// Only alpha 201 to 255 counts, so soft edges are left out and a picture with nothing but faint
// pixels answers 0.
int OpaquePixels(const engine::Texture2D& t) {
    return static_cast<int>(std::count_if(t.GetPixels32().begin(), t.GetPixels32().end(),
                                          [](const engine::Color32& p) { return p.a > 200; }));
}

bool SamePixels(const engine::Texture2D& a, const engine::Texture2D& b) {
    const auto &pa = a.GetPixels32(), &pb = b.GetPixels32();
    // The sizes are compared first because std::equal is given no end for the second picture and
    // would otherwise read past it.
    return pa.size() == pb.size() && std::equal(pa.begin(), pa.end(), pb.begin(), [](auto x, auto y) {
               return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
           });
}

class OutfitArtTest : public gametest::GameTest {
protected:
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use the
    // figure's data without checking it again.
    void SetUp() override {
        GameTest::SetUp();
        asset_ = engine::Resources::Load<engine::SkeletonDataAsset>("Skeletons/zhentan");
        ASSERT_TRUE(asset_);
        ASSERT_TRUE(asset_->data);
    }

    // The slot's name is also the folder and file ending of its outfit pictures; setup is the
    // attachment the slot carries before any dressing, and its region gives the size to compare
    // with.
    struct DressedSlot {
        std::string name;
        std::shared_ptr<engine::Attachment> setup;
    };
    // The figure's slots that outfits dress, with their setup attachments.
    std::vector<DressedSlot> DressedSlots() const {
        std::vector<DressedSlot> out;
        const auto& data = *asset_->data;
        // The walk goes over the figure's slots and not over the names, because the skin finds an
        // attachment by the slot's index. A listed name that the figure has no slot for is simply
        // absent from the result.
        for (size_t i = 0; i < data.slots.size(); ++i) {
            const auto& slot = data.slots[i];
            if (std::find(kDressedNames.begin(), kDressedNames.end(), slot.name) == kDressedNames.end())
                continue;
            out.push_back({slot.name, data.defaultSkin->GetAttachment(static_cast<int>(i), slot.attachment)});
        }
        return out;
    }

    // The pictures come through the resource loader by path; the tests assert each result before
    // using it.
    static std::shared_ptr<engine::Texture2D> Picture(const std::string& path) {
        return engine::Resources::Load<engine::Texture2D>(path);
    }

    // Shared with the drawn figure of the fixture below, so the data checked here is also the data
    // drawn there.
    std::shared_ptr<engine::SkeletonDataAsset> asset_;
};

TEST_F(OutfitArtTest, TheFigureHasTheDressedSlotsWithTheSizesDressingReliesOn) {
    // Keyed by name so that each case can look up its slot, and so that a slot missing from the
    // figure fails by name.
    std::map<std::string, std::shared_ptr<engine::Attachment>> dressed;
    for (const auto& s : DressedSlots()) dressed[s.name] = s.setup;
    // A slot drawn 16 px wide or less takes each outfit picture's own size; the neck piece relies on
    // that, every other part keeps its size and must be wider. The coat's skirt is a mesh.
    struct Case {
        const char* slot;
        engine::AttachmentType type;
        bool takesPictureSize;
    };
    const auto region = engine::AttachmentType::Region;
    for (const Case& c :
         {Case{"body01", region, false}, Case{"body02", engine::AttachmentType::Mesh, false},
          Case{"arml01", region, false}, Case{"arml02", region, false}, Case{"armr01", region, false},
          Case{"armr02", region, false}, Case{"legl01", region, false}, Case{"legl02", region, false},
          Case{"leg", region, false}, Case{"xianglian", region, true}, Case{"maozi", region, false},
          Case{"maozihou", region, false}, Case{"shoel", region, false}, Case{"shoer", region, false},
          Case{"handl", region, false}, Case{"handr", region, false}, Case{"head", region, false}}) {
        SCOPED_TRACE(c.slot);
        ASSERT_TRUE(dressed.count(c.slot));
        const auto& a = dressed[c.slot];
        ASSERT_TRUE(a);
        ASSERT_TRUE(a->region);
        EXPECT_EQ(a->Type(), c.type);
        // The comparison holds both ways: the neck piece must be 16 px wide or less, and the
        // others must be at least 17.
        EXPECT_EQ(a->region->width <= 16, c.takesPictureSize);
        // Width and height in units belong to region attachments, so the cast skips the mesh of
        // the skirt. A region 120 px wide must measure 1.2 units.
        if (auto r = std::dynamic_pointer_cast<engine::RegionAttachment>(a)) {
            // 100 pixels a unit, so the parts are drawn pixel for pixel.
            EXPECT_FLOAT_EQ(r->width, a->region->width * 0.01f);
            EXPECT_FLOAT_EQ(r->height, a->region->height * 0.01f);
        }
    }
}

TEST_F(OutfitArtTest, EveryOutfitOfTheTableHasAPictureForEveryDressedSlotInBothFolders) {
    const auto slots = DressedSlots();
    ASSERT_FALSE(slots.empty());
    for (int outfit : OutfitNumbers()) {
        // The plain and the smoke pictures are held to the same sizes, since either may be put on
        // the same slot.
        for (bool fog : {false, true}) {
            for (const auto& slot : slots) {
                std::string path = OutfitTexture(slot.name, outfit, fog);
                SCOPED_TRACE(path);
                auto picture = Picture(path);
                ASSERT_TRUE(picture);
                // This is the same 16 px limit as in the test above, and it decides which size the
                // picture has to match.
                if (slot.setup->region->width > 16) {
                    // Kept at the part's size: a picture of another size would be stretched.
                    EXPECT_EQ(picture->Width(), slot.setup->region->width);
                    EXPECT_EQ(picture->Height(), slot.setup->region->height);
                } else {
                    // After the first dressing the part keeps that picture's size, so all share one.
                    auto first = Picture(OutfitTexture(slot.name, 1, false));
                    ASSERT_TRUE(first);
                    EXPECT_EQ(picture->Width(), first->Width());
                    EXPECT_EQ(picture->Height(), first->Height());
                }
            }
        }
    }
}

TEST_F(OutfitArtTest, TheStartingOutfitLooksLikeTheSetupPose) {
    for (const auto& slot : DressedSlots()) {
        SCOPED_TRACE(slot.name);
        auto page = std::dynamic_pointer_cast<engine::Texture2D>(slot.setup->region->page->texture);
        ASSERT_TRUE(page);
        auto outfit = Picture(OutfitTexture(slot.name, 1, false));
        ASSERT_TRUE(outfit);
        const auto& r = *slot.setup->region;
        // The picture must be at least as large as the piece, or the offsets below would turn
        // negative and the reads would fall outside it.
        ASSERT_GE(outfit->Width(), r.width);
        ASSERT_GE(outfit->Height(), r.height);
        // A bigger picture holds the setup piece in its middle.
        int ox = (outfit->Width() - r.width) / 2, oy = (outfit->Height() - r.height) / 2;
        // Keeps the largest difference of any channel, alpha included, so that a slot reports once
        // and not for every pixel. One pixel off by more than 8 is enough to fail it.
        int worst = 0;
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                // The atlas counts its rows from the top and GetPixel32 from the bottom, so the
                // row is turned over. On a page 1024 high, a piece at y 100 with height 50 has its
                // bottom row at 1024 - 100 - 50 = 874.
                engine::Color32 a = page->GetPixel32(r.x + x, page->Height() - r.y - r.height + y);
                engine::Color32 b = outfit->GetPixel32(ox + x, oy + y);
                worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b),
                                  std::abs(a.a - b.a)});
            }
        EXPECT_LE(worst, 8);
    }
}

TEST_F(OutfitArtTest, SmokeGreysEveryOutfitPicture) {
    for (int outfit : OutfitNumbers()) {
        for (const auto& slot : DressedSlots()) {
            SCOPED_TRACE(OutfitTexture(slot.name, outfit, true));
            auto plain = Picture(OutfitTexture(slot.name, outfit, false));
            auto fog = Picture(OutfitTexture(slot.name, outfit, true));
            ASSERT_TRUE(plain && fog);
            // Two clear pictures can be identical, so the comparisons below would fail an outfit
            // that rightly leaves this part out.
            if (OpaquePixels(*plain) == 0) continue;  // nothing of this part shows in this outfit
            EXPECT_FALSE(SamePixels(*plain, *fog));
            // Smoke must take away at least half of the colour. A plain picture of 60 allows 31 at
            // most, and the extra 1 lets a part that is already grey pass.
            EXPECT_LE(Colourfulness(*fog), Colourfulness(*plain) * 0.5 + 1.0);
        }
    }
}

TEST_F(OutfitArtTest, TheFallbackPictureIsSolidAndTheEmptyOneClear) {
    auto fallback = Picture("clothes/clothes000");
    ASSERT_TRUE(fallback);
    // Every pixel has to count as opaque, so a single clear one fails the fallback picture.
    EXPECT_EQ(OpaquePixels(*fallback), fallback->Width() * fallback->Height());
    auto none = Picture("UI/Cloth/none");
    ASSERT_TRUE(none);
    // An empty picture would pass the loop below without a single check.
    ASSERT_GT(none->Width() * none->Height(), 0);
    for (const engine::Color32& p : none->GetPixels32()) EXPECT_EQ(p.a, 0);
}

TEST_F(OutfitArtTest, EveryOutfitHasItsOwnIconAndDrawing) {
    // The pictures are kept with their names until the whole table is loaded, because every pair
    // is then compared. Two rows that name the same file fail as well.
    std::vector<std::pair<std::string, std::shared_ptr<engine::Texture2D>>> icons, drawings;
    for (const auto& [key, row] : DressUpItemTemplate::Dic()) {
        SCOPED_TRACE(key);
        auto icon = Picture("UI/Texture/" + row.Icon);
        auto drawing = Picture("UI/Texture/" + row.Drawing);
        ASSERT_TRUE(icon);
        ASSERT_TRUE(drawing);
        EXPECT_EQ(icon->Width(), icon->Height());
        EXPECT_GE(icon->Width(), 128);
        EXPECT_EQ(drawing->Width(), 400);
        EXPECT_EQ(drawing->Height(), 600);
        // At least a tenth of the drawing must be covered, which is more than 24000 of its 240000
        // pixels, so a blank or nearly blank one fails.
        EXPECT_GT(OpaquePixels(*drawing), 400 * 600 / 10);
        icons.emplace_back(row.Icon, icon);
        drawings.emplace_back(row.Drawing, drawing);
    }
    // No outfit is drawn like another.
    for (const auto* list : {&icons, &drawings})
        for (size_t i = 0; i < list->size(); ++i)
            for (size_t j = i + 1; j < list->size(); ++j)
                EXPECT_FALSE(SamePixels(*(*list)[i].second, *(*list)[j].second))
                    << (*list)[i].first << " and " << (*list)[j].first;
}

TEST_F(OutfitArtTest, TheMovesTheScreensPlayAreInTheFigureAndItsController) {
    const auto& data = *asset_->data;
    for (const char* name : {"normal_daiji", "normal_deyi", "normal_zhayan", "home_use01", "home_use02",
                             "home_use03", "home_use04", "home_use05"}) {
        SCOPED_TRACE(name);
        const engine::Animation* a = data.FindAnimation(name);
        ASSERT_NE(a, nullptr);
        EXPECT_GT(a->duration, 0.5f);
    }
    // The blink changes only the eyes, to pictures the figure has.
    const engine::Animation* blink = data.FindAnimation("normal_zhayan");
    ASSERT_NE(blink, nullptr);
    // With no bone in it, the blink can run on top of another move without disturbing her pose.
    EXPECT_TRUE(blink->bones.empty());
    ASSERT_EQ(blink->slots.size(), 1u);
    const auto& eyes = blink->slots.front();
    EXPECT_EQ(data.slots[eyes.slot].name, "eyes");
    // A set, because a blink may show the same picture more than once and only different ones
    // count below.
    std::set<std::string> shown;
    for (const auto& k : eyes.attachment) {
        EXPECT_TRUE(data.defaultSkin->GetAttachment(eyes.slot, k.name)) << k.name;
        shown.insert(k.name);
    }
    // With fewer than two different pictures the eyes would not change at all.
    EXPECT_GE(shown.size(), 2u);

    auto controller = engine::Resources::Load<engine::AnimatorController>("Animator/DressFigure");
    ASSERT_TRUE(controller);
    // The body's moves and the blink are on separate layers, so one can change while the other
    // keeps running.
    ASSERT_EQ(controller->layers.size(), 2u);
    EXPECT_EQ(controller->layers[0].defaultState, "normal_daiji");
    EXPECT_EQ(controller->layers[1].name, "Face");
    EXPECT_EQ(controller->layers[1].defaultState, "normal_zhayan");
    // At weight 0 the blink has no effect until something raises the layer's weight.
    EXPECT_FLOAT_EQ(controller->layers[1].defaultWeight, 0.f);
    // Each state's clip lasts as long as the figure's move of that name.
    for (const auto& layer : controller->layers)
        for (const auto& state : layer.states) {
            SCOPED_TRACE(state.clip);
            const engine::AnimationClip* clip = controller->FindClip(state.clip);
            const engine::Animation* move = data.FindAnimation(state.clip);
            ASSERT_NE(clip, nullptr);
            ASSERT_NE(move, nullptr);
            // The controller times its states by the clip while the figure plays its own move, so
            // a difference over a millisecond would let the two drift apart.
            EXPECT_NEAR(clip->length, move->duration, 1e-3);
            // The clip carries no pictures of its own; it stands for the figure's move by name and
            // length.
            EXPECT_TRUE(clip->frames.empty());
        }
    // Being pleased ends back in the idle move.
    const auto& transitions = controller->layers[0].transitions;
    // The exit time lets this change come from the clip's progress, so she does not stay in the
    // pleased move.
    EXPECT_TRUE(std::any_of(transitions.begin(), transitions.end(), [](const engine::AnimatorTransition& t) {
        return t.from == "normal_deyi" && t.to == "normal_daiji" && t.hasExitTime;
    }));
}

// The figure drawn off screen at 100 pixels a unit, her feet 60 pixels over the picture's bottom middle.
class OutfitFigureShot : public OutfitArtTest {
protected:
    static constexpr int kW = 400, kH = 600;
    void SetUp() override {
        OutfitArtTest::SetUp();
        engine::Screen::SetResolution(kW, kH);
        auto* cam = engine::GameObject::New("Camera")->AddComponent<engine::Camera>();
        // The camera looks at height 2.4, which falls on the picture's middle row 300. Height 0,
        // where her feet are, is then at 300 - 240 = 60.
        cam->transform()->SetPosition({0, 2.4f, -10});
        // The orthographic size is half the view's height, so 6 units fill 600 pixels, which gives
        // the 100 pixels a unit that At counts with.
        cam->orthographicSize = 3;
        cam->backgroundColor = engine::Color::White();
        figure = engine::GameObject::New("zhentan")->AddComponent<engine::SkeletonAnimator>();
        figure->skeletonDataAsset = asset_;
    }
    // Has to run before At, which reads the last picture rendered, and again after each change of
    // pose.
    bool Draw() { return renderer.Render(kW, kH); }
    // The picture's colour at a point of skeleton space.
    engine::Color32 At(float x, float y) const {
        // The point (0, 2.4) is the picture's middle at (200, 300), and (-0.3, 2.1) lies about 30
        // pixels to the left of it and 30 below.
        return renderer.GetPixel(static_cast<int>(kW / 2 + 100 * x),
                                 static_cast<int>(kH / 2 + 100 * (y - 2.4f)));
    }
    // Alpha is ignored. The default of 24 still tells the coat from the skin, because their reds
    // differ by 26 and their blues by 38.
    static bool Near(engine::Color32 a, engine::Color32 b, int tolerance = 24) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    engine::OffscreenRenderer renderer;
    // Owned by its game object; the fixture only keeps the pointer to pose it.
    engine::SkeletonAnimator* figure = nullptr;
};

// Where the build's drawings put her parts, so the wardrobe's pictures and the figure agree.
TEST_F(OutfitFigureShot, SheStandsInHerTrenchCoatAndPutsHerHandsOnHerHipsWhenPleased) {
    const engine::Color32 coat(engine::Color{0xd8 / 255.f, 0xb2 / 255.f, 0x7a / 255.f, 1});
    const engine::Color32 skin(engine::Color{0xf2 / 255.f, 0xc9 / 255.f, 0xa0 / 255.f, 1});
    const engine::Color32 white(engine::Color::White());
    ASSERT_NE(figure->GetSkeleton(), nullptr);
    // A step of no time brings the figure up to date before the first drawing without moving it
    // on.
    figure->UpdateStep(0);
    ASSERT_TRUE(Draw());
    struct Case {
        float x, y;
        engine::Color32 colour;
        const char* what;
    };
    // Left and right are hers: she faces the viewer, so her left hand is at positive x, on the
    // picture's right. The two white points show that she neither reaches below her feet nor
    // spreads too wide.
    for (const Case& c : {Case{-0.3f, 2.1f, coat, "the coat"}, Case{0.3f, 1.2f, coat, "the skirt"},
                          Case{0.78f, 1.31f, skin, "her left hand"},
                          Case{-0.78f, 1.31f, skin, "her right hand"}, Case{-0.4f, 3.6f, skin, "her cheek"},
                          Case{0, -0.1f, white, "under her feet"}, Case{1.2f, 2.5f, white, "beside her"}})
        EXPECT_TRUE(Near(At(c.x, c.y), c.colour)) << c.what;

    ASSERT_TRUE(figure->GetState()->SetAnimation(0, "normal_deyi", false));
    // The move is looked at 0.6 seconds in, when the hand must be at the hip and its old place
    // must show the background again.
    figure->UpdateStep(0.6f);
    ASSERT_TRUE(Draw());
    EXPECT_TRUE(Near(At(0.6f, 1.58f), skin)) << "her hand at her hip";
    EXPECT_TRUE(Near(At(0.78f, 1.31f), white)) << "where it hung";
    // The picture is saved only after a failure, and it is the last one drawn, so normally the
    // pleased pose.
    if (HasFailure()) renderer.RenderToPng(::testing::TempDir() + "zhentan.png", kW, kH);
}

}  // namespace
