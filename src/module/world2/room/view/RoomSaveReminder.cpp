#include "module/world2/room/view/RoomSaveReminder.h"

#include "platform/display/MouseEvent.h"
#include "platform/events/Event.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

RoomSaveReminder::RoomSaveReminder() {
    setAutomationName(Text("roomSaveReminder"));
    setTitle(Text("Unsaved changes"));
    setShowCloseButton(false);
    setMinWidth(360);
    setWidth(360);
    setHeight(160);
}

void RoomSaveReminder::setRoomIsValid(bool valid) {
    roomIsValid_ = valid;
    if (!cancelButton_) return;
    // The labels follow the events, so each button says what it does.
    cancelButton_->setLabel(Text(valid ? "Stay" : "Leave without saving"));
    noSaveButton_->setLabel(Text(valid ? "Leave without saving" : "Stay"));
}

const char* RoomSaveReminder::eventOf(const platform::Button& button) const {
    if (&button == saveButton_.get()) return LEAVE_DIALOG_SAVE;
    const bool first = &button == cancelButton_.get();
    return first == roomIsValid_ ? LEAVE_DIALOG_CANCEL : LEAVE_DIALOG_NO_SAVE;
}

std::shared_ptr<platform::Button> RoomSaveReminder::makeButton(const char* label, const char* name) {
    auto button = std::make_shared<platform::Button>();
    button->setLabel(Text(label));
    button->setName(Text(name));
    clicks_.push_back(button->addEventListener(
        Text(platform::MouseEvent::CLICK),
        weakly(this, &RoomSaveReminder::buttonClicked, std::weak_ptr<platform::Button>(button))));
    return button;
}

void RoomSaveReminder::buttonClicked(const std::weak_ptr<platform::Button>& button) {
    if (auto pressed = button.lock()) dispatchEvent(std::make_shared<Event>(Text(eventOf(*pressed))));
}

void RoomSaveReminder::createChildren() {
    KalvoWindow::createChildren();
    auto column = std::make_shared<platform::VBox>();
    column->setPercentWidth(100);
    // Wraps at the dialog's width, so the whole question shows.
    message_ = std::make_shared<platform::TextControl>();
    message_->setPercentWidth(100);
    message_->setText(Text("This room has changes that are not saved yet. Save them before you leave?"));
    column->addChild(message_);
    auto row = std::make_shared<platform::HBox>();
    cancelButton_ = makeButton("Stay", "cancelButton");
    noSaveButton_ = makeButton("Leave without saving", "noSaveButton");
    saveButton_ = makeButton("Save", "saveButton");
    row->addChild(cancelButton_);
    row->addChild(noSaveButton_);
    row->addChild(saveButton_);
    column->addChild(row);
    addChild(column);
    setRoomIsValid(roomIsValid_);
}

RoomSaveButNotValidReminder::RoomSaveButNotValidReminder() {
    setAutomationName(Text("roomSaveButNotValidReminder"));
    setTitle(Text("Room not saved"));
    setShowCloseButton(true);
    setWidth(320);
    setHeight(140);
}

void RoomSaveButNotValidReminder::createChildren() {
    KalvoWindow::createChildren();
    auto column = std::make_shared<platform::VBox>();
    column->setPercentWidth(100);
    auto message = std::make_shared<platform::TextControl>();
    message->setPercentWidth(100);
    message->setText(Text("Some items are not placed inside the room yet. Place them, then save again."));
    column->addChild(message);
    okButton_ = std::make_shared<platform::Button>();
    okButton_->setLabel(Text("OK"));
    okButton_->setName(Text("okButton"));
    click_ = okButton_->addEventListener(Text(platform::MouseEvent::CLICK),
                                         weakly(this, &RoomSaveButNotValidReminder::okClicked));
    column->addChild(okButton_);
    addChild(column);
}

void RoomSaveButNotValidReminder::okClicked() {
    dispatchEvent(std::make_shared<Event>(Text("close")));
}

}  // namespace kalvo
