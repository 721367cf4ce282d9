/*
 * Holds the state shared by the avatar and pet shops and decides from it whether buying is
 * possible. Setters store a value, have the purchase condition worked out again where it depends
 * on that value, and then tell listeners. isPurchaseEnabled joins the framework's conditions with
 * the change flags, the running action, the rendering and the runtime restriction. Subclasses
 * widen what counts as a change by overriding hasAnyChanges.
 */
#include "framework/avatarShop/model/BaseShopAvatarProxy.h"

#include <algorithm>
#include <cstdlib>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/mapping/Mapping.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "domain/catalogue/Appearance.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "framework/avatarShop/AvatarShop.texts.h"
#include "framework/avatarShop/controller/IPostPurchaseAction.h"
#include "framework/avatarShop/events/ShopAvatarEvents.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo {

namespace {

// The major and minor number of a version text "PLATFORM major,minor,build,internal"; nothing
// for a text of another form.
std::optional<std::pair<int, int>> majorMinor(std::string_view version) {
    // For "WIN 10,2,153,1" the part after the blank is "10,2,153,1", which gives 10 and 2. "10,2"
    // without a platform word gives nothing.
    const auto blank = version.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    std::string_view numbers = version.substr(blank + 1);
    numbers = numbers.substr(0, numbers.find(' '));
    const auto comma = numbers.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    auto number = [](std::string_view piece) -> std::optional<int> {
        // Six digits at most keeps the number within int, so atoi cannot overflow; signs and
        // letters are refused.
        if (piece.empty() || piece.size() > 6 ||
            !std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        return std::atoi(std::string(piece).c_str());
    };
    const std::string_view rest = numbers.substr(comma + 1);
    const auto major = number(numbers.substr(0, comma));
    const auto minor = number(rest.substr(0, rest.find(',')));
    if (!major || !minor) return std::nullopt;
    return std::make_pair(*major, *minor);
}

}  // namespace

BaseShopAvatarProxy::BaseShopAvatarProxy() = default;

void BaseShopAvatarProxy::dispatchAvatarConfigChanged() {
    dispatcher()->dispatchEvent(std::make_shared<ShopAvatarEvent>(Text(ShopAvatarEvent::AVATAR_CONFIG_CHANGED)));
}

void BaseShopAvatarProxy::setAvatarConfig(std::shared_ptr<IRenderConfig> config) {
    avatarConfig_ = std::move(config);
    // The flag is cleared before the notice goes out, so listeners already see the new
    // configuration as unchanged.
    setHasChanges(false);
    dispatchAvatarConfigChanged();
}

void BaseShopAvatarProxy::setHasChanges(bool v) {
    // There is no test for an equal value: the purchase condition is worked out again on each
    // call.
    hasChanges_ = v;
    purchaseConditionChanged();
}

void BaseShopAvatarProxy::setHasChangedAppearance(bool v) {
    if (v == hasChangedAppearance_) return;
    hasChangedAppearance_ = v;
    purchaseConditionChanged();
    // The early return above leaves just real changes, so the old value must be !v.
    changed("hasChangedAppearance", Value(!v), Value(v));
}

void BaseShopAvatarProxy::setAvatarIsRendering(bool v) {
    if (v == avatarIsRendering_) return;
    avatarIsRendering_ = v;
    // The tag selector is hidden while rendering.
    setDisplayTheTagSelector(!v);
    purchaseConditionChanged();
    changed("avatarIsRendering", Value(!v), Value(v));
}

bool BaseShopAvatarProxy::squareStatus() const {
    // The first answer is kept for the life of the model. A version set through setRuntimeVersion
    // therefore has to come before the first call.
    if (squareStatus_) return *squareStatus_;
    const Text version = runtimeVersion_.isNull() ? Mapping::getInstance().runtimeVersion : runtimeVersion_;
    const auto numbers = majorMinor(version.view());
    bool restricted = false;
    if (numbers && numbers->first == 10 && numbers->second == 2) {
        auto host = available<IUserHost>(contexts::User);
        auto user = host ? host->authUser() : nullptr;
        // On 10.2 a missing host or user counts as lacking the privilege, so buying is restricted;
        // any other or unreadable version leaves it open.
        restricted = !(user && user->hasPrivilege(Text("EDIT_OBJECTS")));
    }
    squareStatus_ = restricted;
    return restricted;
}

void BaseShopAvatarProxy::setPreviewThumb(Value v) {
    if (strictEquals(v, previewThumb_)) return;
    Value old = previewThumb_;
    previewThumb_ = std::move(v);
    changed("previewThumb", old, previewThumb_);
}

void BaseShopAvatarProxy::setPostPurchaseAction(std::shared_ptr<IPostPurchaseAction> action) {
    // Setting the action already held does not dispose it. Null ends the held action and lifts its
    // block on buying.
    if (postPurchaseAction_ && postPurchaseAction_ != action) {
        auto previous = std::move(postPurchaseAction_);
        // The member is empty before dispose runs, so a call back into this setter from there
        // cannot dispose the same action twice.
        postPurchaseAction_.reset();
        previous->dispose();
    }
    postPurchaseAction_ = std::move(action);
    purchaseConditionChanged();
}

bool BaseShopAvatarProxy::hasAnyChanges() const {
    return hasChanges_ || hasChangedAppearance_;
}

bool BaseShopAvatarProxy::isPurchaseEnabled() const {
    // The framework's term without its own "something to buy": a change of style or effect
    // alone costs nothing and is still stored.
    const bool framework = purchaseAllowed() && !isTransactionInProgress() && initializationCompleted();
    // A held post-purchase action blocks a second purchase until it is replaced by null.
    // hasAnyChanges is virtual, so a subclass's own flags count here as well.
    return framework && hasAnyChanges() && !postPurchaseAction_ && !squareStatus() && !avatarIsRendering_;
}

std::vector<std::shared_ptr<ILineItem>> BaseShopAvatarProxy::getPurchaseableLineItems() const {
    std::vector<std::shared_ptr<ILineItem>> items;
    if (!avatarConfig_) return items;
    auto collectFrom = [&items](const std::shared_ptr<ArrayCollection>& list) {
        if (!list) return;
        for (const Value& v : list->items())
            if (auto item = v.as<ILineItem>(); item && !item->inPossession()) items.push_back(item);
    };
    std::vector<std::shared_ptr<ArrayCollection>> walked;
    if (auto lists = avatarConfig_->getComponentCollections())
        for (const Value& v : lists->items())
            if (auto list = v.as<ArrayCollection>()) {
                // Remembered so that an effects list which is also a slot list is not collected
                // twice; the comparison below is by list object, not by sku.
                walked.push_back(list);
                collectFrom(list);
            }
    if (auto accessor = std::dynamic_pointer_cast<IBaseAvatarComponentsAccessor>(avatarConfig_)) {
        const auto& effects = accessor->appearanceEffect();
        if (std::find(walked.begin(), walked.end(), effects) == walked.end()) collectFrom(effects);
    }
    return items;
}

void BaseShopAvatarProxy::updatePurchseButtonLabel() {
    const Text label =
        currentPrice() > 0 ? localeText(getResourceBundle().view(), "purchaseButton") : texts::world::changeNow();
    setCurrentPurchaseButtonLabel(label);
}

void BaseShopAvatarProxy::refreshPurchaseButtonLabel() {
    updatePurchseButtonLabel();
}

}  // namespace kalvo
