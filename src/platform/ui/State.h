#pragma once

#include <memory>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/events/Event.h"
#include "platform/value/Value.h"

namespace kalvo::platform {

class UIComponent;

// One change a view state makes to its component, undone when the state is left.
class IOverride {
public:
    virtual ~IOverride() = default;
    virtual void apply(UIComponent& owner) = 0;
    virtual void remove(UIComponent& owner) = 0;
};

using OverridePtr = std::shared_ptr<IOverride>;

// A named view state: its overrides, applied after those of the state it is based on. (Not
// brought into kalvo: the server model has a State of its own.)
struct State {
    Text name;
    Text basedOn;
    std::vector<OverridePtr> overrides;
};

// An override that sets one named value on a target (held weakly; the owner when none is
// given) and remembers the value it replaced.
template <class T>
class NamedValueOverride : public IOverride {
protected:
    NamedValueOverride(const std::shared_ptr<T>& target, Text name, Value value)
        : hasTarget_(target != nullptr), target_(target), name_(std::move(name)), value_(std::move(value)) {}
    // Null when the target is gone.
    T* resolve(UIComponent& owner) const;

    bool hasTarget_;
    std::weak_ptr<T> target_;
    Text name_;
    Value value_;
    Value old_;
};

// Sets a property by name (through the class's declared properties) on the target, or on
// the owner when the target is null; the old value comes back when the state is left.
class SetProperty : public NamedValueOverride<Object> {
public:
    SetProperty(std::shared_ptr<Object> target, Text name, Value value)
        : NamedValueOverride(target, std::move(name), std::move(value)) {}
    void apply(UIComponent& owner) override;
    void remove(UIComponent& owner) override;

private:
    Value oldPercent_;
};

// Sets an inline style on the target (the owner when null); leaving the state restores the
// inline style it had, or clears it.
class SetStyle : public NamedValueOverride<UIComponent> {
public:
    SetStyle(std::shared_ptr<UIComponent> target, Text name, Value value)
        : NamedValueOverride(target, std::move(name), std::move(value)) {}
    void apply(UIComponent& owner) override;
    void remove(UIComponent& owner) override;
};

// Adds a child to a container (the owner when null), or next to it; leaving removes it.
class AddChild : public IOverride {
public:
    enum class Position { FirstChild, LastChild, Before, After };
    AddChild(std::shared_ptr<DisplayObjectContainer> relativeTo, DisplayObjectPtr target,
             Position position = Position::LastChild);
    void apply(UIComponent& owner) override;
    void remove(UIComponent& owner) override;

private:
    bool hasRelative_;
    std::weak_ptr<DisplayObjectContainer> relativeTo_;
    DisplayObjectPtr target_;
    Position position_;
};

// Takes a child from its parent; leaving puts it back at its old index.
class RemoveChild : public IOverride {
public:
    explicit RemoveChild(DisplayObjectPtr target);
    void apply(UIComponent& owner) override;
    void remove(UIComponent& owner) override;

private:
    DisplayObjectPtr target_;
    std::weak_ptr<DisplayObjectContainer> oldParent_;
    int oldIndex_ = -1;
};

// "currentStateChanging" before a state change, "currentStateChange" after it.
class StateChangeEvent : public Event {
public:
    static constexpr const char* CURRENT_STATE_CHANGE = "currentStateChange";
    static constexpr const char* CURRENT_STATE_CHANGING = "currentStateChanging";

    StateChangeEvent(Text type, Text oldState, Text newState)
        : Event(std::move(type)), oldState_(std::move(oldState)), newState_(std::move(newState)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    const Text& oldState() const { return oldState_; }
    const Text& newState() const { return newState_; }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<StateChangeEvent>(type(), oldState_, newState_);
    }

private:
    Text oldState_;
    Text newState_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::AddChild;
using platform::IOverride;
using platform::OverridePtr;
using platform::RemoveChild;
using platform::SetProperty;
using platform::SetStyle;
using platform::StateChangeEvent;
}  // namespace kalvo
