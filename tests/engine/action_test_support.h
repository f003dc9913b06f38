// Shared by the action tests: a running root node, frames stepped through the director's scheduler
// (which steps the action manager) followed by an autorelease drain as in the real frame loop, a node
// that counts its deletions, and an interval action that records the progress it is shown.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/action/Actions.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/time/Scheduler.h"

namespace action_test {

using namespace engine;

// Counts its own deletion, so tests can see exactly when the last reference went.
class ProbeNode : public Node {
public:
    static ProbeNode* create(int* deaths) {
        auto* node = new ProbeNode(deaths);
        node->autorelease();
        return node;
    }

protected:
    ~ProbeNode() override { ++*deaths_; }

private:
    explicit ProbeNode(int* deaths) : deaths_(deaths) {}
    int* deaths_;
};

// Records every t it is updated with.
class ProgressRecorder : public ActionInterval {
public:
    static ProgressRecorder* create(float duration, std::vector<float>* log) {
        return autoreleased(new ProgressRecorder(duration, log));
    }
    ProgressRecorder* clone() const override { return create(duration_, log_); }
    ProgressRecorder* reverse() const override { return nullptr; }
    void update(float t) override { log_->push_back(t); }

private:
    ProgressRecorder(float duration, std::vector<float>* log) : log_(log) { initWithDuration(duration); }
    std::vector<float>* log_;
};

class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = Node::create();
        root_->onEnter();
    }
    void TearDown() override {
        root_->onExit();
        root_->cleanup();
        root_.reset();
        manager()->removeAllActions();
        AutoreleasePool::current().drain();
    }

    static ActionManager* manager() { return Director::getInstance()->getActionManager(); }
    // One frame: the scheduler's step (actions included), then the drain that ends every real frame.
    static void frame(float dt) {
        Director::getInstance()->getScheduler()->update(dt);
        AutoreleasePool::current().drain();
    }
    // A new running node under the root (owned by the root).
    Node* addNode(Vec2 position = {}) {
        Node* node = Node::create();
        node->setPosition(position);
        root_->addChild(node);
        return node;
    }
    Node* root() const { return root_.get(); }

private:
    RefPtr<Node> root_;
};

}  // namespace action_test
