/*
 * Fills a standard dialog with the navigation help texts and turns a click on its button into a
 * call of the close action.
 */
#include "module/world2/room/view/UseMouseModalDialog.h"

#include "uikit/model/DialogTextProvider.h"

namespace kalvo {

UseMouseModalDialog::UseMouseModalDialog() {
    setName(Text(AUTOMATION_NAME));
    setStyleName(Text(STYLE));
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setHeadline(std::make_shared<DialogTextProvider>(Text("world"), Text("NavigationHelpTitle")));
    setCopyText(std::make_shared<DialogTextProvider>(Text("world"), Text("NavigationHelpText")));
    setButtonLabelProvider(std::make_shared<DialogTextProvider>(Text("toolbar"), Text("generalOkayButtonLabel")));
    setIsTextSelectable(false);
    clicked_ = addEventListener(Text(DIALOG_BUTTON_CLICKED), [this](Event&) { close(); });
}

// Hands over a shared pointer to the dialog itself; with no action set, the click does nothing.
void UseMouseModalDialog::close() {
    if (onClose_) onClose_(std::static_pointer_cast<UseMouseModalDialog>(shared_from_this()));
}

}  // namespace kalvo
