/*
 * Keeps an ordered stack of modal dialogs and brings the screen into line with it. Adding and
 * removing edit the records and then call displayTopStackPopup, which compares the last record
 * with currentStackPopup_ and swaps the dialogs if they differ. The side effects of a shown
 * dialog, such as hidden room objects, hidden arrows and the stage listener, are set there and
 * undone in removeCurrentStackPopupFromScreen, so the old dialog has to go before the new one's
 * effects are applied.
 */
#include "module/guimanager/controller/StackPopupManager.h"

#include <algorithm>

#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/log/Log.h"
#include "platform/ui/managers/PopUpManager.h"
#include "platform/value/Error.h"
#include "uikit/controller/ScaledPopUpManager.h"
#include "uikit/model/SoftKeyboardUtil.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.guimanager.StackPopupManager");
}

}  // namespace

void StackPopupManager::addStackPopup(const platform::DisplayObjectPtr& dialog,
                                      const platform::DisplayObjectPtr& application, bool isAddingBelow,
                                      bool isBgClosing, bool isHidingAvatars, bool isHidingPointingArrows) {
    // The record is new even for a known dialog, and records are compared by pointer. With A and B
    // stacked and B shown, adding B on top again makes its record differ from currentStackPopup_,
    // so B leaves the screen and returns with the new flags.
    auto record = std::make_shared<StackPopup>(
        StackPopup{dialog, application, isBgClosing, isHidingAvatars, isHidingPointingArrows});
    auto old = std::find_if(stackPopups_.begin(), stackPopups_.end(),
                            [&](const std::shared_ptr<StackPopup>& p) { return p->window == dialog; });
    if (old != stackPopups_.end()) stackPopups_.erase(old);
    // The front of the vector is the bottom of the stack: a dialog added below waits until those
    // after it are gone, or shows at once if it is alone.
    if (isAddingBelow)
        stackPopups_.insert(stackPopups_.begin(), record);
    else
        stackPopups_.push_back(record);
    displayTopStackPopup();
}

void StackPopupManager::removeStackPopupByWindow(const platform::DisplayObjectPtr& dialog) {
    auto found = std::find_if(stackPopups_.begin(), stackPopups_.end(),
                              [&](const std::shared_ptr<StackPopup>& p) { return p->window == dialog; });
    if (found != stackPopups_.end()) {
        // A dialog still waiting was not put on screen by this stack, so it just loses its record.
        if (*found == currentStackPopup_) removeCurrentStackPopupFromScreen();
        stackPopups_.erase(found);
    }
    displayTopStackPopup();
}

void StackPopupManager::displayTopStackPopup() {
    auto& mapping = Mapping::getInstance();
    if (stackPopups_.empty()) {
        mapping.setDialogRequestsVideoHide(false);
        return;
    }
    std::shared_ptr<StackPopup> top = stackPopups_.back();
    if (top != currentStackPopup_) {
        removeCurrentStackPopupFromScreen();
        // Set before addPopUp, so that a listener calling back into this class finds this dialog
        // current and does not add it a second time.
        currentStackPopup_ = top;
        try {
            PopUpManager::addPopUp(top->window, top->application, true);
        } catch (const Error& e) {
            // The dialog stays current: the next display check or removal sets the books right.
            logger().warn("the modal dialog could not be shown: {0}", {Value(e.message())});
        }
        // A listener of the pop-up's events may have changed the stack meanwhile.
        if (currentStackPopup_ == top) {
            PopUpManager::centerPopUp(top->window);
            if (top->isBgClosing) {
                // The stage is asked for after addPopUp, because a window has one only while it is
                // on display. Without a stage there is no closing by a press outside.
                if (platform::Stage* stage = top->window->stage()) {
                    stageMouseDown_ =
                        stage->addEventListener(Text(platform::MouseEvent::MOUSE_DOWN), [this](platform::Event& event) {
                            if (auto* mouse = dynamic_cast<platform::MouseEvent*>(&event))
                                onStageMouseDown(mouse->stageX, mouse->stageY);
                        });
                }
            }
            if (top->isHidingAvatars) mapping.setModalDialogRequestsObjectHide(true);
            if (top->isHidingPointingArrows && arrows_) arrows_(false);
        }
    }
    mapping.setDialogRequestsVideoHide(true);
}

void StackPopupManager::removeCurrentStackPopupFromScreen() {
    if (!currentStackPopup_) return;
    // This copy keeps the record and its window alive even if a listener changes
    // currentStackPopup_ during the removal.
    std::shared_ptr<StackPopup> current = currentStackPopup_;
    // A dialog no longer on a stage has no stage listener left to remove; the rest still holds.
    stageMouseDown_.reset();
    // Objects and arrows are released whatever the record's flags say; the next dialog sets its
    // own afterwards.
    Mapping::getInstance().setModalDialogRequestsObjectHide(false);
    if (arrows_) arrows_(true);
    // Read before removePopUp, since a removed window no longer has a stage, and the focus has to
    // move to that stage at the end.
    platform::Stage* stage = current->window->stage();
    PopUpManager::removePopUp(current->window);
    currentStackPopup_ = nullptr;
    if (stage) stage->setFocus(std::static_pointer_cast<platform::InteractiveObject>(stage->shared_from_this()));
}

void StackPopupManager::centerCurrentModalDialog() {
    if (!currentStackPopup_) return;
    const platform::DisplayObjectPtr& dialog = currentStackPopup_->window;
    // Scaling comes first, so that the centering works with the final size.
    if (features::on(features::mobile)) {
        if (auto* scaled = ScaledPopUpManagerImpl::getInstance()) scaled->scalePopup(dialog, dialog->parent());
    }
    PopUpManager::centerPopUp(dialog);
}

void StackPopupManager::onStageMouseDown(double stageX, double stageY) {
    if (!currentStackPopup_ || !currentStackPopup_->isBgClosing) return;
    // The copy keeps the window alive while "close" is dispatched, as a listener may remove the
    // dialog from the stack. Nothing is removed here: the record stays until
    // removeStackPopupByWindow is called for it.
    std::shared_ptr<StackPopup> current = currentStackPopup_;
    if (current->window->hitTestPoint(stageX, stageY, true) || SoftKeyboardUtil::active()) return;
    current->window->dispatchEvent(std::make_shared<platform::Event>(Text("close")));
}

}  // namespace kalvo
