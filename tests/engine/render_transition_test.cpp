// Transitions through the director: both scenes drawn while the effect runs, half way at half the
// duration, input off meanwhile, the enter and exit handlers of both scenes at their moments, and the
// incoming scene running at the end. Pixels from the offscreen renderer.
#include <string>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/TransitionPageTurn.h"
#include "engine/scene/TransitionSlideIn.h"
#include "render_scene_fixture.h"

using namespace engine;
using render_test::pixelNear;

namespace {

const Color4B RED{255, 0, 0, 255}, BLUE{0, 0, 255, 255};

class TransitionRender : public render_test::SceneRenderTest {
protected:
    // Runs a red scene, then starts the transition made by make() towards a blue scene and runs
    // frames until `seconds` of the effect have passed.
    template <typename Make>
    TransitionScene* startAndRun(Make&& make, float seconds) {
        out_ = colourScene({255, 0, 0});
        director_->runWithScene(out_);
        director_->mainLoop(0);
        in_ = colourScene({0, 0, 255});
        TransitionScene* transition = make(in_);
        director_->replaceScene(transition);
        director_->mainLoop(0.1f);  // the transition appears: progress 0
        for (float t = 0; t < seconds - 1e-4f; t += 0.125f) director_->mainLoop(0.125f);
        return transition;
    }

    Scene* out_ = nullptr;
    Scene* in_ = nullptr;
    std::string log_;  // outlives the scenes, which the tear-down ends
};

TEST_F(TransitionRender, SlidesAreHalfWayAtHalfTheDuration) {
    struct Case {
        TransitionSlideIn::Edge edge;
        Vec2 blueAt, redAt;  // design points that must show each scene at half way
    } cases[] = {
        {TransitionSlideIn::Edge::Left, {WIDTH * 0.25f, 60}, {WIDTH * 0.75f, 60}},
        {TransitionSlideIn::Edge::Right, {WIDTH * 0.75f, 60}, {WIDTH * 0.25f, 60}},
        {TransitionSlideIn::Edge::Top, {80, HEIGHT * 0.75f}, {80, HEIGHT * 0.25f}},
        {TransitionSlideIn::Edge::Bottom, {80, HEIGHT * 0.25f}, {80, HEIGHT * 0.75f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.edge));
        TransitionScene* transition =
            startAndRun([&](Scene* in) { return TransitionSlideIn::create(1.0f, in, c.edge); }, 0.5f);
        EXPECT_FLOAT_EQ(transition->getProgress(), 0.5f);
        EXPECT_TRUE(pixelNear(lastFrame_, static_cast<int>(c.blueAt.x), frameY(c.blueAt.y), BLUE));
        EXPECT_TRUE(pixelNear(lastFrame_, static_cast<int>(c.redAt.x), frameY(c.redAt.y), RED));
        Director::resetInstance();
        SetUp();
    }
}

TEST_F(TransitionRender, EnterAndExitHandlersRunAtTheirMomentsAndInputIsBlocked) {
    struct Probe : Node {
        std::string* log;
        const char* name;
        void onEnter() override { Node::onEnter(), *log += std::string(name) + ".enter "; }
        void onEnterTransitionDidFinish() override {
            Node::onEnterTransitionDidFinish(), *log += std::string(name) + ".finished ";
        }
        void onExitTransitionDidStart() override {
            Node::onExitTransitionDidStart(), *log += std::string(name) + ".exitStart ";
        }
        void onExit() override { Node::onExit(), *log += std::string(name) + ".exit "; }
    };
    std::string& log = log_;
    auto probe = [&log](Scene* scene, const char* name) {
        auto* p = new Probe;
        p->log = &log;
        p->name = name;
        scene->addChild(p);
        p->release();
    };
    TransitionScene* transition = startAndRun(
        [&](Scene* in) {
            probe(out_, "out");
            probe(in, "in");
            log.clear();
            return TransitionPageTurn::create(0.5f, in, false);
        },
        0.25f);
    EXPECT_EQ(log, "out.exitStart in.enter ");
    EXPECT_FALSE(director_->getEventDispatcher()->isEnabled());
    EXPECT_EQ(director_->getRunningScene(), transition);
    director_->mainLoop(0.125f);
    director_->mainLoop(0.125f);  // the effect ends; the incoming scene replaces the transition next frame
    director_->mainLoop(0.125f);
    EXPECT_EQ(log, "out.exitStart in.enter out.exit in.finished ");
    EXPECT_EQ(director_->getRunningScene(), in_);
    EXPECT_EQ(director_->sceneStack(), std::vector<Scene*>{in_});
    EXPECT_TRUE(director_->getEventDispatcher()->isEnabled());
    EXPECT_TRUE(pixelNear(lastFrame_, 80, 60, BLUE));
}

TEST_F(TransitionRender, PageTurnShowsFlatPageBackOfTheSheetAndThePageBelow) {
    // Forward at a quarter: fold at 3/4 of the width; the flat outgoing page on the left half, the
    // paper-tinted back of the turned part from 1/2 to 3/4, the incoming scene right of the fold.
    TransitionScene* forward =
        startAndRun([](Scene* in) { return TransitionPageTurn::create(1.0f, in, false); }, 0.25f);
    EXPECT_FLOAT_EQ(static_cast<TransitionPageTurn*>(forward)->foldX(forward->getProgress()), WIDTH * 0.75f);
    EXPECT_TRUE(pixelNear(lastFrame_, WIDTH / 4, 60, RED));
    Color4B back = lastFrame_.pixelAt(WIDTH * 5 / 8, 60);
    EXPECT_GT(back.g, 120) << "paper, not the red print";
    EXPECT_GT(back.r, back.b) << "the red print shows faintly through the paper";
    EXPECT_TRUE(pixelNear(lastFrame_, WIDTH - 2, 60, BLUE));
    Color4B shadow = lastFrame_.pixelAt(WIDTH * 3 / 4 + 1, 60);
    EXPECT_LT(shadow.b, 230) << "the turned sheet casts a shadow next to the fold";

    // Backward at a quarter: the incoming page comes back from the left: fold at 1/4 of the width.
    Director::resetInstance();
    SetUp();
    TransitionScene* backward =
        startAndRun([](Scene* in) { return TransitionPageTurn::create(1.0f, in, true); }, 0.25f);
    EXPECT_FLOAT_EQ(static_cast<TransitionPageTurn*>(backward)->foldX(backward->getProgress()),
                    WIDTH * 0.25f);
    EXPECT_TRUE(pixelNear(lastFrame_, WIDTH - 2, 60, RED));
    EXPECT_GT(lastFrame_.pixelAt(WIDTH / 8, 60).g, 120);
}

TEST_F(TransitionRender, BadArgumentsAreRefused) {
    Scene* scene = colourScene({1, 2, 3});
    EXPECT_EQ(TransitionSlideIn::create(1, nullptr, TransitionSlideIn::Edge::Left), nullptr);
    EXPECT_EQ(TransitionPageTurn::create(-1, scene, false), nullptr);
    director_->runWithScene(scene);
    director_->mainLoop(0);
    EXPECT_EQ(TransitionSlideIn::create(1, scene, TransitionSlideIn::Edge::Top), nullptr);  // already running
    TransitionScene* instant =
        TransitionSlideIn::create(0, colourScene({0, 0, 255}), TransitionSlideIn::Edge::Top);
    ASSERT_NE(instant, nullptr);
    director_->replaceScene(instant);
    director_->mainLoop(0.1f);
    director_->mainLoop(0.1f);
    EXPECT_NE(director_->getRunningScene(), instant);
    EXPECT_TRUE(director_->getEventDispatcher()->isEnabled());
}

}  // namespace
