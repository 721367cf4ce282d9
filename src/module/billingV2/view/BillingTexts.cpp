#include "module/billingV2/view/BillingTexts.h"

#include "module/billingV2/Billing.texts.h"
#include "platform/ui/resources/ResourceManager.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo::billing {

namespace {

// The lookup gives the key itself where no bundle has the key: that reads as no text here.
Text orNull(const Text& found, std::string_view key) {
    return found.view() == key ? Text() : found;
}

}  // namespace

Text billingText(std::string_view key) {
    return orNull(localeText(texts::billing::BUNDLE, key), key);
}

Text toolbarText(std::string_view key) {
    return orNull(localeText(TOOLBAR_BUNDLE, key), key);
}

Value toolbarObject(std::string_view key) {
    return texts::resources().getObject(Text(TOOLBAR_BUNDLE), Text(key));
}

}  // namespace kalvo::billing
