/*
 * Holds two dialogs: one asks whether to stay, leave or save when a room is left, the other only
 * reports that the room was not saved. In the first, the room's validity swaps the meaning of the
 * first two buttons, and setRoomIsValid and eventOf must apply the same swap. Both dialogs raise
 * events and leave their own removal to the listener.
 */
#include "module/world2/room/view/RoomSaveReminder.h"

#include "module/world2/World2.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/Event.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

RoomSaveReminder::RoomSaveReminder() {
    setAutomationName(Text("roomSaveReminder"));
    setTitle(texts::world::roomSaveReminderTitle());
    setShowCloseButton(false);
    setMinWidth(360);
    setWidth(360);
    setHeight(160);
}

void RoomSaveReminder::setRoomIsValid(bool valid) {
    // Stored even before the buttons exist; createChildren passes it in again at its end to set
    // the labels.
    roomIsValid_ = valid;
    if (!cancelButton_) return;
    // The labels follow the events, so each button says what it does.
    cancelButton_->setLabel(valid ? texts::world::roomSaveStay() : texts::world::roomSaveLeave());
    noSaveButton_->setLabel(valid ? texts::world::roomSaveLeave() : texts::world::roomSaveStay());
}

// Works out the event from the button's identity and the current validity. In a valid room
// cancelButton_ gives LEAVE_DIALOG_CANCEL and noSaveButton_ gives LEAVE_DIALOG_NO_SAVE. In an
// invalid room first is true for cancelButton_ but roomIsValid_ is false, so it gives
// LEAVE_DIALOG_NO_SAVE, and noSaveButton_ gives LEAVE_DIALOG_CANCEL.
const char* RoomSaveReminder::eventOf(const platform::Button& button) const {
    // Tested first, because the comparison below would take the save button for noSaveButton_.
    if (&button == saveButton_.get()) return LEAVE_DIALOG_SAVE;
    const bool first = &button == cancelButton_.get();
    return first == roomIsValid_ ? LEAVE_DIALOG_CANCEL : LEAVE_DIALOG_NO_SAVE;
}

std::shared_ptr<platform::Button> RoomSaveReminder::makeButton(const Text& label, const char* name) {
    auto button = std::make_shared<platform::Button>();
    button->setLabel(label);
    button->setName(Text(name));
    // Binds the button, not an event name, so a validity change after creation still counts at the
    // click. The pointer is weak because the button keeps this listener and would otherwise own
    // itself.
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
    message_->setText(texts::world::roomSaveReminderMessage());
    column->addChild(message_);
    auto row = std::make_shared<platform::HBox>();
    cancelButton_ = makeButton(texts::world::roomSaveStay(), "cancelButton");
    noSaveButton_ = makeButton(texts::world::roomSaveLeave(), "noSaveButton");
    saveButton_ = makeButton(texts::world::roomSaveSave(), "saveButton");
    row->addChild(cancelButton_);
    row->addChild(noSaveButton_);
    row->addChild(saveButton_);
    column->addChild(row);
    addChild(column);
    // Sets the final labels; those given to makeButton above fit only a valid room.
    setRoomIsValid(roomIsValid_);
}

RoomSaveButNotValidReminder::RoomSaveButNotValidReminder() {
    setAutomationName(Text("roomSaveButNotValidReminder"));
    setTitle(texts::world::roomNotSavedTitle());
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
    message->setText(texts::world::roomNotSavedMessage());
    column->addChild(message);
    okButton_ = std::make_shared<platform::Button>();
    okButton_->setLabel(texts::world::roomWindowOk());
    okButton_->setName(Text("okButton"));
    click_ = okButton_->addEventListener(Text(platform::MouseEvent::CLICK),
                                         weakly(this, &RoomSaveButNotValidReminder::okClicked));
    column->addChild(okButton_);
    addChild(column);
}

// Unlike the first dialog, this one offers no choice, so its button simply raises "close".
void RoomSaveButNotValidReminder::okClicked() {
    dispatchEvent(std::make_shared<Event>(Text("close")));
}

}  // namespace kalvo
