#pragma once

#include <memory>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "uikit/view/controls/CheckBox.h"

namespace kalvo {

class RadioButtonGroup;

// A choice of a radio group: a check box that a click only ever selects; the group then
// deselects the others. Its value is what the group answers while it is chosen.
class RadioButton : public CheckBox {
public:
    RadioButton();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Value& value() const { return value_; }
    void setValue(Value v) { value_ = std::move(v); }
    // Joins the group (leaving an earlier one's choices alone).
    void setGroup(const std::shared_ptr<RadioButtonGroup>& group);

private:
    void clicked();

    Value value_;
    std::weak_ptr<RadioButtonGroup> group_;
    Subscription change_;
};

// One choice among radio buttons: selecting one deselects the rest. A choice by the user
// dispatches "change" from the group; setting the selection does not.
class RadioButtonGroup : public platform::EventDispatcher {
public:
    explicit RadioButtonGroup(Text name = Text("")) : name_(std::move(name)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& name() const { return name_; }
    // The chosen button, null for none.
    std::shared_ptr<RadioButton> selection() const;
    void setSelection(const std::shared_ptr<RadioButton>& button);
    // The chosen button's value; null with none chosen.
    Value selectedValue() const;
    int numRadioButtons() const { return static_cast<int>(buttons_.size()); }

private:
    friend class RadioButton;
    void add(const std::shared_ptr<RadioButton>& button);
    void choose(RadioButton* button, bool byUser);

    Text name_;
    std::vector<std::weak_ptr<RadioButton>> buttons_;
};

}  // namespace kalvo
