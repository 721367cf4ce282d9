// The gift shop's screens without a shop behind them: the message field and its counter, the
// category bar, the message layer's fade, the grant amount and its validation against the balance.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "core/user/UserDataEventTypes.h"
#include "domain/forms/FormValidationUtil.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "module/giftShop/events/ShopCategoryChangeEvent.h"
#include "module/giftShop/model/UserBalanceValidator.h"
#include "module/giftShop/view/GiftGrantCanvas.h"
#include "module/giftShop/view/GiftShopAlertPreviewCanvas.h"
#include "module/giftShop/view/GiftShopCanvas.h"
#include "platform/display/FocusEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/value/ItemPendingError.h"
#include "support/ui/Named.h"
#include "support/ui/UITestStage.h"
#include "uikit/model/TabConfig.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/IconToggleButtonBar.h"
#include "uikit/view/controls/KalvoTextAreaInputMX.h"
#include "uikit/view/controls/PatchedText.h"

using kalvo::testing::named;

namespace kalvo::giftShop {
namespace {

// The text an untouched message field shows and the form already carries.
const std::string kDefault = "Just for you! A gift to brighten your day.";

// Enough of a user for the balance validator, which gets its upper limit from here.
class BalanceOnly : public IUserData::Unbuilt {
public:
    explicit BalanceOnly(int32_t balance) : balance_(balance) {}
    int32_t balance() override { return balance_; }

private:
    int32_t balance_;
};

// The profile cache while the own compact profile is still being fetched.
class PendingProfiles : public IProfileHost::Unbuilt {
public:
    // Throws on every call, with a new pending state that nobody here completes. A compact profile
    // can therefore reach the panel only through setBaseProfileInfo().
    std::shared_ptr<IBaseProfileInfo> getBaseProfileInfo(int32_t, bool, bool) override {
        throw ItemPendingError(std::make_shared<platform::PendingState>());
    }
};

// The signed-on user with 500 coins and an own profile that the session may replace.
class OwnUser : public IUserData::Unbuilt {
public:
    // The grant test enters 100, well inside this balance, so the amount is never what keeps the
    // button off.
    int32_t balance() override { return 500; }
    std::shared_ptr<IMyProfileInfo> profile() override { return own; }
    void replaceProfile(std::shared_ptr<MyProfileInfoImpl> profile) {
        // Replaced before the event, so a listener that calls profile() while handling it already
        // gets the new one.
        own = std::move(profile);
        dispatchEvent(std::make_shared<Event>(Text(UserDataEventTypes::PROFILE_CHANGED)));
    }
    // Starts with an id but no compact profile, which is the state the first grant case begins
    // from.
    std::shared_ptr<MyProfileInfoImpl> own = ownProfile();

    static std::shared_ptr<MyProfileInfoImpl> ownProfile() {
        auto profile = std::make_shared<MyProfileInfoImpl>();
        profile->setProfileId(1001);
        return profile;
    }
    // Builds a finished record, so status and level reach the panel in one step. The id matches
    // that of ownProfile().
    static std::shared_ptr<BaseProfileInfo> compact(std::string_view status, int32_t level) {
        auto record = std::make_shared<BaseProfileInfo>();
        record->setProfileId(1001);
        record->setVipStatus(std::make_shared<VipStatus>(Text(status)));
        record->setLevel(level);
        return record;
    }
};

// A null text reads as "", which lets every comparison below work on plain strings.
std::string text(const Text& t) {
    return t.isNull() ? std::string() : t.str();
}

// The stage and its runtime are new for each test and outlive the test's local variables.
class GiftShopScreensTest : public ::testing::Test {
protected:
    testing::UITestStage ui{640, 520};
};

TEST_F(GiftShopScreensTest, TheMessageFieldSwapsTheDefaultTextOnFocusAndCountsDownToZero) {
    auto preview = ui.add(std::make_shared<GiftShopAlertPreviewCanvas>());
    ui.runFrames(1);
    auto form = std::make_shared<GiftUser2UserForm>();
    preview->setForm(form);
    auto field = preview->messageField();
    // The form's own declaration gives the maximum; the untouched field holds the default text.
    EXPECT_EQ(GiftShopAlertPreviewCanvas::declaredMaxLength(*form), 250);
    // 250 comes from the form and not from the view; the counter text further down starts with it.
    EXPECT_EQ(preview->maxCharLength(), 250);
    EXPECT_EQ(text(field->text()), kDefault);
    EXPECT_EQ(text(form->descriptionClient()), kDefault);
    EXPECT_FALSE(preview->charactersLeftLabel()->visible());

    // Only notifies the field. The keyboard focus that ui.type() depends on is set later with
    // setFocus().
    field->dispatchEvent(std::make_shared<platform::FocusEvent>(Text(platform::FocusEvent::FOCUS_IN)));
    EXPECT_EQ(text(field->text()), "");
    EXPECT_TRUE(preview->charactersLeftLabel()->visible());
    EXPECT_EQ(text(preview->charactersLeftLabel()->text()), "250 characters available");
    // Focus writes nothing into the form.
    EXPECT_EQ(text(form->descriptionClient()), kDefault);

    field->setFocus();
    // Five characters more than declared, typed into a field that the focus event has emptied.
    ui.type(std::string(255, 'x'));
    EXPECT_EQ(preview->charLength(), 255);
    // Stops at 0 where 250 - 255 would give -5. The field and the form keep all 255 characters,
    // which leaves the refusal to the validators.
    EXPECT_EQ(preview->charactersLeft(), 0);
    EXPECT_EQ(text(form->descriptionClient()).size(), 255u);
    // Sums over all validators of the form, so the one expected error also says that no other rule
    // objects.
    int errors = 0;
    for (const auto& entry : form->validators())
        for (const auto& result : entry.validator->validate()) errors += result.isError ? 1 : 0;
    EXPECT_EQ(errors, 1) << "255 characters break the declared 250";

    // Focus out keeps a typed text; an emptied field gets the default back and hides the counter.
    field->dispatchEvent(std::make_shared<platform::FocusEvent>(Text(platform::FocusEvent::FOCUS_OUT)));
    EXPECT_EQ(text(field->text()).size(), 255u);
    // Set from code, the field may stay empty for the moment; the default comes back with the
    // focus event after it.
    field->setText(Text(""));
    field->dispatchEvent(std::make_shared<platform::FocusEvent>(Text(platform::FocusEvent::FOCUS_OUT)));
    EXPECT_EQ(text(field->text()), kDefault);
    EXPECT_FALSE(preview->charactersLeftLabel()->visible());
    // The form and the view hold each other until the view lets the form go.
    preview->dispose();
}

// Goes from one form type to another on the same preview, which must leave no validator behind in
// the form it drops.
TEST_F(GiftShopScreensTest, ASecondFormTakesTheFirstOnesValidatorsAway) {
    auto preview = ui.add(std::make_shared<GiftShopAlertPreviewCanvas>());
    ui.runFrames(1);
    auto first = std::make_shared<GiftUser2UserForm>();
    auto second = std::make_shared<GiftUser2PetForm>();
    preview->setForm(first);
    // Without this, a form that never had validators would pass the check for an empty list.
    ASSERT_FALSE(first->validators().empty());
    preview->setForm(second);
    EXPECT_TRUE(first->validators().empty());
    EXPECT_FALSE(second->validators().empty());
    EXPECT_EQ(preview->maxCharLength(), 250);
    // The second form is still attached at this point and has to be let go like any other.
    preview->dispose();
}

TEST_F(GiftShopScreensTest, TheBalanceValidatorTakesWholeAmountsFromOneUpToTheBalance) {
    struct Case {
        const char* amount;
        bool valid;
    };
    // Both ends of the range are covered: 1 and 100 pass, 0 and 101 fail. Leading zeros do no
    // harm, as "00050" is 50.
    const Case cases[] = {{"100", true}, {"101", false}, {"0", false}, {"00050", true}, {"", false}, {"1", true}};
    UserBalanceValidator validator;
    validator.setAuthUser(std::make_shared<BalanceOnly>(100));
    for (const Case& c : cases) {
        const auto results = validator.check(Value(Text(c.amount)));
        EXPECT_EQ(results.empty(), c.valid) << '"' << c.amount << '"';
        // The wording is checked only for a refused amount that has characters; *c.amount is zero
        // for "". rfind(..., 0) returns 0 just when the message begins with the phrase.
        if (!c.valid && *c.amount) {
            EXPECT_EQ(text(results.at(0).errorMessage).rfind("Please enter an amount", 0), 0u);
        }
    }
}

TEST_F(GiftShopScreensTest, TheAmountFieldTakesDigitsOnlyAndAtMostFive) {
    auto grant = ui.add(std::make_shared<GiftGrantCanvas>());
    ui.runFrames(1);
    auto field = grant->amountField();
    // The panel has no user here, and so nothing that would bring the field up; the test does it
    // by hand.
    field->setVisible(true);
    field->setEnabled(true);
    ui.runFrames(1);
    field->setFocus();
    // The letter is skipped and the limit counts kept digits: 1, 2, 3, 4, 5 go in, 6 and 7 do not.
    ui.type("12a34567");
    EXPECT_EQ(text(field->text()), "12345");
    EXPECT_EQ(grant->currentAmount(), 12345);
}

// Opens the panel for a user without the grant right, lets the missing facts arrive in one of four
// ways, and expects the button to turn on each time without the panel being set up again.
TEST_F(GiftShopScreensTest, TheGrantButtonTurnsOnWhenTheVipStatusArrivesInAnyOrder) {
    PendingProfiles profiles;
    // The runtime gets the address of a local variable that dies before ui does, so the release at
    // the end must be reached. The checks in between are EXPECTs, which do not leave the test
    // early.
    ui.runtime().claim<IProfileHost>(&profiles, "one profile cache");
    struct Case {
        const char* name;
        // The own records when the panel gets the user: none of them is a VIP of level 20 yet.
        std::function<void(OwnUser&)> before;
        // What arrives while the panel is open.
        std::function<void(OwnUser&)> arrives;
    };
    // Status and level are both needed. The last case starts at level 30 without VIP status and
    // has no right, and the second ends at exactly level 20, which is enough. VIP, gold and hidden
    // status each appear as an arriving value that counts as VIP.
    const Case cases[] = {
        {"the compact profile arrives after the user", [](OwnUser&) {},  // still being fetched
         [](OwnUser& u) { u.own->setBaseProfileInfo(OwnUser::compact(VipStatus::VIP_VALUE, 30)); }},
        {"the compact profile is replaced",
         [](OwnUser& u) { u.own->setBaseProfileInfo(OwnUser::compact(VipStatus::NONE_VALUE, 12)); },
         [](OwnUser& u) { u.own->setBaseProfileInfo(OwnUser::compact(VipStatus::GOLD_VIP_VALUE, 20)); }},
        {"a refresh in place sets the status before the level",
         [](OwnUser& u) { u.own->setBaseProfileInfo(OwnUser::compact(VipStatus::NONE_VALUE, 12)); },
         [](OwnUser& u) {
             // The very record stored by the step before, cast to the concrete class because its
             // setters are needed.
             auto record = std::dynamic_pointer_cast<BaseProfileInfo>(u.own->baseProfileInfo());
             // At this moment the user is a VIP of level 12, still short of 20. The right comes
             // only with the next line, so a panel that looked again on the status alone would
             // leave the button off.
             record->setVipStatus(std::make_shared<VipStatus>(Text(VipStatus::VIP_VALUE)));
             record->setLevel(30);
         }},
        {"the own profile is replaced",
         [](OwnUser& u) { u.own->setBaseProfileInfo(OwnUser::compact(VipStatus::NONE_VALUE, 30)); },
         [](OwnUser& u) {
             // The new profile is complete before it replaces the old one, so the single
             // PROFILE_CHANGED is all the panel gets to hear.
             auto next = OwnUser::ownProfile();
             next->setBaseProfileInfo(OwnUser::compact(VipStatus::HIDDEN_VALUE, 25));
             u.replaceProfile(next);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new user and a new panel for each case, so no right gained earlier can make a later
        // case pass.
        auto user = std::make_shared<OwnUser>();
        // Has to run before setAuthUser(), so that the panel first meets the user without the
        // right.
        c.before(*user);
        auto grant = ui.add(std::make_shared<GiftGrantCanvas>());
        ui.runFrames(1);
        grant->setAuthUser(user);
        // The balance is handed over separately from the user.
        grant->setUserBalance(user->balance());
        // A valid amount is already in place before the right arrives. That leaves the missing
        // right as the one reason for the disabled button.
        grant->amountField()->setText(Text("100"));
        grant->amountField()->dispatchEvent(std::make_shared<Event>(Text(Event::CHANGE)));
        EXPECT_FALSE(grant->userHasGrantRight());
        EXPECT_FALSE(grant->grantButton()->enabled());

        // No frame is run between this and the checks, so the panel must have updated itself by
        // the time the call returns.
        c.arrives(*user);
        EXPECT_TRUE(grant->userIsVip());
        EXPECT_TRUE(grant->userHasGrantRight());
        // The right also brings the amount field up; here the test does not show it by hand.
        EXPECT_TRUE(grant->amountField()->visible());
        EXPECT_TRUE(grant->grantButton()->enabled()) << "100 of 500 coins";
        EXPECT_EQ(text(grant->grantText()->text()), "Transfer amount");
        // Takes the finished panel off the stage before the next case adds its own.
        ui.stage().removeChild(grant);
    }
    ui.runtime().release<IProfileHost>(&profiles);
}

TEST_F(GiftShopScreensTest, ABarClickRaisesOneCategoryChangeWithThatTabAndLeavesTheStateAlone) {
    auto canvas = ui.add(std::make_shared<GiftShopCanvas>());
    canvas->setWidth(448);
    canvas->setHeight(440);
    // The labels only tell the tabs apart; the check below compares objects.
    auto tabs = std::make_shared<ArrayCollection>();
    for (const char* label : {"first", "second", "third"})
        tabs->addItem(Value(std::make_shared<TabConfig>(Text(label))));
    canvas->setTabConfigs(tabs);
    ui.runFrames(2);
    std::vector<TabConfigPtr> heard;
    std::vector<bool> bubbling;
    auto listener = canvas->addEventListener(Text(ShopCategoryChangeEvent::SHOP_CATEGORY_CHANGE), [&](Event& e) {
        // An unchecked cast, valid because the listener is registered for this event's own type.
        heard.push_back(static_cast<ShopCategoryChangeEvent&>(e).tabConfig);
        bubbling.push_back(e.bubbles() && e.cancelable());
    });
    auto button = canvas->toggleButtonBar()->getChildAt(1);
    // Four units in from the button's corner, turned into stage coordinates for the click.
    const auto at = button->localToGlobal({4, 4});
    ui.click(at.x, at.y);
    // An ASSERT, since the next lines read element 0 of both lists.
    ASSERT_EQ(heard.size(), 1u);
    // Index 1 on both sides: the second button must report the second tab, as the same object.
    EXPECT_EQ(heard[0], tabs->getItemAt(1).as<TabConfig>());
    EXPECT_TRUE(bubbling[0]);
    // The canvas only announces the change. Acting on it is left to whoever listens, so its state
    // must still be the default.
    EXPECT_EQ(text(canvas->currentState()), GiftShopCanvas::DEFAULT_STATE);
}

TEST_F(GiftShopScreensTest, TheMessageLayerStaysOverThePageUntilItsFadeEnds) {
    auto canvas = ui.add(std::make_shared<GiftShopCanvas>());
    ui.runFrames(1);
    EXPECT_FALSE(canvas->messageDialogShown());
    canvas->showMessageDialog();
    // Lets the fade-in run out; the alpha of 1 below would fail in mid-fade.
    ui.runFrames(30);
    EXPECT_TRUE(canvas->messageDialogShown());
    // The layer is looked up by its name among the canvas's parts.
    EXPECT_DOUBLE_EQ(named<platform::Canvas>(*canvas, "messageCanvas")->alpha(), 1);
    canvas->hideMessageDialog();
    // A single frame starts the fade-out without finishing it. The layer is still shown then, and
    // is gone after 30 more.
    ui.runFrames(1);
    EXPECT_TRUE(canvas->messageDialogShown()) << "still fading";
    ui.runFrames(30);
    EXPECT_FALSE(canvas->messageDialogShown());
    // Send and Cancel act on the layer: send raises "sendGift", bubbling, and changes nothing.
    int sends = 0;
    // Adds 100 for an event that does not bubble, so the sum cannot come to 1 unless exactly one
    // bubbling event was raised.
    auto listener =
        canvas->addEventListener(Text(GiftShopCanvas::SEND_GIFT), [&](Event& e) { sends += e.bubbles() ? 1 : 100; });
    // Goes directly to the button and needs no position on the stage, as the layer has faded out
    // by now.
    canvas->send()->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    EXPECT_EQ(sends, 1);
}

}  // namespace
}  // namespace kalvo::giftShop
