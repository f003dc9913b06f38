// The scene-graph node: transform, children ordered by local z then arrival, colour and opacity with
// optional cascading, lifecycle (enter/exit/cleanup), actions, scheduled callbacks and drawing.
//
// Ownership: a parent retains its children; create() returns an autoreleased node. A node that is not
// running (not in the running scene) has its actions, updates and touch listeners paused until it
// enters. Coordinates: points in the parent's space, y up; rotation in degrees, clockwise; the anchor is
// a fraction of the content size. Depends on the director for its scheduler, action manager and event
// dispatcher. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Renderer;
class Scene;
class ShaderState;
class Touch;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    Node();
    static Node* create();
    virtual bool init() { return true; }

    // [SECTION] Hierarchy
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    void addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }
    void addChild(Node* child, int localZOrder) {
        addChild(child, localZOrder, child ? child->tag_ : INVALID_TAG);
    }
    // The first child (in drawing order) with this tag or name, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Children sorted by local z, then by the order they were added or reordered.
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    Scene* getScene() const;

    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void reorderChild(Node* child, int localZOrder);

    // [SECTION] Properties
    // Position and scale getters are virtual, and the one-axis setters go through them, so that a node
    // keeping a logical position or scale apart from the one it is drawn with (the framework's label
    // with its font corrections) answers callers and actions with the logical value. Drawing, bounds
    // and coordinate conversion always use the drawn values.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, getPosition().y)); }
    void setPositionY(float y) { setPosition(Vec2(getPosition().x, y)); }
    virtual const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return getPosition().x; }
    float getPositionY() const { return getPosition().y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    // When set, the anchor no longer shifts the node: its bottom-left corner sits at its position.
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale) { setScale(scale, scale); }
    virtual void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX) { setScale(scaleX, getScaleY()); }
    void setScaleY(float scaleY) { setScale(getScaleX(), scaleY); }
    float getScale() const { return getScaleX(); }  // meaningful when both axes agree
    virtual float getScaleX() const { return scaleX_; }
    virtual float getScaleY() const { return scaleY_; }

    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }

    void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return localZOrder_; }

    void setTag(int tag);
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    // An integer the owner keeps on the node (the game stores a cell's code here).
    void setUserData(std::intptr_t data) { userData_ = data; }
    std::intptr_t getUserData() const { return userData_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // Colour and opacity: the displayed value is the node's own times its parent's displayed value when
    // the parent cascades (off by default, on for some node kinds).
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return opacity_; }
    std::uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);

    // [SECTION] Transforms
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // As above, with node points measured from the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's space (axis-aligned bounds after the transform).
    Rect getBoundingBox() const;

    // [SECTION] Lifecycle
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and scheduled callbacks and removes touch listeners, recursively.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    // Pauses or resumes this node's actions, scheduled callbacks and event listeners.
    void pause();
    void resume();

    // [SECTION] Actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // [SECTION] Scheduling (callbacks receive the elapsed time in seconds)
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float) {}
    void schedule(std::function<void(float)> callback, const std::string& key);  // every frame
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // [SECTION] Drawing
    // Draws the node and its children: children with negative z, then the node, then the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    // Draws the node's own content with the given node-to-world transform; nothing for a plain node.
    virtual void draw(Renderer&, const AffineTransform&) {}
    // A state whose program the node's own content draws through (ShaderState.h); children keep
    // theirs. Retained; null (the default) draws as usual.
    void setShaderState(ShaderState* state);
    ShaderState* getShaderState() const { return shaderState_.get(); }

protected:
    ~Node() override;

    void sortChildrenIfNeeded() const;
    void insertChild(Node* child, int localZOrder);

private:
    void setParent(Node* parent) { parent_ = parent; }
    // The drawing order of children: by local z, then by arrival.
    static bool drawsBefore(const Node* a, const Node* b);
    // Keep the tag index up to date as a child comes, goes or changes its tag or order (the child
    // has the tag and order it is indexed under; unindexChild passes the tag it was indexed under).
    void indexChild(Node* child) const;
    void unindexChild(const Node* child, int tag) const;
    void detachChild(Node* child, bool cleanup);
    void drawThroughShaderState(Renderer& renderer, const AffineTransform& transform);

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0, skewX_ = 0, skewY_ = 0;
    bool ignoreAnchorPointForPosition_ = false;

    int localZOrder_ = 0;
    std::uint64_t orderOfArrival_ = 0;  // ties in z keep the order of arrival
    int tag_ = INVALID_TAG;
    std::string name_;
    std::intptr_t userData_ = 0;
    bool visible_ = true;
    bool running_ = false;
    bool transitionFinished_ = false;

    Color3B color_, displayedColor_;
    std::uint8_t opacity_ = 255, displayedOpacity_ = 255;
    bool cascadeColor_ = false, cascadeOpacity_ = false;

    RefPtr<ShaderState> shaderState_;
    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenNeedSorting_ = false;
    // The first child in drawing order of each tag, for getChildByTag (a board looks up its cells by
    // tag all the time): built at the first lookup, then kept up to date child by child.
    mutable std::unordered_map<int, Node*> tagIndex_;
    mutable bool tagIndexValid_ = false;
};

}  // namespace engine
