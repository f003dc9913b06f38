// Particle systems drawn by the offscreen renderer: bursts show at their place and stop, endless
// emitters go on, particles move, tint, grow and spin as their settings say, position types decide
// who carries live particles, equal seeds give equal frames, settings changed after loading and
// copies behave, and finished bursts leave the scene.
#include <cmath>
#include <filesystem>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "particle_test_fixture.h"

using namespace engine;
using particle_test::Blob;
using particle_test::measure;
using render_test::pixelNear;

namespace {

// Particle colour multiplies the texture, so white leaves the texture's own colours as they are.
const Color4F WHITE{1, 1, 1, 1};

// Most checks start from oneParticle(), change the setting under test, and measure the drawn blob.
// Blob centres compare directly with node positions, while single pixels are looked up through
// frameY().
class ParticleRender : public particle_test::ParticleTest {
protected:
    // One white particle of side 4 at the system's position, emitted in the first step, living 10 s.
    static ParticleSettings oneParticle() {
        // At 1000 a second about 16 particles fall due in a first step of 1/60 s, but the store of
        // one admits a single particle. Tests that need several must raise totalParticles, and
        // those that need ageing must shorten the life.
        ParticleSettings s;
        s.totalParticles = 1;
        s.emissionRate = 1000;
        s.life = 10;
        s.startSize = 4;
        // This marker value keeps the size constant, so a test that changes only startSize still
        // gets a particle of one size.
        s.endSize = ParticleSettings::START_SIZE_EQUAL_TO_END_SIZE;
        s.startColor = s.endColor = WHITE;
        return s;
    }

    ParticleSystem* systemAt(const ParticleSettings& settings, Vec2 position) {
        ParticleSystem* system = ParticleSystem::createWithSettings(settings, white());
        system->setPosition(position);
        return system;
    }

    // A plain white texture leaves the drawn colour to the particle settings, the node's tint and
    // the blend mode.
    static Texture2D* white() { return Texture2D::create(Image::filled(8, 8, {255, 255, 255, 255})); }

    Blob drawn(Node* node) { return measure(drawFrame(node)); }
};

}  // namespace

TEST_F(ParticleRender, BurstShowsAtItsPlaceThenStopsAndClears) {
    ParticleSystem* burst = ParticleSystem::create("burst.plist");
    ASSERT_NE(burst, nullptr);
    burst->setPosition(80, 60);
    // Long enough for the whole burst to be emitted: the system is already inactive while its 20
    // particles are still alive. Inactive means that emission has ended, not that the system is
    // empty.
    run(burst, 0.1f);
    EXPECT_FALSE(burst->isActive());
    EXPECT_EQ(burst->getParticleCount(), 20);
    const Image frame = drawFrame(burst);
    const Blob blob = measure(frame);
    EXPECT_NEAR(blob.centre.x, 80, 1);
    EXPECT_NEAR(blob.centre.y, 60, 1);
    EXPECT_NEAR(blob.width(), 16, 1);
    EXPECT_TRUE(pixelNear(frame, 80, frameY(60), {255, 0, 0, 255}));

    run(burst, 0.3f);
    EXPECT_EQ(burst->getParticleCount(), 20);  // no new ones, the old ones still live
    // Done after emission has stopped, so nothing can refill the store and the count shows just
    // the trimming.
    burst->setTotalParticles(5);               // a smaller store keeps only what fits
    EXPECT_EQ(burst->getParticleCount(), 5);
    EXPECT_GT(drawn(burst).pixels, 0);
    // Brings the total to 0.65 s. Emission ended within the first 0.1 s and the burst's lifespan
    // is 0.5 s, so the last particle is dead by now.
    run(burst, 0.25f);
    EXPECT_EQ(burst->getParticleCount(), 0);
    EXPECT_EQ(drawn(burst).pixels, 0);
}

// The game's piece burst as the build writes it: visible around its place, then gone.
TEST_F(ParticleRender, GameBurstEffectRendersThenStops) {
    namespace fs = std::filesystem;
    const fs::path face =
        fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "resources" / "parts" / "face.plist";
    // The effect is written by the build, so without it the test is skipped rather than failed.
    if (!fs::exists(face)) GTEST_SKIP() << "no built " << face;
    ParticleSystem* burst = ParticleSystem::create(face.string());
    ASSERT_NE(burst, nullptr);
    // Set before the first step, so that the particles are emitted in this opaque colour and stand
    // out whatever colours the file holds.
    burst->setStartColor({1, 1, 0, 1});
    burst->setEndColor({1, 1, 0, 1});
    burst->setPosition(80, 60);
    run(burst, 0.1f);
    const Blob blob = measure(drawFrame(burst));
    EXPECT_GT(blob.pixels, 200);
    // The effect scatters its particles, so their common centre is only required to lie within 30
    // of the system, not on it.
    EXPECT_NEAR(blob.centre.x, 80, 30);
    EXPECT_NEAR(blob.centre.y, 60, 30);
    EXPECT_FALSE(burst->isActive());
    run(burst, 1.5f);
    EXPECT_EQ(burst->getParticleCount(), 0);
    EXPECT_EQ(drawn(burst).pixels, 0);
}

// The expected count is rate times duration: 320 x 0.05 = 16, 224 x 0.25 = 56 and 200 x 0.1 = 20.
// The steps need not divide the duration: at 1/144 s the burst ends within the fifteenth step, and
// one 0.5 s step must release 20, not the 100 that the whole step would yield.
TEST_F(ParticleRender, BurstsReleaseRateTimesDurationAtAnyFrameRate) {
    struct Case {
        float rate, duration, step;
        int expected;
    } const cases[] = {
        {320, 0.05f, 1 / 60.0f, 16},                                                      // the piece burst
        {224, 0.25f, 1 / 60.0f, 56},                                                      // the line blasts
        {200, 0.1f, 1 / 30.0f, 20},  {200, 0.1f, 1 / 144.0f, 20}, {200, 0.1f, 0.5f, 20},  // one long stall
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + "/s for " + std::to_string(c.duration) + " s in steps of " +
                     std::to_string(c.step));
        ParticleSettings settings = oneParticle();
        // Well above every expected count, so the store never limits the emission. The life of 10
        // s outlasts the simulated second, so the live count equals the number emitted.
        settings.totalParticles = 500;
        settings.emissionRate = c.rate;
        settings.duration = c.duration;
        ParticleSystem* system = ParticleSystem::createWithSettings(settings, nullptr);
        // Calls update directly to control the step length, which is what the cases vary.
        for (float t = 0; t < 1; t += c.step) system->update(c.step);
        EXPECT_EQ(system->getParticleCount(), c.expected);
        EXPECT_FALSE(system->isActive());
    }
}

TEST_F(ParticleRender, EndlessEmitterKeepsEmittingUntilStopped) {
    ParticleSystem* fountain = ParticleSystem::create("fountain.plist");
    ASSERT_NE(fountain, nullptr);
    // The endless duration is a marker value, compared exactly, not a long time that would run
    // out.
    EXPECT_EQ(fountain->getDuration(), ParticleSettings::DURATION_INFINITY);
    fountain->setPosition(80, 20);
    for (int second = 1; second <= 10; ++second) {
        run(fountain, 1);
        ASSERT_TRUE(fountain->isActive()) << second;
        // The steady state is 40 live particles; the bound of 38 leaves room for births and deaths
        // falling on either side of a frame.
        EXPECT_GE(fountain->getParticleCount(), 38) << second;  // 40 a second living 1 s each
    }
    EXPECT_GT(drawn(fountain).pixels, 100);
    fountain->stopSystem();
    // Slightly longer than the lifespan of 1 s, so particles emitted just before the stop have
    // died as well.
    run(fountain, 1.05f);
    EXPECT_EQ(fountain->getParticleCount(), 0);
    // A stopped emitter takes up emission again after a reset; half a second at 40 a second then
    // gives about 20.
    fountain->resetSystem();
    run(fountain, 0.5f);
    EXPECT_NEAR(fountain->getParticleCount(), 20, 1);
}

TEST_F(ParticleRender, ParticlesMoveAsTheirEmitterModeSays) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. Each one changes
        // the settings from oneParticle(), whose angle points to the right unless the case sets
        // it.
        void (*set)(ParticleSettings&);
        float seconds;
        Vec2 expected;  // offset from the system
        float tolerance;
    } const cases[] = {
        {"speed to the right", [](ParticleSettings& s) { s.gravity.speed = 40; }, 1, {40, 0}, 1},
        {"speed upwards", [](ParticleSettings& s) { s.gravity.speed = 40, s.angle = 90; }, 1, {0, 40}, 1},
        // Velocity gains g·dt each step before moving: 60 steps fall g·dt²·(60·61/2).
        {"gravity",
         [](ParticleSettings& s) {
             // The formula gives about -20.3 where the exact half g t squared gives -20; the
             // difference comes from moving in steps of 1/60 s and lies within the tolerance.
             s.gravity.gravity = {0, -40};
         },
         1,
         {0, -40 * 1830 / 3600.0f},
         1},
        {"radial acceleration pushes away from the source",
         [](ParticleSettings& s) { s.gravity.speed = 20, s.gravity.radialAccel = 60; },
         1,
         {49, 0},
         2},
        {"tangential acceleration turns anticlockwise",
         [](ParticleSettings& s) { s.gravity.speed = 30, s.gravity.tangentialAccel = 40; },
         1,
         {24, 17},
         3},
        {"radius mode: a quarter turn a second, starting opposite the angle",
         [](ParticleSettings& s) {
             // With the angle at 0 the particle starts on the opposite side, at (-40, 0). A
             // quarter turn anticlockwise in one second takes it to (0, -40).
             s.emitterMode = ParticleEmitterMode::Radius;
             s.radius.startRadius = 40;
             s.radius.endRadius = ParticleSettings::START_RADIUS_EQUAL_TO_END_RADIUS;
             s.radius.rotatePerSecond = 90;
         },
         1,
         {0, -40},
         1},
        {"radius mode: the radius shrinks towards the end radius",
         [](ParticleSettings& s) {
             s.emitterMode = ParticleEmitterMode::Radius;
             // Starting opposite to 180 degrees puts the particle at (40, 0). After one second of
             // its two the radius is halfway from 40 to 0, hence the expected offset (20, 0).
             s.angle = 180;
             s.life = 2;
             s.radius.startRadius = 40;
             s.radius.endRadius = 0;
         },
         1,
         {20, 0},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSettings settings = oneParticle();
        c.set(settings);
        ParticleSystem* system = systemAt(settings, {80, 60});
        run(system, c.seconds);
        const Blob blob = drawn(system);
        // An empty frame has no meaningful centre, so the case stops here before its position is
        // compared.
        ASSERT_GT(blob.pixels, 0);
        EXPECT_NEAR(blob.centre.x - 80, c.expected.x, c.tolerance);
        EXPECT_NEAR(blob.centre.y - 60, c.expected.y, c.tolerance);
    }
}

TEST_F(ParticleRender, PositionTypeDecidesWhoCarriesLiveParticles) {
    struct Case {
        ParticlePositionType type;
        const char* name;
        // The system moves only in x and the parent only in y, so each coordinate answers one
        // question: x = 80 means the particle followed the system, y = 80 means it followed the
        // parent.
        Vec2 expected;
    } const cases[] = {
        {ParticlePositionType::Free, "free: stays where it was emitted", {40, 60}},
        {ParticlePositionType::Relative, "relative: follows the parent only", {40, 80}},
        {ParticlePositionType::Grouped, "grouped: follows the system", {80, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSettings settings = oneParticle();
        settings.positionType = c.type;
        Node* parent = Node::create();
        ParticleSystem* system = systemAt(settings, {40, 60});
        parent->addChild(system);
        // The particle must be emitted before the nodes move, or it would start at the new place
        // and all three types could look alike. No update follows the moves, so drawing alone has
        // to place the live particle correctly.
        system->update(1 / 60.0f);
        system->setPosition(80, 60);
        parent->setPosition(0, 20);
        const Blob blob = drawn(parent);
        EXPECT_NEAR(blob.centre.x, c.expected.x, 1);
        EXPECT_NEAR(blob.centre.y, c.expected.y, 1);
    }
}

TEST_F(ParticleRender, ColourSizeAndSpinGoFromStartToFinishOverTheLife) {
    struct Case {
        const char* name;
        void (*set)(ParticleSettings&);
        Color4B centre;
        float width;
    } const cases[] = {
        {"red to blue",
         [](ParticleSettings& s) {
             // Halfway through the life each channel is halfway too: red falls from 255 to 128 and
             // blue rises from 0 to 128.
             s.startColor = {1, 0, 0, 1}, s.endColor = {0, 0, 1, 1};
         },
         {128, 0, 128, 255},
         16},
        {"fading out",
         [](ParticleSettings& s) {
             // At half life white has an alpha of one half, which over a black frame gives grey
             // 128. The frame itself stays opaque, hence the 255.
             s.endColor = {1, 1, 1, 0};
         },
         {128, 128, 128, 255},
         16},
        {"shrinking from 24 to 8",
         [](ParticleSettings& s) { s.startSize = 24, s.endSize = 8; },
         {255, 255, 255, 255},
         16},
        {"turning from 0 to 90 degrees",
         [](ParticleSettings& s) { s.endSpin = 90; },
         {255, 255, 255, 255},
         16 * std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSettings settings = oneParticle();
        // With a life of 1 s, the half second simulated below ends at the midpoint, where every
        // expected value is the mean of start and end.
        settings.life = 1;
        settings.startSize = 16;
        // Applied after the common values, so that the shrinking case can replace the start size
        // of 16 with 24.
        c.set(settings);
        ParticleSystem* system = systemAt(settings, {80, 60});
        run(system, 0.5f);
        const Image frame = drawFrame(system);
        EXPECT_TRUE(pixelNear(frame, 80, frameY(60), c.centre, 4));
        // Shrinking gives (24 + 8) / 2 = 16. The turning square stands at 45 degrees, so its width
        // is its diagonal, 16 x 1.414 = 22.6.
        EXPECT_NEAR(measure(frame).width(), c.width, 1.5f);
    }
}

TEST_F(ParticleRender, NodeColourAndOpacityTintEveryParticle) {
    ParticleSystem* system = systemAt(oneParticle(), {80, 60});
    system->setColor({255, 128, 0});
    system->setOpacity(128);
    system->update(1 / 60.0f);
    // White times the node colour gives 255, 128, 0; the opacity of 128 / 255 then halves it to
    // about 128, 64, 0 over a black frame.
    EXPECT_TRUE(pixelNear(drawFrame(system), 80, frameY(60), {128, 64, 0, 255}, 3));
}

TEST_F(ParticleRender, BlendModesMixParticlesWithTheFrame) {
    // The blue background separates the modes. White at alpha 0.5 adds 128 to each channel; alpha
    // blending keeps half of the 200, giving 228, while additive keeps all of it and is clamped at
    // 255.
    const Color4B background{0, 0, 200, 255};
    struct Case {
        BlendMode mode;
        const char* name;
        Color4B expected;
    } const cases[] = {
        {BlendMode::Alpha, "alpha", {128, 128, 228, 255}},
        {BlendMode::Additive, "additive", {128, 128, 255, 255}},
        // A straight-alpha texture under premultiplied factors: the same picture as alpha blending.
        {BlendMode::PremultipliedAlpha, "premultiplied factors", {128, 128, 228, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSettings settings = oneParticle();
        settings.startColor = settings.endColor = {1, 1, 1, 0.5f};
        settings.blendMode = c.mode;
        ParticleSystem* system = systemAt(settings, {80, 60});
        system->update(1 / 60.0f);
        EXPECT_TRUE(pixelNear(drawFrame(system, background), 80, frameY(60), c.expected, 3));
    }
}

TEST_F(ParticleRender, EqualSeedsDrawEqualFramesAndOtherSeedsOthers) {
    // Runs the system on by two seconds before drawing, so equal frames need equal random numbers
    // over many emissions, not just for the first particle.
    auto frameOf = [&](ParticleSystem* system) {
        system->setPosition(80, 20);
        run(system, 2);
        return drawFrame(system).getPixels();
    };
    auto seeded = [](std::uint64_t seed) {
        ParticleSystem* system = ParticleSystem::create("fountain.plist");
        // The seed is set before the first update, so every emitted particle draws from the chosen
        // sequence.
        system->setRandomSeed(seed);
        return system;
    };
    EXPECT_EQ(frameOf(seeded(42)), frameOf(seeded(42)));
    EXPECT_NE(frameOf(seeded(42)), frameOf(seeded(43)));

    // Without a seed of their own, systems take the default sequence in order of creation.
    ParticleSystem::setDefaultRandomSeed(9);
    // All four systems are created before any of them runs. The matching pairs below therefore
    // depend on the order of creation and not on the order in which the systems are updated.
    ParticleSystem* first = ParticleSystem::create("fountain.plist");
    ParticleSystem* second = ParticleSystem::create("fountain.plist");
    // Restarts the default sequence, so the next two systems receive what the first two received.
    ParticleSystem::setDefaultRandomSeed(9);
    ParticleSystem* firstAgain = ParticleSystem::create("fountain.plist");
    ParticleSystem* secondAgain = ParticleSystem::create("fountain.plist");
    // Kept in a variable because frameOf() moves the system on by two seconds; a second call for
    // the same system would draw a later moment.
    const auto firstFrame = frameOf(first);
    EXPECT_EQ(firstFrame, frameOf(firstAgain));
    EXPECT_EQ(frameOf(second), frameOf(secondAgain));
    EXPECT_NE(firstFrame, frameOf(second));
}

// What the game does to a loaded burst: tint it, re-texture it, spread it along a row.
TEST_F(ParticleRender, SettingsChangedAfterLoadingShowInNewParticles) {
    ParticleSystem* burst = ParticleSystem::create("burst.plist");
    ASSERT_NE(burst, nullptr);
    burst->setPosition(80, 60);
    burst->setStartColor({1, 1, 0, 1});
    burst->setEndColor({1, 1, 0, 1});
    run(burst, 0.1f);
    EXPECT_TRUE(pixelNear(drawFrame(burst), 80, frameY(60), {255, 255, 0, 255}));

    // Back to white, since the earlier yellow multiplied by a blue texture would come out black.
    burst->setStartColor(WHITE);
    burst->setEndColor(WHITE);
    burst->setTexture("blue.png");
    // Spreads the particles up to 60 to either side in x and not at all in y, so the row can reach
    // about 120 in width; the check asks for more than 80.
    burst->setPosVar({60, 0});
    // The first burst has already ended, so without the reset nothing new would be emitted with
    // the changed settings.
    burst->resetSystem();
    run(burst, 0.1f);
    const Image frame = drawFrame(burst);
    EXPECT_TRUE(pixelNear(frame, 80, frameY(60), {0, 0, 255, 255}));
    EXPECT_GT(measure(frame).width(), 80);

    // A texture that cannot be loaded must be reported, yet leaves the system with a usable
    // texture.
    testing::internal::CaptureStderr();
    burst->setTexture("no_such_texture.png");
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(burst->getTexture(), nullptr);  // the old texture stays
}

TEST_F(ParticleRender, CloneCopiesSettingsTextureAndNameButNoParticles) {
    ParticleSystem* prototype = ParticleSystem::create("burst.plist");
    ASSERT_NE(prototype, nullptr);
    prototype->setPosition(40, 60);
    prototype->setAutoRemoveOnFinish(true);
    // Gives the prototype some history, so that the copy's zero count and active state show a
    // fresh start rather than a copied state.
    run(prototype, 0.05f);

    ParticleSystem* copy = prototype->clone();
    EXPECT_TRUE(copy->getSettings() == prototype->getSettings());
    // The texture is shared by pointer, while the settings are separate: recolouring the copy
    // below must not reach the prototype.
    EXPECT_EQ(copy->getTexture(), prototype->getTexture());
    EXPECT_EQ(copy->getFileName(), "burst.plist");
    EXPECT_EQ(copy->getPosition(), Vec2(40, 60));
    EXPECT_TRUE(copy->isAutoRemoveOnFinish());
    EXPECT_EQ(copy->getParticleCount(), 0);
    EXPECT_TRUE(copy->isActive());

    copy->setStartColor({0, 1, 0, 1});
    EXPECT_EQ(prototype->getStartColor(), Color4F(1, 0, 0, 1));

    // copySettingsFrom into a system made for the same count, as a subclass's copy does.
    ParticleSystem* blank = ParticleSystem::createWithTotalParticles(prototype->getTotalParticles());
    blank->copySettingsFrom(*prototype);
    // A position of its own, away from the prototype's (40, 60), so the pixel checked below is
    // drawn at the new place.
    blank->setPosition(80, 60);
    run(blank, 0.1f);
    const Image frame = drawFrame(blank);
    EXPECT_TRUE(pixelNear(frame, 80, frameY(60), {255, 0, 0, 255}));
    EXPECT_EQ(blank->getParticleCount(), 20);
}

TEST_F(ParticleRender, FinishedBurstLeavesTheSceneWhenAutoRemovalIsOn) {
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    ParticleSystem* removed = ParticleSystem::create("burst.plist");
    removed->setAutoRemoveOnFinish(true);
    // Tags let the test ask the scene for each system later. The pointer to the removed one must
    // not be used once the scene has let go of it.
    removed->setTag(1);
    ParticleSystem* kept = ParticleSystem::create("burst.plist");
    kept->setTag(2);
    ParticleSystem* endless = ParticleSystem::create("fountain.plist");
    // The flag is set on the endless emitter too, to show that removal waits for a finish that
    // never comes here.
    endless->setAutoRemoveOnFinish(true);
    endless->setTag(3);
    for (Node* node : {static_cast<Node*>(removed), static_cast<Node*>(kept), static_cast<Node*>(endless)}) {
        scene->addChild(node);
    }
    // 30 frames make 0.5 s, when the burst's last particles are still alive; the 12 frames after
    // them bring the total to 0.7 s, past the end of the last one.
    for (int frame = 0; frame < 30; ++frame) director->mainLoop(1 / 60.0f);
    EXPECT_NE(scene->getChildByTag(1), nullptr);  // still playing out
    for (int frame = 0; frame < 12; ++frame) director->mainLoop(1 / 60.0f);
    // Only the scene held the removed burst: it is gone, freed inside its own update.
    EXPECT_EQ(scene->getChildByTag(1), nullptr);
    // Checked for null before the cast and call below. The kept burst has finished as well, but
    // stays in the scene because its flag is off.
    ASSERT_NE(scene->getChildByTag(2), nullptr);
    EXPECT_EQ(static_cast<ParticleSystem*>(scene->getChildByTag(2))->getParticleCount(), 0);
    ASSERT_NE(scene->getChildByTag(3), nullptr);
    EXPECT_GT(static_cast<ParticleSystem*>(scene->getChildByTag(3))->getParticleCount(), 0);
    // The director is a shared singleton, so it is dropped here to keep this scene out of later
    // tests.
    Director::resetInstance();
}

// Compares the next number after n draws with the next after skip(n), from n = 0, where skipping
// must change nothing, up to kMaxSkip - 1. Both generators are made anew for each n, so an error
// cannot carry over into the next round.
TEST(ParticleRandomSkip, SkippingNMovesOnAsNDrawsWould) {
    for (int n = 0; n < ParticleRandom::kMaxSkip; ++n) {
        ParticleRandom drawn(99), skipped(99);
        for (int i = 0; i < n; ++i) drawn.next();
        skipped.skip(n);
        EXPECT_EQ(skipped.next(), drawn.next()) << n;
    }
}

// A system made while looks are not simulated (the bot's runs) lives and dies exactly as one with
// looks: same count of live particles every frame and the same end, in every emitter mode whose
// emission takes a different count of random numbers; it draws nothing.
TEST_F(ParticleRender, SystemsWithoutLooksKeepTheLifetimesOfSystemsWithLooks) {
    struct Case {
        const char* name;
        void (*set)(ParticleSettings&);
    } const cases[] = {
        {"gravity, growing", [](ParticleSettings& s) { s.endSize = 9; }},
        {"gravity, same size", [](ParticleSettings&) {}},
        {"radius, shrinking radius",
         [](ParticleSettings& s) {
             s.emitterMode = ParticleEmitterMode::Radius;
             s.radius.endRadius = 2;
         }},
        {"radius, same radius",
         [](ParticleSettings& s) {
             s.emitterMode = ParticleEmitterMode::Radius;
             s.radius.endRadius = ParticleSettings::START_RADIUS_EQUAL_TO_END_RADIUS;
         }},
    };
    // The switch is static and would outlast this test. The destructor turns looks back on however
    // the test ends, including an early return from a failed ASSERT.
    struct LooksOn {
        ~LooksOn() { ParticleSystem::setLooksSimulated(true); }
    } restore;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSettings settings = oneParticle();
        settings.totalParticles = 40;  // full at times, so that lifetimes decide when emission resumes
        settings.emissionRate = 90;
        settings.duration = 1.5f;
        settings.life = 0.4f;
        // Lives range from 0.05 to 0.75 s, so the counts agree only if both systems draw the same
        // random number for each particle's life.
        settings.lifeVar = 0.35f;
        c.set(settings);
        ParticleSystem* withLooks = systemAt(settings, {40, 30});
        withLooks->setRandomSeed(77);
        // The switch takes effect at creation: it is off only while the second system is made and
        // on again before either is updated.
        ParticleSystem::setLooksSimulated(false);
        ParticleSystem* lifetimesOnly = systemAt(settings, {40, 30});
        ParticleSystem::setLooksSimulated(true);
        // Both get the same seed. A system without looks must still use up as many random numbers
        // for each emission, or the lives of all later particles would drift apart.
        lifetimesOnly->setRandomSeed(77);
        // 150 frames are 2.5 s, past the latest possible death at 1.5 s of emission plus 0.75 s of
        // life, so the run covers the whole course.
        for (int frame = 0; frame < 150; ++frame) {
            withLooks->update(1 / 60.0f);
            lifetimesOnly->update(1 / 60.0f);
            // Asserted in every frame, so the test stops at the first difference instead of
            // reporting all that follow from it.
            ASSERT_EQ(lifetimesOnly->getParticleCount(), withLooks->getParticleCount()) << "frame " << frame;
            ASSERT_EQ(lifetimesOnly->isActive(), withLooks->isActive()) << "frame " << frame;
            // About a third of a second in, when both systems hold live particles, so the empty
            // picture comes from the missing looks and not from an empty system.
            if (frame == 20) {
                EXPECT_GT(drawn(withLooks).pixels, 0);
                EXPECT_EQ(drawn(lifetimesOnly).pixels, 0);
            }
        }
        EXPECT_EQ(withLooks->getParticleCount(), 0);
    }
}

TEST_F(ParticleRender, RunawayMotionIsNotDrawnAndDoesNotCrash) {
    ParticleSettings settings = oneParticle();
    settings.totalParticles = 50;
    settings.angleVar = 180;
    // These values come close to the largest float, about 3.4e38, so sums of speed, position and
    // size can leave the finite range.
    settings.gravity.speed = 1e30f;
    settings.gravity.gravity = {3e38f, -3e38f};
    settings.startSize = 3e38f;
    ParticleSystem* system = systemAt(settings, {80, 60});
    run(system, 0.5f);
    // The particles still count as live and fill the store; only the drawing leaves them out.
    EXPECT_EQ(system->getParticleCount(), 50);
    EXPECT_EQ(drawn(system).pixels, 0);
}
