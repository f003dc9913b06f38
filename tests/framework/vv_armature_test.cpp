// VVArmatureInfo and VVArmature: equal descriptions share one generated name; frames, event frames
// and pattern names follow the stated arithmetic; bad input gets a message and changes nothing; an
// armature drawn offscreen shows each image for its frames as time passes, loops or holds its end,
// fires its events once per pass, and survives callbacks that replay or remove it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../engine/render_fixture.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "framework/vv.h"

namespace {

using engine::Color4B;
using render_test::pixelNear;

// In the drawing cases each colour stands for one image: walk_01 shows red, walk_02 green and
// walk_03 blue.
const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
const std::vector<std::string> kWalk = {"walk_01.png", "walk_02.png", "walk_03.png"};

// 12 frames a second; "walk" shows the three images two frames each (steps of 0.09 s pass one
// frame each, without landing on a frame boundary).
VVArmatureInfo walker() {
    VVArmatureInfo info("walker", 12);
    info.addAnimationWithFrameCount("walk", "walk_%02d.png", 1, 3, 6);
    return info;
}
// At 12 frames a second a step is 1.08 frames. The small surplus adds up: after 6 steps the
// position is 6.48, which is frame 0 of the next loop, and after 8 steps it is 8.64, frame 2. Past
// 12 steps a frame would be skipped (13 steps make 14.04), so a longer run needs other expected
// values.
constexpr float kStep = 0.09f;

class Armature : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        engine::FileUtils::getInstance().setResourceRoot(PROJECT_TEST_DATA_DIR "/framework/effects");
        // The hook collects the text of each message, so a case can count them; the title is
        // ignored. It captures this, so TearDown has to take it out before the fixture is
        // destroyed.
        vv_osSetMsgBoxHook([this](const std::wstring&, const std::wstring& text) {
            messages.push_back(vv_wcharToUtf8(text));
        });
    }
    void TearDown() override {
        // The director goes first, while the hook and the resource root are still set, and the
        // base fixture is taken down last.
        engine::Director::resetInstance();
        vv_osSetMsgBoxHook(nullptr);
        engine::FileUtils::getInstance().setResourceRoot("");
        RenderTest::TearDown();
    }
    // The armature at the frame's centre, 4 x 4 images shown 32 x 32.
    static VVArmature* placed(VVArmature* armature) {
        armature->setPosition(80, 60);
        armature->setScale(8);
        return armature;
    }
    Color4B shown(VVArmature* armature) { return drawFrame(armature).pixelAt(80, frameY(60)); }

    // The texts add up over a case, so later checks compare running totals or the growth since a
    // noted start.
    std::vector<std::string> messages;
};

// The counter of a generated name "__%03d_vv_armatureinfo", or -1 for another name.
int counterOf(const std::string& name) {
    const std::string prefix = "__", suffix = "_vv_armatureinfo";
    // The length test comes first because size() is unsigned: for a name shorter than the suffix,
    // the subtraction below it would wrap around. It also guarantees at least three characters for
    // std::stoi. More than three are accepted, since %03d sets a minimum width and 1000 would
    // print in full.
    if (name.size() < prefix.size() + 3 + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return -1;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(digits);
}

TEST_F(Armature, EqualDescriptionsShareOneGeneratedNameAndNewOnesCountOn) {
    const std::string first = VVArmature::addInfo(walker());
    ASSERT_GE(counterOf(first), 0) << first;
    EXPECT_EQ(VVArmature::addInfo(walker()), first);  // built again, equal: the same name

    VVArmatureInfo looping = walker(), other = walker();
    other.setLoop("walk", false);
    // The comparison is three-way. Swapping the two sides must flip the sign, otherwise the
    // descriptions could not be kept in a consistent order.
    EXPECT_NE(looping.compare(other), 0);
    EXPECT_EQ(looping.compare(other), -other.compare(looping));
    const std::string second = VVArmature::addInfo(other);
    // The expected number is relative, because other cases in the same process may have registered
    // descriptions before. It also shows that adding the equal description again used up no
    // number.
    EXPECT_EQ(counterOf(second), counterOf(first) + 1);
    EXPECT_EQ(VVArmature::addInfo(walker()), first);

    // Each field takes part in the order.
    VVArmatureInfo faster("walker", 24);
    faster.addAnimationWithFrameCount("walk", "walk_%02d.png", 1, 3, 6);
    VVArmatureInfo withEvent = walker();
    withEvent.addFrameEventByFrameIndex("walk", "step", 2);
    VVArmatureInfo renamed = walker();
    renamed.name = "runner";
    // Each of the three differs from walker() in one thing: the frame rate, an added event or the
    // name.
    for (const VVArmatureInfo* changed : {&faster, &withEvent, &renamed})
        EXPECT_NE(walker().compare(*changed), 0);

    const VVArmatureData* data = VVArmatureDataStore::find(first);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->version, "1.5.0.0");
    // The stored data carries the generated name, not the "walker" given by the caller.
    EXPECT_EQ(data->name, first);
    EXPECT_EQ(VVArmatureDataStore::find("__999_nothing"), nullptr);
}

TEST_F(Armature, FramesAndEventFramesFollowTheTimesAndImages) {
    VVArmatureInfo info("timing", 12);
    info.addAnimationWithTime("half", kWalk, 0.5f);    // 6.5 -> 6
    info.addAnimationWithTime("short", kWalk, 0.54f);  // 6.98 -> 6
    info.addAnimationWithFrameCount("four", {"a", "b", "c", "d"}, 6);
    EXPECT_EQ(info.animations["half"].frames, 6);
    EXPECT_EQ(info.animations["short"].frames, 6);
    EXPECT_TRUE(info.animations["half"].loop);

    info.addFrameEventByTime("half", "time", 0.25f);                // 3.5 -> 3
    info.addFrameEventByImageIndex("half", "second", 1);            // 1 x 6 / 3 -> 2
    info.addFrameEventByImageName("half", "third", "walk_03.png");  // image 2 -> 4
    info.addFrameEventByFrameIndex("half", "last", 5);
    const std::map<int, std::string> expected = {{2, "second"}, {3, "time"}, {4, "third"}, {5, "last"}};
    EXPECT_EQ(info.animations["half"].events, expected);
    info.addFrameEventByFrameIndex("half", "again", 5);  // one event per frame: the later one
    EXPECT_EQ(info.animations["half"].events[5], "again");

    // Four images over six frames start at 0, 2 (1.5 + 0.5), 3 and 5 (4.5 + 0.5).
    const VVArmatureData* data = VVArmatureDataStore::find(VVArmature::addInfo(info));
    ASSERT_NE(data, nullptr);
    const VVArmatureMovementData& four = data->movements.at("four");
    std::vector<int> starts;
    for (const auto& display : four.displays) starts.push_back(display.startFrame);
    EXPECT_EQ(starts, (std::vector<int>{0, 2, 3, 5}));
    // displayAt finds the image that is on show at a frame, the last one that has started by then.
    // With starts 0, 2, 3 and 5, frame 4 belongs to the third image.
    EXPECT_EQ(four.displays[four.displayAt(4)].image, "c");
    EXPECT_TRUE(messages.empty());
}

// A pattern needs exactly one integer conversion, and %% stands for a plain percent sign. Flags
// and a short width are accepted, and %u prints -2 as a signed number. Text without a conversion,
// two conversions, another type, the width 123 and a lone % at the end are refused. So are a range
// that runs backwards and one from 0 to kMaxImages, which is one image too many.
TEST_F(Armature, PatternsNameOneImagePerIndex) {
    struct Case {
        const char* pattern;
        int first, last;
        std::vector<std::string> images;  // empty: refused with a message
    };
    const Case cases[] = {
        {"walk_%02d.png", 1, 3, {"walk_01.png", "walk_02.png", "walk_03.png"}},
        {"f%d", 9, 11, {"f9", "f10", "f11"}},
        {"%%d-%3i", 1, 1, {"%d-  1"}},
        {"%-3ux", -2, -2, {"-2 x"}},
        {"walk.png", 1, 2, {}},
        {"%s", 1, 2, {}},
        {"%d%d", 1, 2, {}},
        {"%5.2f", 1, 2, {}},
        {"%123d", 1, 2, {}},
        {"end%", 1, 2, {}},
        {"f%d", 3, 1, {}},
        {"f%d", 0, VVArmatureInfo::kMaxImages, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        messages.clear();
        VVArmatureInfo info("pattern", 12);
        info.addAnimationWithFrameCount("a", c.pattern, c.first, c.last, 6);
        if (c.images.empty()) {
            // A refused pattern leaves no entry behind, not even an empty one, and gives a single
            // message.
            EXPECT_EQ(info.animations.count("a"), 0u);
            EXPECT_EQ(messages.size(), 1u);
        } else {
            ASSERT_EQ(info.animations.count("a"), 1u);
            EXPECT_EQ(info.animations["a"].images, c.images);
            EXPECT_TRUE(messages.empty());
        }
    }
}

TEST_F(Armature, BadInputGetsAMessageAndChangesNothingOrIsClamped) {
    VVArmatureInfo info("bad", 0);  // no frame rate: 24 instead
    EXPECT_EQ(info.frameRate, VVArmatureInfo::kDefaultFrameRate);
    info.addAnimationWithFrameCount("walk", kWalk, 6);
    const VVArmatureInfo before = info;
    // Noted after the constructor and the first animation, so that a message about the frame rate
    // of 0 does not enter the count.
    const std::size_t start = messages.size();
    info.setLoop("run", false);
    info.addFrameEventByFrameIndex("run", "e", 0);
    info.addFrameEventByFrameIndex("walk", "e", 6);  // frames 0..5
    info.addFrameEventByFrameIndex("walk", "e", -1);
    info.addFrameEventByTime("walk", "e", 1.0f);  // frame 24
    info.addFrameEventByTime("walk", "e", std::nanf(""));
    info.addFrameEventByImageIndex("walk", "e", 3);
    info.addFrameEventByImageName("walk", "e", "walk_09.png");
    info.addAnimationWithFrameCount("empty", {}, 6);
    // One message for each of the nine calls above, and compare() returning 0 shows that none of
    // them altered the description. At 24 frames a second, 1.0 s is frame 24, far outside frames 0
    // to 5.
    EXPECT_EQ(messages.size() - start, 9u);
    EXPECT_EQ(info.compare(before), 0);

    // Unlike the calls above, these two are accepted with a corrected length. 0.01 x 24 + 0.5 =
    // 0.74 would be cut to 0 frames and is raised to 1, and the huge time is held at kMaxFrames.
    // Each correction gives a message as well, which makes 11.
    info.addAnimationWithTime("blink", kWalk, 0.01f);  // 0.74 frames: one
    info.addAnimationWithTime("forever", kWalk, 1e30f);
    EXPECT_EQ(info.animations["blink"].frames, 1);
    EXPECT_EQ(info.animations["forever"].frames, VVArmatureInfo::kMaxFrames);
    EXPECT_EQ(messages.size() - start, 11u);
}

TEST_F(Armature, FramesAdvanceByTimeShowingEachImageForItsFramesAndLoop) {
    VVArmature* armature = placed(walker().createArmuatue());
    ASSERT_NE(armature, nullptr);
    // No play() call was needed: a new armature starts an animation by itself.
    EXPECT_EQ(armature->getCurrentAnimation(), "walk");
    EXPECT_EQ(armature->getPosition(), engine::Vec2(80, 60));
    EXPECT_EQ(armature->touchOwner, armature);  // the widgets' touch mixin, inert
    EXPECT_TRUE(pixelNear(drawFrame(armature), 80, frameY(60), kRed, 0));
    // Six frames over three images make red for frames 0 and 1, green for 2 and 3, blue for 4 and
    // 5. The sixth step reaches 6.48 and so wraps to frame 0.
    const std::pair<int, Color4B> steps[] = {{1, kRed},  {2, kGreen}, {3, kGreen}, {4, kBlue},
                                             {5, kBlue}, {0, kRed},   {1, kRed},   {2, kGreen}};
    for (const auto& [frame, colour] : steps) {
        armature->update(kStep);
        EXPECT_EQ(armature->getCurrentFrame(), frame);
        EXPECT_TRUE(pixelNear(drawFrame(armature), 80, frameY(60), colour, 0)) << "frame " << frame;
    }
    EXPECT_TRUE(armature->isPlaying());
}

// The sixth step would reach 6.48, past the last frame 5, so the armature stays on 5, stops
// playing and reports completion. A further update of 10 s must neither move it nor report again;
// play() starts it anew from the first image.
TEST_F(Armature, AnAnimationThatDoesNotLoopHoldsItsLastFrameAndCompletesOnce) {
    VVArmatureInfo info = walker();
    info.setLoop("walk", false);
    VVArmature* armature = placed(info.createArmuatue());
    std::vector<std::string> completed;
    armature->setCompleteCallback(
        [&](VVArmature*, const std::string& animation) { completed.push_back(animation); });
    for (int i = 0; i < 6; ++i) armature->update(kStep);  // frame 6 would be past the end
    EXPECT_EQ(armature->getCurrentFrame(), 5);
    EXPECT_FALSE(armature->isPlaying());
    EXPECT_EQ(completed, std::vector<std::string>{"walk"});
    armature->update(10);
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_TRUE(pixelNear(drawFrame(armature), 80, frameY(60), kBlue, 0));
    armature->play("walk");  // again from the start
    EXPECT_TRUE(armature->isPlaying());
    EXPECT_EQ(shown(armature), kRed);
}

TEST_F(Armature, EventsFireOncePerPassAndOnceForAStepLongerThanALoop) {
    VVArmatureInfo info = walker();
    info.addFrameEventByFrameIndex("walk", "start", 0);
    info.addFrameEventByImageIndex("walk", "blue", 2);  // frame 4
    info.addFrameEventByFrameIndex("walk", "end", 5);
    VVArmature* armature = info.createArmuatue();
    std::vector<std::pair<std::string, int>> fired;
    // The callback is set after the armature has already started, yet the event of frame 0 is
    // still expected. It must therefore not be used up during creation.
    armature->setFrameEventCallback(
        [&](VVArmature* a, const std::string& animation, const std::string& event, int frame) {
            EXPECT_EQ(animation, "walk");
            EXPECT_EQ(a->getCurrentFrame(), frame);  // the callback sees its own frame
            fired.emplace_back(event, frame);
        });
    for (int i = 0; i < 7; ++i) armature->update(kStep);  // frames 1 .. 5, 0, 1
    const std::vector<std::pair<std::string, int>> onePass = {
        {"start", 0}, {"blue", 4}, {"end", 5}, {"start", 0}};
    EXPECT_EQ(fired, onePass);

    fired.clear();
    // 100 s at 12 frames a second are 200 whole loops. Firing for each of them would give 600
    // calls, so one update is limited to one call per event.
    armature->update(100);  // 1200 frames: each event once
    EXPECT_EQ(fired.size(), 3u);
    fired.clear();
    // A negative and a NaN step fire nothing, so the three events counted below come from the
    // infinite step.
    armature->update(-1);
    armature->update(std::nanf(""));
    armature->update(INFINITY);
    EXPECT_EQ(fired.size(), 3u);  // the infinite step counts as one long loop
    // After the infinite step the position must still be a usable number, so an ordinary step has
    // to land within frames 0 to 5.
    armature->update(kStep);
    EXPECT_GE(armature->getCurrentFrame(), 0);
    EXPECT_LT(armature->getCurrentFrame(), 6);
}

TEST_F(Armature, CallbacksMayReplayOrRemoveTheArmatureWhileItSteps) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);

    VVArmatureInfo info = walker();
    info.addAnimationWithFrameCount("wave", {"walk_03.png"}, 4);  // after "walk" in name order
    info.addFrameEventByFrameIndex("walk", "a", 1);
    info.addFrameEventByFrameIndex("walk", "b", 2);
    VVArmature* replaying = info.createArmuatue();
    std::vector<std::string> fired;
    // Calls play() from inside the step that is delivering events. The step covers frames 1 to 3
    // of "walk", so "b" on frame 2 is still due when "a" switches the animation, and it has to be
    // dropped.
    replaying->setFrameEventCallback([&](VVArmature* a, const std::string&, const std::string& event, int) {
        fired.push_back(event);
        if (event == "a") a->play("wave");  // "b" of the old animation must not follow
    });
    VVArmature* removed = info.createArmuatue();
    removed->setFrameEventCallback([&](VVArmature* a, const std::string&, const std::string&, int) {
        a->removeFromParent();  // the scene held the only reference
    });
    scene->addChild(replaying, 0, 1);
    scene->addChild(removed, 0, 2);
    // Nodes are updated once their scene runs, so a loop with no time passing comes first. The
    // next one takes 0.25 x 12 = 3 frames in a single step and thereby crosses both events.
    director->mainLoop(0);      // the scene starts running
    director->mainLoop(0.25f);  // three frames at once
    EXPECT_EQ(fired, std::vector<std::string>{"a"});
    EXPECT_EQ(replaying->getCurrentAnimation(), "wave");
    // The scene is asked by tag because the pointer removed may be dangling by now and must not be
    // used.
    EXPECT_EQ(scene->getChildByTag(2), nullptr);
    director->mainLoop(kStep);
    // "wave" began at frame 0 when it was played, and the rest of the long step was not added to
    // it: one more step of 1.08 frames gives frame 1. With the two frames left over it would be at
    // 3.
    EXPECT_EQ(replaying->getCurrentFrame(), 1);
}

// The message counts run on through the whole case: 1 for the unknown armature, 2 for the missing
// image, 3 for the unknown animation and 4 for the description without animations.
TEST_F(Armature, UnknownNamesAndMissingImagesGetAMessageAndShowNothing) {
    EXPECT_EQ(VVArmature::create("__nothing_registered"), nullptr);
    EXPECT_EQ(messages.size(), 1u);

    VVArmatureInfo info("holes", 12);
    info.addAnimationWithFrameCount("a", {"walk_01.png", "missing.png"}, 2);
    VVArmature* armature = placed(info.createArmuatue());
    ASSERT_NE(armature, nullptr);
    // The missing image is reported when the animation starts, although its turn comes only at
    // frame 1. The armature is still created: frame 0 shows red and frame 1 leaves the background
    // visible.
    EXPECT_EQ(messages.size(), 2u);  // names missing.png when "a" starts
    EXPECT_EQ(shown(armature), kRed);
    armature->update(kStep);
    EXPECT_EQ(shown(armature), render_test::BACKGROUND);
    // An unknown animation gives a message and leaves the current one in place.
    armature->play("b");
    EXPECT_EQ(messages.size(), 3u);
    EXPECT_EQ(armature->getCurrentAnimation(), "a");

    // A description without animations still yields an armature that can be placed, drawn and
    // updated. It shows nothing, and the closing update checks that stepping without an animation
    // does no harm.
    VVArmature* bare = VVArmatureInfo("bare", 12).createArmuatue();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getPosition(), vv_vsAt(0.5f, 0.5f));  // where the framework's widgets start
    EXPECT_EQ(messages.size(), 4u);
    EXPECT_EQ(shown(placed(bare)), render_test::BACKGROUND);
    bare->update(1);
}

}  // namespace
