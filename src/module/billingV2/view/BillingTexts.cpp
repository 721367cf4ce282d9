#include "module/billingV2/view/BillingTexts.h"

#include "module/billingV2/Billing.texts.h"
#include "platform/ui/resources/ResourceManager.h"
#include "texts/Texts.gen.h"

namespace kalvo::billing {

Text billingText(std::string_view key) {
    return texts::resources().getString(Text(texts::billing::BUNDLE), Text(key));
}

Text toolbarText(std::string_view key) {
    return texts::resources().getString(Text(TOOLBAR_BUNDLE), Text(key));
}

Value toolbarObject(std::string_view key) {
    return texts::resources().getObject(Text(TOOLBAR_BUNDLE), Text(key));
}

}  // namespace kalvo::billing
