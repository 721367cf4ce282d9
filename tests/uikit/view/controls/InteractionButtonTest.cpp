/*
 * Checks the interaction button's price label, VIP hint, late product loading and disabled state,
 * then the names and cloning of the interaction event. The fixture registers fakes as contexts on
 * a facade, and the button meets products, user, profiles and bubbles there. A test first sets
 * prices, discount and VIP status on the fakes, then builds the button with make, moves or clicks
 * the pointer on the test stage, and reads the button or what the bubble fake recorded.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/profile/ProfileHost.h"
#include "core/user/UserHost.h"
#include "domain/catalogue/ClientInteractionProductImpl.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/services/ProfileService.gen.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/client/RecordingRPCManager.h"
#include "support/ui/ContextsKitHost.h"
#include "support/ui/UITestStage.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/events/InteractionEvent.h"
#include "uikit/view/controls/InteractionButton.h"

namespace kalvo {
namespace {

using testing::UITestStage;

// Shared by the signed-on user and the compact profiles, so a profile put into the cache carries
// the user's id.
constexpr int32_t kOwnId = 4711;

// Launch parameters for the facade that answer every name with an empty text.
class NoParameters : public ILaunchParameters {
public:
    Text parameter(std::string_view) const override { return Text(); }
};

// Hands out the fixture's profile object itself, so a discount or VIP status set on it later is
// what readers of the user see.
class SignedOnUser : public IUserData::Unbuilt {
public:
    explicit SignedOnUser(std::shared_ptr<MyProfileInfoImpl> profile) : profile_(std::move(profile)) {}
    std::shared_ptr<IMyProfileInfo> profile() override { return profile_; }
    int32_t profileId() override { return kOwnId; }

private:
    std::shared_ptr<MyProfileInfoImpl> profile_;
};

// The profile cache's remote-call manager: its profile service only records.
class NoRpc : public ControllerMediator, public IRPCManager::Unbuilt {
public:
    Text getMediatorName() const override { return Text("RPCManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IRPCManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    // A name other than ProfileService gives null. A new service is made at each call, but they
    // share one recorder, which is handed over weakly and therefore has to be kept alive by
    // recorder_.
    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        if (name != "ProfileService") return nullptr;
        auto stub = std::make_shared<ProfileService>();
        stub->setRPCManager(std::weak_ptr<IKalvoRPCManager>(recorder_));
        return stub;
    }

private:
    std::shared_ptr<testing::RecordingRPCManager> recorder_ = std::make_shared<testing::RecordingRPCManager>();
};

// The interaction products; while `pending` is set, asking raises it as the products still load.
class Interactions : public ControllerMediator, public IUserInteraction::Unbuilt {
public:
    Text getMediatorName() const override { return Text("UserInteractionController"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IUserInteraction::desc}; }
    void initialize() override {}
    void dispose() override {}
    // The error is thrown as a copy while arrive works from the stored one, so both must lead to
    // the same PendingState for the waiting readers to be found.
    std::shared_ptr<DictionaryCollection> getInteractionProducts() override {
        if (pending) throw *pending;
        return products;
    }
    // The products arrive: the waiting readers hear of it.
    void arrive() {
        // Needs pending to be set, as it is dereferenced unchecked. The state is held in a local
        // because the next step destroys the stored error.
        auto state = pending->state();
        // Cleared before the readers are told, so one that asks again from its responder gets the
        // products and not another error.
        pending.reset();
        // Walks a copy of the list, so a responder may add or drop entries without upsetting the
        // loop.
        for (const auto& r : std::vector(state->responders))
            r->result(Value(std::static_pointer_cast<Object>(products)));
    }
    // Keyed by sku, which is what an interaction id is matched with: the id kiss finds the product
    // whose sku is kiss.
    std::shared_ptr<DictionaryCollection> products = std::make_shared<DictionaryCollection>(Text("sku"));
    std::optional<ItemPendingError> pending;
};

// Keeps its content and does nothing else; removeBubble compares it by pointer.
class Bubble : public Object, public IBubble {
public:
    IBubbleContainer* bubbleContainer() const override { return nullptr; }
    bool closeable() const override { return false; }
    void setCloseable(bool) override {}
    const Value& bubbleContent() const override { return content_; }
    void setBubbleContent(const Value& c) override { content_ = c; }
    void dispose() override {}

private:
    Value content_;
};

class Bubbles : public ControllerMediator, public IBubbleManager::Unbuilt {
public:
    Text getMediatorName() const override { return Text("BubbleManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IBubbleManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    // Joins position and content text with a colon, so a hint placed at auto reads "auto:VIP
    // only". The unnamed arguments are ignored. shown holds just the latest bubble.
    std::shared_ptr<IBubble> createBubble(DisplayObjectContainerPtr owner, Text position, Value content, Value, bool,
                                          std::shared_ptr<Array>, bool, std::shared_ptr<IProduct>) override {
        created.push_back(position.str() + ":" + content.asText().str());
        owners.push_back(owner.get());
        shown = std::make_shared<Bubble>();
        return shown;
    }
    // A wrong bubble fails the test but is still counted. shown is not cleared, so removing one
    // bubble twice shows up as a count too high, not as a pointer mismatch.
    void removeBubble(std::shared_ptr<IBubble> bubble) override {
        EXPECT_EQ(bubble, shown);
        ++removed;
    }
    std::vector<std::string> created;
    // Addresses for comparing; they own nothing and must not be dereferenced.
    std::vector<const void*> owners;
    std::shared_ptr<IBubble> shown;
    int removed = 0;
};

// Priced in coins whatever its tags say: the button reads only the price.
class CoinInteraction : public ClientInteractionProductImpl {
public:
    std::shared_ptr<ProductPrice> getProductprice() override {
        auto p = std::make_shared<ProductPrice>();
        p->setPrice(price());
        return p;
    }
};

// The price is the full one, before any VIP discount; the discount belongs to the user's profile.
std::shared_ptr<ClientInteractionProductImpl> product(const char* sku, int32_t price, bool vipOnly = false) {
    auto p = std::make_shared<CoinInteraction>();
    p->setSku(Text(sku));
    p->setPrice(price);
    p->setIsVip(vipOnly);
    return p;
}

// Makes a new object at each call, so setting it replaces the profile info as a whole and leaves
// one already handed out unchanged.
std::shared_ptr<BaseProfileInfo> compactProfile(const char* vip) {
    auto base = std::make_shared<BaseProfileInfo>();
    base->setProfileId(kOwnId);
    base->setVipStatus(std::make_shared<VipStatus>(Text(vip)));
    return base;
}

class InteractionButtonTest : public ::testing::Test {
protected:
    // The facade and its repository exist by now, since members are built before this body runs.
    // The user's profile gets its discount and status before the user context is created, so
    // whoever reads the user finds it filled.
    InteractionButtonTest() {
        kitHost = testing::ContextsKitHost::install();
        registerClientTypeBridges(TypeBridges::of(ui.runtime()));
        auto toolbar = std::make_shared<ResourceBundle>(Text("en_US"), Text("toolbar"));
        // The brackets come from the button: this text appears on the label as (gratis).
        toolbar->set(Text("gratis"), Value("gratis"));
        toolbar->set(Text("buyFromObjectVIPRestriction"), Value("VIP only"));
        ResourceManager::getInstance().addResourceBundle(toolbar);
        profile->setVipDiscount(15);
        profile->setBaseProfileInfo(compactProfile("NONE"));
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(std::make_shared<SignedOnUser>(profile));
        facade->createContext(contexts::User, Text(), {}, {host});
        facade->createContext(contexts::UserInteraction, Text(), {}, {interactions});
        facade->createContext(contexts::BubbleManager, Text(), {}, {bubbles});
        profiles = ProfileHost::create(std::make_shared<NoRpc>(), ui.stagePtr());
        facade->createContext(contexts::ProfileManager, Text(), {}, {profiles});
        // Puts the user's profile into the cache by hand, as the recording manager fetches none.
        // VIP status now stands in two places, here and on the user's profile, and a test has to
        // change the one its feature reads.
        profiles->updateBaseProfileInfo(compactProfile("NONE"));
    }

    // Sets the id before the button joins the stage, then validates so the labels can be read on
    // return. The button gets no position and is 150 wide, so the tests use (20, 10) as a point
    // over it and (300, 250) as one outside.
    InteractionButtonPtr make(const char* id) {
        auto b = std::make_shared<InteractionButton>(buttonHost);
        b->setWidth(150);
        b->setInteractionId(Text(id));
        ui.add(b);
        ui.validate();
        return b;
    }

    // Declared first and so destroyed last: the profile host is created with its stage pointer.
    UITestStage ui;
    std::shared_ptr<testing::ContextsKitHost> kitHost;
    // What the action bubble hands its buttons.
    std::shared_ptr<testing::ContextsInteractionButtonHost> buttonHost =
        std::make_shared<testing::ContextsInteractionButtonHost>();
    // Declared before the facade, so it is there when the facade is built and goes after it.
    std::unique_ptr<ProxyRepository> repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
    std::unique_ptr<KalvoFacade> facade = std::make_unique<KalvoFacade>(std::make_shared<NoParameters>(), Value(), 0);
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<Interactions> interactions = std::make_shared<Interactions>();
    std::shared_ptr<Bubbles> bubbles = std::make_shared<Bubbles>();
    std::shared_ptr<ProfileHost> profiles;
};

// A VIP pays the price less the discount in percent: 100 at 15 gives 85, and 10 at 25 gives 7.5,
// shown as the whole number 8. Status NONE pays the full 100 although a discount is set. Zero and
// the negative -3 both count as free, for a VIP or not.
TEST_F(InteractionButtonTest, ThePriceLabelShowsTheVipPriceTheFullPriceOrFree) {
    struct Case {
        int32_t price;
        const char* vip;
        int32_t discount;
        const char* shown;
    };
    const Case cases[] = {
        {100, "VIP", 15, "85"},     {10, "GOLD_VIP", 25, "8"},   {100, "NONE", 15, "100"},
        {0, "VIP", 15, "(gratis)"}, {-3, "NONE", 0, "(gratis)"}, {7, "VIP", 0, "7"},
    };
    for (const auto& c : cases) {
        // Leaves one product per row, so kiss cannot find the price of an earlier row.
        interactions->products->removeAll();
        interactions->products->addItem(Value(product("kiss", c.price)));
        profile->setVipDiscount(c.discount);
        profile->setBaseProfileInfo(compactProfile(c.vip));  // read when the button is made
        auto button = make("kiss");
        EXPECT_EQ(button->priceLabel()->text(), Text(c.shown)) << c.price << " " << c.vip << " " << c.discount;
        // Clears the place for the next row's button, which lands on the same spot.
        ui.stage().removeChild(button);
    }
    // kiss is still in the collection from the last row, so the empty label comes from the unknown
    // id, not from an empty collection.
    EXPECT_EQ(make("noSuchInteraction")->priceLabel()->text(), Text("")) << "an unknown id shows no price";
    EXPECT_EQ(make("noSuchInteraction")->product(), nullptr);
}

// The first id is replaced while its products are still awaited. The prices differ, 30 and 40, so
// the label tells which id won.
TEST_F(InteractionButtonTest, OnlyTheLastIdSetWhileTheProductsLoadIsShown) {
    interactions->products->addItem(Value(product("kiss", 30)));
    interactions->products->addItem(Value(product("wave", 40)));
    // Has to be set before make: from here until arrive, asking for the products throws.
    interactions->pending.emplace(std::make_shared<PendingState>());
    auto button = make("kiss");
    button->setInteractionId(Text("wave"));
    EXPECT_EQ(button->product(), nullptr);
    EXPECT_EQ(button->priceLabel()->text(), Text(""));
    interactions->arrive();
    ui.validate();
    ASSERT_NE(button->product(), nullptr);
    EXPECT_EQ(button->product()->sku(), Text("wave"));
    EXPECT_EQ(button->priceLabel()->text(), Text("40"));
}

// The product is for VIPs and the fixture's user has status NONE, which together call for the
// hint.
TEST_F(InteractionButtonTest, TheVipHintShowsOnRollOverAlsoWhenDisabledAndGoesOnRollOutAndOffTheStage) {
    interactions->products->addItem(Value(product("rose", 50, true)));
    auto button = make("rose");
    button->setEnabled(false);
    ui.validate();
    ui.moveTo(20, 10);
    // Stops the test on failure, because front() below needs an entry; createBubble fills both
    // lists together.
    ASSERT_EQ(bubbles->created, (std::vector<std::string>{"auto:VIP only"})) << "also over a disabled button";
    EXPECT_EQ(bubbles->owners.front(), button.get());
    EXPECT_NE(button->hintBubble(), nullptr);
    ui.moveTo(300, 250);
    EXPECT_EQ(bubbles->removed, 1);
    EXPECT_EQ(button->hintBubble(), nullptr);

    // Rolls over once more and does not roll out again, so the second removal can come just from
    // leaving the stage.
    ui.moveTo(20, 10);
    EXPECT_EQ(bubbles->created.size(), 2u);
    ui.stage().removeChild(button);
    EXPECT_EQ(bubbles->removed, 2) << "leaving the stage removes the hint";
}

// Takes the two conditions apart: first an ordinary product with a user who is no VIP, then a VIP
// product with a VIP user.
TEST_F(InteractionButtonTest, NoVipHintForAVipUserOrAnOrdinaryInteraction) {
    interactions->products->addItem(Value(product("rose", 50, true)));
    interactions->products->addItem(Value(product("kiss", 50, false)));
    auto kiss = make("kiss");
    ui.moveTo(20, 10);
    ui.moveTo(300, 250);
    // The status is changed in the profile cache here, while the price test changes it on the
    // user's profile. The pointer is already off the button, so the last move is a new roll-over
    // with the new id and status.
    profiles->updateBaseProfileInfo(compactProfile("VIP"));
    kiss->setInteractionId(Text("rose"));
    ui.validate();
    ui.moveTo(20, 10);
    EXPECT_TRUE(bubbles->created.empty());
    EXPECT_EQ(bubbles->removed, 0);
}

// setEnabled reaches interactionEnabled and the inner button's skin but not enabled(), so ask
// interactionEnabled whether a click gets through. One listener counts across all three states: 1
// while enabled, still 1 while disabled, 2 once enabled again.
TEST_F(InteractionButtonTest, ADisabledButtonPassesNoClickOnAndLooksDisabled) {
    interactions->products->addItem(Value(product("kiss", 5)));
    auto button = make("kiss");
    int clicks = 0;
    auto listening = button->addEventListener(Text(MouseEvent::CLICK), [&](Event&) { ++clicks; });
    ui.click(20, 10);
    EXPECT_EQ(clicks, 1);
    button->setEnabled(false);
    ui.validate();
    EXPECT_TRUE(button->enabled()) << "the component itself stays enabled";
    EXPECT_FALSE(button->interactionEnabled());
    EXPECT_EQ(button->innerButton()->skinState(), Text("disabled"));
    ui.click(20, 10);
    EXPECT_EQ(clicks, 1);
    button->setEnabled(true);
    ui.validate();
    ui.click(20, 10);
    EXPECT_EQ(clicks, 2);
}

// Order and duplicates count: party stands at index 21 and again at 34, and dropping either fails
// the size check. thumbsUp at 26 and thumbsup at 42 are separate names.
TEST(InteractionEvent, NamesAreTheClientsOwnAndTheEventClonesWithThem) {
    const auto& all = InteractionEvent::values();
    const std::vector<std::string> expected{"requestFriendship",
                                            "cancelFriendship",
                                            "kiss",
                                            "dance",
                                            "wave",
                                            "twinkle",
                                            "kick",
                                            "unkick",
                                            "mute",
                                            "unmute",
                                            "removeFromBlackList",
                                            "blacklistUser",
                                            "interaction",
                                            "game",
                                            "RockPaperScissors",
                                            "FourWins",
                                            "FlirtGame",
                                            "Memory",
                                            "PenaltyGame",
                                            "DualPlayerNextGenGame",
                                            "feather",
                                            "party",
                                            "rose",
                                            "water",
                                            "throwKiss",
                                            "rain",
                                            "thumbsUp",
                                            "cake",
                                            "lol",
                                            "sad",
                                            "devil",
                                            "angry",
                                            "angel",
                                            "tongue",
                                            "party",
                                            "inLove",
                                            "smirk",
                                            "amazed",
                                            "flower",
                                            "happy",
                                            "kiss2",
                                            "scared",
                                            "thumbsup",
                                            "toomuchinformation",
                                            "cry",
                                            "chatOpener_compliment_",
                                            "chatOpener_question_",
                                            "chatOpener_action_"};
    // Ends the test on unequal lengths, since the loop uses one index for both lists.
    ASSERT_EQ(expected.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i], expected[i]) << i;
    // Compares the characters of two C strings; a plain comparison would look at the pointers.
    EXPECT_STRNE(InteractionEvent::HIGH_FIVE, InteractionEvent::THUMPS_UP_EMOTE) << "letter case counts";

    // The two flags get opposite values, so a clone that swaps them is caught.
    InteractionEvent e(Text(InteractionEvent::GAME), Text(InteractionEvent::FOUR_WINS), Text("rematch"), true, false);
    auto copy = std::dynamic_pointer_cast<InteractionEvent>(e.clone());
    // The cast gives null if clone returns a plain base event, and the lines below dereference it.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->type(), Text("game"));
    EXPECT_EQ(copy->interaction, Text("FourWins"));
    EXPECT_EQ(copy->subType, Text("rematch"));
    EXPECT_TRUE(copy->bubbles());
    EXPECT_FALSE(copy->cancelable());
    EXPECT_EQ(InteractionEvent(Text("x"), Text("y")).subType, Text(""));
}

}  // namespace
}  // namespace kalvo
