/*
 * Builds a dialog that offers to post a completed task. The constructor fills headline and text,
 * and createChildren adds a row with the two buttons below the base dialog's content. A click goes
 * through post() or close(), which only dispatch an event for the owner to act on.
 */
#include "module/tasks/view/TaskCompletedModalDialog.h"

#include "module/tasks/Tasks.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/Event.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "texts/Texts.gen.h"

namespace kalvo {

TaskCompletedModalDialog::TaskCompletedModalDialog(Text shortDescription)
    : shortDescription_(std::move(shortDescription)) {
    setHeadline(
        std::make_shared<DialogTextProvider>(Text(texts::tasks::BUNDLE), Text(texts::tasks::keys::TaskDialogTitle)));
    // The description comes from the server: it shows as plain text.
    const Text intro = texts::tasks::TaskDialogText();
    // The copy text carries markup, as the "<br>" shows, so the description is escaped before it
    // is joined on. A missing intro counts as empty, and the text then begins with the line break.
    setCopyText(DialogTextProvider::fixed(Text((intro.isNull() ? std::string() : intro.str()) + "<br>" +
                                               DialogTextProvider::escapeOutsideText(shortDescription_).str())));
}

void TaskCompletedModalDialog::createChildren() {
    BaseDialog::createChildren();
    // The base class runs first, then its container is looked up. An existing post button means
    // the row was already added, so a repeated call adds no second one.
    if (postButton_ || !vBoxContainer()) return;
    auto buttons = std::make_shared<platform::HBox>();
    postButton_ = std::make_shared<platform::Button>();
    postButton_->setName(Text("postButton"));
    postButton_->setLabel(texts::tasks::TaskDialogPostButton);
    closeButton_ = std::make_shared<platform::Button>();
    closeButton_->setName(Text("closeButton"));
    closeButton_->setLabel(Text("x"));
    // The subscriptions are kept in clicks_ so that they last as long as the dialog.
    clicks_.push_back(postButton_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                    weakly(this, &TaskCompletedModalDialog::post)));
    clicks_.push_back(closeButton_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                     weakly(this, &TaskCompletedModalDialog::close)));
    buttons->addChild(postButton_);
    buttons->addChild(closeButton_);
    vBoxContainer()->addChild(buttons);
}

void TaskCompletedModalDialog::post() {
    dispatchEvent(std::make_shared<platform::Event>(Text(POST)));
}

void TaskCompletedModalDialog::close() {
    dispatchEvent(std::make_shared<platform::Event>(Text(CLOSE)));
}

}  // namespace kalvo
