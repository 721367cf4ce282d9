/*
 * Builds a column with a headline, a toggle button for each entry of CHOICES and a close button,
 * and keeps the selected mark in step with the stored setting. A click on a choice goes through
 * choose, which stores the setting, marks the buttons again and dispatches an event if the value
 * changed. Nothing is saved or closed here: that is left to the listeners of the two events.
 */
#include "module/activity/ActivitySettings.h"

#include <iterator>

#include "module/activity/Activity.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "runtime/events/KalvoVMEvent.h"
#include "texts/Shared.texts.h"

namespace kalvo {

ActivitySettings::ActivitySettings() {
    setName(Text("activitySettings"));
    setWidth(260);
}

void ActivitySettings::setPrivacySetting(Text setting) {
    privacySetting_ = std::move(setting);
    markChoice();
}

void ActivitySettings::choose(const Text& setting) {
    // A toggle flips on every click: the mark follows the setting, not the toggle.
    const bool changed = setting != privacySetting_;
    // With FRIENDS stored, a click on FRIENDS only restores its mark, while a click on NOBODY
    // moves the mark and then dispatches NOBODY.
    setPrivacySetting(setting);
    if (changed) dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(PRIVACY_SETTING_CHOSEN), Value(setting)));
}

void ActivitySettings::createChildren() {
    platform::VBox::createChildren();
    auto headline = std::make_shared<platform::Label>();
    headline->setText(texts::alert::activityStreamSettingsTitle);
    addChild(headline);
    // The label of each choice, in CHOICES order.
    constexpr texts::TextRef<0> labels[] = {texts::alert::activityStreamPrivacy_EVERYBODY,
                                            texts::alert::activityStreamPrivacy_FRIENDS,
                                            texts::alert::activityStreamPrivacy_NOBODY};
    static_assert(std::size(labels) == std::size(CHOICES));
    for (std::size_t i = 0; i < std::size(CHOICES); ++i) {
        const char* choice = CHOICES[i];
        auto button = std::make_shared<platform::Button>();
        // markChoice finds the button to select by this name, so it has to be the exact setting
        // text.
        button->setName(Text(choice));
        button->setLabel(labels[i]());
        button->setToggle(true);
        choiceClicks_.push_back(button->addEventListener(
            Text(platform::MouseEvent::CLICK), platform::weakly(this, &ActivitySettings::choose, Text(choice))));
        choices_.push_back(button);
        addChild(button);
    }
    close_ = std::make_shared<platform::Button>();
    close_->setName(Text("closeButton"));
    close_->setLabel(texts::toolbar::generalOkayButtonLabel);
    closeClick_ =
        close_->addEventListener(Text(platform::MouseEvent::CLICK), platform::weakly(this, &ActivitySettings::closed));
    addChild(close_);
    // Marks a setting stored before the buttons existed, when markChoice had none to go through.
    markChoice();
}

void ActivitySettings::closed() {
    dispatchEvent(std::make_shared<Event>(Text(CLOSE)));
}

void ActivitySettings::markChoice() {
    // A setting outside CHOICES leaves every button unselected.
    for (const auto& button : choices_) button->setSelected(button->name() == privacySetting_);
}

}  // namespace kalvo
