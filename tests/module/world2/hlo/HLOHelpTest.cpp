#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/features/FeatureHost.h"
#include "core/rpc/ServiceAnswers.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/Messages.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/room/Room.gen.h"
#include "module/world2/WorldServicesFixture.h"
#include "module/world2/hlo/HloMembers.h"
#include "module/world2/hlo/controller/HLOAdditionalIconMediator.h"
#include "module/world2/hlo/controller/HLOManager.h"
#include "module/world2/hlo/controller/HelpProductCacheController.h"
#include "module/world2/hlo/view/HLOAquireHelpDialog.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2PersistableObjectImpl.h"
#include "platform/display/Sprite.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/VectorObject.h"
#include "runtime/context/ContextLoader.h"
#include "runtime/context/ContextManager.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/RecordingPostOffice.h"
#include "support/client/RecordingMember.h"
#include "uikit/bubbles/IMoveableCanvas.h"

namespace kalvo::worldservices {
namespace {

using Texts = std::vector<std::string>;

// The profile cache: the log names the skus bought (an array prints as "[object Array]").
class ProfileCache : public testing::RecordingMember<IProfileHost> {
public:
    // The log is shared with the other recording members, so the order of entries across them can
    // be checked.
    explicit ProfileCache(std::shared_ptr<CallLog> log) : RecordingMember("ProfileHost", std::move(log)) {}
    void productsBought(std::shared_ptr<Array> skus) override {
        std::string line = "productsBought";
        // A null array is treated as an empty one and logs the bare name. Otherwise each sku
        // follows after a blank, as in "productsBought H10 M1".
        for (const Value& sku : skus ? skus->items() : ValueList()) line += " " + coerceText(sku).str();
        recorded().append(line);
    }
};

// Carries no behaviour: the tests need only its identity, to see which arrow is taken away again.
class Arrow : public Object, public IMoveableCanvas {
public:
    void dispose() override {}
};

// "com.kalvo::BubbleManager": the arrows shown, by owner.
class Arrows : public ControllerMediator, public IBubbleManager::Unbuilt {
public:
    Text getMediatorName() const override { return Text("BubbleManager"); }
    // Registers the mediator for the bubble manager's interface, so calls made through that
    // interface arrive here.
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IBubbleManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    std::shared_ptr<IMoveableCanvas> createPointingArrow(DisplayObjectContainerPtr target, std::shared_ptr<ClassObject>,
                                                         int32_t rotation, int32_t) override {
        // Owner and rotation are appended and never taken out, so their size counts the arrows
        // ever made, whereas "shown" holds those not yet removed.
        owners.push_back(target);
        rotations.push_back(rotation);
        auto arrow = std::make_shared<Arrow>();
        shown.push_back(arrow);
        return arrow;
    }
    // Compares pointers, so exactly the given arrow goes; one that is unknown or already removed
    // changes nothing.
    void removePointingArrow(std::shared_ptr<IMoveableCanvas> arrow) override { std::erase(shown, arrow); }
    std::vector<DisplayObjectContainerPtr> owners;
    std::vector<int32_t> rotations;
    std::vector<std::shared_ptr<IMoveableCanvas>> shown;
};

// The view member of an item's context.
class ItemView : public Mediator {
public:
    // The sprite is handed to the base class as the view component. It is the object that the
    // tests later expect as the arrow's owner.
    explicit ItemView(std::shared_ptr<platform::Sprite> view)
        : Mediator(Value(std::static_pointer_cast<Object>(view))) {}
    Text getMediatorName() const override { return Text("Mediator"); }
    void initialize() override {}
    void dispose() override {}
};

// The type decides which of the dialog's two lists a product lands in. Title and price together
// make the button's label, such as "10 helps 90".
Value productOf(const std::string& sku, const char* type2, const std::string& title, const std::string& price) {
    auto p = std::make_shared<ProductImpl>();
    p->setSku(Text(sku));
    p->setType2(std::make_shared<ProductType2>(Text(type2)));
    auto attributes = makeObject();
    attributes->set(Text("title"), Value(Text(title)));
    attributes->set(Text("price"), Value(Text(price)));
    p->setAttributes(attributes);
    return Value(std::static_pointer_cast<Object>(p));
}

// The isrn names the room the note belongs to; it decides which notes are marked read when a
// room's suggestions are cleared.
std::shared_ptr<Object> askForHelp(const std::string& isrn) {
    auto note = std::make_shared<AskForHelpMessage>();
    note->setIsrn(Text(isrn));
    return note;
}

// The item manager with the real help product cache over the recorded shop service; the modal
// stack, the analytics, billing, profile cache, notification centre and bubble manager record.
class HLOHelpTest : public WorldServicesTest {
protected:
    HLOHelpTest() {
        DefaultClassMappings::registerDefaultClassMappings(client.runtime().classes());
        registerHloTypeBridges(TypeBridges::of(client.runtime()));
        // Switched on for each test anew, because the test of failed purchases turns the feature
        // off for one of its rows.
        features::enable(features::billing);
        // The analytics, billing and profile cache record into the client's log.
        client
            .context(contexts::Analytics,
                     std::make_shared<testing::RecordingMember<IAnalytics>>("Analytics", client.log()))
            .context(contexts::Billing, std::make_shared<testing::RecordingMember<IBilling>>("Billing", client.log()))
            .context(contexts::ProfileManager, std::make_shared<ProfileCache>(client.log()))
            .context(contexts::ErrorManager,
                     std::make_shared<testing::RecordingMember<IErrorManager>>("ErrorManager", client.log()));
        client.facade().createContext(Text(testing::RecordingPostOffice::CONTEXT), Text(), {}, {notes});
        client.context(contexts::BubbleManager, arrows);
        // The real cache controller, not a recorder: whether products are asked for again or taken
        // from memory is part of what the dialog tests check.
        client.context(contexts::HelpProductCache, helpProducts);
        // The manager comes last, when the contexts it calls into have been set up.
        client.facade().createContext(Text(HLOManager::CONTEXT), Text(), {}, {manager});
    }

    // Answers the latest request for the help products.
    void answerHelpProducts(const ValueList& products) {
        auto asked = callsOf("getHelpProducts");
        // In a helper ASSERT leaves only the helper, not the test. Without a request the answer is
        // skipped and the calling test goes on.
        ASSERT_FALSE(asked.empty());
        answer(*asked.back(), Value(std::make_shared<Array>(products)));
    }
    std::shared_ptr<HLOAquireHelpDialog> openDialog() {
        // The number is a zero-based choice among the bundles, so H10 is the one selected in this
        // dialog. The single answer below holds both product types, which is what the dialog waits
        // for before it is shown.
        manager->aquireHelp(1);
        answerHelpProducts({productOf("H5", "HELP_BUNDLE", "5 helps", "50"),
                            productOf("H10", "HELP_BUNDLE", "10 helps", "90"),
                            productOf("M1", "MAXHELP_EXTENSION", "1 more", "30")});
        return manager->helpDialog();
    }

    // An item "O<n>" in container "C<n>" of another user's room "0-42-0", with the state.
    std::shared_ptr<World2PersistableObjectImpl> item(const char* state, bool withContext = true) {
        // Taken before the item is stored, so the first one is "O0" in "C0" and the names match
        // the indexes in "items" and "containers".
        const std::string n = std::to_string(items.size());
        // All items of a test share one room, made with the first of them.
        if (!room) {
            room = std::make_shared<World2Room>();
            room->setIsrn(Text(kRoom));
        }
        auto container = std::make_shared<World2ObjectContainerImpl>();
        container->setUid(Text("C" + n));
        // Room, container and item form a chain of parents. The keys written out by hand further
        // down, such as "children.C0.children.O0", follow the same path.
        container->setParent(room);
        auto object = std::make_shared<World2PersistableObjectImpl>();
        object->setUid(Text("O" + n));
        object->setPtype(Text("HLO"));
        object->setParent(container);
        auto status = std::make_shared<HLObjectStatus>();
        status->setState(std::make_shared<HLOState>(Text(state)));
        auto transients = makeObject();
        // The state sits under "status" in the transients, the path that a change event names as
        // "transients.status".
        transients->set(Text("status"), Value(std::static_pointer_cast<Object>(status)));
        object->setTransients(transients);
        containers.push_back(container);
        items.push_back(object);
        if (withContext) giveContext(*object);
        return object;
    }
    void giveContext(World2PersistableObjectImpl& object) {
        auto view = std::make_shared<platform::Sprite>();
        // Views are stored in the order in which contexts are given, not in the order of the
        // items. views[0] belongs to item 0 only as long as that item gets its context first.
        views.push_back(view);
        // The name is built from the uid, "com.kalvo.world2::ObjectO0" for the first item, so each
        // item has a context of its own.
        auto context = client.facade().createContext(Text("com.kalvo.world2::Object" + object.uid().str()), Text(), {},
                                                     {std::make_shared<ItemView>(view)});
        object.setFacade(context);
    }
    // Holds each item made so far, including those without a context; the retry test relies on
    // that.
    std::shared_ptr<VectorObject> listOfItems() const {
        ValueList values;
        for (const auto& o : items) values.push_back(Value(std::static_pointer_cast<Object>(o)));
        auto v = std::make_shared<VectorObject>(Text("World2PersistableObject"), values);
        // The vector gets its element class as well as the type name, so it is typed like a list
        // of persistable objects and not a plain list of values.
        v->setElementClass(&World2PersistableObject::classInfoStatic());
        return v;
    }
    // As the modal stack does: made and laid out.
    static void lay(HLOAquireHelpDialog& dialog) {
        // Initialized once only, so a test may lay out a dialog that is already set up.
        if (!dialog.initialized()) dialog.initialize();
        dialog.validateNow();
    }
    static std::shared_ptr<HLOAdditionalIconMediator> iconsOf(const World2PersistableObjectImpl& object) {
        auto context = object.facade();
        // Null means either that the item has no context or that its context holds no such
        // mediator. A test that expects null should know which of the two it means.
        return context ? std::dynamic_pointer_cast<HLOAdditionalIconMediator>(
                             context->retrieveMediator(Text(HLOAdditionalIconMediator::NAME)))
                       : nullptr;
    }
    void suggest(const World2PersistableObjectImpl& object) {
        // The const_cast is there because createObjectKey takes a reference that is not const.
        // Using the manager's own key function keeps the suggestion equal to what the check looks
        // up.
        manager->pendingSuggestedHloHelp(Text(kRoom),
                                         HLOManager::createObjectKey(const_cast<World2PersistableObjectImpl&>(object)));
    }
    // Notes of the room, one read already, one of another room and one of another kind.
    void holdNotes() {
        // Of the five notes just 1 and 5 are unread calls for help in kRoom. Note 2 is read
        // already, 3 belongs to another room and 4 is of another kind.
        notes->hold(askForHelp(kRoom), "ASK_FOR_HELP1");
        notes->hold(askForHelp(kRoom), "ASK_FOR_HELP2", true);
        notes->hold(askForHelp("0-43-0"), "ASK_FOR_HELP3");
        notes->hold(std::make_shared<UserRoomEnteredMessage>(), "USER_ROOM_ENTERED4");
        notes->hold(askForHelp(kRoom), "ASK_FOR_HELP5");
    }

    static constexpr const char* kRoom = "0-42-0";
    // These members are built before the constructor's body runs, which hands them to the
    // contexts. The tests keep the same objects and can look into them directly.
    std::shared_ptr<testing::RecordingPostOffice> notes = std::make_shared<testing::RecordingPostOffice>();
    std::shared_ptr<Arrows> arrows = std::make_shared<Arrows>();
    std::shared_ptr<HelpProductCacheController> helpProducts = std::make_shared<HelpProductCacheController>();
    std::shared_ptr<HLOManager> manager = std::make_shared<HLOManager>();
    std::shared_ptr<World2Room> room;
    std::vector<std::shared_ptr<World2ObjectContainerImpl>> containers;
    std::vector<std::shared_ptr<World2PersistableObjectImpl>> items;
    std::vector<std::shared_ptr<platform::Sprite>> views;
};

// --- the help dialog

TEST_F(HLOHelpTest, TheHelpDialogShowsOnceBothProductListsAreThereAndASecondCallMeanwhileDoesNothing) {
    manager->aquireHelp(1);
    auto dialog = manager->helpDialog();
    ASSERT_TRUE(dialog);
    // The second call brings a different number, yet the first dialog stays and keeps its 1, as
    // the check of value() below shows.
    manager->aquireHelp(0);
    EXPECT_EQ(manager->helpDialog(), dialog);
    EXPECT_EQ(client.log()->entries(), Texts{"trackPage /client/HLO/acquireHelpOpen/topBar"})
        << "the page is reported once";
    EXPECT_TRUE(gui->log.empty()) << "not shown while the products load";

    // The extension stands between the two bundles on purpose of the check: the lists are split by
    // type, so H10, third in the reply, becomes the second bundle.
    answerHelpProducts({productOf("H5", "HELP_BUNDLE", "5 helps", "50"),
                        productOf("M1", "MAXHELP_EXTENSION", "1 more", "30"),
                        productOf("H10", "HELP_BUNDLE", "10 helps", "90")});
    EXPECT_EQ(gui->log, Texts{"add HLOAquireHelpDialog"});
    ASSERT_TRUE(dialog->helpBundleProducts() && dialog->maxhelpExtensionProducts());
    EXPECT_EQ(dialog->helpBundleProducts()->length(), 2);
    EXPECT_EQ(dialog->maxhelpExtensionProducts()->length(), 1);
    EXPECT_EQ(dialog->value(), 1u);
    lay(*dialog);
    ASSERT_TRUE(dialog->productButton(Text("H10")));
    EXPECT_EQ(dialog->productButton(Text("H10"))->label().str(), "10 helps 90");
    // Counting from zero, 1 picks H10 out of H5 and H10. Nothing of the extension list is selected
    // beforehand.
    EXPECT_EQ(dialog->selectedSkus(), std::vector<Text>{Text("H10")}) << "the number chooses the second bundle";
}

TEST_F(HLOHelpTest, ExtensionsMissingFromTheReplyAreAskedForOnceMoreThenTheErrorShowsAndTheNextCallAsksAgain) {
    manager->aquireHelp();
    // The reply succeeds but holds no extension, so one of the two lists is still missing.
    answerHelpProducts({productOf("H5", "HELP_BUNDLE", "5 helps", "50")});
    ASSERT_EQ(callsOf("getHelpProducts").size(), 2u) << "the missing type is asked for again";
    EXPECT_TRUE(manager->helpDialog());
    // The second reply lacks the type again. Now the manager gives up instead of asking a third
    // time, which keeps a shop without extensions from being asked for ever.
    answerHelpProducts({productOf("H5", "HELP_BUNDLE", "5 helps", "50")});
    EXPECT_EQ(std::count(gui->log.begin(), gui->log.end(), "add HLOAquireHelpDialog"), 0) << "nothing to show";
    EXPECT_FALSE(manager->helpDialog()) << "the dialog is dropped";
    EXPECT_EQ(client.log()->count("showErrorText"), 1u);

    // The next call is not swallowed: it asks again and shows what arrives.
    manager->aquireHelp();
    ASSERT_EQ(callsOf("getHelpProducts").size(), 3u);
    answerHelpProducts(
        {productOf("H5", "HELP_BUNDLE", "5 helps", "50"), productOf("M1", "MAXHELP_EXTENSION", "1 more", "30")});
    EXPECT_EQ(gui->log.back(), "add HLOAquireHelpDialog");
    // Still 1: the error belongs to the earlier failure, and the successful call adds none.
    EXPECT_EQ(client.log()->count("showErrorText"), 1u);
}

// A help product cache that cannot be loaded drops the unshown dialog, says so, and the next call asks again.
TEST_F(HLOHelpTest, AHelpProductCacheThatFailsToLoadDropsTheDialogAndTheNextCallAsksAgain) {
    auto& contextManager = client.facade().getContextManager();
    std::vector<ContextLoader*> loads;
    // Loads are only collected here and neither finish nor fail by themselves, so the test decides
    // when a load fails.
    contextManager.setDefinitionSource([&](ContextLoader& loader) { loads.push_back(&loader); });
    // The fixture has already registered the cache, so it has to be deleted before the manager
    // needs to load it.
    contextManager.deleteContext(Text(contexts::HelpProductCache));
    manager->aquireHelp(1);
    ASSERT_EQ(loads.size(), 1u) << "the help product cache is loaded";
    loads[0]->fail();
    // The dialog had been made but not shown. If it were kept, the next call would take it for one
    // still waiting and do nothing.
    EXPECT_FALSE(manager->helpDialog());
    EXPECT_EQ(std::count(gui->log.begin(), gui->log.end(), "add HLOAquireHelpDialog"), 0);
    EXPECT_EQ(client.log()->count("showErrorText"), 1u);

    manager->aquireHelp(1);
    ASSERT_EQ(loads.size(), 2u) << "the next call asks for the cache again";
    // Ends the second load as well, so none is left open when the test is over.
    loads[1]->fail();
}

TEST_F(HLOHelpTest, BuyingClosesTheDialogAtOnceAndTheResultTellsTheProfileCacheWhatWasBought) {
    auto dialog = openDialog();
    ASSERT_TRUE(dialog);
    lay(*dialog);
    EXPECT_TRUE(dialog->toggle(Text("M1")));
    // An unknown sku is refused and leaves the selection alone; the purchase below holds just H10
    // and M1.
    EXPECT_FALSE(dialog->toggle(Text("NOPE")));
    dialog->buy();
    EXPECT_EQ(gui->log, (Texts{"add HLOAquireHelpDialog", "remove HLOAquireHelpDialog"}));
    EXPECT_FALSE(manager->helpDialog());
    auto purchases = callsOf("purchaseHelpProducts");
    ASSERT_EQ(purchases.size(), 1u);
    Texts skus;
    for (const Value& sku : answerItems(purchases[0]->args.at(0))) skus.push_back(coerceText(sku).str());
    EXPECT_EQ(skus, (Texts{"H10", "M1"}));
    // The one entry is the page tracked when the dialog was opened.
    EXPECT_EQ(client.log()->entries().size(), 1u) << "nothing bought before the reply";
    // An empty reply is enough: the skus reported to the profile cache are those of the request,
    // not something read from the answer.
    answer(*purchases[0], Value());
    EXPECT_EQ(client.log()->entries().back(), "productsBought H10 M1");

    // The closed dialog is forgotten: the next call opens a new one, shown at once.
    manager->aquireHelp();
    ASSERT_TRUE(manager->helpDialog());
    EXPECT_NE(manager->helpDialog(), dialog);
    // No product request is answered this time. Both lists are in the cache from the first dialog,
    // so the new one can be shown at once.
    EXPECT_EQ(gui->log.back(), "add HLOAquireHelpDialog");
}

TEST_F(HLOHelpTest, AFailedHelpPurchaseOpensBillingOnlyForMissingCreditWithTheFeatureOn) {
    struct Case {
        const char* code;
        bool billingFeature;
        bool billing;
    };
    const Case cases[] = {
        {"IllegalState.InsufficientCredit", true, true},
        {"IllegalState.InsufficientCredit", false, false},
        {"IllegalState.SoldOut", true, false},
    };
    // Product requests are answered in the first round only. Later rounds find the products in the
    // cache, and openDialog() would answer a request that has had its reply.
    bool productsIn = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.billingFeature ? " with billing" : " without billing"));
        if (c.billingFeature)
            features::enable(features::billing);
        else
            features::disable(features::billing);
        // Cleared in each round, so the counts below belong to this row and not to an earlier one.
        client.log()->clear();
        if (!productsIn)
            openDialog();
        else
            manager->aquireHelp();
        productsIn = true;
        ASSERT_TRUE(manager->helpDialog());
        lay(*manager->helpDialog());
        manager->helpDialog()->buy();
        EXPECT_FALSE(manager->helpDialog()) << "closed before the answer";
        // Recorded calls pile up over the rounds; the last one is the purchase just made.
        fail(*callsOf("purchaseHelpProducts").back(), c.code);
        const bool billed = client.log()->count("showBillingScreen") > 0;
        // Both conditions are needed: missing credit with the feature off opens nothing, and
        // neither does another error with the feature on.
        EXPECT_EQ(billed, c.billing);
        EXPECT_EQ(client.log()->count("productsBought"), 0u);
    }
}

TEST_F(HLOHelpTest, TheHelpDialogsCloseButtonTakesItOffTheModalStack) {
    auto dialog = openDialog();
    ASSERT_TRUE(dialog);
    // The close event is sent to the dialog directly, so this test needs no layout and no click.
    dialog->dispatchEvent(std::make_shared<Event>(Text(platform::TitleWindow::CLOSE)));
    EXPECT_EQ(gui->log.back(), "remove HLOAquireHelpDialog");
    EXPECT_FALSE(manager->helpDialog());
    EXPECT_TRUE(callsOf("purchaseHelpProducts").empty());
}

// --- help suggestions

TEST_F(HLOHelpTest, ClearingARoomsSuggestionsMarksItsUnreadHelpNotesReadAtTheServer) {
    holdNotes();
    manager->clearSuggestedHloHelp(Text(kRoom));
    EXPECT_TRUE(notes->log.empty()) << "a room without suggestions marks nothing";

    // No items exist in this test. Suggestions are kept as plain keys per room, so clearing them
    // needs neither the items nor their contexts.
    manager->pendingSuggestedHloHelp(Text(kRoom), Text("children.C0.children.O0"));
    manager->pendingSuggestedHloHelp(Text(kRoom), Text("children.C1.children.O1"));
    ASSERT_TRUE(manager->suggestedHelpAt(Text(kRoom)));
    EXPECT_EQ(manager->suggestedHelpAt(Text(kRoom))->size(), 2u);
    manager->clearSuggestedHloHelp(Text(kRoom));
    // Null instead of an empty set: the room's entry itself is gone.
    EXPECT_FALSE(manager->suggestedHelpAt(Text(kRoom)));
    EXPECT_EQ(notes->log, (Texts{"read ASK_FOR_HELP1 remote", "read ASK_FOR_HELP5 remote"}));
    EXPECT_FALSE(notes->find("ASK_FOR_HELP3")->isRead()) << "another room's note stays";
}

TEST_F(HLOHelpTest, TheCheckPointsAnArrowOnlyAtSuggestedItemsInHelpAndClearsTheRoom) {
    holdNotes();
    auto helping = item("HELP");
    auto disabled = item("DISABLED");
    auto unsuggested = item("HELP");
    // Two of the three items are suggested and two are in HELP, but only the first is both, so
    // each condition is tested by an item that fails just that one.
    suggest(*helping);
    suggest(*disabled);
    manager->checkSuggestedHloHelp(Text(kRoom), listOfItems());

    ASSERT_TRUE(iconsOf(*helping));
    ASSERT_EQ(arrows->owners.size(), 1u);
    EXPECT_EQ(arrows->owners[0], views[0]);
    EXPECT_EQ(arrows->rotations[0], HLOAdditionalIconMediator::ARROW_ROTATION);
    EXPECT_TRUE(iconsOf(*helping)->pointingArrow());
    EXPECT_FALSE(iconsOf(*disabled)) << "an item not in HELP gets nothing";
    EXPECT_FALSE(iconsOf(*unsuggested));
    EXPECT_FALSE(manager->suggestedHelpAt(Text(kRoom)));
    // The check itself clears the room, and with that marks its unread help notes as read.
    EXPECT_EQ(notes->log, (Texts{"read ASK_FOR_HELP1 remote", "read ASK_FOR_HELP5 remote"}));

    // A second check of the room finds no suggestions and adds nothing.
    manager->checkSuggestedHloHelp(Text(kRoom), listOfItems());
    EXPECT_EQ(arrows->owners.size(), 1u);

    // The arrow goes when the item leaves HELP.
    auto next = std::make_shared<HLObjectStatus>();
    next->setState(std::make_shared<HLOState>(Text("DISABLED")));
    // The change is announced on the item's own context, with the path first and the new status
    // last. The mediator reacts to this event; the item's stored status is not changed here.
    helping->facade()->dispatchEvent(std::make_shared<KalvoVMArgumentEvent>(
        Text("propertyChanged"),
        ValueList{Value(Text("transients.status")), Value(), Value(std::static_pointer_cast<Object>(next))}));
    EXPECT_TRUE(arrows->shown.empty());
}

TEST_F(HLOHelpTest, ItemsWithoutContextsAreLookedAtAgainEverySecondUntilAllHaveOne) {
    holdNotes();
    auto helping = item("HELP");
    auto late = item("HELP", false);
    suggest(*helping);
    manager->checkSuggestedHloHelp(Text(kRoom), listOfItems());
    // One item without a context holds back the whole check. Even the suggested item, which has
    // its context, gets no arrow yet.
    EXPECT_TRUE(arrows->owners.empty());
    EXPECT_TRUE(manager->suggestedHelpAt(Text(kRoom))) << "kept for the retry";

    client.loop().advance(HLOManager::SUGGESTION_RETRY_MS);
    EXPECT_TRUE(arrows->owners.empty()) << "still no context: again a second later";
    // The late item is not suggested itself, but its context is still needed before the check can
    // go through.
    giveContext(*late);
    // The wait starts anew with each retry. One millisecond short of the full interval nothing
    // happens, and the next millisecond brings the check.
    client.loop().advance(HLOManager::SUGGESTION_RETRY_MS - 1);
    EXPECT_TRUE(arrows->owners.empty());
    client.loop().advance(1);
    ASSERT_EQ(arrows->owners.size(), 1u);
    EXPECT_EQ(arrows->owners[0], views[0]);
    EXPECT_FALSE(manager->suggestedHelpAt(Text(kRoom)));
    // The notes are marked once, by the check that went through; the postponed ones marked
    // nothing.
    EXPECT_EQ(notes->log.size(), 2u);
    // Five more intervals would show a timer that was left running.
    client.loop().advance(5 * HLOManager::SUGGESTION_RETRY_MS);
    EXPECT_EQ(arrows->owners.size(), 1u) << "no retry after the check";
}

}  // namespace
}  // namespace kalvo::worldservices
