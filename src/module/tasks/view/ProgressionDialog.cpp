/*
 * Builds the dialog for a reached level or prestige. The constructor sets picture, headline and
 * reward text, createChildren adds the buttons, and a press only dispatches an event, so the
 * dialog never removes itself.
 */
#include "module/tasks/view/ProgressionDialog.h"

#include <cstdio>

#include "core/external/SocialNetworkUtils.h"
#include "core/versioning/Versions.h"
#include "module/tasks/Tasks.texts.h"
#include "platform/events/Event.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

std::string ProgressionDialog::picturePath(Kind kind, int32_t level) {
    char digits[16];
    // Three digits are a minimum: 12 gives "012", 1234 stays "1234", and a negative step falls
    // back to "000". The buffer holds the longest int32_t.
    std::snprintf(digits, sizeof digits, "%03d", level < 0 ? 0 : level);
    return std::string(kind == Kind::LevelUp ? "levelUpGifts/" : "prestigeUpGifts/") + digits + ".png";
}

ProgressionDialog::ProgressionDialog(Kind kind, int32_t level, Text rewardText)
    : kind_(kind),
      level_(level),
      pic_(Text(Versions::getVersionedResourcePath(picturePath(kind, level)))),
      rewardText_(std::move(rewardText)) {
    setDialogImageSource(Value(pic_));
    // Only a level-up gets a headline here, with the level as its text parameter.
    if (kind_ == Kind::LevelUp)
        setHeadline(std::make_shared<DialogTextProvider>(Text(texts::tasks::BUNDLE),
                                                         Text(texts::tasks::keys::levelUpBubbleText),
                                                         std::vector<Value>{Value(level_)}));
    setCopyText(DialogTextProvider::fixed(rewardText_));
}

void ProgressionDialog::createChildren() {
    // The buttons belong to the dialog, so their handlers hold it weakly; a strong pointer would
    // form a cycle.
    std::weak_ptr<ProgressionDialog> self = std::static_pointer_cast<ProgressionDialog>(shared_from_this());
    Buttons buttons{std::make_shared<MultipleChoicesDialogButton>(Text("toolbar"), Text("generalOkayButtonLabel"),
                                                                  platform::weakly(self, &ProgressionDialog::close))};
    // Checked once, while the children are made.
    if (SocialNetworkUtils::activeController())
        buttons.push_back(std::make_shared<MultipleChoicesDialogButton>(
            Text(texts::tasks::BUNDLE), Text(texts::tasks::keys::TaskDialogPostButton),
            platform::weakly(self, &ProgressionDialog::share)));
    // Set before the base class creates its children, so that the list is complete by then.
    setButtons(std::move(buttons));
    MultipleChoicesDialog::createChildren();
}

void ProgressionDialog::close() {
    dispatchEvent(std::make_shared<platform::Event>(Text(CLOSE)));
}

void ProgressionDialog::share() {
    dispatchEvent(std::make_shared<platform::Event>(Text(VIRAL)));
}

}  // namespace kalvo
