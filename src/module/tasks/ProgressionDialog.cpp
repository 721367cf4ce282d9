/*
 * Picks the gift picture and the reward text for a level or prestige rise, and reports closing and
 * sharing as events, leaving the action to the listeners.
 */
#include "module/tasks/ProgressionDialog.h"

#include <cstdio>

#include "core/versioning/Versions.h"
#include "platform/events/Event.h"

namespace kalvo {

std::string ProgressionDialog::picturePath(Kind kind, int32_t level) {
    char digits[16];
    // Pads to three digits: level 7 gives "007.png", and a negative level gives "000.png".
    std::snprintf(digits, sizeof digits, "%03d", level < 0 ? 0 : level);
    return std::string(kind == Kind::LevelUp ? "levelUpGifts/" : "prestigeUpGifts/") + digits + ".png";
}

ProgressionDialog::ProgressionDialog(Kind kind, int32_t level, Text rewardText)
    : kind_(kind),
      level_(level),
      pic_(Text(Versions::getVersionedResourcePath(picturePath(kind, level)))),
      rewardText_(std::move(rewardText)) {
    setDialogImageSource(Value(pic_));
    // Reads the member, because the parameter has been moved from by now.
    setCopyText(DialogTextProvider::fixed(rewardText_));
}

void ProgressionDialog::close() {
    dispatchEvent(std::make_shared<platform::Event>(Text(CLOSE)));
}

void ProgressionDialog::share() {
    dispatchEvent(std::make_shared<platform::Event>(Text(VIRAL)));
}

}  // namespace kalvo
