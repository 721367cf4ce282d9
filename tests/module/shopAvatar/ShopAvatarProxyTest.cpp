/*
 * Drives the avatar shop's model directly through its setters and checks the notices it sends,
 * when purchasing is enabled, which line items a purchase covers and who disposes a held action.
 * The fixture assembles the shop, then listens on the model's dispatcher and writes each notice as
 * a short string into one list, so the order across event types can be compared. Tests call take()
 * to read and empty that list between steps. The version test uses a new model per case, because
 * the restriction is worked out once and then kept.
 */
#include <gtest/gtest.h>

#include "framework/avatarShop/events/ShopAvatarEvents.h"
#include "framework/shop/events/ShopEvents.h"
#include "module/shopAvatar/ShopAvatarFixture.h"
#include "platform/events/PropertyChangeEvent.h"

namespace kalvo::avatarshoptest {
namespace {

class ShopAvatarModelTest : public AvatarShopTest {
protected:
    // The shop is assembled first because the model's dispatcher is needed below. Initialization
    // is completed before the listeners are added, so its notices are not recorded.
    ShopAvatarModelTest() {
        assemble();
        model->setInitializationCompleted(true);
        // Makes a listener that records under the given label. Only the pointer is captured, so
        // the label must outlive the listener; string literals and the event constant do.
        auto note = [this](const char* what) {
            return [this, what](platform::Event& event) {
                std::string entry = what;
                // Property changes get the property's name added, as in
                // "change:avatarIsRendering", since they share one event type.
                if (auto* change = dynamic_cast<PropertyChangeEvent*>(&event)) entry += ":" + change->property().str();
                // What a listener of the configuration notice still sees of the shop version.
                if (entry == ShopAvatarEvent::AVATAR_CONFIG_CHANGED) entry += "@" + model->shopVersion().str();
                // All listeners append to the same list, which is what makes the order between
                // different events visible.
                notices.push_back(entry);
            };
        };
        watch.push_back(
            model->dispatcher()->addEventListener(Text(ShopEvent::IS_PURCHASE_ENABLED_CHANGED), note("enabled")));
        watch.push_back(model->dispatcher()->addEventListener(Text(ShopAvatarEvent::AVATAR_CONFIG_CHANGED),
                                                              note(ShopAvatarEvent::AVATAR_CONFIG_CHANGED)));
        watch.push_back(
            model->dispatcher()->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE), note("change")));
    }
    // Returns the notices so far and leaves the list empty, so the next call reports only what
    // came after this one.
    std::vector<std::string> take() { return std::exchange(notices, {}); }

    std::vector<std::string> notices;
    // Declared after notices and therefore destroyed before it, so the subscriptions go while the
    // list their listeners write to still exists.
    std::vector<Subscription> watch;
};

TEST_F(ShopAvatarModelTest, NoticesOfTheConfigurationAndTheRenderingState) {
    auto config = configuration(AvatarSex::FEMALE);
    model->setAvatarConfig(config);
    // Drops the notices of the first set; the step of interest is the second set of the same
    // object.
    take();
    model->setHasChanges(true);
    take();
    // The same object again: the change flag is cleared and both notices go out before the version.
    model->setAvatarConfig(config);
    EXPECT_FALSE(model->hasChanges());
    const auto again = take();
    ASSERT_GE(again.size(), 2u);
    // Only the first two entries are compared, so further notices after them do not fail the test.
    EXPECT_EQ(std::vector<std::string>(again.begin(), again.begin() + 2),
              (std::vector<std::string>{"enabled", "avatarConfigChanged@FEMALE"}));
    model->setAvatarConfig(configuration(AvatarSex::MALE));
    const auto notes = take();
    ASSERT_GE(notes.size(), 2u);
    // The male configuration is already being set, but a listener that reads shopVersion() during
    // the notice still gets FEMALE. Code that needs the new version has to wait until the setter
    // is done.
    EXPECT_EQ(notes[1], "avatarConfigChanged@FEMALE") << "the version follows the notices";
    EXPECT_EQ(model->shopVersion(), "MALE");
    model->setAvatarConfig(nullptr);
    // Taking the configuration away makes the version null, instead of keeping the last sex.
    EXPECT_TRUE(model->shopVersion().isNull());
    take();

    // hasChanges notices on every set; avatarIsRendering only on a real change.
    model->setHasChanges(false);
    // The flag was already false, and the notice goes out all the same.
    EXPECT_EQ(take(), (std::vector<std::string>{"enabled"}));
    model->setAvatarIsRendering(false);
    // The model was not rendering, so setting false again is no change and stays silent.
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(model->displayTheTagSelector());
    model->setAvatarIsRendering(true);
    EXPECT_FALSE(model->displayTheTagSelector()) << "the tag selector is hidden while rendering";
    // One setter gives three notices in a fixed order: the dependent tag selector first, then
    // purchasing, and the rendering property itself last.
    EXPECT_EQ(take(),
              (std::vector<std::string>{"change:displayTheTagSelector", "enabled", "change:avatarIsRendering"}));
}

TEST_F(ShopAvatarModelTest, PurchasingNeedsAChangeAndNothingRunning) {
    // Any one of the first three flags is enough to enable a purchase, and any one of the last
    // four blocks it. Each blocking row has changes set to true, so the blocker alone explains the
    // false.
    struct Case {
        const char* name;
        bool changes, appearance, style, renaming, rendering, action, transaction;
        bool enabled;
    } cases[] = {
        {"nothing changed", false, false, false, false, false, false, false, false},
        {"clothes changed", true, false, false, false, false, false, false, true},
        {"the appearance effect alone", false, true, false, false, false, false, false, true},
        {"another style alone", false, false, true, false, false, false, false, true},
        {"a rename on its way", true, false, false, true, false, false, false, false},
        {"a look being rendered", true, false, false, false, true, false, false, false},
        {"a post-purchase action held", true, false, false, false, false, true, false, false},
        {"a purchase running", true, false, false, false, false, false, true, false},
    };
    model->setAvatarConfig(configuration());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All seven inputs are set on every pass, so no row inherits a value from the one before.
        model->setHasChanges(c.changes);
        model->setHasChangedAppearance(c.appearance);
        model->setHasChangedAvatarStyle(c.style);
        model->setIsUpdatingStyleName(c.renaming);
        model->setAvatarIsRendering(c.rendering);
        // Passing null also clears the action held by the previous row.
        model->setPostPurchaseAction(c.action ? std::make_shared<FakeAction>() : nullptr);
        model->setIsTransactionInProgress(c.transaction);
        EXPECT_EQ(model->isPurchaseEnabled(), c.enabled);
    }
    // The preview's switch is only one term: it cannot turn purchasing on while an action runs.
    model->setHasChanges(true);
    model->setPostPurchaseAction(std::make_shared<FakeAction>());
    model->setPurchaseAllowed(true);
    EXPECT_FALSE(model->isPurchaseEnabled());
    // With the action gone and a change still set, the switch is the only thing left that can hold
    // purchasing back.
    model->setPostPurchaseAction(nullptr);
    model->setPurchaseAllowed(false);
    EXPECT_FALSE(model->isPurchaseEnabled());
}

TEST_F(ShopAvatarModelTest, TheRuntimeVersionRestriction) {
    // Only LNX with major version 10 is restricted, and an editor is exempt from it. Text that
    // does not parse as such a version is not restricted: no platform, a word for the number, a
    // missing second part, an empty part or an empty string.
    struct Case {
        const char* version;
        bool editor;
        bool restricted;
    } cases[] = {
        {"LNX 10,2,153,1", false, true},   {"LNX 10,2,153,1", true, false},    {"WIN 10,1,85,3", false, false},
        {"MAC 10,3,181,14", false, false}, {"LNX 11,2,202,228", false, false}, {"10,2,1,1", false, false},
        {"LNX ten,2", false, false},       {"LNX 10", false, false},           {"", false, false},
        {"LNX 10,,1,1", false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        setPrivileges(c.editor ? std::vector<std::string>{"EDIT_OBJECTS"} : std::vector<std::string>{});
        // A new model per case is required, since the first squareStatus() result is kept for the
        // model's lifetime.
        auto fresh = std::make_shared<ShopAvatarProxy>();
        // The counter gives every case a context name of its own.
        const Text context("com.kalvo::AvatarShopVersion" + std::to_string(++n));
        client.facade().createContext(context, Text(), {fresh}, {});
        // The version and the user's rights are both in place before the first read, the only one
        // that counts.
        fresh->setRuntimeVersion(Text(c.version));
        fresh->setInitializationCompleted(true);
        // A purchase needs a change; with one set, isPurchaseEnabled() is decided by the
        // restriction alone.
        fresh->setHasChanges(true);
        EXPECT_EQ(fresh->squareStatus(), c.restricted);
        EXPECT_EQ(fresh->isPurchaseEnabled(), !c.restricted);
        // Read once: a later change of rights or version is not looked at.
        setPrivileges(c.editor ? std::vector<std::string>{} : std::vector<std::string>{"EDIT_OBJECTS"});
        // Both inputs are now turned round. In the first row the user becomes an editor and the
        // model stays restricted; in the MAC row the version becomes an LNX 10 one and the model
        // stays unrestricted.
        fresh->setRuntimeVersion(Text("LNX 10,2,1,1"));
        EXPECT_EQ(fresh->squareStatus(), c.restricted);
        client.facade().deleteContext(context);
    }
}

TEST_F(ShopAvatarModelTest, WhatAPurchaseBuysAndWhatTheButtonSays) {
    auto inventory = std::make_shared<Inventory>();
    auto config = configuration();
    // Two shirts share the torso slot and differ only in possession, so the result shows that
    // items are left out one by one, not slot by slot.
    auto ownedShirt = inventory->packageLineItem(product("T0", "MALE_TORSO"));
    ownedShirt->setInPossession(true);
    auto shirt = inventory->packageLineItem(product("T1", "MALE_TORSO"));
    auto hair = inventory->packageLineItem(product("H1", "MALE_HAIR"));
    auto effect = inventory->packageLineItem(product("A1", "AVATAR_APPEARANCE"));
    // The effect is added first although it is expected last, so the order cannot come from the
    // order of adding.
    config->appearanceEffect()->addItem(Value(std::dynamic_pointer_cast<Object>(effect)));
    config->torso()->addItem(Value(std::dynamic_pointer_cast<Object>(ownedShirt)));
    config->torso()->addItem(Value(std::dynamic_pointer_cast<Object>(shirt)));
    config->hair()->addItem(Value(std::dynamic_pointer_cast<Object>(hair)));
    model->setAvatarConfig(config);
    // The array and its length are taken before the purchase list is asked for, to compare with
    // afterwards.
    const auto lists = config->getComponentCollections();
    const std::size_t listCount = lists->length();

    std::vector<std::string> skus;
    for (const auto& item : model->getPurchaseableLineItems()) skus.push_back(item->product()->sku().str());
    // Slot lists in their order (hair before torso), owned items left out, the appearance effect last.
    EXPECT_EQ(skus, (std::vector<std::string>{"H1", "T1", "A1"}));
    EXPECT_EQ(lists->length(), listCount) << "the configuration's own array is left as it was";
    // The configuration hands out the same array object each time, so anything appended to it
    // while collecting items would be seen by every later caller.
    EXPECT_EQ(config->getComponentCollections(), lists);

    // T0 is already owned; with these three as well, nothing remains to buy.
    for (const auto& item : {shirt, hair, effect}) item->setInPossession(true);
    EXPECT_TRUE(model->getPurchaseableLineItems().empty()) << "everything owned: nothing to buy";

    // The wording turns on whether the price is zero: 0 gives "Change now", while 1 already gives
    // "Buy Now".
    struct Label {
        double price;
        const char* text;
    } labels[] = {{100, "Buy Now"}, {0, "Change now"}, {1, "Buy Now"}};
    for (const Label& l : labels) {
        model->setCurrentPrice(l.price);
        // The label is refreshed by an explicit call after each new price.
        model->refreshPurchaseButtonLabel();
        EXPECT_EQ(model->currentPurchaseButtonLabel(), l.text) << l.price;
    }
}

TEST_F(ShopAvatarModelTest, AReplacedActionIsDisposedTheModelsOwnDisposalLeavesIt) {
    auto first = std::make_shared<FakeAction>();
    auto second = std::make_shared<FakeAction>();
    model->setPostPurchaseAction(first);
    // Setting a new action disposes the one it replaces, and the new one stays usable.
    model->setPostPurchaseAction(second);
    EXPECT_TRUE(first->disposed);
    EXPECT_FALSE(second->disposed);
    // Null counts as a replacement too: the held action is disposed and none takes its place.
    model->setPostPurchaseAction(nullptr);
    EXPECT_TRUE(second->disposed);

    auto held = std::make_shared<FakeAction>();
    model->setPostPurchaseAction(held);
    // Deleting the context disposes the model while it still holds the action. Whoever created the
    // action must dispose it in that case.
    client.facade().deleteContext(Text(kShop));
    EXPECT_FALSE(held->disposed) << "disposing the model leaves the action to its owner";
}

}  // namespace
}  // namespace kalvo::avatarshoptest
