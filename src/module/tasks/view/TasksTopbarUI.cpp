/*
 * Lays out up to three amounts in a row and keeps them in step with a user's profile. Listening is
 * layered: the user reports a replaced profile, the profile reports changed fields, and its help
 * record reports changed counts. Each layer rebinds those below it and ends in showAmounts, which
 * copies the current values into the displays. Clicks travel the other way, as events dispatched
 * by the bar.
 */
#include "module/tasks/view/TasksTopbarUI.h"

#include "callproxy/interfaces/core/Core.gen.h"
#include "core/user/UserDataEventTypes.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/support/WireEventSource.h"
#include "module/tasks/Tasks.texts.h"
#include "module/tasks/view/ProgressPoints.h"
#include "platform/events/Event.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo {

namespace {

// A listener on an event dispatcher or on a wire object with observable fields; none on others.
template <class T>
Subscription listen(T* object, const char* type, EventHandler handler) {
    // The dispatcher is tried first, so an object that is both is listened to only once. The
    // handler is moved only in the branch that returns.
    if (auto* dispatcher = dynamic_cast<EventDispatcher*>(object))
        return dispatcher->addEventListener(Text(type), std::move(handler));
    if (auto* wire = dynamic_cast<WireEventSource*>(object))
        return wire->addEventListener(Text(type), std::move(handler));
    return Subscription();
}

}  // namespace

TasksTopbarUI::TasksTopbarUI(std::shared_ptr<ProgressPoints> famePointsWithLevel,
                             std::shared_ptr<ProgressPoints> socialPointsWithPrestige,
                             std::shared_ptr<ProgressPoints> helpsWithCounter)
    : fame_(std::move(famePointsWithLevel)),
      social_(std::move(socialPointsWithPrestige)),
      helps_(std::move(helpsWithCounter)) {
    setStyle(Text("horizontalGap"), Value(GAP));
    setStyle(Text("verticalAlign"), Value(Text("middle")));
}

TasksTopbarUI::~TasksTopbarUI() = default;

void TasksTopbarUI::createChildren() {
    HBox::createChildren();
    // Stored click subscriptions mark the children as made; a second call must not add the parts
    // or their listeners again.
    if (!clicks_.empty()) return;
    const struct {
        const std::shared_ptr<ProgressPoints>& component;
        const char* request;
        const char* tooltip;
    } parts[] = {{fame_, SHOW_LEVEL_INFO, "levelDisplayTooltip"},
                 {social_, SHOW_PRESTIGE_INFO, "prestigeDisplayTooltip"},
                 {helps_, SHOW_HELP_INFO, "helpDisplayTooltip"}};
    for (const auto& part : parts) {
        // An amount may be null; its place in the row is then left out.
        if (!part.component) continue;
        const Text tip = findText(texts::tasks::BUNDLE, Text(part.tooltip));
        if (!tip.isNull()) part.component->setToolTip(tip);
        addChild(part.component);
        // The bar asks; the tasks' mediator decides what the bubble says.
        clicks_.push_back(
            part.component->addEventListener(Text("click"), weakly(this, [type = part.request](TasksTopbarUI* bar) {
                                                 // The request is captured by value, since the parts
                                                 // array is gone when a click arrives; the string
                                                 // constant it points to remains.
                                                 bar->dispatchEvent(std::make_shared<platform::Event>(Text(type)));
                                             })));
    }
}

std::shared_ptr<platform::UIComponent> TasksTopbarUI::star() const {
    return fame_ ? fame_->icon() : nullptr;
}

std::shared_ptr<platform::UIComponent> TasksTopbarUI::pUi() const {
    return social_ ? social_->icon() : nullptr;
}

std::shared_ptr<platform::UIComponent> TasksTopbarUI::buoy() const {
    return helps_ ? helps_->icon() : nullptr;
}

void TasksTopbarUI::setUserData(std::shared_ptr<IUserData> user) {
    // The old user's three layers of listeners are dropped before the user is swapped, so a late
    // change there cannot overwrite the new user's amounts.
    profileReplaced_.reset();
    profileChanges_.clear();
    helpChanges_.reset();
    userData_ = std::move(user);
    if (!userData_) return;
    // The profile arrives after sign-on and may be replaced: the amounts follow the one held now.
    profileReplaced_ = userData_->addEventListener(Text(UserDataEventTypes::PROFILE_CHANGED),
                                                   weakly(this, &TasksTopbarUI::bindProfile));
    // Called directly as well, because a profile that is already there raises no change event.
    bindProfile();
}

void TasksTopbarUI::bindProfile() {
    profileChanges_.clear();
    auto profile = userData_ ? userData_->profile() : nullptr;
    if (profile)
        profileChanges_.push_back(listen(profile.get(), "propertyChange", weakly(this, [](TasksTopbarUI* bar) {
                                             // A profile change may have brought another help
                                             // record, so that listener is renewed before the
                                             // amounts are read. bindProfile is not used here, as
                                             // it would clear the very subscription being served.
                                             bar->bindHelps();
                                             bar->showAmounts();
                                         })));
    bindHelps();
    showAmounts();
}

void TasksTopbarUI::bindHelps() {
    // Reset first, so that without a profile or help record no listener on the former one remains.
    helpChanges_.reset();
    auto profile = userData_ ? userData_->profile() : nullptr;
    auto helpInfo = profile ? profile->helpInfo() : nullptr;
    if (helpInfo) helpChanges_ = listen(helpInfo.get(), "propertyChange", weakly(this, &TasksTopbarUI::showAmounts));
}

void TasksTopbarUI::showAmounts() {
    auto profile = userData_ ? userData_->profile() : nullptr;
    // Without a profile the displays keep their last amounts; they are not set to zero.
    if (!profile) return;
    if (fame_) fame_->setPoints(profile->famePoints());
    if (social_) social_->setPoints(profile->socialPoints());
    // The help record can be missing while the profile is there; fame and social points are still
    // updated.
    if (auto helpInfo = profile->helpInfo(); helpInfo && helps_) {
        helps_->setPoints(helpInfo->clientCount());
        helps_->setMaxProgress(helpInfo->maxCount());
    }
}

}  // namespace kalvo
