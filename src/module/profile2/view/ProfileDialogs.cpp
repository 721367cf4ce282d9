#include "module/profile2/view/ProfileDialogs.h"

#include "platform/display/MouseEvent.h"
#include "platform/ui/containers/Box.h"
#include "uikit/view/controls/Button.h"

namespace kalvo {

void ProfileModalDialog::offer(std::vector<std::string> answers) {
    answers.emplace_back(CLOSE);
    answers_ = std::move(answers);
    showButtons();
}

void ProfileModalDialog::createChildren() {
    uikit::Canvas::createChildren();
    childrenMade_ = true;
    showButtons();
}

void ProfileModalDialog::showButtons() {
    if (!childrenMade_) return;  // the buttons come with the other children
    clicks_.clear();
    if (row_ && row_->parent()) removeChild(row_);
    auto row = std::make_shared<platform::HBox>();
    row->setName(Text("answers"));
    for (const auto& type : answers_) {
        auto button = std::make_shared<uikit::Button>();
        button->setName(Text(type));
        button->setLabel(Text(type));
        // The dialog owns the subscriptions: a click never reaches a dialog that is gone.
        clicks_.push_back(
            button->addEventListener(Text(platform::MouseEvent::CLICK), [this, type](Event&) { answer(type); }));
        row->addChild(button);
    }
    row_ = row;
    addChild(row_);
}

void FriendshipModalDialog::setStatus(std::string_view status) {
    status_ = std::string(status);
    if (status == "FRIENDS" || status == "APPLIED_BY_ME")
        offer({CANCEL});
    else if (status == "APPLIED_BY_OTHER")
        offer({ACCEPT, CANCEL});
    else
        offer({REQUEST});
}

}  // namespace kalvo
