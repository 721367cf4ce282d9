// The modal dialog stack, window-local modal dialogs and wrapped external clips.
#include "module/guimanager/GuiManager.h"

namespace kalvo {

void GuiManager::addModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog, bool isAddingBelow,
                                bool isBgClosing, bool isHidingAvatars, bool isHidingPointingArrows) {
    // Tested before anything is forwarded, so once dropModalStack has run the call ends here with
    // its arguments unused.
    if (!modalStackExists_) return;
    IGuiManager::Unbuilt::addModalDialog(std::move(dialog), isAddingBelow, isBgClosing, isHidingAvatars,
                                         isHidingPointingArrows);
}

void GuiManager::removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog) {
    // The same test as in addModalDialog, so a dialog that is closed late, after the stack was
    // dropped, causes no further work.
    if (!modalStackExists_) return;
    IGuiManager::Unbuilt::removeModalDialog(std::move(dialog));
}

bool GuiManager::hasModalDialog() {
    return false;
}

// Does not depend on modalStackExists_: the dialog belongs to the given target and not to the
// stack, so dropping the stack leaves this path open.
void GuiManager::addWindowLocalModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog,
                                           std::shared_ptr<platform::IFlexDisplayObject> target, Text styleName) {
    IGuiManager::Unbuilt::addWindowLocalModalDialog(std::move(dialog), std::move(target), std::move(styleName));
}

void GuiManager::removeWindowLocalModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog,
                                              std::shared_ptr<platform::IFlexDisplayObject> target) {
    IGuiManager::Unbuilt::removeWindowLocalModalDialog(std::move(dialog), std::move(target));
}

// Like the window-local dialogs, wrapped clips are passed on without a look at modalStackExists_.
void GuiManager::wrapExternalClipInModalDialog(std::shared_ptr<platform::DisplayObject> clip, int32_t width,
                                               int32_t height, bool isHidingAvatars) {
    IGuiManager::Unbuilt::wrapExternalClipInModalDialog(std::move(clip), width, height, isHidingAvatars);
}

void GuiManager::closeWrappedExternalClip(std::shared_ptr<platform::DisplayObject> clip) {
    IGuiManager::Unbuilt::closeWrappedExternalClip(std::move(clip));
}

void GuiManager::closeWrappedExternalClips() {
    IGuiManager::Unbuilt::closeWrappedExternalClips();
}

// No dialog is on screen while the stack holds none.
void GuiManager::removeCurrentStackPopupFromScreen() {}

// From here on addModalDialog and removeModalDialog return early. The flag is all that changes; no
// dialog is closed by this call.
void GuiManager::dropModalStack() {
    modalStackExists_ = false;
}

void GuiManager::centerCurrentModalDialog() {}

}  // namespace kalvo
