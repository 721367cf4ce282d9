/*
 * Collects named actions and shows each as a button under a line of text. addAction keeps the
 * callback together with its command, and both a click and a direct call of press look the action
 * up by that command. Text set before the label exists is remembered in text_ and shown when
 * createChildren makes the label.
 */
#include "module/world2/hlo/view/HLOClickDialog.h"

#include "platform/display/MouseEvent.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

HLOClickDialog::HLOClickDialog(std::string_view name) {
    setAutomationName(Text(name));
    setName(Text(name));
    setShowMinimizeButton(false);
    setShowMaximizeButton(false);
}

HLOClickDialog::~HLOClickDialog() = default;

void HLOClickDialog::createChildren() {
    KalvoWindow::createChildren();
    box_ = std::make_shared<platform::VBox>();
    label_ = std::make_shared<platform::Label>();
    label_->setText(text_);
    box_->addChild(label_);
    addChild(box_);
}

void HLOClickDialog::setText(const Text& text) {
    text_ = text;
    if (label_) label_->setText(text);
}

void HLOClickDialog::addAction(const Text& command, const Text& label, std::function<void()> action) {
    auto button = std::make_shared<platform::Button>();
    button->setLabel(label);
    button->setName(command);
    Action entry{command, std::move(action), {}};
    // The click carries a copy of the command, not a reference to the entry, so it stays valid
    // when actions_ grows and moves its elements.
    entry.click = button->addEventListener(Text(platform::MouseEvent::CLICK),
                                           weakly(this, &HLOClickDialog::press, command.str()));
    actions_.push_back(std::move(entry));
    // The button needs a box to stand in, and actions may be added before the window has built its
    // children.
    if (!box_) createChildren();
    box_->addChild(button);
}

std::vector<Text> HLOClickDialog::actions() const {
    std::vector<Text> out;
    for (const auto& a : actions_) out.push_back(a.command);
    return out;
}

// The first entry with the command wins; a later one with the same command is not reached.
bool HLOClickDialog::press(std::string_view command) {
    for (const auto& a : actions_)
        if (a.command == command) {
            // Copied: the action may close this dialog.
            auto run = a.run;
            // Nothing of the dialog is touched after this call, and the loop ends, since the
            // action may have changed actions_ too.
            run();
            return true;
        }
    return false;
}

}  // namespace kalvo
