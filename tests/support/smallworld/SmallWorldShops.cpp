/*
 * Puts helps and dimes on sale and brings the user's sign-on answer up to date. Both sales follow
 * one order: fill the services, set the flag, then build the sign-on reply again, because that
 * reply holds a finished profile. A client that has already signed on was given the earlier reply.
 */
#include "support/smallworld/SmallWorld.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/FunctionalItemShop.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"

// The small world's shops beyond the constructor's: the helps on sale.
namespace kalvo::testing {

void SmallWorld::sellHelps() {
    auto& helps = shop_->functionalItems();
    auto& purchases = shop_->lineItemPurchases();
    FunctionalItemShop::Product bundle;
    bundle.sku = kHelpBundle;
    bundle.type2 = "HELP_BUNDLE";
    // The attributes are text, while setPrice() below takes the number. Both come from the same
    // constants, so the price shown is the price charged.
    bundle.attributes = {{"title", std::to_string(kHelpBundleHelps) + " Helps"},
                         {"price", std::to_string(kHelpBundlePrice)},
                         {"helps", std::to_string(kHelpBundleHelps)}};
    helps.addHelpProduct(bundle);
    FunctionalItemShop::Product extension;
    extension.sku = kHelpExtension;
    extension.type2 = "MAXHELP_EXTENSION";
    extension.attributes = {{"title", std::to_string(kHelpExtensionHelps) + " more at once"},
                            {"price", std::to_string(kHelpExtensionPrice)},
                            {"maxhelps", std::to_string(kHelpExtensionHelps)}};
    helps.addHelpProduct(extension);
    purchases.setPrice(kHelpBundle, kHelpBundlePrice);
    purchases.setPrice(kHelpExtension, kHelpExtensionPrice);
    // The callback keeps a reference to the purchases, which therefore have to outlive it. Its
    // result is whatever charge() returns.
    helps.sellHelps([&purchases](int32_t buyer, const std::string& sku) { return purchases.charge(buyer, sku); });
    helps.setHelps(kUserId, kUserHelps, kUserMaxHelps);
    // The flag and the user's helps have to be set before the next statement, since
    // signOnProfile() reads both.
    helpsSold_ = true;
    signOn_->setReply(kSignOnToken, WorldReply::ok(signOnProfile(profiles_->ownProfile(kUserId))));
}

void SmallWorld::sellDimes() {
    shop_->setExchangeItem(kExchangeItem, kExchangeRate);
    shop_->setDimes(kUserDimes);
    shop_->functionalItems().setCount(kExchangeItem, kUserExchangeItems);
    accounting_->setDimesBundles({{kDimesBundle, kDimesBundleCoins, kDimesBundleDimes}});
    dimesSold_ = true;
    // Built last for the same reason: without dimesSold_ the profile would lack its dimes members.
    signOn_->setReply(kSignOnToken, WorldReply::ok(signOnProfile(profiles_->ownProfile(kUserId))));
}

FunctionalItemShop& SmallWorld::functionalItemShop() {
    return shop_->functionalItems();
}

}  // namespace kalvo::testing
