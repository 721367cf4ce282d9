#include "uikit/view/controls/RadioButton.h"

#include <algorithm>

#include "platform/util/WeakSelf.h"

namespace kalvo {

RadioButton::RadioButton() {
    setToggle(true);
    // On the button itself: it lives and dies with it.
    change_ = addEventListener(Text(platform::Event::CHANGE), [this](platform::Event& e) {
        // The group speaks for its buttons.
        e.stopImmediatePropagation();
        clicked();
    });
}

void RadioButton::setGroup(const std::shared_ptr<RadioButtonGroup>& group) {
    group_ = group;
    if (group) group->add(std::static_pointer_cast<RadioButton>(shared_from_this()));
}

void RadioButton::clicked() {
    // A click never deselects a choice: another button does.
    setSelected(true);
    if (auto group = group_.lock()) group->choose(this, true);
}

std::shared_ptr<RadioButton> RadioButtonGroup::selection() const {
    for (const auto& weak : buttons_)
        if (auto b = weak.lock(); b && b->selected()) return b;
    return nullptr;
}

void RadioButtonGroup::setSelection(const std::shared_ptr<RadioButton>& button) {
    choose(button.get(), false);
}

Value RadioButtonGroup::selectedValue() const {
    auto chosen = selection();
    return chosen ? chosen->value() : Value::null();
}

void RadioButtonGroup::add(const std::shared_ptr<RadioButton>& button) {
    std::erase_if(buttons_, [](const std::weak_ptr<RadioButton>& w) { return w.expired(); });
    for (const auto& weak : buttons_)
        if (weak.lock() == button) return;
    buttons_.push_back(button);
}

void RadioButtonGroup::choose(RadioButton* button, bool byUser) {
    for (const auto& weak : buttons_)
        if (auto b = weak.lock()) b->setSelected(b.get() == button);
    if (byUser) dispatchEvent(std::make_shared<platform::Event>(Text(platform::Event::CHANGE)));
}

}  // namespace kalvo
