/*
 * Keeps the message and views of one alert and turns them into what is shown and what a press
 * does. A look is not stored: look() builds a fresh one through describe, for a press as well as
 * for callers that draw it. Views are tracked weakly, so a name that arrives late can redraw those
 * still alive without prolonging their lives.
 */
#include "module/alert/providers/AlertProvider.h"

#include <algorithm>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/Shared.api.h"
#include "domain/profile/BaseProfile.gen.h"
#include "module/alert/providers/AlertView.h"
#include "platform/log/Log.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Pending.h"
#include "runtime/context/Contexts.h"
#include "texts/Shared.texts.h"

namespace kalvo {

AlertProvider::AlertProvider(const Value& message, const std::shared_ptr<IContextFacade>& facade)
    : message_(message.asObject()), facade_(facade) {}

AlertProvider::~AlertProvider() = default;

AlertLook AlertProvider::look() {
    AlertLook look;
    describe(look);
    return look;
}

std::shared_ptr<platform::DisplayObject> AlertProvider::createAlert() {
    auto self = std::static_pointer_cast<AlertProvider>(shared_from_this());
    auto view = std::make_shared<AlertView>(self);
    // Forgets views that have gone, so the list does not grow with each alert made.
    std::erase_if(views_, [](const auto& weak) { return weak.expired(); });
    views_.push_back(view);
    return view;
}

bool AlertProvider::press(std::size_t index) {
    // Checks against the current buttons, so act is not reached for a button the look no longer
    // has. With two buttons, index 2 returns false.
    if (index >= look().buttons.size()) return false;
    return act(index);
}

bool AlertProvider::act(std::size_t) {
    return true;
}

Text AlertProvider::userName(int32_t profileId) {
    const Text unknown = texts::toolbar::unknown();
    auto cache = Contexts::available(contexts::ProfileManager);
    // Ids up to 1 get the unknown text without a cache lookup.
    if (!cache || profileId <= 1) return unknown;
    Text name;
    const bool loaded = readOrRetry(
        [&] {
            if (auto profile = IProfileHost::Stub(cache).getBaseProfileInfo(profileId)) name = profile->name();
        },
        platform::weakly(this, &AlertProvider::refreshViews));
    // Not loaded yet: the unknown text stands in until refreshViews makes the views ask again.
    if (!loaded) return unknown;
    return name.isNull() || name.empty() ? unknown : name;
}

void AlertProvider::runAction(const std::string& link) {
    auto util = Contexts::available(contexts::ActionUtil);
    if (!util) return;
    util->as<IActionUtil>().executeAction(Text(link));
}

Text AlertProvider::extraText(std::string_view name) const {
    if (!message_) return Text();
    const Value v = message_->get(name);
    return v.isNullish() ? Text() : platform::toDisplayText(v);
}

std::shared_ptr<IUserData> AlertProvider::ownUser() {
    auto host = Contexts::available(contexts::User);
    return host ? host->as<IUserHost>().authUser() : nullptr;
}

void AlertProvider::refreshViews() {
    for (const auto& weak : views_)
        if (auto view = weak.lock()) view->showLook();
}

void registerAlertProviderTypeBridges(TypeBridges& bridges) {
    bridges.registerType<ILocalTaskCompletedMessage>("kalvo::ILocalTaskCompletedMessage");
}

}  // namespace kalvo
