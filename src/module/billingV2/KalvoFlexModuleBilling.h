#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"
#include "module/billingV2/Billing.texts.h"

namespace kalvo::billing {

// The module entry of coin purchase: the window control of "com.kalvo::Billing", whose texts come
// with the locale bundle "billing". The VIP dialogs' mediators join its class list where they are
// built into the client (a class list entry may be null: the module manager skips it).
class KalvoFlexModuleBilling : public IKalvoModule {
public:
    static constexpr const char* PREMIUM_MEMBERSHIP_MEDIATOR =
        "com.kalvo.module.premiumMembership.flex::PremiumMembershipMediator";
    static constexpr const char* AIR_PREMIUM_MEMBERSHIP_MEDIATOR =
        "com.kalvo.module.premiumMembership.apps::AirPremiumMembershipMediator";

    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override { return {Text(texts::billing::BUNDLE)}; }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo::billing
