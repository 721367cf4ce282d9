/*
 * Tests the shop's product tile inside a window: a test hands it a product, a line item or an
 * aggregated entry, runs a frame, and reads the parts the tile has built. Pointer tests move and
 * press at stage coordinates and listen on the layer, the tile's parent, so they hear what an
 * owner would hear. What the tile asks of the client, such as the user, the inventory and the
 * bubble manager, is answered by small recording classes registered as contexts. These must be in
 * place before the tile asks, so the fixture registers the user and the bubbles before it makes
 * its first tile.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "core/features/FeatureHost.h"
#include "core/hlo/HLOUtil.h"
#include "core/shop/IInventoryShopState.h"
#include "core/user/UserHost.h"
#include "core/versioning/Versions.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "framework/shop/ShopClientClasses.gen.h"
#include "framework/shop/controller/ProductTileHost.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/model/ProductTagImpl.h"
#include "framework/shop/view/PriceLabel.h"
#include "framework/shop/view/ProductItemRenderer.h"
#include "framework/shop/view/ProductItemRendererArt.h"
#include "framework/shop/view/ShopItemRenderers.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/CachedImage.h"
#include "platform/ui/managers/DragManager.h"
#include "platform/ui/resources/ResourceManager.h"
#include "support/ui/KalvoWindowFixture.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/view/controls/BackgroundContainer.h"
#include "uikit/view/controls/DeleteButton.h"
#include "uikit/view/images/CounterDot.h"
#include "uikit/view/images/GroupEloRatingStar.h"

namespace kalvo::testing {
namespace {

// A bubble as the tile holds it: shown once it has a parent.
class TestBubble : public platform::Sprite, public IBubble {
public:
    // The content is kept as given, so that the tile can read back from the bubble what it asked
    // for.
    explicit TestBubble(Value content) : content_(std::move(content)) {}
    IBubbleContainer* bubbleContainer() const override { return nullptr; }
    bool closeable() const override { return false; }
    void setCloseable(bool) override {}
    const Value& bubbleContent() const override { return content_; }
    void setBubbleContent(const Value& content) override { content_ = content; }
    void dispose() override {}

private:
    Value content_;
};

// The bubble manager's part the tile calls: the bubbles made (content and style) and removed.
class RecordingBubbles : public ControllerMediator, public Recording<IBubbleManager> {
public:
    Text getMediatorName() const override { return Text("RecordingBubbles"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IBubbleManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    std::shared_ptr<IBubble> createBubble(DisplayObjectContainerPtr, Text position, Value content, Value, bool,
                                          std::shared_ptr<Array>, bool, std::shared_ptr<IProduct>) override {
        // The style, flags and product are left out of the record. A call with content "X" and
        // position "auto" is stored as "X @auto", the form the expectations use.
        shown.push_back(std::string(content.asText().view()) + " @" + std::string(position.view()));
        auto bubble = std::make_shared<TestBubble>(content);
        // Kept until removeBubble is called with this same pointer, so an empty open list means
        // that the tile took its bubble back.
        open.push_back(bubble);
        return bubble;
    }
    void removeBubble(std::shared_ptr<IBubble> bubble) override {
        // Matches by pointer and leaves shown alone: shown is the history of bubbles made, open
        // the bubbles still up. A bubble that is not in the list changes nothing.
        std::erase_if(open, [&](const auto& b) { return b == bubble; });
    }
    std::vector<std::string> shown;
    std::vector<std::shared_ptr<IBubble>> open;
};

// The signed-on user: privileges by name, the own profile with its compact profile and group.
class TestUser : public Recording<IUserData> {
public:
    bool hasPrivilege(Text privilege) override {
        // Compares whole names, so with an empty list the user has no privilege at all.
        return std::find(privileges.begin(), privileges.end(), std::string(privilege.view())) != privileges.end();
    }
    std::shared_ptr<IMyProfileInfo> profile() override { return own; }
    // Public and read anew at each question, so a test can change the rights while a tile is on
    // the stage.
    std::vector<std::string> privileges;
    std::shared_ptr<MyProfileInfoImpl> own = std::make_shared<MyProfileInfoImpl>();
};

// The inventory's shop state of the tag "room" (an object, as states cross the call proxy).
class HeldIds : public Object, public IInventoryShopState {
public:
    void markLineItem(std::shared_ptr<ILineItem>) override {}
    void disableMarkedLineItem(int32_t) override {}
    bool hasMarkedLineItems() const override { return false; }
    std::vector<std::shared_ptr<ILineItem>> markedLineItems() const override { return {}; }
    // One id is held at a time; holding another replaces it, and the two methods below drop it
    // whatever they are given.
    void holdLineItemId(int32_t id) override { heldId = id; }
    void removeHoldLineItem(int32_t) override { heldId = 0; }
    void clearHoldItemsList() override { heldId = 0; }
    bool isItemIdHold(int32_t id) const override { return id == heldId; }
    // 0 stands for no hold. The line items in these tests have the ids 7 and 8.
    int32_t heldId = 0;
};

class TestInventory : public ControllerMediator, public Recording<IInventory> {
public:
    Text getMediatorName() const override { return Text("TestInventory"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IInventory::desc}; }
    void initialize() override {}
    void dispose() override {}
    // Only "room" has a state. Other tags get null, so an item must carry the tag "room" to be
    // found held.
    std::shared_ptr<IInventoryShopState> getShopState(Text tag) override {
        return tag == Text("room") ? room : nullptr;
    }
    std::shared_ptr<HeldIds> room = std::make_shared<HeldIds>();
};

// The client's answers, but no bubble manager: tiles of this host show no bubble of their own.
class NoBubblesHost final : public IProductTileHost {
public:
    std::shared_ptr<IUserData> ownUser() const override { return contexts_.ownUser(); }
    std::optional<IInventory::Stub> inventory() const override { return contexts_.inventory(); }
    std::optional<IHLOUtil::Stub> hloUtil() const override { return contexts_.hloUtil(); }
    // An empty optional, and not a manager that does nothing, so that the tile meets a host
    // without bubbles.
    std::optional<IBubbleManager::Stub> bubbleManager() const override { return std::nullopt; }

private:
    // The other answers are forwarded to a real tile host, so user and inventory still come from
    // the client's contexts.
    ProductTileHost contexts_;
};

// The parts of a product that the tile reacts to, in the order in which the braces of the test
// rows fill them: {attributes, tags, limit, sold, boughtCount}. A row may stop early; {{},
// {"type:hlo"}} sets only a tag. A bought count of -1 means that it is unknown.
struct ProductFields {
    std::vector<std::pair<const char*, const char*>> attributes = {};
    std::vector<const char*> tags = {};
    int limit = 0, sold = 0, boughtCount = -1;
};

// A tile on the 800 x 600 window stage at (100, 100), the signed-on user of level 12 in no group,
// the bubble manager, and the "toolbar" pictures of the marks and the sale icon.
class ProductItemRendererTest : public WindowTest {
protected:
    // Builds the world from the inside out: profile, user, contexts and pictures first, the tile
    // last, so that its first frame already finds its answers.
    ProductItemRendererTest() {
        // Set for each test, as gtest constructs the fixture anew and the mobile test turns this
        // feature on.
        features::disable(features::mobile);
        base->setLevel(12);
        user->own->setBaseProfileInfo(base);
        // A member record with no group filled in, which is why a product with reqElo shows a
        // locked star in the table below.
        user->own->setGroupMemberInfo(std::make_shared<MyGroupMemberInfo>());
        users->setAuthUser(user);
        client.context(contexts::User, users);
        client.context(contexts::BubbleManager, bubbles);
        auto toolbar = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("toolbar"));
        // The tests compare marks by identifier and not by picture, so one drawable class serves
        // for all five keys.
        for (const char* key : {"tagIcon_vip", "tagIcon_limited", "tagIcon_soldout", "tagIcon_unique", "sale_green"})
            toolbar->set(Text(key), Value(std::static_pointer_cast<Object>(std::make_shared<BoughtCheckmark>())));
        platform::ResourceManager::getInstance().addResourceBundle(toolbar);
        // The overlay pictures are in the shared cache already: nothing loads.
        for (const char* name : {"bonusfp", "a", "b"})
            ImageContentCache::getInstance().put(
                Text(ProductItemRenderer::PROMOTION_CACHE_GROUP),
                Versions::getVersionedResourcePath(std::string("promotions/") + name + ".png"),
                std::make_shared<platform::BitmapData>(75, 75, true, 0xFF00FF00));
        tile = makeTile();
    }

    // Adds a new tile to the layer and runs a frame so that its parts exist. It neither stores the
    // tile nor removes an earlier one at the same place, so a test that makes its own tile for
    // pointer work takes the old one off first.
    std::shared_ptr<ProductItemRenderer> makeTile() {
        auto t = std::make_shared<ProductItemRenderer>();
        t->move(100, 100);
        layer->addChild(t);
        ui.runFrames(1);
        return t;
    }

    // All products made here share one sku, so the reuse tests also show that a tile refreshes
    // when the sku stays the same.
    static std::shared_ptr<ProductImpl> product(const ProductFields& fields) {
        auto p = std::make_shared<ProductImpl>();
        p->setSku(Text("sku1"));
        auto attributes = makeObject();
        // Attribute values go in as text, numbers and flags included, so the tile has to parse
        // "20" or "yes" itself.
        for (const auto& [name, value] : fields.attributes) attributes->set(Text(name), Value(Text(value)));
        p->setAttributes(attributes);
        ValueList tags;
        for (const char* identifier : fields.tags) {
            auto tag = std::make_shared<ProductTagImpl>();
            // The identifier is set directly; these tags have neither a type nor a name to derive
            // it from.
            tag->setIdentifier(Text(identifier));
            tags.push_back(Value(std::static_pointer_cast<Object>(tag)));
        }
        p->setProductTags(std::make_shared<ArrayCollection>(std::move(tags)));
        p->setLimit(fields.limit);
        p->setSold(fields.sold);
        p->setBoughtCount(fields.boughtCount);
        return p;
    }

    // Wraps a product as an owned item. The tag decides on the delete button and the id is what a
    // hold in the shop state is matched against.
    static std::shared_ptr<LineItem> lineItem(std::shared_ptr<IProduct> p, const char* tag, int32_t id = 7) {
        auto item = std::make_shared<LineItem>();
        item->setProduct(std::move(p));
        item->setTag(Text(tag));
        item->setId(id);
        return item;
    }

    // The fields are set by name as on a dynamic object. The product arrives as an interface and
    // is cast across to Object, which is what a Value holds here.
    static std::shared_ptr<ProductIdWithCount> aggregated(std::shared_ptr<IProduct> p, int count) {
        auto entry = std::make_shared<ProductIdWithCount>();
        entry->set(Text("product"), Value(std::dynamic_pointer_cast<Object>(p)));
        entry->set(Text("count"), Value(count));
        entry->set(Text("tag"), Value(Text("room")));
        return entry;
    }

    // Gives the tile its data and runs one frame, because the parts are checked after the tile has
    // taken the data in.
    void show(const std::shared_ptr<Object>& data) {
        tile->setData(Value(data));
        ui.runFrames(1);
    }

    // Hovers the tile and lets ms pass.
    void hover(int ms) {
        // The point lies 30 right and 40 down from the tile's corner. A second call lands on the
        // same point and so does not start the hover again: hover(299) and then hover(1) add up to
        // 300 ms.
        ui.moveTo(130, 140);
        ui.loop().advance(ms);
        ui.validate();
    }
    void leave() {
        // A point on the stage well away from the tile, which makes it roll out.
        ui.moveTo(700, 500);
        ui.validate();
    }

    // Held apart from the user so that a test can change the level while a tile is showing it.
    std::shared_ptr<BaseProfileInfo> base = std::make_shared<BaseProfileInfo>();
    std::shared_ptr<TestUser> user = std::make_shared<TestUser>();
    std::shared_ptr<UserHost> users = std::make_shared<UserHost>();
    std::shared_ptr<RecordingBubbles> bubbles = std::make_shared<RecordingBubbles>();
    std::shared_ptr<ProductItemRenderer> tile;
};

// What a tile shows for one product or item: its parts, grey state, availability and the last
// line of its bubble.
TEST_F(ProductItemRendererTest, TheTileShowsWhatItsDataAsks) {
    // One row of the table: what to show and what the tile must then look like. The fields with
    // defaults describe extras, so a row that expects none of them can end after bubbleEnd.
    struct Case {
        const char* label;
        // A function and not a ready object, so that the data is built when its row is reached.
        std::function<std::shared_ptr<Object>()> data;
        // The identifiers in the order shown. A mark needs the attribute as well as the tag: with
        // isVip "1" and the tags for vip and unique, but no isUnique, the tile has the vip mark
        // alone.
        std::vector<std::string> marks;
        // Three separate states. A unique product with bought count 1 has all three, one whose
        // limit is reached is unavailable but not grey, and the appearance effect is grey but not
        // unavailable.
        bool checkmark, grey, unavailable;
        // The number left is limit minus sold: limit 5 with 2 sold gives "3 out of 5 products
        // left", and 10 with 10 sold gives the line for a product that is gone, whether or not it
        // is tagged sold out.
        const char* bubbleEnd;  // null: no availability line
        bool deleteButton = false;
        // Counts up to 99 are written out and 100 becomes "99+". The longer label goes with the
        // larger dot, 22 instead of 18.
        const char* counter = nullptr;  // the count dot's label, and its size
        double counterSize = 0;
        // 0 is a real expectation and differs from nullopt: bonusFp 5 on a line item brings a star
        // of level 0, while bonusFp 0 brings none.
        std::optional<int> levelStar = std::nullopt;  // the level shown, when there is a star
        // The level locks when it is above the user's 12, so 20 is locked and 10 is not. A line
        // item with reqLevel 20 has no star, as the requirement counts for the catalogue product.
        bool levelLocked = false, bonusIcon = false, eloLocked = false, takesPointer = true;
    };
    // Rows come in pairs or groups that differ in one input, so a failing label points at the
    // rule. A tag starting with "R" or "r" marks an item placed in a room and takes the delete
    // button away, while the tag "room" keeps it.
    const std::vector<Case> cases = {
        {"unique, bought once",
         [] {
             return product({{{"title", "T"}, {"isUnique", "yes"}}, {"virtual:unique"}, 0, 0, 1});
         },
         {"virtual:unique"},
         true,
         true,
         true,
         "You already own this product."},
        {"unique, bought count unknown",
         [] {
             return product({{{"title", "T"}, {"isUnique", "yes"}}, {"virtual:unique"}, 0, 0, -1});
         },
         {"virtual:unique"},
         false,
         false,
         false,
         "You already own this product."},
        {"limit reached, tagged sold out",
         [] {
             return product({{{"title", "T"}}, {"virtual:soldout"}, 10, 10, 0});
         },
         {"virtual:soldout"},
         false,
         false,
         true,
         "This product is no longer available"},
        {"limit reached, no sold-out tag",
         [] {
             return product({{{"title", "T"}}, {}, 10, 10, 0});
         },
         {},
         false,
         false,
         true,
         "This product is no longer available"},
        {"limited, still left",
         [] {
             return product({{{"title", "T"}}, {"virtual:limited"}, 5, 2, 0});
         },
         {"virtual:limited"},
         false,
         false,
         false,
         "3 out of 5 products left"},
        {"VIP mark needs the attribute and the tag",
         [] {
             return product({{{"title", "T"}, {"isVip", "1"}}, {"virtual:vip", "virtual:unique"}});
         },
         {"virtual:vip"},
         false,
         false,
         false,
         nullptr},
        {"aggregated count 99",
         [] { return aggregated(product({}), 99); },
         {},
         false,
         false,
         false,
         nullptr,
         true,
         "99",
         18},
        {"aggregated count 100",
         [] { return aggregated(product({}), 100); },
         {},
         false,
         false,
         false,
         nullptr,
         true,
         "99+",
         22},
        {"line item in a room, R", [] { return lineItem(product({}), "R0-123-4"); }, {}, false, false, false, nullptr},
        {"line item in a room, r", [] { return lineItem(product({}), "r1"); }, {}, false, false, false, nullptr},
        {"line item tagged room", [] { return lineItem(product({}), "room"); }, {}, false, false, false, nullptr, true},
        {"bonusFp 5 on a line item",
         [] {
             return lineItem(product({{{"bonusFp", "5"}}}), "room");
         },
         {},
         false,
         false,
         false,
         nullptr,
         true,
         nullptr,
         0,
         0,
         false,
         true},
        {"bonusFp 0",
         [] {
             return product({{{"bonusFp", "0"}}});
         },
         {},
         false,
         false,
         false,
         nullptr},
        {"reqLevel 20 at level 12",
         [] {
             return product({{{"reqLevel", "20"}}});
         },
         {},
         false,
         false,
         false,
         nullptr,
         false,
         nullptr,
         0,
         20,
         true},
        {"reqLevel 20 on a line item",
         [] {
             return lineItem(product({{{"reqLevel", "20"}}}), "room");
         },
         {},
         false,
         false,
         false,
         nullptr,
         true},
        {"reqLevel 10 at level 12",
         [] {
             return product({{{"reqLevel", "10"}}});
         },
         {},
         false,
         false,
         false,
         nullptr,
         false,
         nullptr,
         0,
         10,
         false},
        {"reqElo without a group",
         [] {
             return product({{{"reqElo", "1500"}}});
         },
         {},
         false,
         false,
         false,
         nullptr,
         false,
         nullptr,
         0,
         std::nullopt,
         false,
         false,
         true},
        {"appearance effect with the feature off",
         [] {
             return product({{}, {"type:avaniappearance"}});
         },
         {},
         false,
         true,
         false,
         nullptr,
         false,
         nullptr,
         0,
         std::nullopt,
         false,
         false,
         false,
         false},
    };
    // Needed by the last row, where the tile turns grey and refuses the pointer because this
    // feature is off.
    features::disable(features::appearanceEffects);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new tile for each row, so nothing is carried over from the row before; reuse has its
        // own test below.
        tile = makeTile();
        show(c.data());
        EXPECT_EQ(std::vector<std::string>(tile->markIdentifiers().begin(), tile->markIdentifiers().end()), c.marks);
        EXPECT_EQ(static_cast<bool>(tile->boughtCheckmarkPart()), c.checkmark);
        EXPECT_EQ(tile->isGrey(), c.grey);
        EXPECT_EQ(tile->isUnavailable(), c.unavailable);
        const std::string bubble(tile->bubbleText().view());
        // The availability line is bold and follows a line break. The title is bold too but has no
        // break before it, so searching for the break and the bold tag together finds no title.
        const std::string end = c.bubbleEnd ? std::string("<br/><b>") + c.bubbleEnd + "</b>" : "";
        if (c.bubbleEnd)
            EXPECT_TRUE(bubble.ends_with(end)) << bubble;
        else
            EXPECT_EQ(bubble.find("<br/><b>"), std::string::npos) << bubble;
        // The delete button exists on every tile checked here and is switched by visibility. The
        // dot, the stars and the check mark are missing altogether when not wanted, hence the
        // pointer checks on those.
        EXPECT_EQ(tile->deleteButtonPart()->visible(), c.deleteButton);
        // Asserted, not expected, because the lines below read through the pointer.
        ASSERT_EQ(static_cast<bool>(tile->counterDotPart()), c.counter != nullptr);
        if (c.counter) {
            EXPECT_EQ(tile->counterDotPart()->label(), Text(c.counter));
            EXPECT_EQ(tile->counterDotPart()->width(), c.counterSize);
            EXPECT_EQ(tile->counterDotPart()->height(), c.counterSize);
        }
        ASSERT_EQ(static_cast<bool>(tile->levelStarPart()), c.levelStar.has_value());
        if (c.levelStar) {
            EXPECT_EQ(tile->levelStarPart()->level(), *c.levelStar);
            // Comparing the two truth values checks both directions: a locked star must be on the
            // lock frame and an unlocked one must not.
            EXPECT_EQ(tile->levelStarPart()->background()->currentFrame() == LevelStar::LOCK_FRAME, c.levelLocked);
        }
        EXPECT_EQ(static_cast<bool>(tile->bonusFpIconPart()), c.bonusIcon);
        if (c.eloLocked) {
            ASSERT_TRUE(tile->groupEloRatingStarPart());
            EXPECT_EQ(tile->groupEloRatingStarPart()->background()->currentFrame(), LevelStar::LOCK_FRAME);
        }
        EXPECT_EQ(tile->takesPointer(), c.takesPointer);
        // The tile's own answer and the display object's switch have to agree, or the pointer
        // would be handled against what the tile says.
        EXPECT_EQ(tile->mouseEnabled(), c.takesPointer);
        // Grey parts carry the grey filter; the others none.
        EXPECT_EQ(tile->priceLabelPart()->filters().empty(), !c.grey);
        // Taken off so that the next row's tile does not share its place with this one.
        layer->removeChild(tile);
    }
}

TEST_F(ProductItemRendererTest, AReusedTileShowsItsNewDataOnly) {
    features::disable(features::appearanceEffects);
    // Begins with the state that changes most, grey and closed to the pointer, so that the next
    // data has something to undo.
    show(product({{}, {"type:avaniappearance"}}));
    ASSERT_TRUE(tile->isGrey());
    show(product({{{"isVip", "yes"}, {"promotionName", "a,b"}}, {"virtual:vip"}}));
    EXPECT_FALSE(tile->isGrey());
    EXPECT_TRUE(tile->takesPointer());
    EXPECT_TRUE(tile->mouseEnabled());
    EXPECT_TRUE(tile->priceLabelPart()->filters().empty());
    // The promotion name "a,b" is split at the comma and gives one picture for each name. The size
    // is asserted as the elements are read next.
    ASSERT_EQ(tile->promotionImagesPart().size(), 2u);
    // The first name's picture lies beneath the second's.
    EXPECT_TRUE(tile->promotionImagesPart()[0]->source().asText().view().ends_with("promotions/a.png"));
    EXPECT_TRUE(tile->promotionImagesPart()[1]->source().asText().view().ends_with("promotions/b.png"));
    EXPECT_LT(tile->getChildIndex(tile->promotionImagesPart()[0]), tile->getChildIndex(tile->promotionImagesPart()[1]));

    // From a bought unique product to another with the same bought count: a check mark only
    // when the new one is unique.
    show(product({{{"isUnique", "yes"}}, {}, 0, 0, 1}));
    ASSERT_TRUE(tile->boughtCheckmarkPart());
    show(product({{}, {}, 0, 0, 1}));
    EXPECT_FALSE(tile->boughtCheckmarkPart());
    EXPECT_FALSE(tile->isGrey());
    EXPECT_TRUE(tile->markIdentifiers().empty());
    EXPECT_TRUE(tile->promotionImagesPart().empty());

    // An owned item, then a catalogue product again: the count dot and delete button go.
    show(aggregated(product({}), 3));
    ASSERT_TRUE(tile->counterDotPart());
    EXPECT_FALSE(tile->priceLabelPart()->visible());
    show(product({}));
    EXPECT_FALSE(tile->counterDotPart());
    EXPECT_FALSE(tile->deleteButtonPart()->visible());
    EXPECT_TRUE(tile->priceLabelPart()->visible());

    // A star shown locked, then for a level the user has: unlocked, with the new level.
    show(product({{{"reqLevel", "20"}}}));
    ASSERT_EQ(tile->levelStarPart()->background()->currentFrame(), LevelStar::LOCK_FRAME);
    // Level 10 is within the user's 12, so the star unlocks. With reqLevel and bonusFp together
    // the star shows the required level, 10, and the icon is there as well.
    show(product({{{"reqLevel", "10"}, {"bonusFp", "5"}}}));
    ASSERT_TRUE(tile->levelStarPart());
    EXPECT_EQ(tile->levelStarPart()->level(), 10);
    EXPECT_NE(tile->levelStarPart()->background()->currentFrame(), LevelStar::LOCK_FRAME);
    // The bonus-fame icon lies beneath the star.
    EXPECT_LT(tile->getChildIndex(tile->bonusFpIconPart()), tile->getChildIndex(tile->levelStarPart()));

    // The same product as a catalogue entry, then as owned items: the item decides the parts.
    auto same = product({{{"isVip", "yes"}}, {"virtual:vip"}});
    // The same product object is passed three times, so a tile that compared products alone would
    // keep the catalogue look.
    show(same);
    ASSERT_EQ(tile->markIdentifiers().size(), 1u);
    show(lineItem(same, "room"));
    EXPECT_TRUE(tile->markIdentifiers().empty());
    EXPECT_FALSE(tile->priceLabelPart()->visible());
    EXPECT_TRUE(tile->deleteButtonPart()->visible());
    show(lineItem(same, "R0-1-2"));
    EXPECT_FALSE(tile->deleteButtonPart()->visible());

    // Clearing the product must leave the image source undefined and remove the star, so that an
    // emptied tile shows nothing of the last product.
    tile->setProduct(nullptr);
    ui.runFrames(1);
    EXPECT_TRUE(tile->productImagePart()->source().isUndefined());
    EXPECT_FALSE(tile->levelStarPart());
}

TEST_F(ProductItemRendererTest, ABoughtUniqueProductTurnsGreyAndRefusesClicks) {
    // Bought count 0 is a known count of none, so this unique product starts out open to clicks.
    auto p = product({{{"isUnique", "yes"}}, {"virtual:unique"}, 0, 0, 0});
    show(p);
    // What the owner hears of a click: the press (lists select on it), the tile's press and the click.
    std::vector<std::string> heard;
    std::vector<Subscription> listening;
    for (const char* type :
         {platform::MouseEvent::MOUSE_DOWN, ShopItemEvent::SHOP_ITEM_MOUSE_DOWN, platform::MouseEvent::CLICK})
        listening.push_back(
            layer->addEventListener(Text(type), [&](Event& e) { heard.emplace_back(e.type().view()); }));
    ui.click(130, 140);
    // The tile's own event comes first: it goes out while the tile handles the press, before the
    // mouseDown has bubbled up to the layer.
    EXPECT_EQ(heard, (std::vector<std::string>{"shopItemMouseDown", "mouseDown", "click"}));
    EXPECT_FALSE(tile->isGrey());

    // Only the product is changed and setData is not called again, so the tile has to follow the
    // product's own property change; the frame lets it apply the new state.
    p->setBoughtCount(1);
    ui.runFrames(1);
    EXPECT_TRUE(tile->boughtCheckmarkPart());
    EXPECT_TRUE(tile->isGrey());
    heard.clear();
    ui.click(130, 140);
    // Not even the plain mouseDown and click arrive, so a list that selects on a press cannot
    // select this tile.
    EXPECT_TRUE(heard.empty());
    // Hovering an unavailable tile shows no background.
    hover(0);
    // The tile still knows that the pointer is over it; the missing background is due to its being
    // unavailable, not to a missed roll over.
    EXPECT_TRUE(tile->isMouseOver());
    EXPECT_FALSE(tile->backgroundPart()->visible());
}

TEST_F(ProductItemRendererTest, TheBubbleComesAfter300MsOfHoverOnly) {
    show(product({{{"title", "T"}, {"description", "D"}}, {}, 5, 2, 0}));
    // One millisecond short of the delay, so nothing may have been made yet.
    hover(299);
    EXPECT_TRUE(bubbles->shown.empty());
    hover(1);
    // Title, description and availability are joined by line breaks; limit 5 with 2 sold gives the
    // 3.
    EXPECT_EQ(bubbles->shown, std::vector<std::string>{"<b>T</b><br/>D<br/><b>3 out of 5 products left</b> @auto"});
    EXPECT_TRUE(tile->backgroundPart()->visible());
    leave();
    EXPECT_TRUE(bubbles->open.empty());
    EXPECT_FALSE(tile->bubble());

    // Left sooner: nothing.
    hover(200);
    leave();
    // 200 ms before leaving and 500 after it would pass the 300 if the delay were still running,
    // so leaving must have stopped it.
    ui.loop().advance(500);
    EXPECT_EQ(bubbles->shown.size(), 1u);

    // Without a title: no bubble, though the roll events still go out.
    std::vector<std::string> events;
    std::vector<Subscription> listening;
    for (const char* type : {ShopItemEvent::SHOP_ITEM_ROLL_OVER, ShopItemEvent::SHOP_ITEM_ROLL_OUT})
        listening.push_back(
            layer->addEventListener(Text(type), [&](Event& e) { events.emplace_back(e.type().view()); }));
    show(product({}));
    hover(400);
    leave();
    // The count is still that of the first bubble, since shown keeps its entries after a bubble is
    // removed.
    EXPECT_EQ(bubbles->shown.size(), 1u);
    EXPECT_EQ(events, (std::vector<std::string>{"shopItemRollOver", "shopItemRollOut"}));
}

TEST_F(ProductItemRendererTest, PressesAndDeletesGoToTheOwner) {
    auto item = lineItem(product({{{"title", "T"}}}), "room");
    show(item);
    std::vector<std::string> events;
    std::shared_ptr<IProductItem> removed;
    std::vector<Subscription> listening;
    listening.push_back(layer->addEventListener(Text(ShopItemEvent::SHOP_ITEM_MOUSE_DOWN),
                                                [&](Event& e) { events.emplace_back(e.type().view()); }));
    listening.push_back(layer->addEventListener(Text(InventoryItemEvent::REMOVE_INVENTORY_LINE_ITEM), [&](Event& e) {
        events.emplace_back(e.type().view());
        // The cast to a reference throws if the event is of another class, so a wrong type does
        // not pass unnoticed. The item is kept to check that the owner gets the very object that
        // was shown.
        removed = dynamic_cast<InventoryItemEvent&>(e).productItem;
        EXPECT_TRUE(e.cancelable());
    }));
    // A point 10 right and 50 down from the tile's corner, on the tile but off the delete button.
    ui.click(110, 150);
    const auto& button = *tile->deleteButtonPart();
    // Holds the middle of the button in stage coordinates, worked out from its real size so that a
    // change of layout does not break the click.
    const auto corner = button.localToGlobal({button.width() / 2, button.height() / 2});
    // Long enough to open the bubble, so that the check at the end has something to see taken
    // away.
    hover(400);
    ASSERT_EQ(bubbles->open.size(), 1u);
    ui.click(corner.x, corner.y);
    // One press and one removal: the click on the button must not count as a second press on the
    // tile.
    EXPECT_EQ(events, (std::vector<std::string>{"shopItemMouseDown", "removeInventoryLineItem"}));
    EXPECT_EQ(removed, item);
    // The delete click also takes the bubble away.
    EXPECT_TRUE(bubbles->open.empty());
}

TEST_F(ProductItemRendererTest, EditorsSeeTheDragAnchorOthersDoNot) {
    show(product({}));
    user->privileges = {""};
    // No time passes, as the anchor comes with the roll over and does not wait for the bubble's
    // delay.
    hover(0);
    EXPECT_FALSE(tile->dragAnchorPart());
    leave();
    // Either staff right gives it.
    user->privileges = {"SHOW_DEBUG_INFO"};
    // The data is not set again between the hovers, so the tile must ask for the privileges each
    // time the pointer comes in and not once when it is filled.
    hover(0);
    ASSERT_TRUE(tile->dragAnchorPart());
    EXPECT_TRUE(tile->dragAnchorPart()->visible());
    leave();
    user->privileges = {"EDIT_OBJECTS"};
    hover(0);
    ASSERT_TRUE(tile->dragAnchorPart());
    EXPECT_TRUE(tile->dragAnchorPart()->visible());
    // The last child is drawn on top, so the other parts cannot cover the anchor or take its
    // press.
    EXPECT_EQ(tile->getChildIndex(tile->dragAnchorPart()), tile->numChildren() - 1);
    EXPECT_EQ(tile->dragAnchorPart()->y(), ProductItemRenderer::HEIGHT - ProductItemRenderer::ANCHOR_SIZE);
    // Pressing the anchor drags the product under "value", and is no press on the tile.
    int presses = 0;
    auto pressed = layer->addEventListener(Text(ShopItemEvent::SHOP_ITEM_MOUSE_DOWN), [&](Event&) { ++presses; });
    // 4 pixels in from the anchor's own corner, turned into stage coordinates.
    const auto anchor = tile->dragAnchorPart()->localToGlobal({4, 4});
    ui.press(anchor.x, anchor.y);
    EXPECT_TRUE(platform::DragManager::getInstance().isDragging());
    EXPECT_EQ(presses, 0);
    // Ends the drag before the pointer leaves; the drag manager is a shared instance and would
    // otherwise stay busy.
    ui.release(anchor.x, anchor.y);
    leave();
    // The part is kept once it has been made and is only hidden, unlike in the first check, where
    // it did not exist.
    EXPECT_FALSE(tile->dragAnchorPart()->visible());
}

TEST_F(ProductItemRendererTest, OnMobileAnAggregatedEntryReportsOnlyPresses) {
    features::enable(features::mobile);
    show(aggregated(product({{{"title", "T"}}}), 2));
    std::vector<std::string> events;
    std::vector<Subscription> listening;
    for (const char* type :
         {ShopItemEvent::SHOP_ITEM_ROLL_OVER, ShopItemEvent::SHOP_ITEM_ROLL_OUT, ShopItemEvent::SHOP_ITEM_MOUSE_DOWN})
        listening.push_back(
            layer->addEventListener(Text(type), [&](Event& e) { events.emplace_back(e.type().view()); }));
    // Longer than the bubble's delay, so the empty record at the end means that no bubble was
    // asked for and not that it was still to come.
    hover(400);
    ui.click(110, 150);
    leave();
    EXPECT_EQ(events, std::vector<std::string>{"shopItemMouseDown"});
    EXPECT_TRUE(bubbles->shown.empty());
}

TEST_F(ProductItemRendererTest, AnInteractiveObjectGetsNoBubbleOfTheTile) {
    // Set before the product is shown, since the tile relies on this helper to recognise an
    // interactive object by its tag.
    client.context(contexts::HLOUtil, std::make_shared<HLOUtil>());
    show(product({{{"title", "T"}}, {"type:hlo"}}));
    hover(400);
    // A direct request is refused too, so the rule covers bubbles asked for by others as well as
    // the one on hover.
    tile->addBubble(Text("Only available for VIPs"));
    EXPECT_TRUE(bubbles->shown.empty());
    show(product({{{"title", "T"}}}));
    tile->addBubble(Text(""));
    EXPECT_TRUE(bubbles->shown.empty());
    // The same text that was refused above does appear for an ordinary product, so the product
    // made the difference and not the text.
    tile->addBubble(Text("Only available for VIPs"));
    EXPECT_EQ(bubbles->shown, std::vector<std::string>{"Only available for VIPs @auto"});
}

TEST_F(ProductItemRendererTest, AQueuedItemHidesItsStars) {
    // The shop state is returned through the call proxy, so its type is registered with the
    // runtime before the tile asks for it.
    TypeBridges::of(ui.runtime()).registerType<IInventoryShopState>("kalvo::IInventoryShopState");
    auto inventory = std::make_shared<TestInventory>();
    inventory->room->holdLineItemId(7);
    client.context(contexts::Inventory, inventory);
    // Id 7 is the one held. The stars are still built for it but stay invisible, which is why the
    // part is asserted first and then its visibility.
    show(lineItem(product({{{"bonusFp", "5"}, {"reqElo", "10"}}}), "room", 7));
    EXPECT_TRUE(tile->isHeld());
    ASSERT_TRUE(tile->levelStarPart());
    EXPECT_FALSE(tile->levelStarPart()->visible());
    EXPECT_FALSE(tile->bonusFpIconPart()->visible());
    // The same tile with id 8, which is not held: the star must become visible again.
    show(lineItem(product({{{"bonusFp", "5"}}}), "room", 8));
    EXPECT_FALSE(tile->isHeld());
    EXPECT_TRUE(tile->levelStarPart()->visible());
}

TEST_F(ProductItemRendererTest, TheLevelStarLocksWhenTheOwnLevelFallsBelowTheRequiredOne) {
    // Raised above the required 20 before the product is shown, so that the star starts out
    // unlocked.
    base->setLevel(25);
    show(product({{{"reqLevel", "20"}}}));
    ASSERT_TRUE(tile->levelStarPart());
    EXPECT_NE(tile->levelStarPart()->background()->currentFrame(), LevelStar::LOCK_FRAME);
    // No frame is run after this change, so the star has to lock at once, from the profile's own
    // notice.
    base->setLevel(12);
    EXPECT_EQ(tile->levelStarPart()->background()->currentFrame(), LevelStar::LOCK_FRAME);
}

TEST_F(ProductItemRendererTest, TheOwnerMayForbidTheDeleteButtonAndThePromotionIcons) {
    // Both switches are set before the data, which the tile reads them with. The same line item
    // without them has a delete button, a star and the bonus icon.
    tile->hideDeleteButton = true;
    tile->suppressPromoIcon = true;
    show(lineItem(product({{{"bonusFp", "5"}}}), "room"));
    EXPECT_FALSE(tile->deleteButtonPart()->visible());
    // Suppressed parts are not made at all, so the pointers are empty; the delete button exists
    // and is hidden.
    EXPECT_FALSE(tile->levelStarPart());
    EXPECT_FALSE(tile->bonusFpIconPart());
}

// A tile asks the host it was made with, not the client: the runtime's host for tiles made plainly
// (the lists' and the room's), none for a tile given none, which then shows and holds nothing and
// marks no editor.
TEST_F(ProductItemRendererTest, ATileAsksTheHostItWasMadeWith) {
    TypeBridges::of(ui.runtime()).registerType<IInventoryShopState>("kalvo::IInventoryShopState");
    auto inventory = std::make_shared<TestInventory>();
    inventory->room->holdLineItemId(7);
    client.context(contexts::Inventory, inventory);
    user->privileges = {"EDIT_OBJECTS"};
    // The fixture's tile was made with the former host. It is taken off, since a host set now
    // counts for tiles made afterwards.
    layer->removeChild(tile);
    // Must come before makeTile, because a tile takes its host when it is constructed.
    ShopItemRenderers::setTileHost(std::make_shared<NoBubblesHost>());
    tile = makeTile();
    show(lineItem(product({{{"title", "T"}}}), "room", 7));
    EXPECT_TRUE(tile->isHeld()) << "the host answers the inventory";
    tile->addBubble(Text("Only available for VIPs"));
    EXPECT_TRUE(bubbles->shown.empty()) << "the host has no bubble manager";

    // Puts the runtime's host back. The setting is shared by tiles made later, so leaving it would
    // also reach beyond this test.
    ShopItemRenderers::setTileHost(nullptr);
    layer->removeChild(tile);
    // An explicit null gives the tile no host, which is not the same as the plain constructor,
    // where the current host is taken.
    tile = std::make_shared<ProductItemRenderer>(nullptr);
    tile->move(100, 100);
    layer->addChild(tile);
    // The inventory still holds id 7, so the tile below is not held only because it has no one to
    // ask.
    show(lineItem(product({{{"title", "T"}}}), "room", 7));
    EXPECT_FALSE(tile->isHeld());
    tile->addBubble(Text("Only available for VIPs"));
    EXPECT_TRUE(bubbles->shown.empty());
    show(product({{{"title", "T"}}}));
    hover(0);
    // Passes when the anchor was not made and also when it is hidden. The user has the right to
    // edit, but this tile cannot learn of it.
    EXPECT_FALSE(tile->dragAnchorPart() && tile->dragAnchorPart()->visible()) << "no user, no editor";
    leave();
    layer->removeChild(tile);

    // A plain tile again, which must reach the recording bubble manager through the contexts.
    tile = makeTile();
    show(product({{{"title", "T"}}}));
    tile->addBubble(Text("Only available for VIPs"));
    EXPECT_EQ(bubbles->shown, std::vector<std::string>{"Only available for VIPs @auto"})
        << "without a host set, the runtime's answers from the client's contexts";
}

TEST_F(ProductItemRendererTest, ShopListsMakeThisTileOnceTheShopIsRegistered) {
    // Registration comes first, as it is what makes the shop's renderer factory produce this tile.
    registerShop(ui.runtime());
    auto made = ShopItemRenderers::productItemRenderer()->newInstance();
    // The cast gives null for another class, so the check is on the type made and not just on
    // something having been made.
    EXPECT_TRUE(std::dynamic_pointer_cast<ProductItemRenderer>(made));
}

}  // namespace
}  // namespace kalvo::testing
