/*
 * Drives ParticleSystem components through simulated frames and checks how many particles exist,
 * where they are, how they look and when they are gone. Tests build a system with Make, set its
 * public fields and then advance time with Frames or Seconds; what shapes the burst has to be set
 * before the first frame, because the burst comes out there. The parameterised fixtures derive
 * from the same base, so they share Make and the engine set-up. The later tests take their systems
 * from templates instead, first from inline JSON and then from the game's own resources.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/world/ParticleSystem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Base of the parameterised fixtures below as well, so a change to the defaults in Make reaches
// their cases too.
class ParticleSystemTest : public enginetest::EngineTest {
protected:
    // A system that only does what a test asks: no steady emission, long lives, no motion.
    static ParticleSystem* Make(Vector3 at = {}) {
        GameObject* go = GameObject::New("fx");
        auto* ps = go->AddComponent<ParticleSystem>();
        // The 100 s lifetime and duration outlast the time simulated by tests that leave them
        // alone, so particle counts there change only through what the test itself sets.
        ps->rateOverTime = 0;
        ps->startLifetime = 100;
        ps->startSpeed = 0;
        ps->loop = false;
        ps->duration = 100;
        // The position is set after AddComponent, so a system that remembered its place from the
        // moment it was added would emit at the origin and fail the burst test.
        go->transform()->SetPosition(at);
        return ps;
    }
};

TEST_F(ParticleSystemTest, BurstComesOutAtOnceWhereTheEmitterWasPlacedAfterAwake) {
    // Effects are made, then moved into place, before their first frame.
    ParticleSystem* ps = Make({3, -2, 0});
    ps->burstCount = 25;
    Frames(1);
    ASSERT_EQ(ps->ParticleCount(), 25);
    for (const auto& p : ps->Particles()) EXPECT_EQ(p.position, (Vector3{3, -2, 0}));
    Frames(10);
    EXPECT_EQ(ps->ParticleCount(), 25) << "a burst is given once per play, not per frame";
}

// One row of the rate table: with frames of 0.1 s the expected count is rate * frames / 10, held
// down to maxParticles.
struct RateCase {
    const char* name;
    float rate;
    int maxParticles;
    int frames;  // of a tenth of a second
    int expected;
};

class ParticleRateTest : public ParticleSystemTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(ParticleRateTest, EmitsTheRateTimesTheTimeUpToTheCap) {
    const RateCase& c = GetParam();
    ParticleSystem* ps = Make();
    ps->rateOverTime = c.rate;
    ps->maxParticles = c.maxParticles;
    // No particle reaches its 100 s lifetime here, so the live count equals the number emitted.
    // The tolerance of 1 below allows for 0.1f not being exact, which can push the last particle
    // to either side of the final frame.
    Frames(c.frames, 0.1f);
    EXPECT_NEAR(ps->ParticleCount(), c.expected, 1);
}

// FractionsAddUp earns 0.25 particle a frame, so it reaches 10 after 40 frames only if the
// remainder is carried over; rounding down each frame would give 0. Capped would emit 200 in its 2
// s but may hold only 5.
INSTANTIATE_TEST_SUITE_P(Cases, ParticleRateTest,
                         ::testing::Values(RateCase{"TenASecond", 10, 1000, 20, 20},
                                           RateCase{"FractionsAddUp", 2.5f, 1000, 40, 10},
                                           RateCase{"None", 0, 1000, 20, 0},
                                           RateCase{"Capped", 100, 5, 20, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleSystemTest, ParticlesDieAtTheirOwnRandomLifetime) {
    ParticleSystem* ps = Make();
    ps->burstCount = 200;
    // Shorter than the first frame of 0.01 s, so emission is over at once. The burst must still
    // come out in full, and the system can count as stopped when its last particle dies.
    ps->duration = 0.005f;
    ps->startLifetime = 0.5f;
    ps->startLifetimeMax = 1.5f;
    Frames(1, 0.01f);
    ASSERT_EQ(ps->ParticleCount(), 200);
    for (const auto& p : ps->Particles()) {
        EXPECT_GE(p.lifetime, 0.5f);
        EXPECT_LE(p.lifetime, 1.5f);
    }
    // The particles are now about 0.41 s old, still short of the 0.5 s minimum.
    Frames(4, 0.1f);
    EXPECT_EQ(ps->ParticleCount(), 200) << "none lives less than the minimum";
    // At about 1.01 s some 51% of the range from 0.5 to 1.5 s has passed, so about 98 of 200
    // should remain. The bounds of 20 and 180 lie far from that, so the random draw does not
    // decide the result.
    Frames(6, 0.1f);
    EXPECT_GT(ps->ParticleCount(), 20);
    EXPECT_LT(ps->ParticleCount(), 180) << "about half are gone half way through the range";
    // This brings the age to about 1.61 s, past the longest lifetime of 1.5 s.
    Frames(6, 0.1f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsStopped());
}

struct FallCase {
    const char* name;
    float gravity;
    float scale;
    float speed;
};

class ParticleFallTest : public ParticleSystemTest, public ::testing::WithParamInterface<FallCase> {};

// Thrown straight up: after t seconds, y = v t - g t^2 / 2, both in the emitter's scale.
TEST_P(ParticleFallTest, GravityPullsDownInTheEmittersScale) {
    const FallCase& c = GetParam();
    ParticleSystem* ps = Make();
    ps->transform()->SetLocalScale({c.scale, c.scale, c.scale});
    ps->burstCount = 1;
    ps->shapeAngle = 0;
    ps->startSpeed = c.speed;
    ps->gravity = c.gravity;
    // A very short first frame brings the particle out; the 100 frames after it then give it one
    // second of flight. The millisecond itself disappears in the tolerances.
    Frames(1, 0.001f);
    Frames(100, 0.01f);
    ASSERT_EQ(ps->ParticleCount(), 1);
    const auto& p = ps->Particles()[0];
    float t = 1.0f;
    // ScaledEffect gives 5 * (3 * 1 - 4 * 1 / 2) = 5, and Rising, with gravity -2, gives +1.
    float want = c.scale * (c.speed * t - c.gravity * t * t / 2);
    // Motion in steps of 0.01 s differs a little from the exact formula, and the difference grows
    // with gravity and scale, so the tolerance grows with them. The max keeps it above zero for
    // weightless and rising cases.
    EXPECT_NEAR(p.position.y, want, 0.05f * c.scale * std::max(1.0f, c.gravity));
    EXPECT_NEAR(p.position.x, 0, 1e-4);
    EXPECT_NEAR(p.velocity.y, c.scale * (c.speed - c.gravity * t),
                0.02f * c.scale * std::max(1.0f, c.gravity));
}

INSTANTIATE_TEST_SUITE_P(Cases, ParticleFallTest,
                         ::testing::Values(FallCase{"Dropped", 9.8f, 1, 0}, FallCase{"Thrown", 4, 1, 3},
                                           FallCase{"ScaledEffect", 4, 5, 3}, FallCase{"Rising", -2, 1, 0},
                                           FallCase{"Weightless", 0, 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleSystemTest, SpreadAndShapeKeepToTheirCone) {
    struct Case {
        float angle;
        float radius;
    };
    // shapeAngle is the full width of the cone: 90 allows 45 degrees to either side of up, and 360
    // allows every direction.
    for (Case c : {Case{0, 0}, Case{90, 0.5f}, Case{360, 2}}) {
        SCOPED_TRACE(c.angle);
        ParticleSystem* ps = Make({1, 1, 0});
        ps->burstCount = 300;
        ps->startSpeed = 1;
        ps->shapeAngle = c.angle;
        ps->shapeRadius = c.radius;
        // At speed 1 a particle moves at most 0.001 in this frame, so its distance from the
        // emitter is still practically its start offset. That is why 0.01 is enough slack for the
        // radius check.
        Frames(1, 0.001f);
        float widest = 0, farthest = 0;
        bool down = false;
        for (const auto& p : ps->Particles()) {
            // With x passed first, atan2 measures from the y axis: a velocity of (1, 0) gives 90
            // degrees and straight down gives 180.
            float deg = std::atan2(p.velocity.x, p.velocity.y) * Mathf::Rad2Deg;  // 0 = up
            widest = std::max(widest, std::fabs(deg));
            // At speed 1 this means more than 120 degrees away from up, which a 90 degree cone
            // cannot reach.
            down = down || p.velocity.y < -0.5f;
            farthest = std::max(farthest, (p.position - Vector3{1, 1, 0}).Magnitude());
        }
        EXPECT_LE(widest, c.angle / 2 + 0.5f);
        if (c.angle > 0) {
            // With 300 particles at least one should land in the outer fifth: beyond 36 of the 45
            // degrees for the 90 degree cone. The radius check below works the same way.
            EXPECT_GT(widest, c.angle / 2 * 0.8f) << "the spread is used, not only its middle";
        }
        EXPECT_EQ(down, c.angle > 270) << "only an all-round spread throws downwards";
        EXPECT_LE(farthest, c.radius + 0.01f);
        if (c.radius > 0) {
            EXPECT_GT(farthest, c.radius * 0.8f);
        }
    }
}

TEST_F(ParticleSystemTest, StopsEmittingAfterItsDurationUnlessItLoops) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        ParticleSystem* ps = Make();
        ps->loop = loop;
        ps->duration = 1;
        ps->rateOverTime = 10;
        ps->burstCount = 5;
        // One and a half durations: the single run is past its end and the loop is half way
        // through its second round. Lifetimes of 100 s keep every emitted particle in the count.
        Frames(15, 0.1f);
        // One second: the burst and ten; a loop goes on, with a burst at the start of its second round.
        EXPECT_NEAR(ps->ParticleCount(), loop ? 5 + 15 + 5 : 5 + 10, 1);
        EXPECT_EQ(ps->IsPlaying(), loop);
        EXPECT_TRUE(ps->IsAlive()) << "the particles still live after emission stopped";
    }
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishAndClearRemovesThem) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 10;
    ps->startLifetime = 0.5f;
    ps->loop = true;
    Frames(3, 0.1f);
    ps->Stop();
    int live = ps->ParticleCount();
    EXPECT_GT(live, 0);
    // Only 0.5 s have passed since the start, no more than one lifetime, so a changed count would
    // point to new emission rather than to deaths.
    Frames(2, 0.1f);
    EXPECT_EQ(ps->ParticleCount(), live) << "no new ones after Stop";
    // Now 0.7 s have passed since Stop, longer than the 0.5 s lifetime, so the last particle is
    // gone and the system may report itself stopped.
    Frames(5, 0.1f);
    EXPECT_TRUE(ps->IsStopped());
    ps->Play();
    Frames(3, 0.1f);
    EXPECT_GT(ps->ParticleCount(), 0);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
    // Clear takes away the particles but does not end the play, unlike Stop, which ends emission
    // and leaves the particles.
    EXPECT_TRUE(ps->IsPlaying());
}

// Everything random about a particle, for comparing runs.
std::vector<float> Signature(const ParticleSystem* ps) {
    // Values are appended in the system's own particle order, and the vectors are compared
    // exactly. Two runs match only if count, order and every listed value agree, which calls for
    // the same seed and the same frame lengths.
    std::vector<float> s;
    for (const auto& p : ps->Particles())
        s.insert(s.end(), {p.position.x, p.position.y, p.velocity.x, p.velocity.y, p.lifetime, p.size,
                           p.rotation, p.angularVelocity, p.color.r, static_cast<float>(p.sprite)});
    return s;
}

TEST_F(ParticleSystemTest, TheSeedRepeatsARunAndAnotherSeedDoesNot) {
    // Each run gets a fresh system with its ranges opened by the Max fields, so speed, lifetime,
    // size and rotation have something to draw. The system is destroyed only after Signature has
    // copied the values out.
    auto run = [this](uint32_t seed) {
        ParticleSystem* ps = Make();
        ps->seed = seed;
        ps->burstCount = 20;
        ps->rateOverTime = 30;
        ps->startSpeed = 1;
        ps->startSpeedMax = 3;
        ps->startLifetimeMax = 200;
        ps->shapeRadius = 1;
        ps->startSizeMax = 2;
        ps->startRotationMax = 360;
        ps->spin = 90;
        ps->startColors = {Color::Red(), Color::Green(), Color::Blue()};
        // Null entries are enough, because the signature holds the index of the sprite and not the
        // picture.
        ps->sprites = {nullptr, nullptr};
        Frames(30);
        std::vector<float> s = Signature(ps);
        Object::DestroyImmediate(ps->gameObject());
        return s;
    };
    std::vector<float> a = run(42);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(run(42), a);
    EXPECT_NE(run(43), a);

    // A second play of the same system starts the same sequence again.
    ParticleSystem* ps = Make();
    ps->burstCount = 10;
    ps->startSpeedMax = 5;
    ps->shapeAngle = 360;
    Frames(1, 0.001f);
    std::vector<float> first = Signature(ps);
    // Without Clear the first burst would still be in the signature beside the second. Play after
    // Stop starts over, so the burst is given again.
    ps->Stop();
    ps->Clear();
    ps->Play();
    Frames(1, 0.001f);
    EXPECT_EQ(Signature(ps), first);
}

TEST_F(ParticleSystemTest, RandomColoursAndSpritesAreAllTakenAndOnlyThose) {
    ParticleSystem* ps = Make();
    ps->burstCount = 300;
    ps->startColors = {Color::Red(), Color::Green(), Color::Blue()};
    ps->sprites = {nullptr, nullptr};
    Frames(1);
    std::vector<int> colours(3), sprites(2);
    for (const auto& p : ps->Particles()) {
        // Maps the colour to its place in startColors, or to -1 when it matches none of them.
        int k = p.color == Color::Red()     ? 0
                : p.color == Color::Green() ? 1
                : p.color == Color::Blue()  ? 2
                                            : -1;
        // This has to be an ASSERT: -1 cast to size_t would index far outside the vector below.
        // The sprite check guards its index in the same way.
        ASSERT_GE(k, 0) << "a colour not in the list";
        ++colours[static_cast<size_t>(k)];
        ASSERT_TRUE(p.sprite == 0 || p.sprite == 1);
        ++sprites[static_cast<size_t>(p.sprite)];
    }
    // An even draw gives about 100 of each colour and 150 of each sprite, so these bounds catch a
    // neglected entry without failing on ordinary chance.
    for (int n : colours) EXPECT_GT(n, 50);
    for (int n : sprites) EXPECT_GT(n, 100);
}

TEST_F(ParticleSystemTest, SizeAndColourMoveFromStartToEndOverALife) {
    ParticleSystem* ps = Make();
    ps->burstCount = 1;
    ps->startLifetime = 1;
    ps->startSize = 2;
    ps->endSize = 0.5f;
    ps->startColor = Color(1, 0.5f, 0, 1);
    ps->endColor = Color(1, 1, 1, 0);
    ps->transform()->SetLocalScale({3, 3, 3});
    Frames(1, 0.001f);
    const auto& p = ps->Particles()[0];
    EXPECT_NEAR(ps->SizeOf(p), 6, 0.02f) << "the emitter's scale is part of the size";
    EXPECT_NEAR(ps->ColorOf(p).a, 1, 0.01f);
    // Half of the 1 s life: the size is (2 + 0.5) / 2 = 1.25, times the scale of 3 gives 3.75.
    Frames(50, 0.01f);
    const auto& mid = ps->Particles()[0];
    EXPECT_NEAR(ps->SizeOf(mid), 3.75f, 0.05f);
    Color c = ps->ColorOf(mid);
    EXPECT_NEAR(c.a, 0.5f, 0.02f);
    // endColor has green 1, so blending every channel would give 0.75 here; only the alpha has
    // moved.
    EXPECT_NEAR(c.g, 0.5f, 0.01f) << "the hue stays while it fades";

    // SizeOf reads the field when it is called, so the change shows without another frame. A
    // negative endSize switches the change of size off, which leaves 2 * 3 = 6.
    ps->endSize = -1;
    EXPECT_NEAR(ps->SizeOf(mid), 6, 0.02f) << "no end size keeps the start size";
}

TEST_F(ParticleSystemTest, PausedSystemsStandStill) {
    ParticleSystem* ps = Make();
    ps->burstCount = 1;
    ps->startSpeed = 1;
    ps->shapeAngle = 0;
    Frames(1, 0.001f);
    ps->Pause();
    // A copy, not a reference, so the later frames cannot change the value being compared.
    Vector3 at = ps->Particles()[0].position;
    Frames(10, 0.1f);
    EXPECT_EQ(ps->Particles()[0].position, at);
    ps->Play();
    // One second at speed 1 adds about 1 to y; 0.9 leaves room for rounding.
    Frames(10, 0.1f);
    EXPECT_GT(ps->Particles()[0].position.y, at.y + 0.9f);
}

// Has to stay in step with ExpectTemplateFields: a value changed here needs the same change there,
// and a field added here is only tested once it is checked there.
const char* kTemplate = R"({"name": "fx", "components": [{"type": "ParticleSystem", "fields": {
    "playOnAwake": false, "loop": false, "duration": 2, "burstCount": 12, "rateOverTime": 4,
    "startLifetime": 0.5, "startLifetimeMax": 1.5, "startSpeed": 1, "startSpeedMax": 2,
    "shapeRadius": 0.3, "shapeAngle": 45, "gravity": 9.5, "startSize": 0.2, "startSizeMax": 0.4,
    "endSize": 0.05, "startColor": [1, 0, 0, 1], "startColors": [[0, 1, 0, 1], [0, 0, 1, 0.5]],
    "endColor": [1, 1, 0, 0], "startRotationMax": 180, "spin": 360, "sprites": [null],
    "sortingOrder": 7, "sortingLayerName": "Front", "seed": 99}}]})";

// Runs on both the instance and its copy. The checks are EXPECTs, so one run reports every field
// that went wrong.
void ExpectTemplateFields(const ParticleSystem* ps) {
    EXPECT_FALSE(ps->playOnAwake);
    EXPECT_FALSE(ps->loop);
    EXPECT_FLOAT_EQ(ps->duration, 2);
    EXPECT_EQ(ps->burstCount, 12);
    EXPECT_FLOAT_EQ(ps->rateOverTime, 4);
    EXPECT_FLOAT_EQ(ps->startLifetime, 0.5f);
    EXPECT_FLOAT_EQ(ps->startLifetimeMax, 1.5f);
    EXPECT_FLOAT_EQ(ps->startSpeed, 1);
    EXPECT_FLOAT_EQ(ps->startSpeedMax, 2);
    EXPECT_FLOAT_EQ(ps->shapeRadius, 0.3f);
    EXPECT_FLOAT_EQ(ps->shapeAngle, 45);
    EXPECT_FLOAT_EQ(ps->gravity, 9.5f);
    EXPECT_FLOAT_EQ(ps->startSize, 0.2f);
    EXPECT_FLOAT_EQ(ps->startSizeMax, 0.4f);
    EXPECT_FLOAT_EQ(ps->endSize, 0.05f);
    EXPECT_EQ(ps->startColor, Color(1, 0, 0, 1));
    EXPECT_EQ(ps->startColors, (std::vector<Color>{Color(0, 1, 0, 1), Color(0, 0, 1, 0.5f)}));
    EXPECT_EQ(ps->endColor, Color(1, 1, 0, 0));
    EXPECT_FLOAT_EQ(ps->startRotationMax, 180);
    EXPECT_FLOAT_EQ(ps->spin, 360);
    EXPECT_EQ(ps->sprites.size(), 1u);
    EXPECT_EQ(ps->sortingOrder, 7);
    EXPECT_EQ(ps->sortingLayerName, "Front");
    EXPECT_EQ(ps->seed, 99u);
}

TEST_F(ParticleSystemTest, TemplatesReadEveryFieldAndCopiesKeepThem) {
    auto tpl = Template::Parse(kTemplate, "Test/Fx");
    ASSERT_NE(tpl, nullptr);
    GameObject* go = Instantiate(tpl);
    ASSERT_NE(go, nullptr);
    auto* ps = go->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    ExpectTemplateFields(ps);
    EXPECT_FALSE(ps->IsPlaying());
    // Copies the live object rather than the template, so a field that is read from JSON but not
    // carried over in a copy fails here.
    GameObject* copy = Instantiate(go);
    ExpectTemplateFields(copy->GetComponent<ParticleSystem>());
}

TEST_F(ParticleSystemTest, AWrongFieldIsLoggedAndKeepsItsValue) {
    // Starts before Parse, so complaints count whether they come from parsing or from Instantiate.
    LogCapture log;
    auto tpl = Template::Parse(R"({"name": "fx", "components": [{"type": "ParticleSystem", "fields": {
        "burstCount": "many", "startColors": [[1, 0, 0], "red"], "gravity": 3}}]})",
                               "Test/BadFx");
    ASSERT_NE(tpl, nullptr);
    GameObject* go = Instantiate(tpl);
    auto* ps = go->GetComponent<ParticleSystem>();
    // A value of the wrong type leaves the field at its default, and the good field after the bad
    // ones is still read.
    EXPECT_EQ(ps->burstCount, 0);
    EXPECT_TRUE(ps->startColors.empty());
    EXPECT_FLOAT_EQ(ps->gravity, 3);
    EXPECT_GE(log.Count(LogType::Error) + log.Count(LogType::Warning), 2u);
}

struct EffectCase {
    const char* path;
    float aliveAt;  // seconds into the effect when it still shows
    float goneBy;   // seconds by which every particle is gone
};

class ParticleEffectAssetTest : public ParticleSystemTest,
                                public ::testing::WithParamInterface<EffectCase> {};

TEST_P(ParticleEffectAssetTest, TheGamesEffectsHaveTheirPicturesAndEndOnTime) {
    const EffectCase& c = GetParam();
    LogCapture log;
    GameObject* go = Instantiate(Resources::Load<Template>(c.path));
    ASSERT_NE(go, nullptr);
    auto* ps = go->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    // An empty list would let the loop below pass without having checked a picture.
    ASSERT_FALSE(ps->sprites.empty());
    for (const auto& s : ps->sprites) {
        ASSERT_NE(s, nullptr);
        EXPECT_NE(s->texture, nullptr);
    }
    // Checked before Play, so it covers loading and instantiating the effect.
    EXPECT_EQ(log.Count(LogType::Error) + log.Count(LogType::Warning), 0u);
    ps->Play();
    Seconds(c.aliveAt);
    EXPECT_GT(ps->ParticleCount(), 0);
    // Seconds advances by an amount, not to a point in time: 1.2 and then 1.0 bring
    // FurnitureEffect to 2.2. goneBy must therefore be later than aliveAt.
    Seconds(c.goneBy - c.aliveAt);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

INSTANTIATE_TEST_SUITE_P(Cases, ParticleEffectAssetTest,
                         ::testing::Values(EffectCase{"Particles/FurnitureEffect", 1.2f, 2.2f},
                                           EffectCase{"Particles/da", 2.0f, 3.6f},
                                           EffectCase{"Particles/xiao", 0.5f, 1.1f},
                                           EffectCase{"Particles/Confetti", 3.0f, 7.2f}),
                         [](const auto& info) {
                             // Test names may not contain a slash, so only the part after it is
                             // used: "Particles/da" becomes "da". A path without a slash stays
                             // whole, because npos + 1 wraps to 0.
                             std::string name = info.param.path;
                             return name.substr(name.find('/') + 1);
                         });

}  // namespace
