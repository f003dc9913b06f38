// VVSpine on real skeleton files: animations, skins, durations and events of both skin layouts;
// broken, missing, oversized and non-object files give a clear message and an empty node; parts of
// the wrong type are left out and listed; tracks play, loop, queue and fire their events as time
// passes, and refuse bad tracks and names.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "../engine/temp_directory.h"
#include "engine/director/Director.h"
#include "engine/services/FileUtils.h"
#include "framework/vv.h"

namespace {

class Spine : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setResourceRoot(PROJECT_TEST_DATA_DIR "/framework/effects");
        vv_osSetMsgBoxHook([this](const std::wstring& title, const std::wstring& text) {
            EXPECT_EQ(vv_wcharToUtf8(title), "VVSpine");
            messages.push_back(vv_wcharToUtf8(text));
        });
    }
    void TearDown() override {
        vv_osSetMsgBoxHook(nullptr);
        engine::FileUtils::getInstance().setResourceRoot("");
        engine::AutoreleasePool::current().drain();
    }
    bool said(const std::string& part) const {
        for (const std::string& m : messages)
            if (m.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> messages;
};

using Strings = std::vector<std::string>;

TEST_F(Spine, ReadsAnimationsSkinsDurationsAndEventsOfBothSkinLayouts) {
    struct Case {
        const char* skeleton;
        const char* atlas;
        Strings animations, skins;
        std::map<std::string, float> times;
        std::map<std::string, Strings> events;
        const char* version;
        float width, height;  // at scale 0.5
    };
    const Case cases[] = {
        {"hero.json",
         "hero.atlas",
         {"walk", "idle", "attack"},
         {"default", "red"},
         {{"walk", 0.8f}, {"idle", 1.0f}, {"attack", 1.25f}},  // attack: its deform key, four levels down
         {{"walk", {"step", "hit", "step"}}, {"idle", {}}, {"attack", {"hit"}}, {"run", {}}},
         "3.8.99",
         60,
         100},
        {"legacy.json",
         "legacy.atlas",
         {"blink"},
         {"default", "blue"},
         {{"blink", 0.15f}},
         {{"blink", {}}},
         "3.6.53",
         25,
         30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skeleton);
        messages.clear();
        VVSpine* spine = VVSpine::create(c.skeleton, c.atlas, 0.5f);
        EXPECT_TRUE(spine->isLoaded());
        EXPECT_EQ(spine->getAnimations(), c.animations);
        EXPECT_EQ(spine->getSkins(), c.skins);
        const std::map<std::string, float> times = spine->getAnimationsTime();
        ASSERT_EQ(times.size(), c.times.size());
        for (const auto& [name, seconds] : c.times) EXPECT_NEAR(times.at(name), seconds, 1e-6f) << name;
        for (const auto& [name, events] : c.events) EXPECT_EQ(spine->getEvents(name), events) << name;
        for (const std::string& name : c.animations) EXPECT_TRUE(spine->hasAnimation(name));
        for (const std::string& name : c.skins) EXPECT_TRUE(spine->hasSkin(name));
        EXPECT_FALSE(spine->hasAnimation("run"));
        EXPECT_FALSE(spine->hasSkin("green"));
        const VVSpineSkeleton& skeleton = spine->getSpineSkeleton();
        EXPECT_EQ(skeleton.version, c.version);
        EXPECT_FLOAT_EQ(skeleton.width, c.width);
        EXPECT_FLOAT_EQ(skeleton.height, c.height);
        EXPECT_EQ(spine->getContentSize(), engine::Size(c.width, c.height));
        EXPECT_EQ(spine->getPosition(), vv_vsAt(0.5f, 0.5f));
    }
    // Only the legacy skeleton's atlas is missing.
    EXPECT_EQ(messages, Strings{"atlas file 'legacy.atlas' not found"});

    VVSpine* hero = VVSpine::create("hero.json", "hero.atlas", 1);
    EXPECT_EQ(hero->getSpineSkeleton().bones, (Strings{"root", "body"}));
    EXPECT_EQ(hero->getSpineSkeleton().slots, Strings{"body"});
    EXPECT_EQ(hero->getSpineSkeleton().eventNames, (Strings{"step", "hit"}));
    EXPECT_EQ(hero->getSpineSkeleton().hash, "h3r0");
    const VVSpineAnimation* walk = hero->getSpineInfo().findAnimation("walk");
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(walk->events.size(), 3u);
    EXPECT_FLOAT_EQ(walk->events[1].time, 0.3f);
}

TEST_F(Spine, FilesThatCannotBeReadGiveAClearMessageAndAnEmptyNode) {
    TempDirectory temp;
    writeFile(temp / "empty.json", "");
    writeFile(temp / "huge.json", std::string(VVSpineInfo::kMaxBytes + 1, ' '));
    const std::tuple<std::string, std::string> cases[] = {
        {"broken.json", "unexpected end of input"},
        {"list.json", "the top of the file is not an object"},
        {"missing.json", "skeleton file 'missing.json' not found"},
        {temp / "empty.json", "parse error"},
        {temp / "huge.json", "more than"},
    };
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file);
        messages.clear();
        VVSpine* spine = VVSpine::create(file, "hero.atlas", 2);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(reason), std::string::npos) << messages[0];
        EXPECT_FALSE(spine->isLoaded());
        EXPECT_TRUE(spine->getAnimations().empty());
        EXPECT_TRUE(spine->getSkins().empty());
        EXPECT_TRUE(spine->getAnimationsTime().empty());
        EXPECT_FLOAT_EQ(spine->getSpineSkeleton().scale, 2);
        spine->setAnimation(0, "walk", true, true);  // refused, with a message
        spine->update(1);
        EXPECT_EQ(spine->getCurrentAnimation(0), "");
        EXPECT_EQ(messages.size(), 2u);
    }
    messages.clear();
    VVSpine* scaled = VVSpine::create("hero.json", "hero.atlas", -1);
    EXPECT_TRUE(said("scale -1 is not a positive number"));
    EXPECT_FLOAT_EQ(scaled->getSpineSkeleton().width, 120);
}

TEST_F(Spine, PartsOfTheWrongTypeAreLeftOutAndListed) {
    VVSpine* spine = VVSpine::create("wrong_types.json", "hero.atlas", 1);
    EXPECT_TRUE(spine->isLoaded());
    ASSERT_EQ(messages.size(), 1u);
    const std::string& text = messages[0];
    EXPECT_NE(text.find("left out: \"skeleton\" is not an object; \"bones\" is not a list"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("; and 2 more"), std::string::npos) << text;  // 7 problems, 5 shown
    EXPECT_EQ(spine->getAnimations(), (Strings{"walk", "run"}));      // "jump" is a list
    EXPECT_TRUE(spine->getSkins().empty());
    EXPECT_TRUE(spine->getEvents("walk").empty());        // its events are an object
    EXPECT_EQ(spine->getEvents("run"), Strings{"step"});  // the nameless one is left out
    EXPECT_NEAR(spine->getAnimationsTime().at("walk"), 0.6f, 1e-6f);
    EXPECT_NEAR(spine->getAnimationsTime().at("run"), 0.4f, 1e-6f);
}

TEST_F(Spine, TracksLoopQueueAndFireTheirEventsAsTimePasses) {
    VVSpine* spine = VVSpine::create("hero.json", "hero.atlas", 1);
    std::vector<std::tuple<int, std::string, float>> fired;
    spine->setEventCallback([&](VVSpine*, int track, const VVSpineEvent& event) {
        fired.emplace_back(track, event.name, event.time);
    });
    using Fired = std::vector<std::tuple<int, std::string, float>>;

    spine->setAnimation(0, "walk", true, true);  // 0.8 s: step 0.1, hit 0.3, step 0.5
    spine->update(0.2f);
    spine->update(0.2f);
    EXPECT_EQ(fired, (Fired{{0, "step", 0.1f}, {0, "hit", 0.3f}}));
    fired.clear();
    spine->update(0.55f);  // 0.95: the second step, then the first of the next loop (0.9)
    EXPECT_EQ(fired, (Fired{{0, "step", 0.5f}, {0, "step", 0.1f}}));

    // Queued behind a looping walk with no delay: it starts when the walk's loop ends, at 1.6.
    fired.clear();
    spine->addAnimation(0, "idle", false, 0);
    spine->update(0.5f);  // 1.45
    EXPECT_EQ(spine->getCurrentAnimation(0), "walk");
    EXPECT_EQ(fired, (Fired{{0, "hit", 0.3f}, {0, "step", 0.5f}}));
    spine->update(0.2f);  // 1.65
    EXPECT_EQ(spine->getCurrentAnimation(0), "idle");
    EXPECT_NEAR(spine->getTrackTime(0), 0.05f, 1e-5f);
    spine->addAnimation(0, "attack", false, 0.3f);  // 0.3 s after idle's start
    spine->update(0.3f);
    EXPECT_EQ(spine->getCurrentAnimation(0), "attack");
    EXPECT_NEAR(spine->getTrackTime(0), 0.05f, 1e-5f);
    spine->update(30);  // holds its end
    EXPECT_EQ(spine->getCurrentAnimation(0), "attack");

    // On an empty track the delay postpones the start; the event at time 0 fires when it starts.
    fired.clear();
    spine->addAnimation(1, "attack", false, 0.5f);
    spine->update(0.3f);
    EXPECT_TRUE(fired.empty());
    EXPECT_NEAR(spine->getTrackTime(1), -0.2f, 1e-5f);
    spine->update(0.3f);
    EXPECT_EQ(fired, (Fired{{1, "hit", 0.0f}}));

    // restart = false keeps a running animation where it is; true starts it again.
    spine->setAnimation(1, "attack", true, false);
    EXPECT_NEAR(spine->getTrackTime(1), 0.1f, 1e-5f);
    spine->setAnimation(1, "attack", true, true);
    EXPECT_FLOAT_EQ(spine->getTrackTime(1), 0);

    // A step of many loops fires each event once.
    fired.clear();
    spine->setAnimation(2, "walk", true, true);
    spine->update(1000);
    EXPECT_EQ(fired.size(), 3u + 1u);  // walk's three on track 2, attack's hit on track 1

    // Bad tracks and names change nothing.
    messages.clear();
    spine->setAnimation(VVSpine::kMaxTracks, "walk", true, true);
    spine->addAnimation(-1, "walk", true, 0);
    spine->setAnimation(0, "run", true, true);
    spine->addAnimation(0, "run", true, 0);
    EXPECT_EQ(messages.size(), 4u);
    EXPECT_EQ(spine->getCurrentAnimation(0), "attack");
    EXPECT_EQ(spine->getCurrentAnimation(99), "");

    spine->clearTracks();
    for (int track = 0; track < 3; ++track) EXPECT_EQ(spine->getCurrentAnimation(track), "");
}

TEST_F(Spine, ACallbackThatChangesItsTrackStopsTheRestOfTheStep) {
    VVSpine* spine = VVSpine::create("hero.json", "hero.atlas", 1);
    std::vector<std::string> fired;
    spine->setEventCallback([&](VVSpine* node, int, const VVSpineEvent& event) {
        fired.push_back(event.name);
        if (fired.size() == 1) node->setAnimation(0, "idle", true, true);
    });
    spine->setAnimation(0, "walk", false, true);
    spine->update(0.6f);  // step, hit and step are due; the first replaces the walk
    EXPECT_EQ(fired, Strings{"step"});
    EXPECT_EQ(spine->getCurrentAnimation(0), "idle");
}

TEST_F(Spine, SkinsAreChosenByNameAndUnknownOnesRefused) {
    VVSpine* spine = VVSpine::create("hero.json", "hero.atlas", 1);
    EXPECT_EQ(spine->getSkin(), "");
    spine->setSkin("red");
    EXPECT_EQ(spine->getSkin(), "red");
    spine->setSkin("blue");
    EXPECT_EQ(spine->getSkin(), "red");
    EXPECT_EQ(messages, Strings{"setSkin: no skin 'blue'"});
    spine->setSkin("");
    EXPECT_EQ(spine->getSkin(), "");
}

}  // namespace
