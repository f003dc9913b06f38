// Actions that act at once, on their first step: CallFunc and CallFuncN (call a function, the latter
// with the target), Show and Hide (visibility), RemoveSelf (removes the target from its parent, with
// cleanup by default, which also stops the target's actions). A callback is time-symmetric, so the
// reverse of CallFunc/CallFuncN is a copy; RemoveSelf has no reverse.
#pragma once

#include <functional>

#include "engine/action/Action.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    void update(float t) override;  // an empty function is skipped

protected:
    explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}

private:
    std::function<void()> function_;
};

class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;
    void update(float t) override;  // an empty function is skipped

protected:
    explicit CallFuncN(std::function<void(Node*)> function) : function_(std::move(function)) {}

private:
    std::function<void(Node*)> function_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;  // a Hide
    void update(float t) override;

protected:
    Show() = default;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    ActionInstant* reverse() const override;  // a Show
    void update(float t) override;

protected:
    Hide() = default;
};

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    ActionInstant* reverse() const override;  // null
    void update(float t) override;

protected:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}

private:
    bool cleanup_;
};

}  // namespace engine
