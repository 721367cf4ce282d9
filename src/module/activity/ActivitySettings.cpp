#include "module/activity/ActivitySettings.h"

#include "module/activity/Activity.texts.h"
#include "module/activity/ActivityTexts.h"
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
    setPrivacySetting(setting);
    if (changed) dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(PRIVACY_SETTING_CHOSEN), Value(setting)));
}

void ActivitySettings::createChildren() {
    platform::VBox::createChildren();
    auto headline = std::make_shared<platform::Label>();
    headline->setText(activityText(texts::alert::keys::activityStreamSettingsTitle));
    addChild(headline);
    for (const char* choice : CHOICES) {
        auto button = std::make_shared<platform::Button>();
        button->setName(Text(choice));
        button->setLabel(activityText(std::string("activityStreamPrivacy_") + choice));
        button->setToggle(true);
        choiceClicks_.push_back(button->addEventListener(
            Text(platform::MouseEvent::CLICK), platform::weakly(this, &ActivitySettings::choose, Text(choice))));
        choices_.push_back(button);
        addChild(button);
    }
    close_ = std::make_shared<platform::Button>();
    close_->setName(Text("closeButton"));
    close_->setLabel(activityText(texts::toolbar::BUNDLE, texts::toolbar::keys::generalOkayButtonLabel));
    closeClick_ =
        close_->addEventListener(Text(platform::MouseEvent::CLICK), platform::weakly(this, &ActivitySettings::closed));
    addChild(close_);
    markChoice();
}

void ActivitySettings::closed() {
    dispatchEvent(std::make_shared<Event>(Text(CLOSE)));
}

void ActivitySettings::markChoice() {
    for (const auto& button : choices_) button->setSelected(button->name() == privacySetting_);
}

}  // namespace kalvo
