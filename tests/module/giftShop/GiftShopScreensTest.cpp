// The gift shop's screens without a shop behind them: the message field and its counter, the
// category bar, the message layer's fade, the grant amount and its validation against the balance.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/forms/FormValidationUtil.h"
#include "domain/forms/Forms.gen.h"
#include "module/giftShop/GiftGrantCanvas.h"
#include "module/giftShop/GiftShopAlertPreviewCanvas.h"
#include "module/giftShop/GiftShopCanvas.h"
#include "module/giftShop/ShopCategoryChangeEvent.h"
#include "module/giftShop/UserBalanceValidator.h"
#include "platform/display/FocusEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextInput.h"
#include "support/ui/UITestStage.h"
#include "uikit/Button.h"
#include "uikit/IconToggleButtonBar.h"
#include "uikit/KalvoTextAreaInputMX.h"
#include "uikit/TabConfig.h"

namespace kalvo::giftShop {
namespace {

// Expected word for word in both the field and the form.
const std::string kDefault = "Just for you! A gift to brighten your day.";

// A user that supplies a balance and nothing more, which is all the validator test gives it.
class BalanceOnly : public IUserData::Unbuilt {
public:
    explicit BalanceOnly(int32_t balance) : balance_(balance) {}
    int32_t balance() override { return balance_; }

private:
    int32_t balance_;
};

// Turns null into an empty string, so the comparisons here do not tell a null text from an empty
// one.
std::string text(const Text& t) {
    return t.isNull() ? std::string() : t.str();
}

// Each test gets a stage of its own, so no canvas or focus carries over.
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
    // The preview takes its limit from the form; the counter starts from this number.
    EXPECT_EQ(preview->maxCharLength(), 250);
    EXPECT_EQ(text(field->text()), kDefault);
    EXPECT_EQ(text(form->descriptionClient()), kDefault);
    EXPECT_FALSE(preview->charactersLeftLabel()->visible());

    // Sent by hand, this only tells the field about focus. Typing needs the setFocus() further
    // down.
    field->dispatchEvent(std::make_shared<platform::FocusEvent>(Text(platform::FocusEvent::FOCUS_IN)));
    EXPECT_EQ(text(field->text()), "");
    EXPECT_TRUE(preview->charactersLeftLabel()->visible());
    EXPECT_EQ(text(preview->charactersLeftLabel()->text()), "250 characters available");
    // Focus writes nothing into the form.
    EXPECT_EQ(text(form->descriptionClient()), kDefault);

    // Directs the typed characters to this field. It was emptied by the focus event, so the 255
    // typed characters are its whole text.
    field->setFocus();
    ui.type(std::string(255, 'x'));
    // The limit does not cut the text. The count left would be 250 - 255 = -5 and is held at 0,
    // while the form gets all 255 characters for its validators to object to.
    EXPECT_EQ(preview->charLength(), 255);
    EXPECT_EQ(preview->charactersLeft(), 0);
    EXPECT_EQ(text(form->descriptionClient()).size(), 255u);
    int errors = 0;
    // Adds up the errors of all the form's validators; results that are no error do not count.
    for (const auto& entry : form->validators())
        for (const auto& result : entry.validator->validate()) errors += result.isError ? 1 : 0;
    EXPECT_EQ(errors, 1) << "255 characters break the declared 250";

    // Focus out keeps a typed text; an emptied field gets the default back and hides the counter.
    field->dispatchEvent(std::make_shared<platform::FocusEvent>(Text(platform::FocusEvent::FOCUS_OUT)));
    EXPECT_EQ(text(field->text()).size(), 255u);
    // Emptying alone does not bring the default back; the focus event that follows does.
    field->setText(Text(""));
    field->dispatchEvent(std::make_shared<platform::FocusEvent>(Text(platform::FocusEvent::FOCUS_OUT)));
    EXPECT_EQ(text(field->text()), kDefault);
    EXPECT_FALSE(preview->charactersLeftLabel()->visible());
    // The form and the view hold each other until the view lets the form go.
    preview->dispose();
}

TEST_F(GiftShopScreensTest, ASecondFormTakesTheFirstOnesValidatorsAway) {
    auto preview = ui.add(std::make_shared<GiftShopAlertPreviewCanvas>());
    ui.runFrames(1);
    auto first = std::make_shared<GiftUser2UserForm>();
    auto second = std::make_shared<GiftUser2PetForm>();
    preview->setForm(first);
    // Gives the later check its meaning: a list that was empty from the start would pass it as
    // well.
    ASSERT_FALSE(first->validators().empty());
    preview->setForm(second);
    EXPECT_TRUE(first->validators().empty());
    EXPECT_FALSE(second->validators().empty());
    // The second form is of another type, and the limit it leads to is again 250.
    EXPECT_EQ(preview->maxCharLength(), 250);
    preview->dispose();
}

TEST_F(GiftShopScreensTest, TheBalanceValidatorTakesWholeAmountsFromOneUpToTheBalance) {
    struct Case {
        const char* amount;
        bool valid;
    };
    // The balance of 100 is itself allowed and 101 is not. "00050" counts as 50 despite its zeros,
    // and the empty text is refused.
    const Case cases[] = {{"100", true}, {"101", false}, {"0", false}, {"00050", true}, {"", false}, {"1", true}};
    UserBalanceValidator validator;
    validator.setAuthUser(std::make_shared<BalanceOnly>(100));
    for (const Case& c : cases) {
        const auto results = validator.check(Value(Text(c.amount)));
        // No results means valid.
        EXPECT_EQ(results.empty(), c.valid) << '"' << c.amount << '"';
        // The first character of "" is the terminating zero, so the empty amount skips the wording
        // check. rfind with position 0 can only match at the start, which makes it a test for the
        // prefix.
        if (!c.valid && *c.amount) {
            EXPECT_EQ(text(results.at(0).errorMessage).rfind("Please enter an amount", 0), 0u);
        }
    }
}

TEST_F(GiftShopScreensTest, TheAmountFieldTakesDigitsOnlyAndAtMostFive) {
    auto grant = ui.add(std::make_shared<GiftGrantCanvas>());
    ui.runFrames(1);
    auto field = grant->amountField();
    // No user is set on this panel, so the test shows and enables the field itself before typing.
    field->setVisible(true);
    field->setEnabled(true);
    ui.runFrames(1);
    field->setFocus();
    // The "a" is dropped without using up a place: 1, 2, 3, 4 and 5 fill the field, then 6 and 7
    // are refused. Counting the "a" would have left 1234.
    ui.type("12a34567");
    EXPECT_EQ(text(field->text()), "12345");
    EXPECT_EQ(grant->currentAmount(), 12345);
}

TEST_F(GiftShopScreensTest, ABarClickRaisesOneCategoryChangeWithThatTabAndLeavesTheStateAlone) {
    auto canvas = ui.add(std::make_shared<GiftShopCanvas>());
    canvas->setWidth(448);
    canvas->setHeight(440);
    auto tabs = std::make_shared<ArrayCollection>();
    for (const char* label : {"first", "second", "third"})
        tabs->addItem(Value(std::make_shared<TabConfig>(Text(label))));
    canvas->setTabConfigs(tabs);
    ui.runFrames(2);
    std::vector<TabConfigPtr> heard;
    std::vector<bool> bubbling;
    auto listener = canvas->addEventListener(Text(ShopCategoryChangeEvent::SHOP_CATEGORY_CHANGE), [&](Event& e) {
        // The cast is unchecked and relies on events of this type being ShopCategoryChangeEvent
        // objects.
        heard.push_back(static_cast<ShopCategoryChangeEvent&>(e).tabConfig);
        // True only if the event both bubbles and can be cancelled.
        bubbling.push_back(e.bubbles() && e.cancelable());
    });
    auto button = canvas->toggleButtonBar()->getChildAt(1);
    // A point just inside the second button, converted because the click is given in stage
    // coordinates.
    const auto at = button->localToGlobal({4, 4});
    ui.click(at.x, at.y);
    // Stops the test before heard[0] is read from an empty list.
    ASSERT_EQ(heard.size(), 1u);
    // The event must carry the very object from the collection, not one with the same label.
    EXPECT_EQ(heard[0], tabs->getItemAt(1).as<TabConfig>());
    EXPECT_TRUE(bubbling[0]);
    EXPECT_EQ(text(canvas->currentState()), GiftShopCanvas::DEFAULT_STATE);
}

TEST_F(GiftShopScreensTest, TheMessageLayerStaysOverThePageUntilItsFadeEnds) {
    auto canvas = ui.add(std::make_shared<GiftShopCanvas>());
    ui.runFrames(1);
    EXPECT_FALSE(canvas->messageDialogShown());
    canvas->showMessageDialog();
    // Enough frames for the fade-in to end, so that alpha has reached 1.
    ui.runFrames(30);
    EXPECT_TRUE(canvas->messageDialogShown());
    EXPECT_DOUBLE_EQ(canvas->messageCanvas()->alpha(), 1);
    canvas->hideMessageDialog();
    // One frame into the fade-out the layer must still count as shown; it goes only when the
    // effect ends.
    ui.runFrames(1);
    EXPECT_TRUE(canvas->messageDialogShown()) << "still fading";
    ui.runFrames(30);
    EXPECT_FALSE(canvas->messageDialogShown());
    // Send and Cancel act on the layer: send raises "sendGift", bubbling, and changes nothing.
    int sends = 0;
    // A bubbling event adds 1 and any other 100, so a sum of 1 means one event that bubbled.
    auto listener =
        canvas->addEventListener(Text(GiftShopCanvas::SEND_GIFT), [&](Event& e) { sends += e.bubbles() ? 1 : 100; });
    // Sent straight to the button, so it does not matter that the layer is hidden by now.
    canvas->send()->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    EXPECT_EQ(sends, 1);
}

}  // namespace
}  // namespace kalvo::giftShop
