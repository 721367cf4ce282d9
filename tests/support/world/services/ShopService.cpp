/*
 * Plays the shop backend for tests: handlers registered by the constructor read a call's
 * arguments, often log them, and build the answer from state that tests set beforehand. The
 * helpers at the top turn products, tags, menu nodes and pages into typed objects. Setters, log
 * readers and nearly all handlers share mutex_. Owned items are put together in ownedLocked, which
 * joins the items a test placed with the purchases and deletions that lineItemPurchases_ reports.
 * The group purchase stands apart: its handler exists only after sellGroups is called, and it
 * takes no lock here.
 */
#include "support/world/services/ShopService.h"

#include <algorithm>

#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"
#include "support/world/services/GroupService.h"

namespace kalvo::testing {

namespace {

// Only id and sku are sent in every case. Any other member is left out while its field is empty or
// zero, so a client sees a missing member and not an empty one.
Value productValue(const ShopService::Product& p) {
    std::vector<std::pair<const char*, Value>> members{{"id", Value(p.id)}, {"sku", Value(Text(p.sku))}};
    if (!p.uri.empty())
        members.emplace_back("productImpl", typedObject("com.kalvo.domain.ObjectRef",
                                                        {{"uri", Value(Text(p.uri))}, {"isObject", Value(true)}}));
    if (!p.type2.empty())
        members.emplace_back("type2", typedObject("com.kalvo.domain.ProductType2", {{"val", Value(Text(p.type2))}}));
    if (!p.attributes.empty()) {
        auto map = makeObject();
        for (const auto& [name, value] : p.attributes) map->set(Text(name), Value(Text(value)));
        members.emplace_back("attributes", Value(map));
    }
    if (!p.image.empty())
        members.emplace_back("image", typedObject("com.kalvo.domain.ResourceRef", {{"uri", Value(Text(p.image))}}));
    // A limit or sold count of 0 means "not set" here, so a test cannot send an explicit zero
    // through these fields.
    if (p.limit != 0) members.emplace_back("limit", Value(p.limit));
    if (p.sold != 0) members.emplace_back("sold", Value(p.sold));
    if (!p.tags.empty()) {
        auto tags = std::make_shared<platform::ArrayCollection>();
        for (const auto& tag : p.tags) {
            // The split is at the first colon: "color:red:dark" gives type "color" and name
            // "red:dark". Without a colon, find returns npos, so substr(0, npos) makes the whole
            // tag the type and the name stays empty.
            const auto colon = tag.find(':');
            tags->addItem(typedObject(
                "com.kalvo.domain.ProductTag",
                {{"identifier", Value(Text(tag))},
                 {"name", Value(Text(colon == std::string::npos ? std::string() : tag.substr(colon + 1)))},
                 {"type",
                  typedObject("com.kalvo.domain.ProductTagType", {{"name", Value(Text(tag.substr(0, colon)))}})}}));
        }
        members.emplace_back("productTags", Value(std::static_pointer_cast<Object>(tags)));
    }
    // An alias replaces the type name alone; the members stay the same, so a test can send a
    // product under another class name.
    return typedObject(p.alias.empty() ? "com.kalvo.domain.Product" : p.alias, std::move(members));
}

// An enumeration value as it travels ({val}), or plain text.
std::string enumText(const Value& v) {
    // An object without "val" is not rejected: it falls through to the plain text conversion
    // below, and a nullish value becomes an empty string.
    if (auto object = v.asObject(); object && object->has("val")) return coerceText(object->get("val")).str();
    return v.isNullish() ? std::string() : coerceText(v).str();
}

// Splits the tag by the same first-colon rule as productValue, so a menu tag and a product tag
// with equal text carry equal identifier, name and type. The label is added only if there is one.
Value tagValue(const std::string& tag, const std::string& label = {}) {
    const auto colon = tag.find(':');
    Value value = typedObject(
        "com.kalvo.domain.ProductTag",
        {{"identifier", Value(Text(tag))},
         {"name", Value(Text(colon == std::string::npos ? std::string() : tag.substr(colon + 1)))},
         {"type", typedObject("com.kalvo.domain.ProductTagType", {{"name", Value(Text(tag.substr(0, colon)))}})}});
    return label.empty() ? value : withMembers(value, {{"label", Value(Text(label))}});
}

// A tag of a filter: a ProductTag (its identifier, else its kind and name) or an identifier.
std::string tagText(const Value& v) {
    // Whichever form the filter arrives in, the result has the "kind:name" shape that carriesAll
    // compares with a product's tags. A record with type name "color" and name "red" but no text
    // identifier becomes "color:red".
    if (!v.isObject()) return v.isNullish() ? std::string() : coerceText(v).str();
    if (const Value id = memberOf(v, "identifier"); id.isText()) return id.asText().str();
    return textOf(memberOf(memberOf(v, "type"), "name")) + ":" + textOf(memberOf(v, "name"));
}

// Builds the menu depth first: each child is converted in full before its parent is made. A leaf
// still carries a children list, just an empty one. A node without a tag becomes a TypeNode with
// id and children alone, so a label, sex or filter type set on such a node is not sent.
Value nodeValue(const ShopService::MenuNode& node) {
    auto children = std::make_shared<platform::ArrayCollection>();
    for (const auto& child : node.children) children->addItem(nodeValue(child));
    Value list(std::static_pointer_cast<Object>(children));
    if (node.tag.empty())
        return typedObject("com.kalvo.domain.TypeNode", {{"id", Value(Text(node.id))}, {"children", list}});
    Value tagNode = typedObject("com.kalvo.domain.TagNode",
                                {{"id", Value(Text(node.id))},
                                 {"tag", tagValue(node.tag, node.tagLabel)},
                                 {"label", Value(Text(node.label))},
                                 {"sex", typedObject("com.kalvo.domain.Sex", {{"val", Value(Text(node.sex))}})},
                                 {"children", list}});
    if (node.filterType.empty()) return tagNode;
    return withMembers(
        tagNode, {{"filterType", typedObject("com.kalvo.domain.FilterType", {{"val", Value(Text(node.filterType))}})}});
}

// A product has to carry every tag asked for, by exact text. For an empty list all_of is true, so
// a request without tags selects every product.
bool carriesAll(const ShopService::Product& product, const std::vector<std::string>& tags) {
    return std::all_of(tags.begin(), tags.end(), [&](const std::string& tag) {
        return std::find(product.tags.begin(), product.tags.end(), tag) != product.tags.end();
    });
}

// Cuts one page out of the full list and reports both its own size and the total. With 5 values,
// offset 2 and count 2, the page holds the values at 2 and 3, size is 2 and total is 5. An offset
// past the end gives an empty page that still states the real total.
Value pageValue(const std::vector<Value>& all, int32_t offset, int32_t count) {
    auto items = std::make_shared<platform::ArrayCollection>();
    // The clamp has to come before the cast, because a negative int32_t turned into size_t would
    // become a huge index. The reply still reports the offset as it was given.
    const std::size_t from = static_cast<std::size_t>(std::max(offset, 0));
    for (std::size_t i = from; i < all.size() && i < from + static_cast<std::size_t>(std::max(count, 0)); ++i)
        items->addItem(all[i]);
    return typedObject("com.kalvo.domain.Page", {{"size", Value(static_cast<int32_t>(items->length()))},
                                                 {"offset", Value(offset)},
                                                 {"items", Value(std::static_pointer_cast<Object>(items))},
                                                 {"total", Value(static_cast<int32_t>(all.size()))}});
}

// An item is identified by its tag and number together; callers choose which tag to show, either
// the inventory asked for or the place where the item is now.
Value lineItemValue(const std::string& tag, int32_t id, const ShopService::Product& product) {
    Value itemId = typedObject("com.kalvo.domain.LineItemId", {{"tag", Value(Text(tag))}, {"id", Value(id)}});
    return typedObject("com.kalvo.domain.LineItem", {{"product", productValue(product)}, {"itemId", itemId}});
}

}  // namespace

void ShopService::addProduct(Product product) {
    std::lock_guard lock(mutex_);
    // std::move is only a cast, so the sku is still readable as the key; the product's contents
    // move when the assignment runs. Adding a product with a known sku replaces the earlier one.
    products_[product.sku] = std::move(product);
}

// Like the other log readers, this returns a copy made under the lock, so a test can go through it
// while handlers keep appending to the original.
std::vector<std::vector<std::string>> ShopService::productRequests() const {
    std::lock_guard lock(mutex_);
    return productRequests_;
}

// The product is stored with the item and not in products_, so a lookup by sku does not find it
// unless addProduct is called too. Several items may share a tag, and they keep the order in which
// they were added.
void ShopService::addLineItem(const std::string& inventoryTag, int32_t lineItemId, Product product) {
    std::lock_guard lock(mutex_);
    lineItems_[inventoryTag].emplace_back(lineItemId, std::move(product));
}

ShopService::ShopService(TestWorld& world)
    : world_(world), functionalItems_(world), itemPurchases_(world), lineItemPurchases_(world) {
    // The handlers registered here and in the install functions capture this, so the service must
    // stay at its address and outlive the last call the world makes to it.
    addDimesHandlers();
    addInteractionHandlers();
    addDualPlayerGameHandlers();
    installDomainLookup();
    world_.setHandler(destination, "getLineItems", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const std::string tag = call.arguments.empty() ? std::string() : coerceText(call.arguments[0]).str();
        auto items = makeArray();
        // ownedLocked relies on the lock taken above. A tag that owns nothing gives an empty
        // array, not a failure.
        for (const auto& [id, product] : ownedLocked(tag)) items->push(lineItemValue(tag, id, product));
        return WorldReply::ok(Value(std::static_pointer_cast<Object>(items)));
    });
    // A direct purchase asks for the products of a room's items the same way.
    auto productsBySku = [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        auto products = makeArray();
        std::vector<std::string> skus;
        // A call without arguments counts as asking for no skus: the answer is empty, but the call
        // still gets its entry in the log.
        for (const Value& v : call.arguments.empty() ? ValueList{} : itemsOf(call.arguments[0])) {
            skus.push_back(coerceText(v).str());
            // Unknown skus are skipped, so the answer may be shorter than the request and must be
            // matched by sku, not by position. A sku asked for twice is answered twice.
            if (auto it = products_.find(skus.back()); it != products_.end()) products->push(productValue(it->second));
        }
        productRequests_.push_back(std::move(skus));
        return WorldReply::ok(Value(std::static_pointer_cast<Object>(products)));
    };
    world_.setHandler(destination, "getProductsBySku", productsBySku);
    // Both operations run copies of the same lambda and write to the same log, so productRequests
    // shows their calls mixed in order of arrival, without saying which operation was used.
    world_.setHandler(destination, "getProductsBySkuForDirectPurchase", productsBySku);
    world_.setHandler(destination, "getLineItemsById", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        std::vector<AskedLineItem> asked;
        auto items = makeArray();
        for (const Value& v : call.arguments.empty() ? ValueList{} : itemsOf(call.arguments[0])) {
            // The tag sent by the caller is logged but plays no part in the lookup, which goes by
            // id alone. If a test called setLineItemTag(7, "b"), a request for tag "a" and id 7 is
            // answered with tag "b".
            asked.push_back({coerceText(memberOf(v, "tag")).str(), toInt32(memberOf(v, "id"))});
            auto known = lineItemTags_.find(asked.back().id);
            // An id that was never given to setLineItemTag is left out of the answer, even if
            // addLineItem placed an item with that id.
            if (known == lineItemTags_.end()) continue;
            // An owned item added with its product comes with it (a pet's default look hangs on it).
            const Product* product = nullptr;
            // Looks through the placed items of every tag, since the item may have been added
            // under another tag than the one it has now. The loops do not stop at a match, so the
            // last item with this id counts. The pointer stays valid because the lock keeps
            // lineItems_ unchanged. Bought items are not searched and take the path below.
            for (const auto& [tag, owned] : lineItems_)
                for (const auto& [id, p] : owned)
                    if (id == known->first) product = &p;
            if (product) {
                items->push(lineItemValue(known->second, known->first, *product));
                continue;
            }
            // With no product known for the item, the answer carries its id and tag alone.
            Value itemId = typedObject("com.kalvo.domain.LineItemId",
                                       {{"tag", Value(Text(known->second))}, {"id", Value(known->first)}});
            items->push(typedObject("com.kalvo.domain.LineItem", {{"itemId", itemId}}));
        }
        lineItemIdRequests_.push_back(std::move(asked));
        return WorldReply::ok(Value(std::static_pointer_cast<Object>(items)));
    });
    world_.setHandler(destination, "clearEditTags", [this](const WorldCall&) {
        std::lock_guard lock(mutex_);
        // Only the counter changes. The entries that setEditTag logged and the tags from
        // setLineItemTag stay as they are.
        ++clearEditTags_;
        return WorldReply::ok();
    });
    // Answers one object whose keys are the ids as text, each holding that item's attribute map:
    // id 12 is found under "12". Ids without attributes set by a test have no key in the reply.
    world_.setHandler(destination, attributeMapOperation, [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        std::vector<int32_t> ids;
        auto reply = makeObject();
        for (const Value& v : call.arguments.empty() ? ValueList{} : itemsOf(call.arguments[0])) {
            const int32_t id = toInt32(v);
            ids.push_back(id);
            auto known = attributes_.find(id);
            if (known == attributes_.end()) continue;
            auto map = makeObject();
            for (const auto& [name, value] : known->second) map->set(Text(name), Value(Text(value)));
            reply->set(Text(std::to_string(id)), Value(map));
        }
        requests_.push_back(std::move(ids));
        // The request is already logged at this point, so a failed one shows up in
        // attributeRequests as well. A fault returns first, which means that a hold set for the
        // same call number has no effect.
        if (auto fault = faults_.find(call.number); fault != faults_.end())
            return WorldReply::failure(fault->second.first, fault->second.second);
        WorldReply answer = WorldReply::ok(Value(reply));
        if (auto hold = holds_.find(call.number); hold != holds_.end()) answer.held(hold->second);
        return answer;
    });
    // The reply is a bare list of numbers, so position is the only link to the skus. Each sku
    // therefore gets an entry, with 0 for an unknown one: asking for A, B and C with only B set to
    // 3 gives 0, 3, 0.
    world_.setHandler(destination, sellCountsOperation, [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        std::vector<std::string> skus;
        auto counts = makeArray();
        for (const Value& v : call.arguments.empty() ? ValueList{} : itemsOf(call.arguments[0])) {
            skus.push_back(coerceText(v).str());
            auto known = sellCounts_.find(skus.back());
            counts->push(Value(known == sellCounts_.end() ? 0 : known->second));
        }
        sellCountRequests_.push_back(std::move(skus));
        return WorldReply::ok(Value(std::static_pointer_cast<Object>(counts)));
    });
    installRoomEditing();
    installBuying();
    installCatalogue();
}

// Takes no lock itself; the caller must already hold mutex_. The list is worked out anew on each
// call: first the items a test placed, then the bought ones, and last the deletions, which apply
// to both kinds.
std::vector<std::pair<int32_t, ShopService::Product>> ShopService::ownedLocked(const std::string& tag) const {
    std::vector<std::pair<int32_t, Product>> owned;
    // This is a copy, so the erasing below never touches lineItems_.
    if (auto put = lineItems_.find(tag); put != lineItems_.end()) owned = put->second;
    for (const auto& bought : lineItemPurchases_.bought()) {
        if (bought.tag != tag) continue;
        auto known = products_.find(bought.sku);
        // A bought sku that no test added as a product still yields an item, with a bare product
        // of id 0 and that sku.
        owned.emplace_back(bought.id, known != products_.end() ? known->second : Product{0, bought.sku});
    }
    // A deletion is "<id>" for one item, or "<tag> <sku> <sku>..." for every item of those skus.
    for (const std::string& deletion : lineItemPurchases_.deletions()) {
        std::vector<std::string> words;
        // Splits at single spaces. For "home sofa lamp" at goes 0, 5, 10 and the words are "home",
        // "sofa" and "lamp"; then at becomes 15, past the size of 14, and the loop ends. Because
        // the test is <=, even an empty text yields one word, so words[0] exists below.
        for (std::size_t at = 0; at <= deletion.size();) {
            std::size_t end = deletion.find(' ', at);
            if (end == std::string::npos) end = deletion.size();
            words.push_back(deletion.substr(at, end - at));
            at = end + 1;
        }
        // The number of words picks the form. "42" removes the item with id 42 under whichever tag
        // is being listed. "home sofa" removes every item of sku "sofa", but only while the list
        // for "home" is being built.
        std::erase_if(owned, [&](const auto& item) {
            if (words.size() == 1) return words[0] == std::to_string(item.first);
            return words[0] == tag && std::find(words.begin() + 1, words.end(), item.second.sku) != words.end();
        });
    }
    return owned;
}

// --- the shops' catalogue and owned items by page

void ShopService::setShopConfiguration(const std::string& shopType, std::vector<MenuNode> menu) {
    std::lock_guard lock(mutex_);
    configurations_[shopType] = std::move(menu);
}

// Only skus are kept; the products are looked up when the page is requested, so they may be added
// after this call.
void ShopService::setStartPage(const std::string& shopType, std::vector<std::string> hotSkus) {
    std::lock_guard lock(mutex_);
    startPages_[shopType] = std::move(hotSkus);
}

void ShopService::addCatalogProduct(Product product) {
    std::lock_guard lock(mutex_);
    // The sku is copied before the product is moved from on the next line. catalog_ keeps the
    // order in which products were added, which is the order the filtered pages use, while
    // products_ makes the same product available to the lookups by sku.
    catalog_.push_back(product.sku);
    products_[product.sku] = std::move(product);
}

std::vector<std::string> ShopService::configurationRequests() const {
    std::lock_guard lock(mutex_);
    return configurationRequests_;
}

std::vector<ShopService::PageRequest> ShopService::catalogRequests() const {
    std::lock_guard lock(mutex_);
    return catalogRequests_;
}

std::vector<ShopService::PageRequest> ShopService::ownedRequests() const {
    std::lock_guard lock(mutex_);
    return ownedRequests_;
}

void ShopService::installCatalogue() {
    world_.setHandler(destination, "getShopConfiguration", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const std::string type = call.arguments.empty() ? std::string() : enumText(call.arguments[0]);
        // The type is logged before the lookup, so a request for a shop without a configuration is
        // recorded too, though it is answered with null.
        configurationRequests_.push_back(type);
        auto known = configurations_.find(type);
        if (known == configurations_.end()) return WorldReply::ok(Value::null());
        auto menu = std::make_shared<platform::ArrayCollection>();
        for (const auto& node : known->second) menu->addItem(nodeValue(node));
        Value menuConfiguration = typedObject("com.kalvo.domain.MenuConfiguration",
                                              {{"menu", Value(std::static_pointer_cast<Object>(menu))}});
        return WorldReply::ok(
            typedObject("com.kalvo.domain.ShopConfiguration", {{"menuConfiguration", menuConfiguration}}));
    });
    world_.setHandler(destination, "getShopStartPage", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const std::string type = call.arguments.empty() ? std::string() : enumText(call.arguments[0]);
        auto hot = std::make_shared<platform::ArrayCollection>();
        // For a type without a start page, operator[] adds an empty entry, so the reply still has
        // its one HOT_ITEMS container, with no items in it. Skus without a product are passed
        // over.
        for (const auto& sku : startPages_[type])
            if (auto known = products_.find(sku); known != products_.end()) hot->addItem(productValue(known->second));
        auto page = makeArray();
        page->push(typedObject(
            "com.kalvo.domain.StartPageItem",
            {{"type", typedObject("com.kalvo.domain.StartPageListContainerType", {{"val", Value(Text("HOT_ITEMS"))}})},
             {"items", Value(std::static_pointer_cast<Object>(hot))}}));
        return WorldReply::ok(Value(std::static_pointer_cast<Object>(page)));
    });
    world_.setHandler(destination, "selectShopFilteredProducts", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        PageRequest request;
        // Reads the tags from the second argument and the page from the fourth. The first and
        // third are neither used nor logged.
        for (const Value& t : call.arguments.size() > 1 ? itemsOf(call.arguments[1]) : ValueList{})
            request.tags.push_back(tagText(t));
        const Value page = call.arguments.size() > 3 ? call.arguments[3] : Value();
        request.pageNumber = toInt32(memberOf(page, "pageNumber"));
        request.pageSize = toInt32(memberOf(page, "pageSize"));
        catalogRequests_.push_back(request);
        std::vector<Value> all;
        // at() would throw for a missing sku, so each entry of catalog_ needs its product in
        // products_. addCatalogProduct writes both, and nothing here erases a product. A later
        // addProduct with the same sku changes what the catalogue shows.
        for (const auto& sku : catalog_)
            if (const Product& p = products_.at(sku); carriesAll(p, request.tags)) all.push_back(productValue(p));
        // Page numbers start at 0. With 25 matches, page 2 of size 10 begins at offset 20 and
        // holds 5 items, with a total of 25.
        return WorldReply::ok(pageValue(all, request.pageNumber * request.pageSize, request.pageSize));
    });
    // The arguments are, in order: the tags of places whose items are wanted, the product tags,
    // the inventory tag, the excluded tags, the offset and the count. Missing ones count as empty
    // or 0.
    world_.setHandler(destination, "getPagedLineItems", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        auto texts = [&](std::size_t at) {
            std::vector<std::string> out;
            for (const Value& v : call.arguments.size() > at ? itemsOf(call.arguments[at]) : ValueList{})
                out.push_back(tagText(v));
            return out;
        };
        const std::vector<std::string> takenTags = texts(0), excludedTags = texts(3);
        std::vector<std::string> productTags = texts(1);
        // The "all items" entry of a menu selects every owned item.
        std::erase(productTags, std::string(allItemsTag));
        const std::string tag = call.arguments.size() > 2 ? textOf(call.arguments[2]) : std::string();
        const int32_t offset = call.arguments.size() > 4 ? toInt32(call.arguments[4]) : 0;
        const int32_t count = call.arguments.size() > 5 ? toInt32(call.arguments[5]) : 0;
        // The log keeps a page number where the call sent an offset: offset 40 with count 20 is
        // page 2. The check on count avoids a division by zero. The "all items" tag has already
        // been removed, so it does not appear in ownedRequests.
        ownedRequests_.push_back({productTags, count > 0 ? offset / count : 0, count});
        std::vector<Value> all;
        for (const auto& [id, product] : ownedLocked(tag)) {
            if (!carriesAll(product, productTags)) continue;
            auto edit = lineItemTags_.find(id);
            // An item's current place is the tag from setLineItemTag if there is one, else the
            // inventory it belongs to.
            const std::string current = edit != lineItemTags_.end() ? edit->second : tag;
            auto listed = [&](const std::vector<std::string>& tags) {
                return std::find(tags.begin(), tags.end(), current) != tags.end();
            };
            // Say the inventory is "inv" and the taken tags are "room1". An item still in "inv"
            // and one in "room1" are listed, while one in "room2" is skipped. With no taken tags,
            // items in any place pass. An excluded tag wins in each case, even if it is also among
            // the taken ones or is the inventory itself.
            if ((!takenTags.empty() && !listed(takenTags) && current != tag) || listed(excludedTags)) continue;
            all.push_back(lineItemValue(current, id, product));
        }
        return WorldReply::ok(pageValue(all, offset, count));
    });
}

// --- room editing

void ShopService::installRoomEditing() {
    world_.setHandler(destination, "setEditTag", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const Value id = call.arguments.empty() ? Value() : call.arguments[0];
        // The change is only logged. The item's place, as the paged list and the lookup by id see
        // it, moves only when a test calls setLineItemTag.
        editTags_.push_back({coerceText(memberOf(id, "tag")).str(), toInt32(memberOf(id, "id")),
                             call.arguments.size() > 1 ? coerceText(call.arguments[1]).str() : std::string()});
        return WorldReply::ok();
    });
    // Logs the request and gives the answer a test prepared; it does not remove anything from the
    // owned items. Those shrink only through the deletions that lineItemPurchases_ reports.
    world_.setHandler(destination, "deleteLineItems", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        std::vector<AskedLineItem> asked;
        for (const Value& v : call.arguments.empty() ? ValueList{} : itemsOf(call.arguments[0]))
            asked.push_back({coerceText(memberOf(v, "tag")).str(), toInt32(memberOf(v, "id"))});
        deleteRequests_.push_back(std::move(asked));
        auto moved = makeArray();
        // The request was added to the log just above, so the size is its number and counting
        // starts at 1: setDeleteAnswer(1, ...) serves the first request. A number without a
        // prepared answer gives an empty list.
        for (const MovedItem& m : deleteAnswers_[static_cast<int>(deleteRequests_.size())])
            moved->push(typedObject(
                "com.kalvo.domain.LineItemMoveInfo",
                {{"sku", Value(Text(m.sku))}, {"isrn", Value(Text(m.isrn))}, {"lineItemId", Value(m.lineItemId)}}));
        return WorldReply::ok(Value(std::static_pointer_cast<Object>(moved)));
    });
}

std::vector<ShopService::EditTag> ShopService::editTags() const {
    std::lock_guard lock(mutex_);
    return editTags_;
}

void ShopService::setDeleteAnswer(int requestNumber, std::vector<MovedItem> moved) {
    std::lock_guard lock(mutex_);
    deleteAnswers_[requestNumber] = std::move(moved);
}

std::vector<std::vector<ShopService::AskedLineItem>> ShopService::deleteRequests() const {
    std::lock_guard lock(mutex_);
    return deleteRequests_;
}

// --- buying and finding owned items by sku

void ShopService::installBuying() {
    world_.setHandler(destination, "getLineItemsBySku", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        std::vector<std::string> skus;
        // The skus come from the third argument and the inventory tags from the first; the second
        // is not read.
        for (const Value& v : call.arguments.size() > 2 ? itemsOf(call.arguments[2]) : ValueList{})
            skus.push_back(coerceText(v).str());
        lineItemSkuRequests_.push_back(skus);
        auto items = makeArray();
        for (const Value& t : call.arguments.empty() ? ValueList{} : itemsOf(call.arguments[0])) {
            const std::string tag = coerceText(t).str();
            // Items are listed tag by tag in the order asked, and each carries the tag it was
            // asked under, not a place set by setLineItemTag.
            for (const auto& [id, product] : ownedLocked(tag)) {
                if (std::find(skus.begin(), skus.end(), product.sku) == skus.end()) continue;
                Value itemId =
                    typedObject("com.kalvo.domain.LineItemId", {{"tag", Value(Text(tag))}, {"id", Value(id)}});
                items->push(
                    typedObject("com.kalvo.domain.LineItem", {{"product", productValue(product)}, {"itemId", itemId}}));
            }
        }
        return WorldReply::ok(Value(std::static_pointer_cast<Object>(items)));
    });
}

std::vector<std::vector<std::string>> ShopService::lineItemSkuRequests() const {
    std::lock_guard lock(mutex_);
    return lineItemSkuRequests_;
}

// --- the exchange into dimes

void ShopService::setExchangeItem(const std::string& sku, int32_t rate) {
    // Calling this again for a sku changes its rate, after which an exchange that still names the
    // old rate is refused.
    std::lock_guard lock(mutex_);
    exchangeRates_[sku] = rate;
}

void ShopService::setDimes(int32_t dimes) {
    std::lock_guard lock(mutex_);
    dimes_ = dimes;
}

std::vector<ShopService::Exchange> ShopService::exchanges() const {
    std::lock_guard lock(mutex_);
    return exchanges_;
}

std::vector<std::string> ShopService::exchangeRateRequests() const {
    std::lock_guard lock(mutex_);
    return exchangeRateRequests_;
}

void ShopService::addInteractionHandlers() {
    world_.setHandler(destination, "getInteractions", [this](const WorldCall&) {
        std::lock_guard lock(mutex_);
        // Sorts a copy, so interactions_ keeps the order of adding. The stable sort then leaves
        // products of equal price in that order.
        auto products = interactions_;
        std::stable_sort(products.begin(), products.end(),
                         [](const InteractionProduct& a, const InteractionProduct& b) { return a.price < b.price; });
        auto list = makeArray();
        for (const auto& p : products) {
            list->push(typedObject("com.kalvo.domain.ClientInteractionProduct", {{"sku", Value(Text(p.sku))},
                                                                                 {"title", Value(Text(p.name))},
                                                                                 {"price", Value(p.price)},
                                                                                 {"isVip", Value(p.isVip)},
                                                                                 {"hidden", Value(p.hidden)},
                                                                                 {"trash", Value(p.trash)}}));
        }
        return WorldReply::ok(Value(std::static_pointer_cast<Object>(list)));
    });
    world_.setHandler(destination, "buyAndSendInteraction", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const auto& a = call.arguments;
        // A missing argument gives the coordinate 0, so a call with too few arguments is still
        // logged in full shape.
        const auto coordinate = [&](std::size_t i, const char* axis) {
            return a.size() > i ? platform::toNumber(memberOf(a[i], axis)) : 0.0;
        };
        // Logged before the fault is looked at, so sentInteractions also holds the attempts that
        // were refused.
        sentInteractions_.push_back({call.caller(), a.size() > 0 ? textOf(a[0]) : std::string(),
                                     a.size() > 1 ? toInt32(a[1]) : 0, coordinate(2, "x"), coordinate(2, "y"),
                                     coordinate(3, "x"), coordinate(3, "y")});
        // The fault applies to each call from the moment it is set, until setInteractionFault is
        // given an empty code.
        if (!interactionFault_.empty()) return WorldReply::failure(interactionFault_, "not enough to pay for it");
        return WorldReply::ok();
    });
}

void ShopService::addDualPlayerGameHandlers() {
    // A default set with one ordinary, one hidden and one trashed game. It is filled in before the
    // handler that reads it is registered, so this write needs no lock. setDualPlayerGameProducts
    // replaces the whole list and does not add to it.
    dualPlayerGames_ = {
        {.sku = "dpg_testdice", .identifier = "testdice", .title = "Dice", .game = kTestDiceGameUri, .date = 1},
        {.sku = "dpg_hidden",
         .identifier = "hidden",
         .title = "Hidden",
         .game = kTestDiceGameUri,
         .hidden = true,
         .date = 2},
        {.sku = "dpg_trashed",
         .identifier = "trashed",
         .title = "Trashed",
         .game = kTestDiceGameUri,
         .trash = true,
         .date = 3},
    };
    world_.setHandler(destination, "getDualPlayerGameProducts", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const Value sort = call.arguments.empty() ? Value() : call.arguments[0];
        const auto name = [](const Value& v) {
            // An enumeration arrives as its record, with its name in "val".
            return v.isText() ? v.asText().str() : textOf(memberOf(v, "val"));
        };
        const std::string type = name(memberOf(sort, "type"));
        const std::string order = name(memberOf(sort, "order"));
        // Type and order are logged together, with a space between them. The type has no influence
        // on the answer; sorting goes by date whatever it says.
        dualPlayerGameRequests_.push_back(type + " " + order);
        auto products = dualPlayerGames_;
        // Only the exact word "DESCENDING" reverses the order; anything else, a missing argument
        // included, sorts from the lowest date up. The default games with dates 1, 2 and 3 come
        // back descending as trashed, hidden, testdice. Hidden and trashed games are sent with
        // their flags set, not filtered out.
        std::stable_sort(products.begin(), products.end(), [&](const auto& a, const auto& b) {
            return order == "DESCENDING" ? a.date > b.date : a.date < b.date;
        });
        auto list = makeArray();
        for (const auto& p : products) {
            std::vector<std::pair<const char*, Value>> members{{"sku", Value(Text(p.sku))},
                                                               {"identifier", Value(Text(p.identifier))},
                                                               {"title", Value(Text(p.title))},
                                                               {"hidden", Value(p.hidden)},
                                                               {"trash", Value(p.trash)}};
            if (!p.game.empty())
                members.emplace_back("game",
                                     typedObject("com.kalvo.domain.ResourceRef", {{"uri", Value(Text(p.game))}}));
            // Unlike the game reference, the attributes are sent even if there are none, as an
            // empty object.
            auto attributes = makeObject();
            for (const auto& [key, value] : p.gameAttributes) attributes->set(Text(key), Value(Text(value)));
            members.emplace_back("gameAttributes", Value(std::move(attributes)));
            list->push(typedObject("com.kalvo.domain.ClientDualPlayerGameProduct", members));
        }
        return WorldReply::ok(Value(std::static_pointer_cast<Object>(list)));
    });
}

void ShopService::setDualPlayerGameProducts(std::vector<DualPlayerGameProduct> products) {
    std::lock_guard lock(mutex_);
    dualPlayerGames_ = std::move(products);
}

std::vector<std::string> ShopService::dualPlayerGameProductRequests() const {
    std::lock_guard lock(mutex_);
    return dualPlayerGameRequests_;
}

void ShopService::addInteraction(InteractionProduct product) {
    std::lock_guard lock(mutex_);
    interactions_.push_back(std::move(product));
}

std::vector<ShopService::SentInteraction> ShopService::sentInteractions() const {
    std::lock_guard lock(mutex_);
    return sentInteractions_;
}

void ShopService::setInteractionFault(const std::string& code) {
    std::lock_guard lock(mutex_);
    interactionFault_ = code;
}

void ShopService::addDimesHandlers() {
    world_.setHandler(destination, "getFIExchangeRates", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        // The argument is only logged; the answer lists every rate set by a test, whatever was
        // asked.
        exchangeRateRequests_.push_back(call.arguments.empty() ? std::string() : textOf(call.arguments[0]));
        auto items = makeArray();
        for (const auto& [sku, rate] : exchangeRates_) {
            Value product = typedObject("com.kalvo.domain.Product", {{"sku", Value(Text(sku))}});
            items->push(typedObject("com.kalvo.domain.FIExchangeItem",
                                    {{"functionalItem", product}, {"exchangeRate", Value(rate)}}));
        }
        return WorldReply::ok(typedObject("com.kalvo.domain.FIExchangeRateResult",
                                          {{"fiList", Value(std::static_pointer_cast<Object>(items))}}));
    });
    world_.setHandler(destination, "exchangeFIToDimes", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        Exchange exchange{call.arguments.size() > 0 ? textOf(call.arguments[0]) : std::string(),
                          call.arguments.size() > 1 ? toInt32(call.arguments[1]) : 0,
                          call.arguments.size() > 2 ? toInt32(call.arguments[2]) : 0};
        // Logged before the check, so exchanges also contains the refused ones.
        exchanges_.push_back(exchange);
        auto known = exchangeRates_.find(exchange.sku);
        // The caller has to name the rate it was shown. If the sku has no rate or its rate is now
        // a different one, the call fails and the balance stays unchanged.
        if (known == exchangeRates_.end() || known->second != exchange.rate)
            return WorldReply::failure("IllegalArgument.ExchangeRate", "the rate of " + exchange.sku + " has changed");
        // The reply is the new balance, not the gain: with 100 dimes, exchanging 3 items at rate 5
        // answers 115.
        dimes_ += exchange.amount * exchange.rate;
        return WorldReply::ok(Value(dimes_));
    });
}

// Sets where an item is now. getLineItemsById answers only for ids set here, and getPagedLineItems
// uses the tag to decide whether the item is listed.
void ShopService::setLineItemTag(int32_t lineItemId, const std::string& tag) {
    std::lock_guard lock(mutex_);
    lineItemTags_[lineItemId] = tag;
}

std::vector<std::vector<ShopService::AskedLineItem>> ShopService::lineItemIdRequests() const {
    std::lock_guard lock(mutex_);
    return lineItemIdRequests_;
}

int ShopService::clearEditTagsCount() const {
    std::lock_guard lock(mutex_);
    return clearEditTags_;
}

void ShopService::setSellCount(const std::string& sku, int32_t count) {
    std::lock_guard lock(mutex_);
    sellCounts_[sku] = count;
}

std::vector<std::vector<std::string>> ShopService::sellCountRequests() const {
    std::lock_guard lock(mutex_);
    return sellCountRequests_;
}

void ShopService::setAttributes(int32_t id, std::map<std::string, std::string> attributes) {
    std::lock_guard lock(mutex_);
    // Replaces the item's whole map and does not merge. An id given an empty map is still
    // answered, with an empty object, whereas an id never set is missing from the reply.
    attributes_[id] = std::move(attributes);
}

void ShopService::holdAttributeRequest(int number, const std::string& key) {
    std::lock_guard lock(mutex_);
    // The number is compared with the number the call itself carries, not with the size of the
    // log. The same goes for failAttributeRequest.
    holds_[number] = key;
}

void ShopService::failAttributeRequest(int number, const std::string& code, const std::string& string) {
    std::lock_guard lock(mutex_);
    faults_[number] = {code, string};
}

std::vector<std::vector<int32_t>> ShopService::attributeRequests() const {
    std::lock_guard lock(mutex_);
    // requests_ holds the attribute map requests alone; the other operations have logs of their
    // own.
    return requests_;
}

// --- click-counter objects

void ShopService::sellInDomain(const std::string& sku, int32_t domainId) {
    std::lock_guard lock(mutex_);
    // Records the pair only, so one sku can be sold in several domains. The product's details come
    // from addProduct, if it was called for this sku.
    domainSkus_.emplace_back(domainId, sku);
}

std::vector<std::pair<int32_t, std::string>> ShopService::domainLookups() const {
    std::lock_guard lock(mutex_);
    return domainLookups_;
}

// Call this only if the test needs group purchases. groups is captured by reference and has to
// outlive the handler, while nameOf is copied into it and may be empty, in which case the
// founder's name is empty.
void ShopService::sellGroups(GroupService& groups, std::function<std::string(int32_t)> nameOf) {
    world_.setHandler(destination, "buyAndCreateGroup", [this, &groups, nameOf](const WorldCall& call) {
        const std::string sku = call.arguments.empty() ? std::string() : coerceText(call.arguments[0]).str();
        const std::string name = call.arguments.size() > 1 ? coerceText(call.arguments[1]).str() : std::string();
        const int32_t caller = call.caller();
        // The charge is passed as a callback, so createGroup decides whether and when the caller
        // pays. The callback refers to locals of this handler and must not be kept after
        // createGroup returns. An empty result means success; any other text is used as the fault
        // code of the reply.
        const std::string fault = groups.createGroup(caller, nameOf ? nameOf(caller) : std::string(), name,
                                                     [&] { return lineItemPurchases_.charge(caller, sku); });
        if (!fault.empty()) return WorldReply::failure(fault, "no group founded");
        return WorldReply::ok(Value::null());
    });
}

void ShopService::installDomainLookup() {
    world_.setHandler(destination, "getProductBySkuIfAssignedInDomain", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const int32_t domain = call.arguments.empty() ? 0 : toInt32(call.arguments[0]);
        const std::string sku = call.arguments.size() < 2 ? std::string() : coerceText(call.arguments[1]).str();
        domainLookups_.emplace_back(domain, sku);
        // Domain and sku must match as a pair: a sku sold only in domain 5 is answered with null
        // when asked for in domain 6. The lookup has been logged by then in either case.
        if (std::find(domainSkus_.begin(), domainSkus_.end(), std::make_pair(domain, sku)) == domainSkus_.end())
            return WorldReply::ok(Value::null());
        auto known = products_.find(sku);
        // Stands ready for a sku that is sold in the domain but was never added as a product; the
        // reply then carries that sku without further details.
        Product product;
        product.sku = sku;
        return WorldReply::ok(productValue(known != products_.end() ? known->second : product));
    });
}

}  // namespace kalvo::testing
