#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "support/world/TestWorld.h"
#include "support/world/services/FunctionalItemPurchases.h"
#include "support/world/services/FunctionalItemShop.h"
#include "support/world/services/LineItemPurchases.h"

namespace kalvo::testing {

class GroupService;

// The one service of the shop destination "ShopService", with its parts for functional items
// (functionalItems()) and the purchases of inventory items by sku (itemPurchases()).
// "getProductAttributeMap" answers, for each id asked for
// that has attributes here, the decimal text of the id mapped to its attribute map (texts by
// name); ids without attributes are left out. A request can be held or failed on demand.
// "getSellCountsForSkus" answers a list with the sell count of each sku asked for, in order (0
// for a sku without one); holds and faults by call number go through TestWorld::script.
// "getLineItems" (inventory tag) answers the owned items put under that tag, "getProductsBySku"
// (and "getProductsBySkuForDirectPurchase")
// the known products of the skus asked for, in order (unknown skus left out), with their
// implementation's uri and their attributes where given (the skus of each request are recorded). "getLineItemsById"
// answers, for each LineItemId asked for whose id has a tag here, the line item with that id and the tag the server
// keeps for it (whatever tag was asked with), and its product when addLineItem gave one for that id; "clearEditTags" is
// counted. "purchase" (inventory tag, main request, further requests, purchase type) answers as set below; faults and
// holds by call number go through TestWorld::script.
//
// The exchange into dimes: "getFIExchangeRates" (sku, include list) answers an FIExchangeRateResult
// whose fiList holds an FIExchangeItem {functionalItem: Product {sku}, exchangeRate} per item set
// with setExchangeItem, in sku order. "exchangeFIToDimes" (sku, amount, rate) is recorded; a rate
// other than the item's is refused with "IllegalArgument.ExchangeRate", else the user's dimes
// grow by amount times the rate and the new count is the answer.
class ShopService {
public:
    static constexpr const char* destination = "ShopService";
    static constexpr const char* attributeMapOperation = "getProductAttributeMap";
    static constexpr const char* sellCountsOperation = "getSellCountsForSkus";

    explicit ShopService(TestWorld& world);

    struct Product {
        int32_t id = 0;
        std::string sku = {};
        std::string uri = {};                                // of its implementation; empty: none
        std::string type2 = {};                              // a ProductType2 value; none when empty
        std::map<std::string, std::string> attributes = {};  // empty: none
        std::string alias = {};                              // the product's class; empty: Product
        std::vector<std::string> tags = {};                  // tag identifiers "type:name"
        std::string image = {};                              // its picture's repository uri; empty: none
        int32_t limit = 0;                                   // how many can be sold; 0: unlimited
        int32_t sold = 0;                                    // how many were sold
    };
    // One LineItemId of a getLineItemsById request.
    struct AskedLineItem {
        std::string tag;
        int32_t id = 0;
        bool operator==(const AskedLineItem&) const = default;
    };
    // A product that getProductsBySku knows.
    void addProduct(Product product);
    // The skus of every getProductsBySku request, in order of arrival.
    std::vector<std::vector<std::string>> productRequests() const;

    FunctionalItemShop& functionalItems() { return functionalItems_; }
    FunctionalItemPurchases& itemPurchases() { return itemPurchases_; }
    LineItemPurchases& lineItemPurchases() { return lineItemPurchases_; }
    // An owned item of the inventory tag: its line-item id and its product.
    void addLineItem(const std::string& inventoryTag, int32_t lineItemId, Product product);

    // The tag the server keeps for the line item, which getLineItemsById answers with.
    void setLineItemTag(int32_t lineItemId, const std::string& tag);
    // The ids of every getLineItemsById request, in order of arrival.
    std::vector<std::vector<AskedLineItem>> lineItemIdRequests() const;
    int clearEditTagsCount() const;

    // Replaces the attributes of id, for the requests that arrive from now on.
    void setAttributes(int32_t id, std::map<std::string, std::string> attributes);
    // The attribute request `number` (1 the first) is answered, as the table stood when it
    // arrived, once key is released (TestWorld::release).
    void holdAttributeRequest(int number, const std::string& key);
    // The attribute request `number` is answered with this fault.
    void failAttributeRequest(int number, const std::string& code, const std::string& string);
    // The ids of every attribute request, in order of arrival.
    std::vector<std::vector<int32_t>> attributeRequests() const;
    // The sell count of sku, for the requests that arrive from now on.
    void setSellCount(const std::string& sku, int32_t count);
    // The skus of every sell-count request, in order of arrival.
    std::vector<std::vector<std::string>> sellCountRequests() const;

    // --- the exchange into dimes
    struct Exchange {
        std::string sku;
        int32_t amount = 0;
        int32_t rate = 0;
        bool operator==(const Exchange&) const = default;
    };
    void setExchangeItem(const std::string& sku, int32_t rate);
    void setDimes(int32_t dimes);
    std::vector<Exchange> exchanges() const;
    // The sku argument of each getFIExchangeRates call ("" for none).
    std::vector<std::string> exchangeRateRequests() const;

    // --- interactions: "getInteractions" (sort) answers the interaction products set here in
    // price order as ClientInteractionProduct records {sku, title, price, isVip, hidden, trash};
    // "buyAndSendInteraction" (sku, recipient, sender's position, recipient's position) is
    // recorded with its caller and answers null, or the shortfall fault set for it
    // ("IllegalState.InsufficientCredit" or "IllegalState.InsufficientDimes").
    struct InteractionProduct {
        std::string sku;
        std::string name;
        int32_t price = 0;
        bool isVip = false;
        bool hidden = false;
        bool trash = false;
    };
    struct SentInteraction {
        int32_t sender = 0;
        std::string sku;
        int32_t recipient = 0;
        double senderX = 0, senderY = 0, recipientX = 0, recipientY = 0;
    };
    void addInteraction(InteractionProduct product);
    std::vector<SentInteraction> sentInteractions() const;
    // The fault every later send answers; empty: none.
    void setInteractionFault(const std::string& code);

    // --- two-player games sold as products: "getDualPlayerGameProducts" (sort criteria) answers
    // the products set here as ClientDualPlayerGameProduct records {sku, identifier, title, game,
    // gameAttributes, hidden, trash}, by date, ascending or as the sort asks; the sort of each
    // request is recorded as "TYPE ORDER". By default it sells "dpg_testdice" (file
    // kTestDiceGameUri), a hidden "dpg_hidden" and a trashed "dpg_trashed".
    static constexpr const char* kTestDiceGameUri = "resource:/dualPlayerGames/dpg_testdice.game";
    struct DualPlayerGameProduct {
        std::string sku;
        std::string identifier = {};
        std::string title = {};
        std::string game = {};  // the game file's repository uri; empty: none
        std::map<std::string, std::string> gameAttributes = {};
        bool hidden = false;
        bool trash = false;
        int32_t date = 0;  // the order the shop lists them in
    };
    void setDualPlayerGameProducts(std::vector<DualPlayerGameProduct> products);
    std::vector<std::string> dualPlayerGameProductRequests() const;

    // --- founding a group. "buyAndCreateGroup" (sku, name) founds the caller's group in the group
    // store, charged the sku's price (lineItemPurchases().setPrice) only when the store accepts the
    // name; the store's refusals and "IllegalState.InsufficientCredit" are its faults. nameOf gives
    // the founder's name for the member list.
    void sellGroups(GroupService& groups, std::function<std::string(int32_t)> nameOf = {});

private:
    void addDualPlayerGameHandlers();
    std::vector<DualPlayerGameProduct> dualPlayerGames_;
    std::vector<std::string> dualPlayerGameRequests_;
    void addDimesHandlers();
    void addInteractionHandlers();
    std::vector<InteractionProduct> interactions_;
    std::vector<SentInteraction> sentInteractions_;
    std::string interactionFault_;

public:
    // --- room editing: "setEditTag" (line item id, new tag) is recorded; "deleteLineItems"
    // records the ids of each request and answers the moved items scripted for that request
    // number (1 the first), none by default.
    struct EditTag {
        std::string askedTag;  // the tag of the LineItemId sent
        int32_t id = 0;
        std::string tag;  // the new edit tag
        bool operator==(const EditTag&) const = default;
    };
    struct MovedItem {
        std::string sku;
        std::string isrn;
        int32_t lineItemId = 0;
    };
    std::vector<EditTag> editTags() const;
    void setDeleteAnswer(int requestNumber, std::vector<MovedItem> moved);
    std::vector<std::vector<AskedLineItem>> deleteRequests() const;

    // --- buying and finding owned items by sku: "purchase" is lineItemPurchases()' (the items it
    // sells are owned from then on: "getLineItems" lists them under their tag).
    // "getLineItemsBySku" (tags, value, skus) answers the owned items under any of the tags
    // (put ones, then bought ones) whose product has one of the skus.
    using Purchase = LineItemPurchases::Purchase;
    void setPurchasedLineItem(const std::string& sku, int32_t lineItemId) {
        lineItemPurchases_.setPurchasedLineItem(sku, lineItemId);
    }
    std::vector<Purchase> purchases() const { return lineItemPurchases_.purchases(); }
    // The skus of each getLineItemsBySku request.
    std::vector<std::vector<std::string>> lineItemSkuRequests() const;

    // --- click-counter objects: "getProductBySkuIfAssignedInDomain" (domain id, sku) answers the
    // product as addProduct knows it (its sku alone when unknown) when the sku is sold in that
    // domain, else null. Each request is recorded as (domain id, sku).
    void sellInDomain(const std::string& sku, int32_t domainId);
    std::vector<std::pair<int32_t, std::string>> domainLookups() const;

    // --- the shops' catalogue. "getShopConfiguration" (ShopType) answers a ShopConfiguration whose
    // menuConfiguration's menu holds the nodes set for that shop type (null for a type without
    // them): a node with a tag is a TagNode {id, tag: ProductTag (with its label when set), label,
    // sex UNKNOWN, children, and the filterType when set}, one without a TypeNode {id, children}. "getShopStartPage"
    // (ShopType, text) answers a list of one StartPageItem {type HOT_ITEMS, items} with the hot products set for the
    // type, in order. "selectShopFilteredProducts" (AdminType, tags, SortCriteria, ProductPageParams) answers a Page
    // {size, offset, items, total} of the catalogue products that carry every tag of the filter
    // (ProductTag objects or identifiers), in the order they were added. Requests are recorded.
    struct MenuNode {
        std::string id;
        std::string tag = {};  // a tag identifier "type:name"; empty: a TypeNode
        std::string label = {};
        std::vector<MenuNode> children = {};
        std::string filterType = {};  // a FilterType value ("SEX"); empty: none sent
        std::string tagLabel = {};    // the tag's own label (a key of the bundle "shop"); empty: none sent
        std::string sex = "UNKNOWN";  // the Sex value the node is bound to
    };
    struct PageRequest {
        std::vector<std::string> tags;
        int32_t pageNumber = 0;
        int32_t pageSize = 0;
        bool operator==(const PageRequest&) const = default;
    };
    void setShopConfiguration(const std::string& shopType, std::vector<MenuNode> menu);
    void setStartPage(const std::string& shopType, std::vector<std::string> hotSkus);
    // A product of the catalogue (and of getProductsBySku).
    void addCatalogProduct(Product product);
    std::vector<std::string> configurationRequests() const;
    std::vector<PageRequest> catalogRequests() const;

    // --- owned items by page: "getPagedLineItems" (edit tags taken in, product tags, inventory tag,
    // edit tags left out, offset, count) answers a Page of the items owned under the inventory tag,
    // put ones before bought ones, whose product carries every product tag given ("virtual:allitems"
    // stands for all), and whose current tag (setLineItemTag, else the inventory tag) is the
    // inventory tag or one taken in, and none left out; each item carries its current tag.
    // Deleted items ("deleteLineItem", "deleteLineItemsBySku") are owned no more.
    static constexpr const char* allItemsTag = "virtual:allitems";
    std::vector<PageRequest> ownedRequests() const;

private:
    // The items owned under the tag now, deletions applied. The caller holds mutex_.
    std::vector<std::pair<int32_t, Product>> ownedLocked(const std::string& tag) const;
    void installCatalogue();
    std::map<std::string, std::vector<MenuNode>> configurations_;
    std::map<std::string, std::vector<std::string>> startPages_;
    std::vector<std::string> catalog_;  // skus, in order
    std::vector<std::string> configurationRequests_;
    std::vector<PageRequest> catalogRequests_;
    std::vector<PageRequest> ownedRequests_;

    void installDomainLookup();
    std::vector<std::pair<int32_t, std::string>> domainSkus_;
    std::vector<std::pair<int32_t, std::string>> domainLookups_;

    void installRoomEditing();
    void installBuying();
    std::vector<std::vector<std::string>> lineItemSkuRequests_;

    TestWorld& world_;
    std::map<std::string, int32_t> exchangeRates_;
    int32_t dimes_ = 0;
    std::vector<Exchange> exchanges_;
    std::vector<std::string> exchangeRateRequests_;
    std::map<std::string, Product> products_;
    std::map<std::string, std::vector<std::pair<int32_t, Product>>> lineItems_;
    mutable std::mutex mutex_;
    std::map<int32_t, std::string> lineItemTags_;
    std::vector<std::vector<AskedLineItem>> lineItemIdRequests_;
    int clearEditTags_ = 0;
    std::map<int32_t, std::map<std::string, std::string>> attributes_;
    std::map<int, std::string> holds_;                           // by request number
    std::map<int, std::pair<std::string, std::string>> faults_;  // code and text, by request number
    std::vector<std::vector<int32_t>> requests_;
    std::map<std::string, int32_t> sellCounts_;
    std::vector<std::vector<std::string>> sellCountRequests_;
    std::vector<EditTag> editTags_;
    std::map<int, std::vector<MovedItem>> deleteAnswers_;
    std::vector<std::vector<AskedLineItem>> deleteRequests_;
    std::vector<std::vector<std::string>> productRequests_;
    FunctionalItemShop functionalItems_;
    FunctionalItemPurchases itemPurchases_;
    LineItemPurchases lineItemPurchases_;
};

}  // namespace kalvo::testing
