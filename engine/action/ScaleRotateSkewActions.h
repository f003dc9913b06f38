// Scale, rotation and skew, each as an absolute "To" action and a relative "By" action (a "To" whose
// end is fixed when it starts). Scale works on both axes, with one factor or one per axis. RotateTo
// takes the shortest way round and ends exactly on the given angle (it first renumbers the start angle
// by whole turns, which looks the same); RotateBy turns by any amount, several turns included. Angles in
// degrees, clockwise. Each "To" ends exactly on its end values.
#pragma once

#include "engine/action/Action.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    ActionInterval* reverse() const override;  // null
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float duration, float scaleX, float scaleY);

    float startX_ = 1, startY_ = 1, endX_, endY_;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor) { return create(duration, factor, factor); }
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;  // by the inverse factors; null when a factor is 0
    void startWithTarget(Node* target) override;

protected:
    ScaleBy(float duration, float factorX, float factorY);

private:
    float factorX_, factorY_;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    ActionInterval* reverse() const override;  // null
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo(float duration, float degrees);

    float start_ = 0, end_;
};

class RotateBy : public RotateTo {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;  // by -degrees
    void startWithTarget(Node* target) override;

protected:
    RotateBy(float duration, float degrees);

private:
    float angle_;
};

class SkewTo : public ActionInterval {
public:
    static SkewTo* create(float duration, float skewX, float skewY);
    SkewTo* clone() const override;
    ActionInterval* reverse() const override;  // null
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    SkewTo(float duration, float skewX, float skewY);

    float startX_ = 0, startY_ = 0, endX_, endY_;
};

class SkewBy : public SkewTo {
public:
    static SkewBy* create(float duration, float deltaX, float deltaY);
    SkewBy* clone() const override;
    SkewBy* reverse() const override;  // by -delta
    void startWithTarget(Node* target) override;

protected:
    SkewBy(float duration, float deltaX, float deltaY);

private:
    float deltaX_, deltaY_;
};

}  // namespace engine
