// Easing: wraps an interval action and reshapes its progress. EaseIn (t^rate: slow start), EaseOut
// (1 - (1 - t)^rate: slow end), EaseElasticOut (springs past the end and settles; period = length of a
// swing as a fraction of the duration) and EaseElasticIn (its mirror image: winds up before the start).
// Each maps 0 to 0 and 1 to 1 exactly. A rate or period that is not positive is reported and replaced by
// 1 (rate) or 0.3 (period). Each reverse is the mirror ease on the inner action's reverse, so the
// reversed motion retraces the original backwards.
#pragma once

#include "engine/action/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    explicit ActionEase(ActionInterval* action);
    virtual float ease(float t) const = 0;

    RefPtr<ActionInterval> inner_;
};

class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);  // null for a null action (reported)
    EaseIn* clone() const override;
    ActionEase* reverse() const override;  // an EaseOut
    float getRate() const { return rate_; }

protected:
    EaseIn(ActionInterval* action, float rate);
    float ease(float t) const override;

private:
    float rate_;
};

class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);  // null for a null action (reported)
    EaseOut* clone() const override;
    ActionEase* reverse() const override;  // an EaseIn
    float getRate() const { return rate_; }

protected:
    EaseOut(ActionInterval* action, float rate);
    float ease(float t) const override;

private:
    float rate_;
};

class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);  // null for a null action
    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override;  // an EaseElasticIn
    float getPeriod() const { return period_; }

protected:
    EaseElasticOut(ActionInterval* action, float period);
    float ease(float t) const override;

private:
    float period_;
};

class EaseElasticIn : public ActionEase {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = 0.3f);  // null for a null action
    EaseElasticIn* clone() const override;
    ActionEase* reverse() const override;  // an EaseElasticOut
    float getPeriod() const { return period_; }

protected:
    EaseElasticIn(ActionInterval* action, float period);
    float ease(float t) const override;

private:
    float period_;
};

}  // namespace engine
