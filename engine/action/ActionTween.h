// Tweens any numeric property a node chooses to expose: the target implements ActionTweenDelegate and
// receives the value for a key, from `from` to `to`, once per step. A target without the interface is
// reported when the tween starts, and the tween then does nothing.
#pragma once

#include <string>

#include "engine/action/Action.h"

namespace engine {

class ActionTweenDelegate {
public:
    virtual ~ActionTweenDelegate() = default;
    virtual void updateTweenAction(float value, const std::string& key) = 0;
};

class ActionTween : public ActionInterval {
public:
    static ActionTween* create(float duration, const std::string& key, float from, float to);
    ActionTween* clone() const override;
    ActionTween* reverse() const override;  // from `to` back to `from`
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    const std::string& getKey() const { return key_; }

protected:
    ActionTween(float duration, const std::string& key, float from, float to);

private:
    std::string key_;
    float from_, to_;
    ActionTweenDelegate* delegate_ = nullptr;  // the target seen through its interface, while running
};

}  // namespace engine
