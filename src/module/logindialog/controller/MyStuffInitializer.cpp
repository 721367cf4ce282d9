/*
 * Picks the starter items that cost nothing and has the inventory buy them, in one pass started by
 * initialize(). The sku list chosen from the profile goes to the remote shop, and productsResult
 * filters the answer, sorts it by inventory tag and starts up to two purchases. working_ marks the
 * time in which an answer still counts: dispose() and removeSelf() clear it, and a later answer is
 * dropped. Failures to ask or to buy are logged as warnings and end in removeSelf() too.
 */
#include "module/logindialog/controller/MyStuffInitializer.h"

#include <cctype>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/rpc/Services.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/InventoryTag.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/logindialog/controller/SessionStartSupport.h"
#include "platform/log/Log.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Responder.h"
#include "uikit/model/ProductUtils.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.module.logindialog.MyStuffInitializer");
}

// The products of an answer: an array or an observable list.
ValueList productsOf(const Value& answer) {
    // Any other kind of answer, null included, gives an empty list, so nothing is bought and the
    // mediator still removes itself.
    if (auto list = answer.as<platform::ArrayCollection>()) return ValueList(list->items());
    if (auto array = answer.as<Array>()) return array->items();
    return {};
}

// A price that reads as a number at all: a digit after optional blanks and one sign. Without
// it the integer reading gives 0 for any text, and a priced item would count as free.
bool readsAsNumber(const Value& value) {
    // Only the start of the text counts: " -5" passes because a digit follows the blank and the
    // sign, while "free", "+" and a null text fail.
    const Text text = platform::toDisplayText(value);
    std::string_view s = text.isNull() ? std::string_view() : text.view();
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
    return !s.empty() && std::isdigit(static_cast<unsigned char>(s.front()));
}

}  // namespace

// The room sku always comes last: 10 + 1 = 11 skus for female, 9 + 1 = 10 otherwise.
std::vector<std::string_view> MyStuffInitializer::skusFor(bool female) {
    std::vector<std::string_view> skus;
    if (female)
        skus.assign(FEMALE_SKUS.begin(), FEMALE_SKUS.end());
    else
        skus.assign(MALE_SKUS.begin(), MALE_SKUS.end());
    skus.insert(skus.end(), ROOM_SKUS.begin(), ROOM_SKUS.end());
    return skus;
}

bool MyStuffInitializer::isFreeForEverybody(const IProduct& product) {
    const Value price = ProductUtils::getAttributeValue(&product, "price", Value());
    // Both tests are needed. A price of "n/a" could pass as the integer 0, but it has no leading
    // digit and is refused here.
    if (!ProductUtils::hasAttributeIntEqualsTo(&product, "price", 0) || !readsAsNumber(price)) return false;
    // The mere presence of the attribute refuses the product, even when the required level is 0.
    if (ProductUtils::hasAttribute(&product, "reqLevel")) return false;
    return !ProductUtils::hasPositiveAttribute(&product, "isVip");
}

void MyStuffInitializer::initialize() {
    working_ = true;
    auto user = sessionstart::authUser();
    auto profile = user ? user->profile() : nullptr;
    // Without a user, a profile or a sex in it, this is false and the male list is asked for.
    const bool female = profile && profile->sex() && profile->sex()->val() == Sex::FEMALE_VALUE;
    auto skus = std::make_shared<Array>();
    for (std::string_view sku : skusFor(female)) skus->push(Value(Text(sku)));
    try {
        auto shop = sessionstart::remoteService<ShopService>(Services::SHOP);
        // Thrown so that a missing service takes the same path as a failed call: the catch below
        // logs it and removes the mediator.
        if (!shop) throw Error("no remote service " + std::string(Services::SHOP));
        shop->getProductsBySku(responder(&MyStuffInitializer::productsResult, &MyStuffInitializer::removeSelf), skus);
    } catch (const std::exception& e) {
        logger().warn("starter items not asked for: {0}", {Value(Text(e.what()))});
        removeSelf();
    }
}

void MyStuffInitializer::dispose() {
    working_ = false;
}

void MyStuffInitializer::productsResult(const Value& event) {
    if (!working_) return;
    try {
        auto inventory = Contexts::get(contexts::Inventory)->as<IInventory>();
        auto avatarItems = std::make_shared<platform::ArrayCollection>();
        auto roomItems = std::make_shared<platform::ArrayCollection>();
        for (const Value& v : productsOf(resultOf(event))) {
            // Entries that are not products, or that cost something, are skipped one by one
            // without giving up the rest.
            auto product = std::dynamic_pointer_cast<IProduct>(v.asObject());
            if (!product || !isFreeForEverybody(*product)) continue;
            auto item = inventory.packageLineItem(product);
            if (!item) continue;
            // An item whose tag is neither avatar nor room lands in no list and is not bought.
            const Text tag = inventory.getInventoryTag(product->type2());
            if (tag == InventoryTag::AVATAR)
                avatarItems->addItem(Value(std::dynamic_pointer_cast<Object>(item)));
            else if (tag == InventoryTag::ROOM)
                roomItems->addItem(Value(std::dynamic_pointer_cast<Object>(item)));
        }
        // The inventory runs the two purchases one after the other.
        if (avatarItems->length() > 0)
            inventory.purchase(Text(InventoryTag::AVATAR), avatarItems, std::make_shared<FireAndForgetResponder>(),
                               PurchaseType::AVATAR_INIT);
        if (roomItems->length() > 0)
            inventory.purchase(Text(InventoryTag::ROOM), roomItems, std::make_shared<FireAndForgetResponder>(),
                               PurchaseType::USER_ROOM_INIT);
    } catch (const std::exception& e) {
        logger().warn("starter items not bought: {0}", {Value(Text(e.what()))});
    }
    // Reached after a caught failure as well. If the avatar purchase throws, the room purchase is
    // skipped, but the mediator still goes.
    removeSelf();
}

void MyStuffInitializer::removeSelf() {
    if (!working_) return;
    // Cleared before the removal, so a second call during or after it returns at the check above.
    working_ = false;
    if (auto context = facade()) context->removeMediator(Text(NAME));
}

}  // namespace kalvo
