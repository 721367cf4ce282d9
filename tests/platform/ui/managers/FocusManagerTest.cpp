#include <gtest/gtest.h>

#include "platform/display/TextField.h"
#include "platform/ui/managers/FocusManager.h"
#include "platform/ui/managers/PopUpManager.h"
#include "support/ui/Screen.h"

namespace kalvo::platform {
namespace {

constexpr uint32_t kTab = FocusManager::kTabKey;

std::shared_ptr<TextField> field(DisplayObjectContainer& into, const char* name, double y = 0) {
    auto f = std::make_shared<TextField>();
    f->setType(TextFieldType::Input);
    f->setName(Text(name));
    f->setWidth(80);
    f->setHeight(20);
    f->setY(y);
    into.addChild(f);
    return f;
}

std::string focusName(Screen& s) {
    InteractiveObject* f = s.ui.stage().focus();
    return f ? f->name().str() : "none";
}

// Tab presses (true: with shift) and the focus after each.
std::vector<std::string> tabs(Screen& s, const std::vector<bool>& shifts) {
    std::vector<std::string> out;
    for (bool shift : shifts) {
        InputModifiers m;
        m.shift = shift;
        s.ui.key(kTab, 0, m);
        out.push_back(focusName(s));
    }
    return out;
}

TEST(FocusManager, TabAndShiftTabWalkTheTabStopsInDisplayOrderAndWrap) {
    Screen s;
    field(*s.app, "a");
    auto hidden = field(*s.app, "hidden");
    hidden->setVisible(false);
    auto disabled = Filled::make(10, 10);
    s.app->addChild(disabled);
    field(*disabled, "inDisabled");
    disabled->setEnabled(false);
    auto closed = std::make_shared<Sprite>();
    s.app->addChild(closed);
    field(*closed, "inClosed");
    closed->setTabChildren(false);
    auto b = std::make_shared<Sprite>();
    b->setName(Text("b"));
    b->setTabEnabled(true);
    s.app->addChild(b);
    auto output = field(*s.app, "output");
    output->setType(TextFieldType::Dynamic);
    field(*s.app, "c");

    EXPECT_EQ(tabs(s, {false, false, false, false}), (std::vector<std::string>{"a", "b", "c", "a"}));
    EXPECT_EQ(tabs(s, {true, true, true}), (std::vector<std::string>{"c", "b", "a"}));
}

TEST(FocusManager, TabIsNotTypedIntoTheFocusedField) {
    Screen s;
    auto a = field(*s.app, "a");
    field(*s.app, "b");
    s.ui.stage().setFocus(a);
    s.ui.stage().keyDown(kTab, '\t');
    s.ui.stage().textInput(Text("x"));
    EXPECT_EQ(focusName(s), "b");
    EXPECT_EQ(a->text().str(), "");
}

TEST(FocusManager, ModalPopUpKeepsTheFocusAndGivesItBack) {
    Screen s;
    auto a = field(*s.app, "a");
    s.ui.stage().setFocus(a);
    auto dialog = Filled::make(100, 60);
    auto p1 = field(*dialog, "p1");
    auto p2 = field(*dialog, "p2", 30);
    PopUpManager::addPopUp(dialog, s.app, true);
    PopUpManager::centerPopUp(dialog);
    EXPECT_EQ(focusName(s), "p1") << "the pop-up takes the keyboard";

    EXPECT_EQ(tabs(s, {false, false, true}), (std::vector<std::string>{"p2", "p1", "p2"}));
    s.ui.click(5, 5);
    EXPECT_EQ(focusName(s), "p2") << "a press on the veil leaves the focus inside";
    s.ui.stage().setFocus(a);
    EXPECT_EQ(focusName(s), "p2") << "a focus given outside is taken back";
    s.ui.type("hi");
    EXPECT_EQ(p2->text().str(), "hi");
    EXPECT_EQ(a->text().str(), "");

    PopUpManager::removePopUp(dialog);
    EXPECT_EQ(focusName(s), "a");
    s.ui.type("x");
    EXPECT_EQ(a->text().str(), "x");
}

TEST(FocusManager, APopUpOpenedOverAModalOneSharesItsKeyboard) {
    Screen s;
    field(*s.app, "a");
    auto dialog = Filled::make(100, 60);
    field(*dialog, "d1");
    PopUpManager::addPopUp(dialog, s.app, true);
    auto dropDown = Filled::make(50, 30);
    field(*dropDown, "list");
    PopUpManager::addPopUp(dropDown, dialog, false);
    EXPECT_EQ(tabs(s, {false, false, false}), (std::vector<std::string>{"list", "d1", "list"}));
    PopUpManager::removePopUp(dropDown);
    EXPECT_EQ(focusName(s), "d1") << "the focus leaving the screen with it goes back to where it was";
    EXPECT_EQ(tabs(s, {false, true}), (std::vector<std::string>{"d1", "d1"}));
}

TEST(FocusManager, NestedModalsGiveBackInTurnAndAnEmptyOneTakesTheKeysAway) {
    Screen s;
    auto a = field(*s.app, "a");
    s.ui.stage().setFocus(a);
    auto outer = Filled::make(100, 60);
    field(*outer, "o1");
    auto inner = Filled::make(50, 30);  // nothing to focus in it
    PopUpManager::addPopUp(outer, s.app, true);
    PopUpManager::addPopUp(inner, s.app, true);
    EXPECT_EQ(focusName(s), "none");
    s.ui.type("x");
    EXPECT_EQ(a->text().str(), "") << "no key reaches the field below";
    PopUpManager::removePopUp(inner);
    EXPECT_EQ(focusName(s), "o1");
    PopUpManager::removePopUp(outer);
    EXPECT_EQ(focusName(s), "a");

    // The lower one going first hands its focus to give back to the one above.
    PopUpManager::addPopUp(outer, s.app, true);
    PopUpManager::addPopUp(inner, s.app, true);
    PopUpManager::removePopUp(outer);
    EXPECT_EQ(focusName(s), "none");
    PopUpManager::removePopUp(inner);
    EXPECT_EQ(focusName(s), "a");
}

}  // namespace
}  // namespace kalvo::platform
