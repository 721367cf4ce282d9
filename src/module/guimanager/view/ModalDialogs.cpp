// The modal dialog stack, window-local modal dialogs and wrapped external clips.
#include <algorithm>
#include <cmath>

#include "core/features/FeatureHost.h"
#include "module/guimanager/controller/GuiManager.h"
#include "module/guimanager/controller/StackPopupManager.h"
#include "module/guimanager/view/WrappedExternalClip.h"
#include "platform/events/Event.h"
#include "platform/ui/managers/PopUpManager.h"
#include "uikit/view/windows/ILocalModalDialogContainer.h"

namespace kalvo {

// Modal state that modalState() creates on first use. It outlives the stack: after
// dropModalStack() the stack is null while the list of wrapped clips can still be read.
struct GuiManager::ModalState {
    // Null once the client has closed.
    std::shared_ptr<StackPopupManager> stack;
    // Open wrapped clips with their wrappers, in the order they were opened.
    std::vector<std::pair<platform::DisplayObjectPtr, std::shared_ptr<WrappedExternalClip>>> openWrappedExternalClips;
};

namespace {

// Casts across from the dialog interface to the display object behind it. The result is null for a
// null dialog and for one that is not a display object, so callers that need an object must test
// it.
platform::DisplayObjectPtr displayObjectOf(const std::shared_ptr<platform::IFlexDisplayObject>& dialog) {
    return std::dynamic_pointer_cast<platform::DisplayObject>(dialog);
}

// The nearest window-local dialog container at or above target.
ILocalModalDialogContainer* localContainerOf(const std::shared_ptr<platform::IFlexDisplayObject>& target) {
    // The target itself is tested before its parents, so a container passed as target is its own
    // answer.
    platform::DisplayObjectPtr object = displayObjectOf(target);
    while (object) {
        if (auto* container = dynamic_cast<ILocalModalDialogContainer*>(object.get())) return container;
        object = object->parent();
    }
    return nullptr;
}

}  // namespace

// Creates the state once. Whether it gets a stack is decided in that first call from
// modalStackExists_; later calls return the same state and never build another stack.
GuiManager::ModalState& GuiManager::modalState() {
    if (!modalState_) {
        modalState_ = std::make_shared<ModalState>();
        if (modalStackExists_)
            modalState_->stack =
                std::make_shared<StackPopupManager>([this](bool visible) { setPointingArrowVisibility(visible); });
    }
    return *modalState_;
}

const std::shared_ptr<StackPopupManager>& GuiManager::stackPopupManager() {
    return modalState().stack;
}

// Puts a dialog on the modal stack. A dialog that is not a display object is ignored before
// anything on screen changes.
void GuiManager::addModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog, bool isAddingBelow,
                                bool isBgClosing, bool isHidingAvatars, bool isHidingPointingArrows) {
    platform::DisplayObjectPtr object = displayObjectOf(dialog);
    if (!object) return;
    // 1. With "popupFocus" this also takes the dialog on screen off it.
    hideModalsIfNeeded();
    // Remembers which dialogs arrived while a window was hidden. removeModalDialog() uses this
    // list to decide when that window may come back.
    if (lastHiddenWindow_) dialogsHidingWindow_.push_back(object);
    // 2. The backdrop behind the dialog dims at 0.85, without a fade.
    if (auto* component = dynamic_cast<platform::UIComponent*>(object.get())) {
        component->setStyle(Text("modalTransparency"), Value(0.85));
        component->clearStyle(Text("modalTransparencyDuration"));
    }
    // 3. It goes on the stack of pop-ups and is told that it shows.
    const auto& stack = stackPopupManager();
    if (!stack) return;
    // With this feature on, the caller's choice is overridden and the stack is always told to hide
    // avatars.
    if (features::on(features::popupFocus)) isHidingAvatars = true;
    stack->addStackPopup(object, guiContainer_, isAddingBelow, isBgClosing, isHidingAvatars, isHidingPointingArrows);
    // Sent after the stack has received the dialog, so a listener for "show" runs when the stack
    // already knows about it.
    object->dispatchEvent(std::make_shared<platform::Event>(Text("show")));
}

// Takes a dialog off the stack and, if it was the last one keeping a window hidden, brings that
// window back. For example, when dialogs A and B both came while the window was away, removing A
// leaves B in the list and the window hidden; removing B empties the list and the window returns.
void GuiManager::removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog) {
    const auto& stack = stackPopupManager();
    if (!stack) return;
    const platform::DisplayObjectPtr object = displayObjectOf(dialog);
    stack->removeStackPopupByWindow(object);
    // The hidden window returns once every dialog that came while it was away has gone.
    std::erase_if(dialogsHidingWindow_, [&](const std::weak_ptr<platform::DisplayObject>& weak) {
        // An entry goes when its dialog has been destroyed, is the one being removed, or is no
        // longer on the stack because it left by another route. Without the last test such an
        // entry would keep the window hidden.
        auto other = weak.lock();
        if (!other || other == object) return true;
        const auto& open = stack->stackPopups();
        return std::none_of(open.begin(), open.end(), [&](const auto& p) { return p->window == other; });
    });
    if (lastHiddenWindow_ && dialogsHidingWindow_.empty()) {
        // The member is cleared before addWindow(), so code reached from that call no longer finds
        // a hidden window to restore.
        std::shared_ptr<KalvoWindow> window = std::move(lastHiddenWindow_);
        lastHiddenWindow_ = nullptr;
        addWindow(window, false);
    }
}

bool GuiManager::hasModalDialog() {
    const auto& stack = stackPopupManager();
    return stack && stack->has();
}

// These dialogs bypass the modal stack and belong to the nearest container at or above the target.
// Without such a container the call does nothing.
void GuiManager::addWindowLocalModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog,
                                           std::shared_ptr<platform::IFlexDisplayObject> target, Text styleName) {
    if (auto* container = localContainerOf(target))
        container->addWindowLocalModalDialog(displayObjectOf(dialog), styleName);
}

void GuiManager::removeWindowLocalModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog,
                                              std::shared_ptr<platform::IFlexDisplayObject> target) {
    // The container is looked up again from the target, so removal reaches the right one only
    // while the target still sits under the container that took the dialog.
    if (auto* container = localContainerOf(target)) container->removeWindowLocalModalDialog(displayObjectOf(dialog));
}

void GuiManager::wrapExternalClipInModalDialog(std::shared_ptr<platform::DisplayObject> clip, int32_t width,
                                               int32_t height, bool isHidingAvatars) {
    if (!clip) return;
    // 1. A margin of 50 pixels around the clip must fit on the screen.
    constexpr double margin = 50;
    const double sw = stageWidth(), sh = stageHeight();
    if (width + margin > sw || height + margin > sh) {
        // The smaller ratio makes both directions fit, and the margin shrinks with the clip. A
        // 1000 by 600 clip on an 800 by 600 stage gives min(800 / 1050, 600 / 650), about 0.762,
        // so the wrapper gets 761 by 457 after truncation. A clip that already fits keeps its own
        // scale.
        const double scale = std::min(sw / (width + margin), sh / (height + margin));
        clip->setScaleX(scale);
        clip->setScaleY(scale);
        width = static_cast<int32_t>(width * scale);
        height = static_cast<int32_t>(height * scale);
    }
    // 2. to 5. The clip is wrapped, shown as a modal dialog and remembered as open.
    auto wrapper =
        std::make_shared<WrappedExternalClip>(clip, width, height, weakly(&GuiManager::closeWrappedExternalClip));
    addModalDialog(wrapper, false, false, isHidingAvatars);
    auto& open = modalState().openWrappedExternalClips;
    // There is one entry per clip: wrapping the same clip again replaces the wrapper in its entry
    // and keeps its place in the order.
    auto entry = std::find_if(open.begin(), open.end(), [&](const auto& e) { return e.first == clip; });
    if (entry != open.end())
        entry->second = wrapper;
    else
        open.emplace_back(clip, wrapper);
    PopUpManager::centerPopUp(wrapper);
}

void GuiManager::closeWrappedExternalClip(std::shared_ptr<platform::DisplayObject> clip) {
    auto& open = modalState().openWrappedExternalClips;
    auto entry = std::find_if(open.begin(), open.end(), [&](const auto& e) { return e.first == clip; });
    if (entry == open.end()) return;
    // The wrapper is copied out because erasing the entry destroys the reference held there.
    // Erasing before removeModalDialog() also means that a repeated close for this clip finds
    // nothing and returns.
    std::shared_ptr<WrappedExternalClip> wrapper = entry->second;
    open.erase(entry);
    removeModalDialog(wrapper);
}

void GuiManager::closeWrappedExternalClips() {
    // Taken first: the clips' owners may close them again from their close handlers.
    auto open = std::move(modalState().openWrappedExternalClips);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before any close
    // handler can look into it.
    modalState().openWrappedExternalClips.clear();
    for (const auto& [clip, wrapper] : open) {
        clip->dispatchEvent(std::make_shared<platform::Event>(Text("close")));
        removeModalDialog(wrapper);
    }
}

void GuiManager::removeCurrentStackPopupFromScreen() {
    if (const auto& stack = stackPopupManager()) stack->removeCurrentStackPopupFromScreen();
}

// Takes the current pop-up off the screen while the stack still exists, then lets go of the stack.
// From then on stackPopupManager() returns null, and the methods here that use the stack skip
// their stack work.
void GuiManager::dropModalStack() {
    if (const auto& stack = stackPopupManager()) stack->removeCurrentStackPopupFromScreen();
    modalState().stack = nullptr;
    modalStackExists_ = false;
}

void GuiManager::centerCurrentModalDialog() {
    if (const auto& stack = stackPopupManager()) stack->centerCurrentModalDialog();
}

}  // namespace kalvo
