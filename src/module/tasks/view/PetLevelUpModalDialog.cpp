/*
 * Fills a standard dialog with the texts for a pet's new level and passes its button click on to
 * the close action. The dialog does not take itself off the screen: without a close action, close
 * does nothing.
 */
#include "module/tasks/view/PetLevelUpModalDialog.h"

#include "module/tasks/Tasks.texts.h"
#include "platform/events/Event.h"
#include "uikit/model/DialogTextProvider.h"

namespace kalvo {

PetLevelUpModalDialog::PetLevelUpModalDialog(int32_t level, int32_t levelUpAmount, Text petProfileId, Text petClass)
    : level_(level),
      levelUpAmount_(levelUpAmount),
      petProfileId_(std::move(petProfileId)),
      petClass_(std::move(petClass)) {
    // Reads the fields, not the parameters, as petClass has been moved from by now. The values
    // fill the text in this order, level before class.
    setHeadline(std::make_shared<DialogTextProvider>(Text(texts::tasks::BUNDLE),
                                                     Text(texts::tasks::keys::levelUpPetBubbleText),
                                                     std::vector<Value>{Value(level_), Value(petClass_)}));
    setCopyText(std::make_shared<DialogTextProvider>(Text(texts::tasks::BUNDLE),
                                                     Text(texts::tasks::keys::levelUpPetDialogText),
                                                     std::vector<Value>{Value(petClass_)}));
    clicked_ = addEventListener(Text(DIALOG_BUTTON_CLICKED), [this](platform::Event&) { close(); });
}

void PetLevelUpModalDialog::close() {
    // shared_from_this needs the dialog to be owned by a shared_ptr.
    if (onClose_) onClose_(std::static_pointer_cast<PetLevelUpModalDialog>(shared_from_this()));
}

}  // namespace kalvo
