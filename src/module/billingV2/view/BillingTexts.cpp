#include "module/billingV2/view/BillingTexts.h"

#include "platform/ui/resources/ResourceManager.h"

namespace kalvo::billing {

Text billingText(std::string_view key) {
    return platform::ResourceManager::getInstance().getString(Text(BILLING_BUNDLE), Text(key));
}

Text toolbarText(std::string_view key) {
    return platform::ResourceManager::getInstance().getString(Text(TOOLBAR_BUNDLE), Text(key));
}

Value toolbarObject(std::string_view key) {
    return platform::ResourceManager::getInstance().getObject(Text(TOOLBAR_BUNDLE), Text(key));
}

}  // namespace kalvo::billing
