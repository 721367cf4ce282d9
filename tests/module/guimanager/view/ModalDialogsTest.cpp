/*
 * Checks the stack of modal dialogs behind the GUI manager: which dialog is on screen, which ones
 * wait, and what else is hidden meanwhile. Dialogs are plain filled boxes that log their "show"
 * and "close" events, and the tests compare that log, the popup manager, the mapping's hide
 * requests and stage pixels. Several tests start the manager with the "popupFocus" option, under
 * which modal windows and stack dialogs take each other off the screen. The last ones cover
 * dialogs local to a window and external clips wrapped into stack dialogs.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/emergency/ClientCloseDispatcher.h"
#include "core/mapping/Mapping.h"
#include "module/guimanager/controller/StackPopupManager.h"
#include "module/guimanager/view/WrappedExternalClip.h"
#include "platform/display/Stage.h"
#include "platform/ui/managers/PopUpManager.h"
#include "support/ui/GuiManagerFixture.h"
#include "uikit/model/SoftKeyboardUtil.h"
#include "uikit/view/controls/Button.h"

namespace kalvo::testing {
namespace {

// A filled box, so that presses on it hit its shape.
class BoxDialog : public platform::UIComponent {
public:
    // The explicit size gives the dialog fixed measures, so the centred position and the points
    // beside it can be worked out from the stage size.
    BoxDialog(double w, double h) {
        setWidth(w);
        setHeight(h);
    }

protected:
    void updateDisplayList(double w, double h) override {
        // Cleared first, because this runs again on every redraw and the fills would otherwise
        // pile up.
        graphics().clear();
        graphics().beginFill(0x3366CC);
        graphics().drawRect(0, 0, w, h);
        graphics().endFill();
    }
};

// Each channel within 1 of the other (the renderer's rounding of a half-transparent fill).
::testing::AssertionResult near(uint32_t actual, uint32_t expected) {
    for (int shift : {0, 8, 16}) {
        // The channels are converted to int so that their difference can be negative; unsigned
        // values would wrap round. Bits above the lowest 24 are ignored.
        const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > 1)
            return ::testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
    }
    return ::testing::AssertionSuccess();
}

// c over the background at opacity a.
uint32_t blend(uint32_t c, uint32_t background, double a) {
    uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
        // Adding 0.5 before the cut to an integer rounds to the nearest value. With c = 0 over a
        // channel of 255 at a = 0.85, v is 38.25 and the result is 38.
        const double v = ((c >> shift) & 0xFF) * a + ((background >> shift) & 0xFF) * (1 - a);
        out |= static_cast<uint32_t>(v + 0.5) << shift;
    }
    return out;
}

// A keyboard that always reports itself as shown, used to suppress closing by a press beside the
// dialog.
class ActiveKeyboard : public SoftKeyboardHandler {
public:
    bool active() const override { return true; }
};

class ModalDialogsTest : public GuiManagerTest {
protected:
    // A dialog named as given; it records the "close" and "show" events it receives.
    std::shared_ptr<BoxDialog> dialog(const char* name, double w = 200, double h = 100) {
        auto d = std::make_shared<BoxDialog>(w, h);
        d->setName(Text(name));
        for (const char* type : {"close", "show"}) {
            // Built as a separate string and copied into the listener, since the loop variable is
            // gone by the time an event arrives. Dialog A logs "show:A" or "close:A".
            std::string entry = std::string(type) + ":" + name;
            subscriptions.push_back(
                d->addEventListener(Text(type), [this, entry](platform::Event&) { events.push_back(entry); }));
        }
        return d;
    }
    static bool onScreen(const std::shared_ptr<BoxDialog>& d) {
        // Both conditions are needed: the popup manager must know the dialog, and it must be
        // attached to a stage. A waiting dialog is in the stack but fails this test.
        return PopUpManagerImpl::getInstance().isPopUp(d.get()) && d->stage() != nullptr;
    }
    static Mapping& mapping() { return Mapping::getInstance(); }
};

// Walks one stack through adding on top, adding below, raising a waiting dialog and removing, with
// the second argument of addModalDialog choosing to add below.
TEST_F(ModalDialogsTest, OneDialogIsShownAtATimeAndTheOthersWaitInTheStack) {
    start();
    auto a = dialog("A"), b = dialog("B"), c = dialog("C");
    proxy().addModalDialog(a);
    EXPECT_TRUE(onScreen(a));
    EXPECT_DOUBLE_EQ(a->getStyle(Text("modalTransparency")).asNumber(), 0.85);
    EXPECT_TRUE(mapping().dialogRequestsVideoHide());

    // B on top takes A off; removing B shows A again, centred.
    proxy().addModalDialog(b);
    EXPECT_TRUE(onScreen(b));
    EXPECT_FALSE(onScreen(a));
    proxy().removeModalDialog(b);
    EXPECT_TRUE(onScreen(a));
    EXPECT_FALSE(onScreen(b));
    EXPECT_DOUBLE_EQ(a->x(), (kWidth - 200) / 2.0);
    EXPECT_DOUBLE_EQ(a->y(), (kHeight - 100) / 2.0);

    // C added below waits, but is told "show" all the same.
    events.clear();
    proxy().addModalDialog(c, true);
    EXPECT_TRUE(onScreen(a));
    EXPECT_FALSE(onScreen(c));
    EXPECT_EQ(events, std::vector<std::string>{"show:C"});

    // A added again while it waits below B moves up; B waits.
    proxy().addModalDialog(b);
    proxy().addModalDialog(a);
    EXPECT_TRUE(onScreen(a));
    EXPECT_FALSE(onScreen(b));
    EXPECT_EQ(gui->stackPopupManager()->stackPopups().size(), 3u);

    // Removing what is not in the stack changes nothing; emptying it ends the video request.
    proxy().removeModalDialog(dialog("never added"));
    EXPECT_TRUE(onScreen(a));
    // Removing the top dialog first brings up B and then C, so the video request has to last until
    // the final removal.
    for (const auto& d : {a, b, c}) proxy().removeModalDialog(d);
    EXPECT_FALSE(proxy().hasModalDialog());
    EXPECT_FALSE(mapping().dialogRequestsVideoHide());
}

TEST_F(ModalDialogsTest, ObjectsAndPointingArrowsFollowTheDialogShown) {
    startBubbles();
    start();
    auto hiding = dialog("hiding"), plain = dialog("plain");
    // The last two flags ask for objects and pointing arrows to be hidden while this dialog is the
    // one shown. The request belongs to the shown dialog, so it lapses when another one covers it
    // and returns with it.
    proxy().addModalDialog(hiding, false, false, true, true);
    EXPECT_TRUE(mapping().modalDialogRequestsObjectHide());
    EXPECT_EQ(bubbles->arrowVisibility.back(), false);

    proxy().addModalDialog(plain);
    EXPECT_FALSE(mapping().modalDialogRequestsObjectHide());
    EXPECT_EQ(bubbles->arrowVisibility.back(), true);

    proxy().removeModalDialog(plain);
    EXPECT_TRUE(mapping().modalDialogRequestsObjectHide());
    EXPECT_EQ(bubbles->arrowVisibility.back(), false);
    proxy().removeModalDialog(hiding);
    EXPECT_FALSE(mapping().modalDialogRequestsObjectHide());
}

// The fourth argument is false, yet objects are hidden, because the option overrides the dialog's
// own choice. The stack entry carries the result too, not just the mapping.
TEST_F(ModalDialogsTest, WithPopupFocusEveryDialogHidesObjects) {
    start({"popupFocus"});
    proxy().addModalDialog(dialog("A"), false, false, false);
    EXPECT_TRUE(mapping().modalDialogRequestsObjectHide());
    ASSERT_TRUE(gui->stackPopupManager()->currentStackPopup());
    EXPECT_TRUE(gui->stackPopupManager()->currentStackPopup()->isHidingAvatars);
}

TEST_F(ModalDialogsTest, TheVeilUnderAStackDialogShadesTheScreenAtItsModalTransparency) {
    start();
    ui.runFrames(2);
    // Taken before the dialog opens as the background for the blend. The point (5, 5) is far from
    // the centred box, so later it shows the veil alone.
    const uint32_t under = ui.pixel(5, 5);
    auto d = dialog("A");
    d->setStyle(Text("modalTransparencyDuration"), 5000.0);  // the stack clears it: no slow fade
    proxy().addModalDialog(d);
    // Half a second is a tenth of the duration set above. Had that style survived, the veil would
    // still be fading in and the colour below would not match.
    runMs(500);
    EXPECT_TRUE(near(ui.pixel(5, 5), blend(UITestStage::kModalColor, under, 0.85)));
    EXPECT_EQ(ui.pixel(kWidth / 2, kHeight / 2), 0x3366CCu) << "the dialog is above its veil";
    proxy().removeModalDialog(d);
    // An exact match is right here: with the veil gone nothing is blended, so there is no rounding
    // to allow for.
    EXPECT_EQ(ui.pixel(5, 5), under);
}

// Follows the interplay step by step: B is shown, window M takes it off, A takes M off, and
// removing A brings M back on top of the still waiting B.
TEST_F(ModalDialogsTest, WithPopupFocusADialogTakesTheModalWindowOffAndItsReturnHidesTheWaitingDialog) {
    start({"popupFocus"});
    auto a = dialog("A"), b = dialog("B");
    proxy().addModalDialog(b);
    // The modal window takes the dialog on screen off it; the dialog stays in the stack.
    auto m = named("M", window(400, 300, false, true));
    m->setIsModalOnPopupFocus(true);
    proxy().addWindow(m, false);
    ASSERT_EQ(names(*screen().modalWindows), std::vector<std::string>{"M"});
    EXPECT_FALSE(onScreen(b));

    proxy().addModalDialog(a, false, false, false);
    EXPECT_TRUE(names(*screen().modalWindows).empty());
    // The window taken off is remembered here, and this reference is what brings it back after the
    // dialog.
    EXPECT_EQ(gui->lastHiddenWindow(), m);
    EXPECT_TRUE(onScreen(a));
    EXPECT_TRUE(mapping().modalDialogRequestsObjectHide()) << "every dialog hides objects";

    // A goes: B is shown, M comes back, and M's own hiding step takes B off the screen again.
    proxy().removeModalDialog(a);
    EXPECT_EQ(names(*screen().modalWindows), std::vector<std::string>{"M"});
    EXPECT_FALSE(gui->lastHiddenWindow());
    EXPECT_FALSE(onScreen(b));
    // B is still an entry of the stack although hasModalDialog() is false: that call answers for a
    // dialog being shown, not for one that waits.
    EXPECT_EQ(gui->stackPopupManager()->stackPopups().size(), 1u);
    EXPECT_FALSE(proxy().hasModalDialog());
}

TEST_F(ModalDialogsTest, WithPopupFocusTheHiddenModalWindowReturnsOnceEveryLaterDialogHasGone) {
    start({"popupFocus"});
    auto m = named("M", window(400, 300, false, true));
    m->setIsModalOnPopupFocus(true);
    proxy().addWindow(m, false);
    auto a = dialog("A"), b = dialog("B");
    // A takes the window off and B then covers A. The second step finds no modal window on screen
    // and must not overwrite the remembered one with nothing.
    proxy().addModalDialog(a, false, false, false);
    proxy().addModalDialog(b, false, false, false);
    EXPECT_TRUE(names(*screen().modalWindows).empty());
    EXPECT_EQ(gui->lastHiddenWindow(), m) << "the second dialog keeps the window remembered";

    // B goes: A is shown again and the window waits for it.
    proxy().removeModalDialog(b);
    // The window returns only when no dialog is left to show, so uncovering A is not enough.
    EXPECT_TRUE(names(*screen().modalWindows).empty());
    EXPECT_TRUE(onScreen(a));
    proxy().removeModalDialog(a);
    EXPECT_EQ(names(*screen().modalWindows), std::vector<std::string>{"M"});
    EXPECT_FALSE(gui->lastHiddenWindow());
    EXPECT_FALSE(proxy().hasModalDialog());
}

TEST_F(ModalDialogsTest, APressBesideABackgroundClosingDialogClosesIt) {
    start();
    auto d = dialog("D");
    // The third argument turns on closing by a press beside the dialog. The frame run afterwards
    // draws the box, so that presses in the middle land on it.
    proxy().addModalDialog(d, false, true);
    ui.runFrames(1);
    ASSERT_TRUE(onScreen(d));
    events.clear();

    // On the dialog: nothing.
    ui.press(kWidth / 2.0, kHeight / 2.0);
    ui.release(kWidth / 2.0, kHeight / 2.0);
    EXPECT_EQ(events, std::vector<std::string>{});

    // Beside it while the soft keyboard is shown: nothing.
    SoftKeyboardUtil::registerHandler(std::make_shared<ActiveKeyboard>());
    ui.press(10, 10);
    ui.release(10, 10);
    EXPECT_EQ(events, std::vector<std::string>{});

    // Beside it: the dialog is told to close; its owner removes it and the stage has the focus.
    SoftKeyboardUtil::registerHandler(nullptr);
    subscriptions.push_back(
        d->addEventListener(Text("close"), [this, d](platform::Event&) { proxy().removeModalDialog(d); }));
    ui.press(10, 10);
    ui.release(10, 10);
    // Exactly one entry: removing the dialog from inside its own "close" listener must not send
    // the event again.
    EXPECT_EQ(events, std::vector<std::string>{"close:D"});
    EXPECT_FALSE(onScreen(d));
    EXPECT_EQ(ui.stage().focus(), &ui.stage());

    // A dialog without background closing ignores presses beside it.
    auto keep = dialog("keep");
    proxy().addModalDialog(keep);
    events.clear();
    ui.press(10, 10);
    ui.release(10, 10);
    EXPECT_EQ(events, std::vector<std::string>{});
}

// Closing the client empties the screen of dialogs and also turns away later ones. The final
// removal covers an owner that cleans up a dialog which was never shown.
TEST_F(ModalDialogsTest, AfterTheClientClosesNoDialogShows) {
    start();
    auto a = dialog("A");
    proxy().addModalDialog(a);
    ClientCloseDispatcher::getInstance().dispatchClientClose();
    EXPECT_FALSE(onScreen(a));
    EXPECT_FALSE(proxy().hasModalDialog());

    auto b = dialog("B");
    proxy().addModalDialog(b);
    EXPECT_FALSE(onScreen(b));
    EXPECT_FALSE(proxy().hasModalDialog());
    proxy().removeModalDialog(b);
}

TEST_F(ModalDialogsTest, WindowLocalDialogsGoToTheNearestWindow) {
    start();
    auto outer = window(400, 300);
    auto inner = window(200, 150);
    auto content = std::make_shared<BoxDialog>(50, 50);
    outer->addChild(inner);
    // The content sits in the inner window, which sits in the outer one, so the search upwards
    // from the content has two windows to choose from.
    inner->addChild(content);
    proxy().addWindow(outer, false);
    ui.runFrames(1);

    auto d = std::make_shared<BoxDialog>(80, 40);
    proxy().addWindowLocalModalDialog(d, content);
    ASSERT_NE(inner->dialogContainer(), nullptr);
    // The outer window still has no dialog container, which shows that the search stopped at the
    // inner one and that a container is made only when a dialog needs it.
    EXPECT_EQ(outer->dialogContainer(), nullptr);
    EXPECT_GE(inner->dialogContainer()->getChildIndex(d), 0);
    proxy().removeWindowLocalModalDialog(d, content);
    EXPECT_LT(inner->dialogContainer()->getChildIndex(d), 0);
    EXPECT_EQ(d->parent(), nullptr);

    // Nothing above the target is a window: nothing happens.
    auto loose = std::make_shared<BoxDialog>(50, 50);
    // On the stage but in no window, so the search runs out of parents. The dialog used before is
    // free again by now and must stay without a parent.
    ui.add(loose);
    proxy().addWindowLocalModalDialog(d, loose);
    EXPECT_EQ(d->parent(), nullptr);
}

TEST_F(ModalDialogsTest, AWrappedClipIsScaledToFitAndClosesThroughItsButton) {
    // The stage is made smaller than the 800 by 600 clip before the manager starts, and the
    // assertion below confirms that the manager works with the new width.
    ui.stage().resize(600, 400);
    start();
    ui.runFrames(1);
    ASSERT_DOUBLE_EQ(gui->stageWidth(), 600);
    auto clip = std::make_shared<platform::Sprite>();
    int clipCloses = 0;
    subscriptions.push_back(clip->addEventListener(Text("close"), [&](platform::Event&) { ++clipCloses; }));
    proxy().wrapExternalClipInModalDialog(clip, 800, 600);
    ui.runFrames(1);

    auto current = gui->stackPopupManager()->currentStackPopup();
    ASSERT_TRUE(current);
    auto wrapper = std::dynamic_pointer_cast<WrappedExternalClip>(current->window);
    ASSERT_TRUE(wrapper);
    // The clip's size plus 50 on each axis is set against the stage: 600 / 850 is about 0.706 and
    // 400 / 650 about 0.615. The smaller ratio applies to both axes, which keeps the clip's
    // proportions.
    const double scale = std::min(600.0 / 850, 400.0 / 650);
    EXPECT_DOUBLE_EQ(clip->scaleX(), scale);
    EXPECT_DOUBLE_EQ(clip->scaleY(), scale);
    // At that scale the clip measures about 492 by 369, so the wrapper is roughly 64 px larger on
    // each axis.
    EXPECT_DOUBLE_EQ(wrapper->width(), 556);
    EXPECT_DOUBLE_EQ(wrapper->height(), 433);
    EXPECT_DOUBLE_EQ(wrapper->closeButton()->x(), 524);
    EXPECT_DOUBLE_EQ(wrapper->closeButton()->y(), 17);
    // The position is rounded down to whole pixels; here (600 - 556) / 2 gives 22.
    EXPECT_DOUBLE_EQ(wrapper->x(), std::floor((600 - 556) / 2.0));

    // The close button: the clip is told, and the wrapper leaves the stack.
    auto button = wrapper->closeButton();
    // The middle is worked out in the button's own coordinates and then turned into stage
    // coordinates, because the click is given in those.
    platform::Point centre = button->localToGlobal({button->width() / 2, button->height() / 2});
    ui.click(centre.x, centre.y);
    EXPECT_EQ(clipCloses, 1);
    EXPECT_FALSE(proxy().hasModalDialog());
    proxy().closeWrappedExternalClip(clip);  // no longer open: nothing
    EXPECT_EQ(clipCloses, 1);
}

TEST_F(ModalDialogsTest, ClosingAllWrappedClipsClosesEachAndEmptiesTheStack) {
    start();
    auto first = std::make_shared<platform::Sprite>(), second = std::make_shared<platform::Sprite>();
    std::vector<std::string> closes;
    subscriptions.push_back(first->addEventListener(Text("close"), [&](platform::Event&) { closes.push_back("1"); }));
    subscriptions.push_back(second->addEventListener(Text("close"), [&](platform::Event&) { closes.push_back("2"); }));
    proxy().wrapExternalClipInModalDialog(first, 100, 100);
    proxy().wrapExternalClipInModalDialog(second, 100, 100);
    // Both wrappers are in the stack, but only the second is shown, so the closing below has to
    // reach a waiting one as well.
    EXPECT_EQ(gui->stackPopupManager()->stackPopups().size(), 2u);

    proxy().closeWrappedExternalClips();
    // The clips are told in the order they were added, the waiting one first, and each of them
    // once.
    EXPECT_EQ(closes, (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(gui->stackPopupManager()->stackPopups().empty());
    EXPECT_FALSE(proxy().hasModalDialog());
    proxy().closeWrappedExternalClips();
    // On an empty stack the call sends nothing, so the count stays at two.
    EXPECT_EQ(closes.size(), 2u);
}

}  // namespace
}  // namespace kalvo::testing
