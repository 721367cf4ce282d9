#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/util/Subscription.h"

namespace kalvo {

// One dialog of the modal stack: the dialog, the application it is shown over, and whether a
// press beside it closes it, room objects hide and pointing arrows hide while it is shown.
struct StackPopup {
    platform::DisplayObjectPtr window;
    platform::DisplayObjectPtr application;
    bool isBgClosing = false;
    bool isHidingAvatars = false;
    bool isHidingPointingArrows = false;
};

// The modal dialogs of the GUI manager: one on screen at a time, the others waiting beneath it.
// The last record is the top; the top is the one shown unless something took it off the screen.
class StackPopupManager {
public:
    // Told false while a shown dialog hides the pointing arrows, true when it goes.
    using ArrowVisibility = std::function<void(bool visible)>;

    explicit StackPopupManager(ArrowVisibility arrows) : arrows_(std::move(arrows)) {}

    // A dialog already in the stack moves: its old record is replaced.
    void addStackPopup(const platform::DisplayObjectPtr& dialog, const platform::DisplayObjectPtr& application,
                       bool isAddingBelow, bool isBgClosing, bool isHidingAvatars, bool isHidingPointingArrows);
    // Found or not, the top is checked again.
    void removeStackPopupByWindow(const platform::DisplayObjectPtr& dialog);
    void displayTopStackPopup();
    // The record stays in the stack.
    void removeCurrentStackPopupFromScreen();
    void centerCurrentModalDialog();
    bool has() const { return currentStackPopup_ != nullptr; }

    const std::vector<std::shared_ptr<StackPopup>>& stackPopups() const { return stackPopups_; }
    const std::shared_ptr<StackPopup>& currentStackPopup() const { return currentStackPopup_; }

private:
    void onStageMouseDown(double stageX, double stageY);

    ArrowVisibility arrows_;
    std::vector<std::shared_ptr<StackPopup>> stackPopups_;
    std::shared_ptr<StackPopup> currentStackPopup_;
    Subscription stageMouseDown_;
};

}  // namespace kalvo
