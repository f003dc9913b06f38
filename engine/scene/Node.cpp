/*
 * Keeps a tree of retained children in drawing order and carries enter, exit, cleanup, colour,
 * opacity and drawing down through it. Adding or reordering a child only marks the list as
 * unsorted; the sort runs when the list is next read in order or visited. The tag index is built
 * at the first tag lookup and then follows each add, remove, reorder and tag change. Actions,
 * timers and event listeners live in the director's services, keyed by the node, and are paused or
 * resumed as it exits or enters. Transforms are computed on demand from the node's properties and
 * its chain of parents.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/DrawRevision.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderState.h"
#include "engine/scene/Scene.h"
#include "engine/services/Log.h"
#include "engine/time/Scheduler.h"

namespace engine {

namespace {

// One counter serves all nodes, so no two arrivals are equal. That leaves drawsBefore without
// ties, and std::sort, which is not stable, still gives one definite order.
std::uint64_t nextOrderOfArrival() {
    static std::uint64_t arrivals = 0;
    return ++arrivals;
}

// These three helpers dereference without a test, so the director and its services must exist
// whenever a node enters, exits, schedules or runs actions. The destructor does its own check
// instead.
Scheduler& scheduler() {
    return *Director::getInstance()->getScheduler();
}
ActionManager& actionManager() {
    return *Director::getInstance()->getActionManager();
}
EventDispatcher& eventDispatcher() {
    return *Director::getInstance()->getEventDispatcher();
}

float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

// The children as retained pointers, so a lifecycle call that removes a sibling cannot free it under us.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    return {children.begin(), children.end()};
}

}  // namespace

Node* Node::create() {
    return createAutoreleased<Node>();
}

// This value only stands until the node gets a parent: insertChild and reorderChild both replace
// it.
Node::Node() : orderOfArrival_(nextOrderOfArrival()) {}

Node::~Node() {
    // Clears the state's back pointer to this node; a state held elsewhere would otherwise keep
    // pointing at a destroyed owner.
    setShaderState(nullptr);
    for (Node* child : children_) {
        // A child that someone else retains outlives this node, so its parent pointer must be
        // cleared before the release.
        child->setParent(nullptr);
        child->release();
    }
    // A node can be destroyed when the director or its scheduler is already gone; then there is
    // nothing to unregister from.
    if (Director* director = Director::getInstance(); director->getScheduler()) {
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

// [SECTION] Hierarchy

bool Node::drawsBefore(const Node* a, const Node* b) {
    // Lower z comes first, and equal z falls back to arrival: z 0 arrival 9 draws before z 1
    // arrival 2, but after z 0 arrival 4.
    return a->localZOrder_ != b->localZOrder_ ? a->localZOrder_ < b->localZOrder_
                                              : a->orderOfArrival_ < b->orderOfArrival_;
}

// The newest arrival goes last among its z, so children stay sorted when it comes after the last one.
void Node::insertChild(Node* child, int localZOrder) {
    child->retain();
    child->localZOrder_ = localZOrder;
    // Order and z must be set before the comparison and the indexing below, since both read them.
    child->orderOfArrival_ = nextOrderOfArrival();
    child->setParent(this);
    // Comparing with the last child is enough. After z 0 and 5, a new z 5 keeps the order, while a
    // new z 3 sets the flag. A flag already set stays set until the next sort.
    if (!children_.empty() && drawsBefore(child, children_.back())) childrenNeedSorting_ = true;
    children_.push_back(child);
    indexChild(child);
    DrawRevision::bump();
}

// Records the child only if its tag is new or it draws before the child already recorded, so the
// index can be correct even while children_ is unsorted.
void Node::indexChild(Node* child) const {
    if (!tagIndexValid_) return;
    auto [it, added] = tagIndex_.try_emplace(child->tag_, child);
    if (!added && drawsBefore(child, it->second)) it->second = child;
}

void Node::unindexChild(const Node* child, int tag) const {
    if (!tagIndexValid_) return;
    auto it = tagIndex_.find(tag);
    // A child that is not the recorded one leaves the index as it is. Only removing the recorded
    // child costs a scan for its successor.
    if (it == tagIndex_.end() || it->second != child) return;
    Node* first = nullptr;
    for (Node* other : children_) {
        // The child itself is skipped because, on a reorder or tag change, it is still in the
        // list.
        if (other != child && other->tag_ == tag && (!first || drawsBefore(other, first))) first = other;
    }
    if (first) {
        it->second = first;
    } else {
        tagIndex_.erase(it);
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Checked in every build: a second parent would mean two owners and a double release later.
    if (!child || child->parent_ != nullptr) {
        logMessage("addChild refused: %s", child ? "the child already has a parent" : "null child");
        return;
    }
    // The tag has to be in place before insertChild, which files the child under it.
    child->tag_ = tag;
    insertChild(child, localZOrder);
    if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
    if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
    // A child joining a running parent catches up at once. If the parent's transition has not
    // finished, the child gets that second call later, when the parent passes it on.
    if (running_) {
        child->onEnter();
        if (transitionFinished_) child->onEnterTransitionDidFinish();
    }
}

// Keeps the child's present tag. The name is stored first, so it can already be read when onEnter
// runs.
void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    child->name_ = name;
    addChild(child, localZOrder, child->tag_);
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenNeedSorting_) return;
    std::sort(children_.begin(), children_.end(), drawsBefore);
    childrenNeedSorting_ = false;
}

// Returns the live list, not a copy: a caller that adds or removes children while looping over it
// must copy it first.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

Node* Node::getChildByTag(int tag) const {
    if (!tagIndexValid_) {
        tagIndex_.clear();
        // Must be set before the loop, because indexChild does nothing while the index is marked
        // invalid.
        tagIndexValid_ = true;
        for (Node* child : children_) indexChild(child);
    }
    auto it = tagIndex_.find(tag);
    return it == tagIndex_.end() ? nullptr : it->second;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    // Null when the topmost node is not a Scene, as with a detached subtree.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// The child is looked up again after its exit and cleanup calls: they may sort or edit the children.
void Node::detachChild(Node* child, bool cleanup) {
    // Exit and cleanup run while the child is still linked, so its overrides can still reach the
    // parent.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;  // already removed by those calls
    child->setParent(nullptr);
    children_.erase(it);
    unindexChild(child, child->tag_);
    DrawRevision::bump();
    // Takes the parent's share back out of the displayed colour. Without cascading it was never
    // mixed in, so there is nothing to undo.
    if (cascadeColor_) child->updateDisplayedColor(Color3B::WHITE);
    if (cascadeOpacity_) child->updateDisplayedOpacity(255);
    // Comes last, since it may destroy the child.
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    // The search also filters out null and nodes that belong to another parent; for those the call
    // does nothing.
    if (std::find(children_.begin(), children_.end(), child) != children_.end()) detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

// Works from the back and reads the list afresh each round, so exit or cleanup calls that remove
// siblings do not upset the loop.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) {
        logMessage("reorderChild refused: not a child of this node");
        return;
    }
    // indexChild alone never demotes a recorded child. With A at z 0 and B at z 1 sharing a tag,
    // moving A to z 2 first makes B the recorded child here; indexing A again then leaves B in
    // place.
    unindexChild(child, child->tag_);
    child->localZOrder_ = localZOrder;
    // A fresh arrival puts the child after its equals, even when its z does not change.
    child->orderOfArrival_ = nextOrderOfArrival();
    childrenNeedSorting_ = true;
    indexChild(child);
    DrawRevision::bump();
}

void Node::setTag(int tag) {
    if (tag == tag_) return;
    // The old entry must go while tag_ still holds the old value, and the new one is made after
    // the change.
    if (parent_) parent_->unindexChild(this, tag_);
    tag_ = tag;
    if (parent_) parent_->indexChild(this);
}

void Node::setLocalZOrder(int localZOrder) {
    // With a parent the change has to go through reorderChild, which keeps the sort flag and tag
    // index right. Without one, the value waits for an addChild that gives no z.
    if (parent_) {
        parent_->reorderChild(this, localZOrder);
    } else {
        localZOrder_ = localZOrder;
    }
}

// [SECTION] Properties

void Node::setPosition(const Vec2& position) {
    DrawRevision::assign(position_, position);
}
void Node::setAnchorPoint(const Vec2& anchor) {
    DrawRevision::assign(anchorPoint_, anchor);
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    DrawRevision::assign(ignoreAnchorPointForPosition_, ignore);
}
void Node::setContentSize(const Size& size) {
    DrawRevision::assign(contentSize_, size);
}
void Node::setScale(float scaleX, float scaleY) {
    DrawRevision::assign(scaleX_, scaleX);
    DrawRevision::assign(scaleY_, scaleY);
}
void Node::setRotation(float degrees) {
    DrawRevision::assign(rotation_, degrees);
}
void Node::setSkewX(float degrees) {
    DrawRevision::assign(skewX_, degrees);
}
void Node::setSkewY(float degrees) {
    DrawRevision::assign(skewY_, degrees);
}
void Node::setVisible(bool visible) {
    DrawRevision::assign(visible_, visible);
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setColor(const Color3B& color) {
    DrawRevision::assign(color_, color);
    // White is the neutral factor, used when there is no parent or it does not cascade.
    updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::WHITE);
}

void Node::setOpacity(std::uint8_t opacity) {
    DrawRevision::assign(opacity_, opacity);
    updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Integer division rounds down: 200 under a parent channel of 128 gives 25600 / 255 = 100. A
    // parent channel of 255 leaves the value unchanged.
    DrawRevision::assign(displayedColor_, Color3B{static_cast<std::uint8_t>(color_.r * parentColor.r / 255),
                                                  static_cast<std::uint8_t>(color_.g * parentColor.g / 255),
                                                  static_cast<std::uint8_t>(color_.b * parentColor.b / 255)});
    if (cascadeColor_) {
        for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
    }
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    DrawRevision::assign(displayedOpacity_, static_cast<std::uint8_t>(opacity_ * parentOpacity / 255));
    if (cascadeOpacity_) {
        for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) return;
    cascadeColor_ = enabled;
    // Only the children change, as this node's own displayed colour depends on its parent's flag.
    // Switching off hands them white, which restores their own colours.
    for (Node* child : children_) child->updateDisplayedColor(enabled ? displayedColor_ : Color3B::WHITE);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) return;
    cascadeOpacity_ = enabled;
    for (Node* child : children_) child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

// [SECTION] Transforms

AffineTransform Node::getNodeToParentTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    // Adding the anchor here cancels the final shift by minus the anchor. At position (10, 10)
    // with an anchor of (50, 20) points, the origin is (60, 30) and the unscaled, unturned corner
    // lands on (10, 10). Scaling and turning still happen about the anchor.
    Vec2 origin = ignoreAnchorPointForPosition_ ? position_ + anchor : position_;
    // Clockwise rotation in a y-up space, then skew, then scale, all about the anchor point. Most nodes
    // neither turn nor skew: their identity factors are left out (the product is the same, exactly).
    AffineTransform transform = AffineTransform::translation(origin.x, origin.y);
    if (rotation_ != 0) {
        float c = std::cos(radians(rotation_)), s = std::sin(radians(rotation_));
        // At 90 degrees c is 0 and s is 1, so the x axis turns to point down, which is clockwise
        // with y up.
        transform = transform * AffineTransform{c, -s, s, c, 0, 0};
    }
    if (skewX_ != 0 || skewY_ != 0)
        transform =
            transform * AffineTransform{1, std::tan(radians(skewY_)), std::tan(radians(skewX_)), 1, 0, 0};
    AffineTransform scale{scaleX_, 0, 0, scaleY_, 0, 0};
    // The rightmost factor applies to a point first: the anchor moves to zero, then come scale,
    // skew, rotation and the move to the origin.
    return transform * scale * AffineTransform::translation(-anchor.x, -anchor.y);
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform transform = getNodeToParentTransform();
    // Each ancestor multiplies from the left, so its transform applies after those below it.
    // Nothing is cached; the cost grows with the depth of the node.
    for (const Node* p = parent_; p; p = p->parent_) transform = p->getNodeToParentTransform() * transform;
    return transform;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Rect Node::getBoundingBox() const {
    // A 100 by 40 node turned by 90 degrees gives a box 40 wide and 100 high.
    return getNodeToParentTransform().applyToRect(Rect(Vec2(), contentSize_));
}

// [SECTION] Lifecycle

void Node::onEnter() {
    // A node entering again must wait for its new transition, so the flag from the last time is
    // dropped first.
    transitionFinished_ = false;
    for (auto& child : snapshot(children_)) child->onEnter();
    // Also starts whatever was added while the node was not running, since that was registered as
    // paused.
    resume();
    running_ = true;
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    for (auto& child : snapshot(children_)) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (auto& child : snapshot(children_)) child->onExitTransitionDidStart();
}

void Node::onExit() {
    // Pauses before the children exit, the reverse of onEnter, where they enter before this node
    // resumes.
    pause();
    running_ = false;
    for (auto& child : snapshot(children_)) child->onExit();
}

// Children stay attached; only their actions, callbacks and listeners go.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    eventDispatcher().removeEventListenersForTarget(this);
    for (auto& child : snapshot(children_)) child->cleanup();
}

void Node::pause() {
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
    eventDispatcher().pauseEventListenersForTarget(this);
}

void Node::resume() {
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
    eventDispatcher().resumeEventListenersForTarget(this);
}

// [SECTION] Actions

Action* Node::runAction(Action* action) {
    // The last argument asks for a paused start when the node is not running; onEnter resumes it
    // later.
    actionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actionManager().removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    actionManager().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actionManager().removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    actionManager().removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actionManager().getActionByTag(tag, this);
}
std::size_t Node::getNumberOfRunningActions() const {
    return actionManager().getNumberOfRunningActionsInTarget(this);
}

// [SECTION] Scheduling

void Node::scheduleUpdateWithPriority(int priority) {
    // The lambda holds a plain pointer to this node, so the entry must be gone before the node is;
    // the destructor unschedules it.
    scheduler().scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    schedule(std::move(callback), 0, Scheduler::REPEAT_FOREVER, 0, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::REPEAT_FOREVER, 0, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler().schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // A repeat count of 0 means no further call after the first.
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}
bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, this);
}
void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
}

// [SECTION] Drawing

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!visible_) return;
    AffineTransform transform = parentTransform * getNodeToParentTransform();
    sortChildrenIfNeeded();
    std::size_t i = 0;
    // The index carries over to the loop after the node's own drawing, so the sorted list is
    // walked once, split where z reaches 0.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->visit(renderer, transform);
    if (shaderState_)
        drawThroughShaderState(renderer, transform);
    else
        draw(renderer, transform);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, transform);
}

void Node::setShaderState(ShaderState* state) {
    if (state == shaderState_.get()) return;
    DrawRevision::bump();
    RefPtr<ShaderState> incoming = state;  // held while it leaves the node it was attached to
    // A state has one owner at a time: the old state is let go here, and below the incoming one is
    // taken from the node that had it.
    if (shaderState_ && shaderState_->owner_ == this) shaderState_->owner_ = nullptr;
    if (incoming) {
        if (Node* previous = incoming->owner_) previous->shaderState_.reset();
        incoming->owner_ = this;
    }
    shaderState_ = std::move(incoming);
}

void Node::drawThroughShaderState(Renderer& renderer, const AffineTransform& transform) {
    // Keep the state alive while it draws: a refresh may detach it from this node.
    RefPtr<ShaderState> state = shaderState_;
    state->updateUniforms();
    const std::optional<ColorMatrix> outer = renderer.getColorMatrix();
    renderer.setColorMatrix(state->colorMatrix());
    draw(renderer, transform);
    // Puts back the matrix that was active before, so the node's non-negative children and later
    // siblings do not draw with this one.
    renderer.setColorMatrix(outer);
}

}  // namespace engine
