/*
 * Shows a cool-down as text in a toolbar entry. The seconds are kept apart from the text field, so
 * setSeconds works before createChildren has built the field.
 */
#include "module/dailyBonus/DailyBonusToolbarItem.h"

#include "platform/display/TextFormat.h"

namespace kalvo {

DailyBonusToolbarItem::DailyBonusToolbarItem() {
    setWidth(WIDTH);
    setHeight(HEIGHT);
}

// 3725 seconds give 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, so "1:02:05". Hours are not
// wrapped: 90000 gives "25:00:00".
std::string DailyBonusToolbarItem::countdownText(uint32_t seconds) {
    if (seconds == 0) return {};
    auto two = [](uint32_t n) {
        return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
    };
    return std::to_string(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
}

void DailyBonusToolbarItem::setSeconds(uint32_t seconds) {
    seconds_ = seconds;
    if (countdown_) countdown_->setText(Text(countdownText(seconds_)));
}

void DailyBonusToolbarItem::createChildren() {
    ToolbarItem::createChildren();
    countdown_ = std::make_shared<platform::TextField>();
    countdown_->setName(Text("countdown"));
    countdown_->setSelectable(false);
    countdown_->setMouseEnabled(false);
    platform::TextFormat format;
    format.size = 10;
    format.bold = true;
    format.color = 0xFFFFFF;
    format.align = platform::TextFormatAlign::Center;
    countdown_->setDefaultTextFormat(format);
    countdown_->setY(HEIGHT - 16);
    countdown_->setFieldSize(WIDTH, 16);
    rawChildren().addChild(countdown_);
    // Shows a value that was set while there was no field yet.
    countdown_->setText(Text(countdownText(seconds_)));
}

}  // namespace kalvo
