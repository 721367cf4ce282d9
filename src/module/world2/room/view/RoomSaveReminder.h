#pragma once

#include <memory>

#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

// Asks the owner leaving an edited room whether to stay, leave without saving or save first.
// It only raises its three events; the room model answers them. For a room that failed its
// validation the first two buttons swap their events, so the first button never throws the edits
// of an unsaveable room away by accident.
class RoomSaveReminder : public KalvoWindow {
public:
    static constexpr const char* LEAVE_DIALOG_CANCEL = "leaveDialogCancel";
    static constexpr const char* LEAVE_DIALOG_NO_SAVE = "leaveDialogNoSave";
    static constexpr const char* LEAVE_DIALOG_SAVE = "leaveDialogSave";

    RoomSaveReminder();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool roomIsValid() const { return roomIsValid_; }
    void setRoomIsValid(bool valid);
    // The refused operation and its arguments.
    const std::shared_ptr<Function>& callback() const { return callback_; }
    void setCallback(std::shared_ptr<Function> f) { callback_ = std::move(f); }
    const ValueList& params() const { return params_; }
    void setParams(ValueList p) { params_ = std::move(p); }
    bool suppressRoomStatus() const { return suppressRoomStatus_; }
    void setSuppressRoomStatus(bool v) { suppressRoomStatus_ = v; }
    const std::shared_ptr<Function>& callbackSaveStarted() const { return callbackSaveStarted_; }
    void setCallbackSaveStarted(std::shared_ptr<Function> f) { callbackSaveStarted_ = std::move(f); }

    // Null before the children exist.
    const std::shared_ptr<platform::Button>& cancelButton() const { return cancelButton_; }
    // The event a button raises for the current roomIsValid.
    const char* eventOf(const platform::Button& button) const;

protected:
    void createChildren() override;

private:
    std::shared_ptr<platform::Button> makeButton(const Text& label, const char* name);
    void buttonClicked(const std::weak_ptr<platform::Button>& button);

    bool roomIsValid_ = true;
    std::shared_ptr<Function> callback_;
    ValueList params_;
    bool suppressRoomStatus_ = false;
    std::shared_ptr<Function> callbackSaveStarted_;
    std::shared_ptr<platform::TextControl> message_;
    std::shared_ptr<platform::Button> cancelButton_;
    std::shared_ptr<platform::Button> noSaveButton_;
    std::shared_ptr<platform::Button> saveButton_;
    std::vector<Subscription> clicks_;
};

// Tells the owner that a room failing its validation cannot be saved; its one button, like its
// close button, raises the window's close event.
class RoomSaveButNotValidReminder : public KalvoWindow {
public:
    RoomSaveButNotValidReminder();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void createChildren() override;

private:
    void okClicked();

    std::shared_ptr<platform::Button> okButton_;
    Subscription click_;
};

}  // namespace kalvo
