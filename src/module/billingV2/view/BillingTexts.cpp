/*
 * Looks a toolbar key up as an object rather than as a text.
 */
#include "module/billingV2/view/BillingTexts.h"

#include "platform/ui/resources/ResourceManager.h"
#include "texts/Texts.gen.h"

namespace kalvo::billing {

Value toolbarObject(std::string_view key) {
    return texts::resources().getObject(Text(TOOLBAR_BUNDLE), Text(key));
}

}  // namespace kalvo::billing
