/*
 * Applies and undoes the single changes that make up a view state. Each override's apply records
 * what it replaces and its remove writes that back, so the two must be called in pairs: a second
 * apply in a row would record the state's own value as the old one. Targets of value overrides and
 * relative containers are held weakly, and a change whose object is gone is skipped.
 */
#include "platform/ui/State.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/ui/UIComponent.h"

namespace kalvo::platform {

// Falls back to the owner only when no target was given, not when a given one has died. The
// pointer returned does not keep the target alive.
template <class T>
T* NamedValueOverride<T>::resolve(UIComponent& owner) const {
    if (!hasTarget_) return &owner;
    return target_.lock().get();
}

// The template's body is in this file, so each type used with it needs a line here.
template class NamedValueOverride<Object>;
template class NamedValueOverride<UIComponent>;

namespace {

// A size set by a state comes back as the size that was asked for (explicit or percent),
// not as the size the layout happened to give.
struct SizeProperty {
    std::string_view name, explicitName, percentName;
};
constexpr SizeProperty kSizes[] = {{"width", "explicitWidth", "percentWidth"},
                                   {"height", "explicitHeight", "percentHeight"}};

// Null means the name is handled as an ordinary property, as "width" is on an object that is no
// UIComponent.
const SizeProperty* sizeProperty(const Text& name, const Object& target) {
    if (!dynamic_cast<const UIComponent*>(&target)) return nullptr;
    for (const SizeProperty& s : kSizes)
        if (name.view() == s.name) return &s;
    return nullptr;
}

}  // namespace

void SetProperty::apply(UIComponent& owner) {
    Object* target = resolve(owner);
    if (!target) return;  // the target is gone: nothing to change
    if (const SizeProperty* size = sizeProperty(name_, *target)) {
        old_ = target->get(size->explicitName);
        oldPercent_ = target->get(size->percentName);
    } else {
        old_ = target->get(name_);
    }
    target->set(name_, value_);
}

void SetProperty::remove(UIComponent& owner) {
    Object* target = resolve(owner);
    if (!target) return;
    if (const SizeProperty* size = sizeProperty(name_, *target)) {
        target->set(Text(size->explicitName), old_);
        // NaN stands for no percentage. A width that was 50 percent gets its explicit value back
        // first, then percentWidth 50.
        if (!std::isnan(oldPercent_.asNumber())) target->set(Text(size->percentName), oldPercent_);
        return;
    }
    target->set(name_, old_);
}

void SetStyle::apply(UIComponent& owner) {
    UIComponent* target = resolve(owner);
    if (!target) return;
    old_ = target->inlineStyle(name_);
    target->setStyle(name_, value_);
}

void SetStyle::remove(UIComponent& owner) {
    UIComponent* target = resolve(owner);
    if (!target) return;
    // Undefined means there was no inline style, so it is cleared rather than set to an empty
    // value.
    if (old_.isUndefined())
        target->clearStyle(name_);
    else
        target->setStyle(name_, old_);
}

// hasRelative_ tells "no container given" from "container gone", which look the same in the weak
// pointer.
AddChild::AddChild(std::shared_ptr<DisplayObjectContainer> relativeTo, DisplayObjectPtr target, Position position)
    : hasRelative_(relativeTo != nullptr), relativeTo_(relativeTo), target_(std::move(target)), position_(position) {}

void AddChild::apply(UIComponent& owner) {
    if (!target_) return;
    std::shared_ptr<DisplayObjectContainer> relative =
        hasRelative_ ? relativeTo_.lock() : std::static_pointer_cast<DisplayObjectContainer>(owner.shared_from_this());
    if (!relative) return;
    switch (position_) {
        case Position::FirstChild:
            relative->addChildAt(target_, 0);
            break;
        case Position::LastChild:
            relative->addChild(target_);
            break;
        case Position::Before:
        case Position::After: {
            auto parent = relative->parent();
            if (!parent) return;
            // With relative at index 2, Before inserts at 2 and After at 3.
            int index = parent->getChildIndex(relative.get());
            parent->addChildAt(target_, position_ == Position::Before ? index : index + 1);
            break;
        }
    }
}

void AddChild::remove(UIComponent&) {
    if (target_ && target_->parent()) target_->parent()->removeChild(target_);
}

RemoveChild::RemoveChild(DisplayObjectPtr target) : target_(std::move(target)) {}

void RemoveChild::apply(UIComponent&) {
    if (!target_) return;
    auto parent = target_->parent();
    if (!parent) return;
    oldParent_ = parent;
    // Read before the removal, while the child still has an index.
    oldIndex_ = parent->getChildIndex(target_);
    parent->removeChild(target_);
}

void RemoveChild::remove(UIComponent&) {
    auto parent = oldParent_.lock();
    if (!parent || !target_) return;
    // The parent may have lost children since: an old index of 5 with 3 children left becomes 3,
    // the end.
    parent->addChildAt(target_, std::clamp(oldIndex_, 0, parent->numChildren()));
    oldParent_.reset();
}

}  // namespace kalvo::platform
