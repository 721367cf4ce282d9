/*
 * Drives a whole group window through what its user can do: found a group, leave or delete it,
 * kick and promote members, open the shops, invite users and report the group. Each test opens a
 * window in its own context, raises the events a view would raise or clicks its controls, then
 * answers or fails the recorded remote calls by hand and checks the dialogs and the next call.
 * Because nothing is answered by itself, the order of answers in a test follows the order in which
 * the mediator asks. The context has to be gone before a window of the same name is opened again,
 * so tests that open several either see the action end it or delete it themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/interfaces/shop/Shop.rec.h"
#include "callproxy/interfaces/social/GroupRequests.rec.h"
#include "domain/Log.gen.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "framework/shop/model/ProductTagImpl.h"
#include "module/groups/GroupsController.h"
#include "module/groups/GroupsFixture.h"
#include "module/groups/GroupsMediator.h"
#include "module/groups/events/GroupsViewEvent.h"
#include "module/groups/model/GroupUtils.h"
#include "module/groups/model/GroupsProxy.h"
#include "module/groups/view/ConfirmWarningLayer.h"
#include "module/groups/view/DateSelector.h"
#include "module/groups/view/GroupReportLayer.h"
#include "module/groups/view/GroupsInfoPanel.h"
#include "module/groups/view/GroupsWindow.h"
#include "module/groups/view/InfoBoxCreateGroup.h"
#include "module/groups/view/InfoLeftBoxIn.h"
#include "module/groups/view/InviteUserModalDialogComponent.h"
#include "module/groups/view/InviteUserView.h"
#include "platform/display/BitmapData.h"
#include "platform/media/ImageDecoder.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Coerce.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/ui/Named.h"
#include "uikit/view/controls/KalvoTextInputMX.h"
#include "uikit/view/controls/RadioButton.h"
#include "uikit/view/controls/SearchComboBox.h"

namespace kalvo {
namespace {

using groups::ConfirmWarningLayer;
using groups::GroupReportLayer;
using groups::GroupsMediator;
using groups::GroupsViewEvent;
using groups::GroupsWindow;

// The shops and the coin purchase as the window reaches them: each call kept with its tags.
class Shops : public ControllerMediator, public Recording<IShop>, public Recording<IShopOpener> {
public:
    Text getMediatorName() const override { return Text("Shops"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IShop::desc, &IShopOpener::desc};
    }
    // The flag is dropped, here and in the two room and furniture methods below; the tests compare
    // just the method and its tags.
    void openShop(std::shared_ptr<Array> tags, bool) override { record("openShop", tags); }
    void shopOpenerOpenRoomShop(std::shared_ptr<Array> tags, bool, bool) override { record("room", tags); }
    void shopOpenerOpenFurnitureShop(std::shared_ptr<Array> tags, bool, bool, bool) override {
        record("furniture", tags);
    }
    // Writes one line per call: the short name, then the identifier of each product tag after a
    // blank, such as "openShop virtual:groupitem". A null array gives the name alone, and entries
    // that are no ProductTagImpl are skipped.
    void record(const char* what, const std::shared_ptr<Array>& tags) {
        std::string line = what;
        for (const Value& t : tags ? tags->items() : ValueList{})
            if (auto tag = t.as<ProductTagImpl>()) line += " " + tag->identifier().str();
        calls.push_back(line);
    }
    std::vector<std::string> calls;
};

// Stands for the coin purchase and counts how often its screen was asked for.
class Billing : public ControllerMediator, public Recording<IBilling> {
public:
    Text getMediatorName() const override { return Text("Billing"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IBilling::desc}; }
    // Both callbacks are dropped, so a purchase of coins neither completes nor fails here and the
    // founding stops at this point.
    void showBillingScreen(std::shared_ptr<Function>, std::shared_ptr<Function>) override { ++shown; }
    int shown = 0;
};

// Builds the untyped object that event data and remote answers are made of, from a list of name
// and value pairs.
Value object(std::initializer_list<std::pair<const char*, Value>> fields) {
    auto o = makeObject();
    for (const auto& [k, v] : fields) o->set(Text(k), v);
    return Value(o);
}

// The price attribute also picks the currency tag: "dimesPrice" gives "virtual:dimes", and other
// names give "virtual:coins". The price is set as text, and the default is a group for 500 coins.
std::shared_ptr<ProductImpl> groupProduct(const char* priceAttribute = "price", const char* price = "500") {
    auto product = std::make_shared<ProductImpl>();
    product->setSku(Text("group"));
    auto attributes = makeObject();
    attributes->set(Text(priceAttribute), Value(Text(price)));
    product->setAttributes(attributes);
    auto tags = makeObject();
    tags->set(Text(std::string(priceAttribute) == "dimesPrice" ? "virtual:dimes" : "virtual:coins"), Value(true));
    product->setProductTagsMap(tags);
    return product;
}

// Sends the click event directly to the target, without pointer movement or a hit test.
void click(platform::EventDispatcher& target) {
    target.dispatchEvent(std::make_shared<platform::Event>(Text("click")));
}

// One group window context with its mediator, its shops and coin purchase, and the texts of its
// messages.
class GroupActionsTest : public testing::GroupWindowTest {
protected:
    // Adds the shop and billing contexts to the client the base fixture has built, then the
    // message texts. Tests compare whole sentences, so a changed text here has to be changed in
    // the expectations too.
    GroupActionsTest() {
        client.context(contexts::AvatarShop, avatarShop)
            .context(contexts::ShopOpener, opener)
            .context(contexts::Billing, billing)
            // The fixture's groups bundle grows.
            .texts("groups",
                   {{"GroupCreation_CreateFault_NotEnoughCharacters",
                     "Your chosen name for the group is to short. You need at least 3 letters."},
                    {"Group_Creation_BadWord_Warning", "The name {0} is not allowed."},
                    {"Group_Creation_Confirmation", "Found the group for {0}?"},
                    {"GroupCreationFault_NameContainsInvalidChars",
                     "We are sorry, but special character aren't allowed. Please try again without using them!"},
                    {"GroupInvitation_SuccessDialog_Text", "You have successfully invited {0} to your group."},
                    {"GroupInvitation_FaultDialog_Text", "The invitation failed."}})
            .texts(
                "alert",
                {{"GroupInvitationAcceptWhileBeingInGroup",
                  "We are sorry, but you cannot accept this invitation as you are already a member of another group."},
                 {"GroupInvitation_Fault_InviteYourOwn_Text", "You cannot invite yourself!"},
                 {"GroupInvitation_Fault_InviteMemberOfOwnGroup_Text", "{0} is still a member of your group!"},
                 {"GroupInvitation_Fault_MaxMemberReached",
                  "Your group has reached it's maximum of members! You cannot invite {0}."},
                 {"GroupInvitation_Fault_CoolDown", "Wait {0}."},
                 {"GroupInvitation_Fault_AlreadyInvitedToGroup",
                  "Someone in your group has already invited {0} to join your group."},
                 {"GroupInvitation_Fault_InviteBlocked", "{0} does not accept any group invitations."}});
    }

    // Makes the mediator anew for each window and ends with the fixture's pointers on the new one.
    // The window is fetched after createContext, once the mediator belongs to a context. The
    // suffix completes the context name, which contextAlive() looks up again.
    void makeWindow(const char* suffix = "g1") {
        mediator = std::make_shared<GroupsMediator>();
        context = client.facade().createContext(Text(std::string(groups::GroupsController::WINDOW_PREFIX) + suffix),
                                                Text(), {}, {mediator});
        window = mediator->flexView();
    }
    // Tells whether the window's context still exists, which is how tests see that an action ended
    // the window.
    bool contextAlive(const char* suffix = "g1") const {
        return client.facade().contextExists(Text(std::string(groups::GroupsController::WINDOW_PREFIX) + suffix));
    }
    // Opens the own group g1 (the viewer's role given) with Al, Bo and Cy.
    void openOwn(const char* role = "LEADER") {
        makeWindow();
        // The user's membership is set before openView(), and the server's answers that follow
        // agree with it. A different role in one of them would test a mismatch instead of an own
        // group.
        memberOf("g1", role);
        mediator->openView();
        client.answer(client.last("getMyGroupMemberInfo"), Value(membership("g1", role)));
        client.answer(client.last("getOwnGroup"),
                      Value(group("g1", "Kalvo Crew",
                                  {{7, "Al", role, 10, 0}, {8, "Bo", "MEMBER", 5, 0}, {9, "Cy", "MEMBER", 1, 0}})));
        // Null stands for a group without challenge data. This is the last of the three answers;
        // the frame after it lets the views settle before a test touches them.
        client.answer(client.last("getGroupChallengeOverview"), Value::null());
        ui.runFrames(1);
    }
    // Opens the creation view with the product "group" answered.
    void openCreation(std::shared_ptr<ProductImpl> product = groupProduct()) {
        // The suffix "new" and a membership without a group lead to the creation view. The product
        // list is asked for after the membership answer, so the frame in between has to run before
        // that call can be answered.
        makeWindow("new");
        memberOf(nullptr, "NONE");
        mediator->openView();
        client.answer(client.last("getMyGroupMemberInfo"), Value(membership(nullptr, "NONE")));
        ui.runFrames(1);
        auto list = std::make_shared<Array>();
        list->push(Value(std::static_pointer_cast<Object>(product)));
        client.answer(client.last("getProductsBySku"), Value(list));
        ui.runFrames(1);
    }
    // Raised on the window itself, as a bubbling event, in place of the view that would normally
    // send it.
    void raise(const char* type, Value data = Value::null()) {
        window->dispatchEvent(std::make_shared<GroupsViewEvent>(Text(type), std::move(data), true));
    }
    // The creation box's name as typed, then create.
    void create(const std::string& name) {
        // The field is emptied and focused first, then the name goes in as key input, so the box's
        // own text handling runs as it does for a user. The frame lets it take effect before the
        // click.
        auto box = mediator->creationBox();
        box->groupNameInput()->setText(Text(""));
        box->groupNameInput()->setFocus();
        ui.type(name);
        ui.runFrames(1);
        click(*box->createGroupButton());
    }
    // Empty text means that no dialog is open, so a single comparison covers both the message and
    // its absence.
    std::string infoText() const { return mediator->infoDialog() ? mediator->infoDialog()->text().str() : ""; }
    // A failed ASSERT leaves just this helper, not the test that called it; the calls after it
    // still run and may report failures of their own.
    void answerYes() {
        ASSERT_TRUE(mediator->confirmLayer());
        click(*mediator->confirmLayer()->confirmButton());
    }
    void answerNo() {
        ASSERT_TRUE(mediator->confirmLayer());
        click(*mediator->confirmLayer()->cancelButton());
    }
    // Confirms the open information dialog. Several tests need this step because the controls
    // behind the dialog come back after OK.
    void ok() {
        ASSERT_TRUE(mediator->infoDialog());
        click(*mediator->infoDialog()->confirmButton());
    }

    // Two separate recorders of one class, so a test can tell whether a call went to the avatar
    // shop or to the opener of the other two.
    std::shared_ptr<Shops> avatarShop = std::make_shared<Shops>();
    std::shared_ptr<Shops> opener = std::make_shared<Shops>();
    std::shared_ptr<Billing> billing = std::make_shared<Billing>();
    // Replaced by each makeWindow(). A pointer a test took from an earlier window does not follow
    // to the new one.
    std::shared_ptr<GroupsMediator> mediator;
    std::shared_ptr<IContextFacade> context;
    std::shared_ptr<GroupsWindow> window;
};

// --- founding

TEST_F(GroupActionsTest, FoundingAsksThePriceBuysUploadsThePictureAndShowsTheGroupInTheSameWindow) {
    openCreation();
    create("Kalvo Fans");
    ASSERT_TRUE(mediator->confirmLayer()) << "the question comes first";
    EXPECT_NE(mediator->confirmLayer()->text().str().find("Found the group for 500"), std::string::npos)
        << mediator->confirmLayer()->text().str();
    EXPECT_EQ(client.count("buyAndCreateGroup"), 0u);
    // A picture chosen: it is uploaded in three sizes once the group is bought.
    auto picture = std::make_shared<platform::BitmapData>(300, 150, false, 0xFF2080E0);
    // The event is raised by hand because it carries a picture, which create() does not supply.
    // The question from create() is still open at this point, and the count after the answer shows
    // that the two requests lead to one purchase.
    mediator->creationBox()->dispatchEvent(std::make_shared<GroupsViewEvent>(
        Text(GroupsViewEvent::CREATE_GROUP),
        object({{"name", Value(Text("Kalvo Fans"))},
                {"image", Value(std::make_shared<platform::ByteArray>(
                              groups::GroupUtils::resizeAndCompress(picture, 300, 300)))},
                {"costs", Value(Text("500 Coins"))},
                {"product", Value(std::static_pointer_cast<Object>(groupProduct()))}}),
        true));
    answerYes();
    // A question answers once: a second confirm sends nothing more.
    EXPECT_FALSE(mediator->confirmLayer());
    // The first argument is the product's sku, the second the name of the group.
    ASSERT_EQ(client.count("buyAndCreateGroup"), 1u);
    EXPECT_EQ(client.last("buyAndCreateGroup").args.at(0).asText(), "group");
    EXPECT_EQ(client.last("buyAndCreateGroup").args.at(1).asText(), "Kalvo Fans");
    // The answer to the purchase is what starts the upload; until then no setPicture call is
    // expected.
    client.answer(client.last("buyAndCreateGroup"), Value::null());
    ASSERT_EQ(client.count("setPicture"), 1u);
    std::vector<std::pair<int, int>> sizes;
    // Each argument is a compressed image. Decoding it checks the real pixel size and not just
    // that three byte arrays were sent.
    for (const Value& jpeg : client.last("setPicture").args) {
        auto bytes = jpeg.as<platform::ByteArray>();
        ASSERT_TRUE(bytes);
        auto decoded = platform::ImageDecoder::decode(bytes->view());
        sizes.emplace_back(decoded->width(), decoded->height());
    }
    std::vector<std::pair<int, int>> fitted;
    // The picture is twice as wide as high, so fitting it into a square of 40 gives 40 x 20. The
    // literal check below pins that pair, since the comparison before it relies on the same helper
    // the upload may use.
    for (uint32_t side : {40u, 110u, 150u}) fitted.push_back(groups::GroupUtils::fittedSize(300, 150, side, side));
    EXPECT_EQ(sizes, fitted);
    EXPECT_EQ(fitted.front(), (std::pair<int, int>{40, 20}));
    client.answer(client.last("setPicture"), Value::null());
    // After the upload the window loads the group like any other: membership, own group,
    // challenge. Each call has to be answered before the next one can be found with last().
    client.answer(client.last("getMyGroupMemberInfo"), Value(membership("g5", "LEADER")));
    client.answer(client.last("getOwnGroup"), Value(group("g5", "Kalvo Fans", {{7, "Al", "LEADER", 0, 0}})));
    client.answer(client.last("getGroupChallengeOverview"), Value::null());
    EXPECT_TRUE(contextAlive("new")) << "the same window";
    EXPECT_FALSE(mediator->creationBox());
    EXPECT_EQ(window->title(), "Kalvo Fans");

    // A picture that cannot be read: no upload, the group is still shown.
    context->deleteContext();
    // Opens under the same context name as before, which is free again after the deletion above.
    openCreation();
    mediator->creationBox()->dispatchEvent(std::make_shared<GroupsViewEvent>(
        Text(GroupsViewEvent::CREATE_GROUP),
        object({{"name", Value(Text("Odd Pics"))},
                {"image", Value(std::make_shared<platform::ByteArray>(std::vector<uint8_t>{1, 2, 3}))},
                {"costs", Value(Text("500"))},
                {"product", Value(std::static_pointer_cast<Object>(groupProduct()))}}),
        true));
    answerYes();
    client.answer(client.last("buyAndCreateGroup"), Value::null());
    // Still the one upload of the first founding, as the recorded calls were not cleared in
    // between.
    EXPECT_EQ(client.count("setPicture"), 1u);
    // Without a picture to send, the answer to the purchase leads directly to the membership call.
    EXPECT_EQ(client.operations().back(), "getMyGroupMemberInfo");
}

// Runs one founding per row, each in a fresh window, and checks how far it gets: refused name,
// question, coin purchase, buying call, and the server's fault. It also checks which controls can
// be used afterwards.
TEST_F(GroupActionsTest, FoundingStopsWhereTheNameThePriceOrTheServerSaysNo) {
    // The defaults describe a user without VIP who has 1000 coins, is asked, says yes and gets no
    // fault. A row names just what differs, plus the outcome it expects.
    struct Case {
        const char* what;
        std::string name;
        const char* vip = "NONE";
        int32_t coins = 1000;
        const char* priceAttribute = "price";
        const char* fault = nullptr;  // the purchase's fault code
        bool billingOn = true;
        bool bought = false;    // buyAndCreateGroup sent
        std::string text = {};  // the information dialog shown, "" for none
        bool question = true;   // the question was asked (and answered yes unless "no")
        bool sayNo = false;
        int billingShown = 0;
        // Compared in rows without a fault. With a fault the loop itself expects a disabled button
        // until the name is edited.
        bool createEnabled = true;  // the create button afterwards
    };
    // The price is 500 coins. With 450 a VIP can buy and another user cannot, and 499 is one coin
    // short. With "dimesPrice" a balance of 0 coins does not stop the purchase. The name "  ab  "
    // is six characters long but is refused as too short, so the blanks around it do not count.
    const Case cases[] = {
        {.what = "bad word", .name = "darn fans", .text = "The name darn fans is not allowed.", .question = false},
        {.what = "no", .name = "Kalvo Fans", .sayNo = true},
        {.what = "VIP between VIP and full price", .name = "Kalvo Fans", .vip = "VIP", .coins = 450, .bought = true},
        {.what = "no VIP at that balance", .name = "Kalvo Fans", .coins = 450, .billingShown = 1},
        {.what = "too few coins", .name = "Kalvo Fans", .coins = 499, .billingShown = 1},
        {.what = "too few coins without billing", .name = "Kalvo Fans", .coins = 10, .billingOn = false},
        {.what = "dimes", .name = "Kalvo Fans", .coins = 0, .priceAttribute = "dimesPrice", .bought = true},
        {.what = "taken",
         .name = "Kalvo Fans",
         .fault = "IllegalArgument.GroupAlreadyExists",
         .bought = true,
         .text = "We are sorry, but a group with this name already exists!",
         .createEnabled = false},
        {.what = "invalid",
         .name = "Kalvo Fans",
         .fault = "IllegalArgument.GroupNameInvalidChars",
         .bought = true,
         .text = "We are sorry, but special character aren't allowed. Please try again without using them!",
         .createEnabled = false},
        {.what = "in a group",
         .name = "Kalvo Fans",
         .fault = "IllegalArgument.AlreadyInGroup",
         .bought = true,
         .text = "We are sorry, but you cannot accept this invitation as you are already a member of another group.",
         .createEnabled = false},
        {.what = "other",
         .name = "Kalvo Fans",
         .fault = "Server.Error",
         .bought = true,
         .text = "Something went wrong.",
         .createEnabled = false},
        {.what = "too short",
         .name = "  ab  ",
         .text = "Your chosen name for the group is to short. You need at least 3 letters.",
         .question = false,
         .createEnabled = false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied per row so that the counts below start at zero.
        client.rpcCalls().calls.clear();
        // Id 7 is the user of these tests, so this sets the VIP level the price check will find.
        profiles->add(7, c.vip);
        user->coins = c.coins;
        badwords->bad = {"darn"};
        billing->shown = 0;
        // Set explicitly both ways, so a row does not inherit the setting of the row before it.
        if (c.billingOn)
            features::enable(features::billing);
        else
            features::disable(features::billing);
        openCreation(groupProduct(c.priceAttribute));
        create(c.name);
        // The question comes up even when the coins will not suffice; the balance matters after
        // yes. Just the refused names stop before it.
        EXPECT_EQ(mediator->confirmLayer() != nullptr, c.question);
        if (c.question) c.sayNo ? answerNo() : answerYes();
        EXPECT_EQ(client.count("buyAndCreateGroup"), c.bought ? 1u : 0u);
        if (c.bought && c.fault) client.fail(client.last("buyAndCreateGroup"), c.fault);
        EXPECT_EQ(infoText(), c.text);
        EXPECT_EQ(billing->shown, c.billingShown);
        const auto& box = mediator->creationBox();
        ASSERT_TRUE(box);
        // The dialog is confirmed before the box is checked, since the box is expected to be
        // usable again once the user has read the message.
        if (mediator->infoDialog()) ok();
        // The purchase is left unanswered here on purpose: the name field has to stay locked while
        // it is under way. The context is deleted by hand, as no answer will end this window's
        // wait.
        if (c.bought && !c.fault) {
            // Bought: the box waits for the answer.
            EXPECT_FALSE(box->groupNameInput()->enabled());
            context->deleteContext();
            continue;
        }
        EXPECT_TRUE(box->groupNameInput()->enabled()) << "the box takes a new name";
        if (!c.fault) {
            EXPECT_EQ(box->createGroupButton()->enabled(), c.createEnabled);
        }
        // The server refused this very name, so sending it unchanged is blocked. One more typed
        // letter makes it a new name and frees the button.
        if (c.fault) {
            EXPECT_FALSE(box->createGroupButton()->enabled()) << "until the name is edited";
            box->groupNameInput()->setFocus();
            ui.type("s");
            EXPECT_TRUE(box->createGroupButton()->enabled());
        }
        // Frees the context name for the next row.
        context->deleteContext();
    }
}

// Covers two failures where the outcome is uncertain: a purchase whose answer got lost, and a name
// that could not be tested against the bad words.
TEST_F(GroupActionsTest, ALostPurchaseAnswerAsksTheMembershipAgainAndNoNameIsBoughtWithoutTheList) {
    openCreation();
    create("Kalvo Fans");
    answerYes();
    // This code reports a failed transmission and not a refusal, so the server may have carried
    // out the purchase. Hence the call is not repeated and the membership is asked for again.
    client.fail(client.last("buyAndCreateGroup"), "Client.Error.MessageSend");
    EXPECT_EQ(infoText(), "Something went wrong.");
    EXPECT_EQ(client.count("buyAndCreateGroup"), 1u) << "never sent again";
    EXPECT_EQ(client.operations().back(), "getMyGroupMemberInfo") << "the group may exist now";
    // Unlike after a refusal by the server, the name is not known to be bad, so the button stays
    // usable.
    EXPECT_TRUE(mediator->creationBox()->createGroupButton()->enabled());
    ok();
    context->deleteContext();

    // With the list unavailable the founding stops before the question and shows the general
    // error, rather than letting an untested name through.
    badwords->unavailable = true;
    openCreation();
    create("Kalvo Fans");
    EXPECT_FALSE(mediator->confirmLayer());
    EXPECT_EQ(infoText(), "Something went wrong.");
    EXPECT_TRUE(mediator->creationBox()->createGroupButton()->enabled());
}

// --- questions and shops

TEST_F(GroupActionsTest, LeaveDeleteKickAndLeadershipAskFirstAndActOnceOnYes) {
    // Leave: no sends nothing; yes leaves, clears the membership and ends the window.
    openOwn("MEMBER");
    // The first round is answered with no and has to leave the window open, because the second
    // round raises the same event in it.
    raise(GroupsViewEvent::LEAVE_GROUP);
    EXPECT_EQ(mediator->confirmLayer()->resource(), "Warning_Layer_UserWantsToLeave");
    answerNo();
    EXPECT_EQ(client.count("leave"), 0u);
    raise(GroupsViewEvent::LEAVE_GROUP);
    answerYes();
    ASSERT_EQ(client.count("leave"), 1u);
    // The membership is cleared and the window ended in response to this answer, not on the click
    // itself.
    client.answer(client.last("leave"), Value::null());
    EXPECT_TRUE(user->membership->groupId().isNull());
    EXPECT_FALSE(user->membership->groupRole());
    EXPECT_FALSE(contextAlive());

    // Delete: only the leader is asked; the membership goes as after leaving.
    openOwn("COLEADER");
    // A co-leader raising the event gets no question at all, so the role test lies in the mediator
    // and not just in the button's visibility.
    raise(GroupsViewEvent::DELETE_GROUP);
    EXPECT_FALSE(mediator->confirmLayer());
    // Nothing was asked, so the window is still open and has to go before openOwn() uses its name
    // again.
    context->deleteContext();
    openOwn("LEADER");
    raise(GroupsViewEvent::DELETE_GROUP);
    EXPECT_EQ(mediator->confirmLayer()->resource(), "Warning_Layer_LeaderWantsToDeleteGroup");
    answerYes();
    client.answer(client.last("deleteGroup"), Value::null());
    EXPECT_TRUE(user->membership->groupId().isNull());
    EXPECT_FALSE(contextAlive());

    // Kick and leadership: the member table's handler runs once on yes, never on no.
    openOwn("LEADER");
    // Counts runs of the handler that travels in the event data. The mediator calls it on yes and
    // needs no request of its own here.
    int kicks = 0;
    auto handler = std::make_shared<Function>([&](Args) {
        ++kicks;
        return Value();
    });
    for (const char* type : {GroupsViewEvent::KICK_USER_FROM_GROUP, GroupsViewEvent::PROMOTE_USER_GROUP}) {
        raise(type, object({{"confirmHandler", Value(std::static_pointer_cast<Object>(handler))}}));
        answerNo();
        raise(type, object({{"confirmHandler", Value(std::static_pointer_cast<Object>(handler))}}));
        // The layer is kept because the mediator lets go of it after the answer. The click after
        // answerYes() then hits a question that is already answered and must not run the handler
        // again.
        auto layer = mediator->confirmLayer();
        answerYes();
        click(*layer->confirmButton());
    }
    // Two event types, each with one no, one yes and one late click, give one run apiece.
    EXPECT_EQ(kicks, 2);

    // A window showing another group than the user's own asks nothing.
    memberOf("g7", "LEADER");
    // The user now belongs to g7 while the window still shows g1. Being a leader in g7 gives no
    // rights over g1, so none of the three events may open a question.
    mediator->proxy()->setVisitingMemberInfo(membership("g7", "LEADER"));
    for (const char* type :
         {GroupsViewEvent::LEAVE_GROUP, GroupsViewEvent::DELETE_GROUP, GroupsViewEvent::KICK_USER_FROM_GROUP}) {
        raise(type, object({{"confirmHandler", Value(std::static_pointer_cast<Object>(handler))}}));
        EXPECT_FALSE(mediator->confirmLayer()) << type;
    }
}

// Through the recording double of the window's requests: a confirmed leave or deletion is one
// request, made by the mediator; nothing goes to the group service past it.
TEST_F(GroupActionsTest, LeavingAndDeletingAreOneRequestEachOnYes) {
    // Each row pairs an event with a role that may raise it and the request expected on yes.
    const struct {
        const char* role;
        const char* event;
        const char* request;
    } cases[] = {
        {"MEMBER", GroupsViewEvent::LEAVE_GROUP, "leave"},
        {"LEADER", GroupsViewEvent::DELETE_GROUP, "deleteGroup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        openOwn(c.role);
        auto requests = std::make_shared<Recording<IGroupRequests>>();
        // Put in place after openOwn(), which needs the client's own calls to load the group. From
        // here on the mediator's requests go to the double.
        mediator->setRequests(requests);
        raise(c.event);
        EXPECT_TRUE(requests->recorded().entries().empty());
        answerYes();
        ASSERT_EQ(requests->recorded().entries().size(), 1u);
        // The double writes the method name and then its argument as text, here the responder. One
        // entry shows that neither a second request nor another method was called.
        EXPECT_EQ(requests->recorded().entries()[0], std::string(c.request) + " [object Responder]");
        EXPECT_EQ(client.count(c.request), 0u);
        // The double does not answer, so the request stays pending and the window has to be closed
        // by hand.
        context->deleteContext();
    }
}

// Each tab has to reach its own shop with the same tag for group items, and the window ends once
// the shop opens.
TEST_F(GroupActionsTest, EachShopTabOpensItsShopOnTheGroupItemsAndEndsTheWindow) {
    const std::pair<const char*, std::string> cases[] = {
        {GroupsViewEvent::GROUP_VIEW_CHANGE_SHOP_AVATAR, "openShop virtual:groupitem"},
        {GroupsViewEvent::GROUP_VIEW_CHANGE_SHOP_ROOM, "room virtual:groupitem"},
        {GroupsViewEvent::GROUP_VIEW_CHANGE_SHOP_FURNITURE, "furniture virtual:groupitem"},
    };
    for (const auto& [type, expected] : cases) {
        // A new window per row, since the row before ended its own.
        openOwn();
        avatarShop->calls.clear();
        opener->calls.clear();
        raise(type);
        // Picks the recorder that should have been reached; the avatar tab goes to one context and
        // the other two tabs to the opener.
        const auto& calls =
            std::string(type) == GroupsViewEvent::GROUP_VIEW_CHANGE_SHOP_AVATAR ? avatarShop->calls : opener->calls;
        EXPECT_EQ(calls, std::vector<std::string>{expected});
        EXPECT_FALSE(contextAlive()) << type;
    }
}

// --- inviting

TEST_F(GroupActionsTest, InvitingSearchesOnceAfterTypingAndReportsEveryOutcome) {
    // An officer sees the invitation view. The group holds Al, the user himself, and the members
    // Bo and Cy, which the refusals below rely on.
    openOwn("OFFICER");
    auto invite = testing::named<groups::InviteUserView>(*window->groupsInfoPanel(), "inviteUserView");
    ASSERT_TRUE(invite->visible());
    auto box = testing::named<SearchComboBox>(*invite, "kalvoUserName");
    box->setText(Text(""));
    box->textInput()->setFocus();
    // Five keys with 100 ms after each make 500 ms since the first key, yet no search has gone
    // out: each key starts the wait again. After the last key 100 ms have passed, and the 400 ms
    // below complete its 500.
    for (char c : std::string("annab")) {
        ui.type(std::string(1, c));
        ui.clock().advance(100);
        ui.runFrames(1);
    }
    EXPECT_EQ(client.count("searchProfilesSortedByNick"), 0u);
    ui.clock().advance(400);
    ui.runFrames(1);
    ASSERT_EQ(client.count("searchProfilesSortedByNick"), 1u) << "one search 500 ms after the last key";
    auto request = client.last("searchProfilesSortedByNick").args.at(0).as<ProfileSearchRequest>();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->nickname(), "annab");

    // Makes a search hit with just an id and a name, the two values the invitation works with.
    auto profile = [](int32_t id, const char* name) {
        auto p = std::make_shared<BaseProfileInfo>();
        p->setProfileId(static_cast<uint32_t>(id));
        p->setName(Text(name));
        return Value(std::static_pointer_cast<Object>(p));
    };
    // One hit per outcome, in index order: 0 is a member, 1 the user himself, 2 somebody outside
    // the group.
    auto items = std::make_shared<platform::ArrayCollection>(
        ValueList{profile(8, "Bo"), profile(7, "Al"), profile(20, "Annabel")});
    client.answer(client.last("searchProfilesSortedByNick"), object({{"items", Value(items)}}));
    ASSERT_EQ(invite->userSearchResult(), items);
    EXPECT_EQ(box->text(), "annab") << "the typed text stays";

    // A member or oneself: no call.
    box->setSelectedIndex(0);
    // The button is reset by hand because the selection is set in code and not by a user's choice
    // in the list.
    invite->resetAddButton();
    click(*testing::named<platform::Button>(*invite, "addKalvoUserButton"));
    EXPECT_EQ(infoText(), "Bo is still a member of your group!");
    // The button stays off while the message is open, which blocks a second click on the same
    // name.
    EXPECT_FALSE(testing::named<platform::Button>(*invite, "addKalvoUserButton")->enabled());
    ok();
    EXPECT_TRUE(testing::named<platform::Button>(*invite, "addKalvoUserButton")->enabled()) << "back after OK";
    box->setSelectedIndex(1);
    click(*testing::named<platform::Button>(*invite, "addKalvoUserButton"));
    EXPECT_EQ(infoText(), "You cannot invite yourself!");
    ok();
    // Both refusals were decided from what the window already knows, without asking the server.
    EXPECT_EQ(client.count("invite"), 0u);

    // Someone else: the server's answer decides the message.
    const std::pair<const char*, std::string> outcomes[] = {
        {nullptr, "You have successfully invited Annabel to your group."},
        {"IllegalArgument.AlreadyInGroup", "Annabel is still a member of your group!"},
        {"IllegalArgument.GroupHasNoAvailableSlot",
         "Your group has reached it's maximum of members! You cannot invite Annabel."},
        {"IllegalArgument.GroupInvitationCooldownException", "Wait 04:00:00:00."},
        {"IllegalArgument.AlreadyInvitedToGroup",
         "Someone in your group has already invited Annabel to join your group."},
        {"IllegalArgument.GroupInvitationDisabledException", "Annabel does not accept any group invitations."},
        {"Server.Whatever", "The invitation failed."},
    };
    box->setSelectedIndex(2);
    // A null fault stands for success. The last row has an unknown code and shows that such faults
    // fall back to the general message.
    for (const auto& [fault, text] : outcomes) {
        invite->resetAddButton();
        click(*testing::named<platform::Button>(*invite, "addKalvoUserButton"));
        // Off from the click until the dialog is confirmed, so one invitation cannot be sent twice
        // while its answer is outstanding.
        ASSERT_FALSE(testing::named<platform::Button>(*invite, "addKalvoUserButton")->enabled());
        // The id 20 belongs to Annabel; the server is given the profile's id and not the typed
        // text.
        EXPECT_EQ(platform::toInt32(client.last("invite").args.at(0)), 20);
        if (fault)
            client.fail(client.last("invite"), fault);
        else
            client.answer(client.last("invite"), Value::null());
        EXPECT_EQ(infoText(), text);
        ok();
        EXPECT_TRUE(testing::named<platform::Button>(*invite, "addKalvoUserButton")->enabled());
    }

    // Only the latest search's answer is shown.
    invite->userSearch(Text("a"));
    invite->userSearch(Text("b"));
    // The two searches were the last calls recorded, so the one before the end is the search for
    // "a". This index holds as long as a search makes exactly one call.
    auto late = client.rpcCalls().calls[client.rpcCalls().calls.size() - 2];
    client.answer(
        client.last("searchProfilesSortedByNick"),
        object({{"items", Value(std::make_shared<platform::ArrayCollection>(ValueList{profile(30, "Bea")}))}}));
    // The older search is answered after the newer one. Its result has to be ignored, otherwise
    // the list would show hits for a text that is no longer there.
    client.answer(
        late, object({{"items", Value(std::make_shared<platform::ArrayCollection>(ValueList{profile(31, "Ann")}))}}));
    ASSERT_EQ(invite->userSearchResult()->length(), 1u);
    EXPECT_EQ(invite->userSearchResult()->getItemAt(0).as<IBaseProfileInfo>()->name(), "Bea");
}

// --- the report

TEST_F(GroupActionsTest, TheReportTestsEveryFieldAndReachesSupportOnceTheAddressIsConfirmed) {
    openOwn("MEMBER");
    // Fetched before the report opens, as the same button is checked again after the layer has
    // gone.
    auto reportButton = window->groupsInfoPanel()->leftBoxIn()->reportGroupButton();
    raise(GroupsViewEvent::REPORT_GROUP);
    auto layer = mediator->reportLayer();
    ASSERT_TRUE(layer);
    EXPECT_FALSE(reportButton->enabled());
    EXPECT_EQ(layer->groupName(), "Kalvo Crew");

    // All empty: seven red frames and a red footer, nothing asked.
    layer->send();
    // Walks the fields by number up to FieldCount, so a newly added field is included in this
    // check without a change here.
    for (int f = 0; f < GroupReportLayer::FieldCount; ++f)
        EXPECT_TRUE(layer->isMarked(static_cast<GroupReportLayer::Field>(f))) << f;
    EXPECT_EQ(layer->footerColor(), GroupReportLayer::RED);
    EXPECT_EQ(client.count("validateEmail"), 0u);

    // Filled in, but the check value with a blank: only that frame stays red.
    layer->reasonGroup()->setSelection(layer->reasonButtons().at(1));
    // The fields are found by name in the layer, so renaming one there breaks the lookup here.
    testing::named<platform::TextInput>(*layer, "nameInput")->setText(Text("Ann"));
    testing::named<platform::TextInput>(*layer, "surNameInput")->setText(Text("Lee"));
    testing::named<platform::TextInput>(*layer, "mailInput")->setText(Text("ann@example.org"));
    testing::named<groups::DateSelector>(*layer, "dateSelector")->selectDay(1);
    testing::named<groups::DateSelector>(*layer, "dateSelector")->selectMonth(1);
    testing::named<groups::DateSelector>(*layer, "dateSelector")->selectYear(2000);
    // The check value is read from the label and one blank is appended. The comparison is exact,
    // without trimming, so this near match has to fail.
    testing::named<platform::TextInput>(*layer, "captchaInput")
        ->setText(Text(testing::named<platform::Label>(*layer, "captchaValue")->text().str() + " "));
    // Markup and a line break go in to show further down that the tag reaches the mail as typed.
    testing::named<platform::TextArea>(*layer, "reportText")->setText(Text("<b>rude</b>\r\nname"));
    layer->send();
    EXPECT_TRUE(layer->isMarked(GroupReportLayer::Captcha));
    EXPECT_FALSE(layer->isMarked(GroupReportLayer::Mail));
    EXPECT_FALSE(layer->isMarked(GroupReportLayer::BirthDate));
    // A field that fails locally stops the report before the server is asked about the address.
    EXPECT_EQ(client.count("validateEmail"), 0u);

    // The server refuses the address: its frame and the footer turn red.
    testing::named<platform::TextInput>(*layer, "captchaInput")
        ->setText(testing::named<platform::Label>(*layer, "captchaValue")->text());
    layer->send();
    ASSERT_EQ(client.count("validateEmail"), 1u);
    // Sending clears the red of the attempt before, and the footer shows its normal colour while
    // the answer is awaited.
    EXPECT_EQ(layer->footerColor(), GroupReportLayer::FOOTER_BLUE_GREY);
    client.answer(client.last("validateEmail"), Value(false));
    EXPECT_TRUE(layer->isMarked(GroupReportLayer::Mail));
    EXPECT_EQ(layer->footerColor(), GroupReportLayer::RED);
    // A refused address keeps the layer open with its contents, so the next send() needs no new
    // input.
    EXPECT_EQ(client.count("sendMail"), 0u);

    // Confirmed: one mail to support, the layer goes and the button comes back.
    layer->send();
    // The address is tested again with each send; the earlier refusal is not remembered, and this
    // time the answer is yes.
    client.answer(client.last("validateEmail"), Value(true));
    ASSERT_EQ(client.count("sendMail"), 1u);
    const auto& mail = client.last("sendMail");
    EXPECT_EQ(mail.args.at(0).as<ReceiverType>()->val(), "Support");
    // The subject holds the group's name and id and the name of the reporting user.
    EXPECT_EQ(mail.args.at(1).asText(), "Report of group: Kalvo Crew (ID: g1) by user Al [IMAGE]");
    const std::string body = mail.args.at(2).asText().str();
    EXPECT_NE(body.find("Reporter ID: 7"), std::string::npos);
    EXPECT_NE(body.find("firstName: Ann"), std::string::npos);
    // Day 1, month 1 and year 2000 come out as January 1, so the selector counts months from one.
    EXPECT_NE(body.find("birthday: Sat Jan 1 2000"), std::string::npos);
    EXPECT_NE(body.find("message: <b>rude</b>"), std::string::npos);
    EXPECT_FALSE(mediator->reportLayer());
    EXPECT_TRUE(reportButton->enabled());

    // Cancelled: only "close", nothing validated.
    raise(GroupsViewEvent::REPORT_GROUP);
    // Cancelling has to free the report button in the same way as sending does, or the group could
    // not be reported again from this window.
    mediator->reportLayer()->cancel();
    EXPECT_FALSE(mediator->reportLayer());
    EXPECT_TRUE(reportButton->enabled());
    // The two validations are those of the refused and the confirmed address; the cancelled report
    // added none.
    EXPECT_EQ(client.count("validateEmail"), 2u);
}

TEST(GroupReportLayerEmailTest, TheAddressTestFindsALowerCasePartAnywhere) {
    const std::pair<const char*, bool> cases[] = {
        {"ann@example.org", true},
        {"ANN.lee@example.org", true},  // capitals early, a small letter before "@"
        {"anN@example.org", false},     // a capital right before "@"
        {"ann@Example.org", false},     // a capital right after "@"
        {"ann@example.Org", false},     // a capital right after the dot
        {"see: ann_l-1@mail.example.co.uk!", true},
        {"ann@example", false},
        {"@example.org", false},
        {"ann@example.o", false},
        {"", false},
    };
    for (const auto& [address, valid] : cases)
        EXPECT_EQ(GroupReportLayer::isValidEmail(Text(address)), valid) << address;
    // The argument counts milliseconds from the start of 1970. 951782400000 divided by 86400000 is
    // exactly 11016 days, which leads to February 29 and so covers a leap day.
    EXPECT_EQ(GroupReportLayer::dateOnlyText(0), "Thu Jan 1 1970");
    EXPECT_EQ(GroupReportLayer::dateOnlyText(951782400000.0), "Tue Feb 29 2000");
}

}  // namespace
}  // namespace kalvo
