// VVClassDataGetter on the real engine: the director's scene state as editable references (what the
// scene functions do with them), a transition's scenes, the texture cache's map, the listener lookup
// for a node, a change of a touch's owner through the claimed touches, and null arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessApplication.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionSlideIn.h"
#include "framework/util/ClassDataGetter.h"

using namespace engine;
using Getter = VVClassDataGetter;

namespace {

// Runs the getters against live engine objects and checks each answer against the engine's own
// accessors or against what the engine does next. The fixture fetches the director when it is
// constructed, and TearDown empties the texture cache and resets the director so that no state
// reaches the next test. Tests that need a running scene call runWithScene and then mainLoop(0)
// before they read anything. Listeners made by listen() append to heard_, whose order shows who
// received a touch.
class ClassDataGetter : public ::testing::Test {
protected:
    void TearDown() override {
        // The cache is a singleton that outlives the fixture; a texture left in it would break the
        // check for exactly one entry in TexturesAreTheCachesMap.
        TextureCache::getInstance().removeAllTextures();
        Director::resetInstance();
    }

    // A listener attached to the node that records what it hears under `name`.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool enabled = true) {
        EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
        listener->setEnabled(enabled);
        // The name is captured by value because the reference parameter is gone by the time a
        // touch arrives. Returning true claims the touch, whatever its position, which makes the
        // later moved and ended calls possible.
        listener->onTouchBegan = [this, name](Touch*, Event*) {
            heard_.push_back(name + ":began");
            return true;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { heard_.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { heard_.push_back(name + ":ended"); };
        director_->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // Googletest constructs a fixture object per test, so this initializer runs again after each
    // resetInstance().
    Director* director_ = Director::getInstance();
    std::vector<std::string> heard_;
};

TEST_F(ClassDataGetter, SceneStateIsTheDirectorsOwn) {
    Scene* root = Scene::create();
    director_->runWithScene(root);
    director_->mainLoop(0);
    EXPECT_EQ(Getter::getSceneRunning(), root);
    EXPECT_EQ(Getter::getSceneStack(), (std::vector<Scene*>{root}));
    // Comparing addresses proves that the getter returns the director's own stack; a copy with
    // equal contents would pass the check above but lose edits.
    EXPECT_EQ(&Getter::getSceneStack(), &director_->sceneStack());
    EXPECT_EQ(&Getter::getSceneSendCleanupFlag(), &director_->sendCleanupToScene());

    Scene* cover = Scene::create();
    director_->pushScene(cover);
    // No frame has run since the push, so the cover is still only the next scene, though it is
    // already on the stack.
    EXPECT_EQ(Getter::getSceneNext(), cover);
    EXPECT_FALSE(Getter::getSceneSendCleanupFlag());  // a pushed-over scene is kept
    EXPECT_EQ(Getter::getSceneStack(), (std::vector<Scene*>{root, cover}));

    // Clearing the next scene through the reference keeps the running scene on stage.
    Getter::getSceneNext() = nullptr;
    director_->mainLoop(0);
    EXPECT_EQ(Getter::getSceneRunning(), root);
    // Reads through the director to confirm that the assignment reached its own field.
    EXPECT_EQ(director_->nextScene(), nullptr);
}

TEST_F(ClassDataGetter, TransitionScenes) {
    Scene* out = Scene::create();
    director_->runWithScene(out);
    director_->mainLoop(0);
    Scene* in = Scene::create();
    // Only the incoming scene is passed in. The outgoing one is expected to be the running scene,
    // so the runWithScene and mainLoop calls above must come first.
    TransitionScene* transition = TransitionSlideIn::create(0.5f, in, TransitionSlideIn::Edge::Left);
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(Getter::getTransitionInScene(transition), in);
    EXPECT_EQ(Getter::getTransitionOutScene(transition), out);
    EXPECT_EQ(Getter::getTransitionInScene(nullptr), nullptr);
    EXPECT_EQ(Getter::getTransitionOutScene(nullptr), nullptr);
}

TEST_F(ClassDataGetter, TexturesAreTheCachesMap) {
    TextureCache& cache = TextureCache::getInstance();
    Texture2D* texture = cache.addImage(Image::filled(4, 2, {1, 2, 3, 255}), "generated/board");
    ASSERT_NE(texture, nullptr);
    const TextureCache::TextureMap& textures = Getter::getTextures();
    EXPECT_EQ(&textures, &cache.getTextures());
    ASSERT_EQ(textures.size(), 1u);
    EXPECT_EQ(textures.begin()->first, "generated/board");
    EXPECT_EQ(textures.begin()->second.get(), texture);
    // The reference taken earlier is to the live map, so its entry disappears here too.
    cache.removeTexture(texture);
    EXPECT_TRUE(Getter::getTextures().empty());
}

TEST_F(ClassDataGetter, ListenerOfANodeAndItsBookkeeping) {
    Scene* scene = Scene::create();
    director_->runWithScene(scene);
    director_->mainLoop(0);
    Node* node = Node::create();
    scene->addChild(node);
    EXPECT_EQ(Getter::getSceneGraphPriorityOneByOneListener(node), nullptr);

    // The disabled listener is added first, so a lookup that ignored the enabled flag would return
    // it. Of the two enabled ones, the one added earlier is expected.
    listen(node, "disabled", false);
    EventListenerTouchOneByOne* enabled = listen(node, "enabled");
    EventListenerTouchOneByOne* later = listen(node, "later");
    EXPECT_EQ(Getter::getSceneGraphPriorityOneByOneListener(node), enabled);
    // Fixed-priority listeners belong to no node.
    EventListenerTouchOneByOne* fixed = EventListenerTouchOneByOne::create();
    EXPECT_FALSE(Getter::getListenerRigistered(fixed));
    director_->getEventDispatcher()->addEventListenerWithFixedPriority(fixed, -3);
    EXPECT_TRUE(Getter::getListenerRigistered(fixed));
    EXPECT_EQ(Getter::getListenerFixPriority(fixed), -3);
    EXPECT_EQ(Getter::getSceneGraphPriorityOneByOneListener(node), enabled);

    director_->getEventDispatcher()->removeEventListener(enabled);
    EXPECT_FALSE(Getter::getListenerRigistered(enabled));
    // With its first choice removed, the lookup moves on to the next enabled listener and still
    // passes over the disabled one.
    EXPECT_EQ(Getter::getSceneGraphPriorityOneByOneListener(node), later);

    EXPECT_EQ(Getter::getSceneGraphPriorityOneByOneListener(nullptr), nullptr);
    EXPECT_FALSE(Getter::getListenerRigistered(nullptr));
    EXPECT_EQ(Getter::getListenerFixPriority(nullptr), 0);
    // A null listener gives a null pointer rather than an empty list, so callers must check before
    // dereferencing.
    EXPECT_EQ(Getter::getClaimedTouches(nullptr), nullptr);
}

// A button handing its touch to the scroll view under it: the touch moves from one listener's claimed
// touches to the other's, and from then on only the new owner hears it.
TEST_F(ClassDataGetter, ClaimedTouchesChangeOwner) {
    Scene* scene = Scene::create();
    director_->runWithScene(scene);
    director_->mainLoop(0);
    Node* button = Node::create();
    Node* scroll = Node::create();
    scene->addChild(scroll, 0);
    scene->addChild(button, 1);
    EventListenerTouchOneByOne* oldOwner = listen(button, "button");
    // The button lies above the scroll node and hears the touch first. Swallowing keeps it from
    // the scroll listener, which would otherwise claim it as well and record a began.
    oldOwner->setSwallowTouches(true);
    EventListenerTouchOneByOne* newOwner = listen(scroll, "scroll");

    HeadlessApplication touches;
    touches.touchDown({10, 10});
    std::vector<Touch*>* claimedByOld = Getter::getClaimedTouches(oldOwner);
    ASSERT_NE(claimedByOld, nullptr);
    ASSERT_EQ(claimedByOld->size(), 1u);
    EXPECT_TRUE(Getter::getClaimedTouches(newOwner)->empty());

    // The pointer must be taken before clear(), which leaves front() with nothing to return. The
    // lists hold raw pointers, so moving an entry between them changes no reference count.
    Touch* touch = claimedByOld->front();
    claimedByOld->clear();
    Getter::getClaimedTouches(newOwner)->push_back(touch);
    touches.touchMove({20, 10});
    touches.touchUp({20, 10});
    // The scroll listener hears moved and ended without ever having heard began: delivery after
    // the first event follows the claimed lists alone.
    EXPECT_EQ(heard_, (std::vector<std::string>{"button:began", "scroll:moved", "scroll:ended"}));
}

TEST_F(ClassDataGetter, TouchPoints) {
    RefPtr<Touch> touch(new Touch);
    touch->release();  // the RefPtr holds the only reference
    // Three updates are needed to tell the points apart: the start stays at (1, 2) while the
    // previous point moves on to (3, 4) and the current one to (5, 6).
    touch->setTouchInfo(0, {1, 2}, true);
    touch->setTouchInfo(0, {3, 4}, false);
    touch->setTouchInfo(0, {5, 6}, false);
    EXPECT_EQ(Getter::getTouchStartPoint(touch.get()), Vec2(1, 2));
    EXPECT_EQ(Getter::getTouchPrevPoint(touch.get()), Vec2(3, 4));
    EXPECT_EQ(Getter::getTouchCurrentPoint(touch.get()), Vec2(5, 6));
    EXPECT_EQ(Getter::getTouchStartPoint(nullptr), Vec2());
    EXPECT_EQ(Getter::getTouchPrevPoint(nullptr), Vec2());
    EXPECT_EQ(Getter::getTouchCurrentPoint(nullptr), Vec2());
}

}  // namespace
