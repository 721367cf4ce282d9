/*
 * Drives a KalvoWindow on a test stage and checks its header layout, drawn pixels, title, icon,
 * events, options, local dialogs and bubbles. A test builds a window, sets its options and hands
 * it to the fixture's show(), which puts it on the stage. The parts of the header exist only from
 * then on, so they are read after show(). A change made later reaches positions and pixels in a
 * frame, hence the ui.runFrames(1) calls. Dispatched events are counted in the fixture's map,
 * which the listeners of listen() fill.
 */
#include <gtest/gtest.h>

#include "core/features/FeatureHost.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/style/StyleManager.h"
#include "platform/value/ClassObject.h"
#include "support/ui/Blocks.h"
#include "support/ui/KalvoWindowFixture.h"
#include "support/world/FileServer.h"
#include "uikit/model/ClassFactory.h"
#include "uikit/view/images/KitArt.h"

namespace kalvo {
namespace {

using platform::Block;
using testing::UITestStage;

constexpr uint32_t kIconColor = 0xCC0000;

// A picture for the title icon: a flat 10 x 10 square.
DisplayObjectPtr iconPicture() {
    auto s = std::make_shared<Sprite>();
    s->graphics().beginFill(kIconColor);
    // Smaller than the icon squares checked below (24, 32 and 45 px), so the picture has to be
    // scaled up to fill them.
    s->graphics().drawRect(0, 0, 10, 10);
    s->graphics().endFill();
    return s;
}

// Adds event counting to the window fixture. One map serves the whole test, so two windows given
// to listen() add to the same counts.
class KalvoWindowTest : public testing::WindowTest {
protected:
    // Counts of the events a window dispatched, by type.
    std::map<std::string, int> listen(KalvoWindow& w) {
        // An entry appears with the first event of its type, so an empty map means that nothing
        // was dispatched. The returned map is a copy made at the time of the call; the tests read
        // the member, which the listeners keep up to date.
        for (const char* type : {KalvoWindow::CLOSE, KalvoWindow::MINIMIZE, KalvoWindow::MAXIMIZE, "propertyChange"})
            subs.push_back(w.addEventListener(Text(type), [this, type](Event&) { ++events[type]; }));
        return events;
    }
    std::map<std::string, int> events;
    // Kept for the life of the fixture, and declared after the map so that it is destroyed before
    // it.
    std::vector<Subscription> subs;
};

TEST_F(KalvoWindowTest, HeaderPartsFollowTheStyleTable) {
    // One row holds a window's setup and the geometry it must give at 300 x 300. emptyHeaderText
    // is the text height that remains when the title is empty; iconSide is read only in rows with
    // an icon.
    struct Case {
        const char* what;
        bool mobile, portrait, portraitStyle, icon;
        double titleX, buttonW, buttonH, closeW, closeH, iconSide, titleH, emptyHeaderText;
        const char* windowStyle;
        const char* minimizeStyle;
    };
    // The buttons grow together: 20 x 16 and 29 x 16 on the desktop, twice that in the mobile
    // style, three times in mobile portrait. With an icon the title starts 5 px beyond the icon's
    // side length (24 + 5 = 29, 32 + 5 = 37, 45 + 5 = 50), without one at 10. The last row turns
    // usePortraitStyleOnMobile off and so expects the landscape numbers.
    const Case cases[] = {
        {"desktop", false, false, true, false, 10, 20, 16, 29, 16, 24, 20, 14, "", "minimizeButtonSkin"},
        {"desktop, icon", false, false, true, true, 29, 20, 16, 29, 16, 24, 20, 14, "", "minimizeButtonSkin"},
        // Portrait without the mobile style changes nothing.
        {"desktop, portrait", false, true, true, true, 29, 20, 16, 29, 16, 24, 20, 14, "", "minimizeButtonSkin"},
        {"mobile landscape, icon", true, false, true, true, 37, 40, 32, 58, 32, 32, 32, 21, "mobileWindow",
         "minimizeMobileButtonSkin"},
        {"mobile portrait, icon", true, true, true, true, 50, 60, 48, 87, 48, 45, 45, 28, "mobileWindowPortrait",
         "minimizeMobileButtonSkin"},
        {"mobile portrait without its style", true, true, false, true, 37, 40, 32, 58, 32, 32, 32, 21, "mobileWindow",
         "minimizeMobileButtonSkin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = std::make_shared<KalvoWindow>();
        w->setTitle(Text("A window with a title"));
        w->setShowCloseButton(true);
        w->setShowMinimizeButton(true);
        w->usePortraitStyleOnMobile = c.portraitStyle;
        w->setUseMobileStyle(c.mobile);
        w->setPortrait(c.portrait);
        if (c.icon) w->setWindowTitleIcon(Value(std::static_pointer_cast<Object>(iconPicture())));
        show(100, 100, 300, 300, w);
        EXPECT_EQ(w->styleName(), Text(c.windowStyle));

        // The buttons are placed from the right border inwards, with 3 px to the right of each. In
        // the mobile landscape row close sits at 300 - b - 58 - 3 = 239 - b and minimize at 239 -
        // b - 40 - 3 = 196 - b.
        const double b = w->borderMetrics().right;
        auto* close = w->closeButton();
        auto* minimize = w->minimizeButton();
        EXPECT_EQ(close->width(), c.closeW);
        EXPECT_EQ(close->height(), c.closeH);
        EXPECT_EQ(close->x(), 300 - b - c.closeW - 3);
        EXPECT_EQ(minimize->x(), close->x() - c.buttonW - 3);
        EXPECT_EQ(close->y(), 2);
        EXPECT_EQ(minimize->y(), 2);
        EXPECT_EQ(minimize->width(), c.buttonW);
        EXPECT_EQ(minimize->height(), c.buttonH);
        EXPECT_TRUE(minimize->visible());
        // Not switched on here: the maximize button exists but is hidden and takes no room between
        // the other two.
        EXPECT_FALSE(w->maximizeButton()->visible());
        EXPECT_EQ(minimize->styleName(), Text(c.minimizeStyle));
        // The same positions as plain numbers: 300 - 29 - 3 = 268 and 268 - 20 - 3 = 245. The
        // pixel test below builds on them.
        if (!c.mobile) {
            EXPECT_EQ(close->x(), 268 - b);
            EXPECT_EQ(minimize->x(), 245 - b);
        }

        EXPECT_EQ(w->titleText()->x(), c.titleX);
        EXPECT_EQ(w->titleText()->y(), 3);
        // Just the title's start and the border on both sides are taken off: 290 - 2 * b without
        // an icon, 271 - 2 * b with the desktop one. The field therefore reaches under the
        // buttons.
        EXPECT_EQ(w->titleText()->width(), 300 - c.titleX - 2 * b) << "not shortened for the buttons";
        EXPECT_EQ(w->titleText()->height(), c.titleH);
        EXPECT_EQ(w->titleText()->text(), Text("A window with a title"));
        EXPECT_EQ(w->titleIcon()->visible(), c.icon);
        if (c.icon) {
            EXPECT_EQ(w->titleIcon()->x(), 1);
            EXPECT_EQ(w->titleIcon()->y(), 1);
            EXPECT_EQ(w->titleIcon()->width(), c.iconSide);
            EXPECT_EQ(w->titleIcon()->height(), c.iconSide);
        }

        // Without the sheet's "headerHeight" the header is the text's height plus 14.
        w->setStyle(Text("headerHeight"), Text("auto"));
        // Desktop rows give 20 + 14 = 34 here and 14 + 14 = 28 once the title is empty; mobile
        // portrait gives 59 and 42. No frame runs in between, so the height must answer to the
        // current title at once.
        EXPECT_EQ(w->getHeaderHeight(), c.titleH + 14);
        w->setTitle(Text(""));
        EXPECT_EQ(w->getHeaderHeight(), c.emptyHeaderText + 14);
        // The next row shows its window at the same place, so this one has to leave first.
        layer->removeChild(w);
    }
}

TEST_F(KalvoWindowTest, TheHeaderAsDrawn) {
    auto w = std::make_shared<KalvoWindow>();
    w->setTitle(Text("Shop"));
    w->setShowCloseButton(true);
    w->setShowMinimizeButton(true);
    w->setWindowTitleIcon(Value(std::static_pointer_cast<Object>(iconPicture())));
    show(100, 100, 300, 200, w);
    // Pixels are addressed by whole numbers, so the border is cut to an int. Each stage position
    // below is the window's 100 plus a position inside the window.
    const int b = static_cast<int>(w->borderMetrics().right);
    // The icon fills its 24 px square at (1, 1); the close button's 29 px start at 268 - b, the
    // minimise button's 20 px at 245 - b, with header between them.
    EXPECT_EQ(ui.pixel(100 + 13, 100 + 13), kIconColor);
    // Column 26 lies between the icon, which ends at 25, and the title, which starts at 29.
    EXPECT_EQ(ui.pixel(100 + 1 + 24 + 1, 100 + 3), UITestStage::kHeaderColor);
    EXPECT_NE(ui.pixel(100 + 268 - b + 3, 100 + 4), UITestStage::kHeaderColor);
    EXPECT_NE(ui.pixel(100 + 245 - b + 3, 100 + 4), UITestStage::kHeaderColor);
    // Column 266 - b: minimize ends at 265 - b and close starts at 268 - b, which leaves three
    // columns of bare header.
    EXPECT_EQ(ui.pixel(100 + 245 - b + 20 + 1, 100 + 4), UITestStage::kHeaderColor) << "the 3 px gap";
    EXPECT_EQ(ui.pixel(100 + 245 - b - 2, 100 + 4), UITestStage::kHeaderColor);
    // A long title runs under the buttons, which stay whole above it.
    w->setTitle(Text("A title long enough to run under every button of the header"));
    w->setShowMaximizeButton(true);
    ui.runFrames(1);
    for (UIComponent* button :
         {static_cast<UIComponent*>(w->minimizeButton()), static_cast<UIComponent*>(w->maximizeButton())}) {
        // The button's top left corner on the stage. The scan leaves out 2 px along each edge and
        // looks for the text colour, which would turn up if the title were drawn over the button.
        platform::Point at = button->localToGlobal({0, 0});
        for (int x = 2; x < button->width() - 2; ++x)
            for (int y = 2; y < button->height() - 2; ++y)
                EXPECT_NE(ui.pixel(static_cast<int>(at.x) + x, static_cast<int>(at.y) + y), UITestStage::kTextColor)
                    << x << "," << y;
    }
    w->setShowMaximizeButton(false);
    w->setTitle(Text("Shop"));
    ui.runFrames(1);
    // The title's first letter starts right of the icon.
    bool ink = false;
    // Looks through 11 columns from the title's start at 29 and 15 rows, and stops at the first
    // pixel in the text colour. One is enough, since the exact shape of the letter depends on the
    // font.
    for (int x = 100 + 29; x < 100 + 40 && !ink; ++x)
        for (int y = 100 + 5; y < 100 + 20 && !ink; ++y) ink = ui.pixel(x, y) == UITestStage::kTextColor;
    EXPECT_TRUE(ink);
}

TEST_F(KalvoWindowTest, TheTitleIsCutToTheHeaderAndTakesItsStyleName) {
    auto w = std::make_shared<KalvoWindow>();
    const Text title("A title far too long for a narrow window");
    w->setTitle(title);
    show(100, 100, 120, 200, w);
    // The field holds two texts: text() is what it shows, cut and ended with dots, while
    // fullText() is the title as it was set. The second is what lets the whole title return when
    // the window gets wider.
    TruncatingUITextField* field = w->titleText();
    EXPECT_TRUE(field->isTruncated());
    EXPECT_TRUE(field->text().str().ends_with("...")) << field->text().str();
    EXPECT_EQ(field->fullText(), title);
    w->setWidth(600);
    ui.runFrames(1);
    EXPECT_FALSE(field->isTruncated()) << "widened, the whole title shows again";
    EXPECT_EQ(field->text(), title);

    // The text styles of the style name in "titleStyleName", in the disabled colour while the
    // window is disabled; the window's own where the name sets none.
    platform::StyleManager::getInstance().loadStyleSheet(
        ".bigTitle { fontSize: 20; fontWeight: bold; color: #224466; disabledColor: #999999; }");
    w->setStyle(Text("titleStyleName"), Text("bigTitle"));
    ui.runFrames(1);
    EXPECT_EQ(field->defaultTextFormat().size, 20);
    EXPECT_EQ(field->defaultTextFormat().bold, true);
    EXPECT_EQ(field->defaultTextFormat().color, 0x224466u);
    // The bigTitle style sets no fontFamily, so this one value has to come from the window itself.
    EXPECT_EQ(field->defaultTextFormat().font, w->getStyle("fontFamily").asText());
    w->setEnabled(false);
    ui.runFrames(1);
    EXPECT_EQ(field->defaultTextFormat().color, 0x999999u);
    EXPECT_FALSE(field->selectable());
}

TEST_F(KalvoWindowTest, TheTitleIconLoadsLazilyAndShowsTheKitsBrokenPicture) {
    registerKitArt(ui.runtime().classes());
    testing::FileServer server;
    server.failWith("/icons/gone.png", 404);
    server.start();
    auto w = std::make_shared<KalvoWindow>();
    w->setWindowTitleIcon(Value(Text(server.url("/icons/gone.png"))));
    show(100, 100, 300, 200, w);
    LazyQueuedImage* icon = w->titleIcon();
    ASSERT_NE(icon, nullptr);
    // The load finishes through the event loop, so the loop has to turn until the 404 has been
    // handled. The content is tested first because it may still be empty, and the assertion ends
    // the test on failure because the next line dereferences it.
    ASSERT_TRUE(ui.loop().runUntil([&] { return icon->content() && icon->isBroken(); }, 5000));
    EXPECT_NE(dynamic_cast<BrokenImage*>(icon->content().get()), nullptr);
    ui.runFrames(1);
    // Column 1, row 12 is the left edge of the 24 px icon at about half its height, where the
    // broken picture shows its frame.
    EXPECT_EQ(ui.pixel(100 + 1, 100 + 12), BrokenImage::FRAME_COLOR);

    // A factory stands for its URL, and later layouts do not give it again (which would empty
    // the icon).
    auto props = std::make_shared<Object>();
    props->set(Text("imgUrl"), Value(Text(server.url("/icons/other.png"))));
    // This factory has no class, just properties; the imgUrl among them becomes the icon's source.
    w->setWindowTitleIcon(Value(std::make_shared<ClassFactory>(nullptr, Value(props))));
    ui.runFrames(1);
    w->invalidateDisplayList();
    ui.runFrames(1);
    EXPECT_EQ(icon->source().asText(), Text(server.url("/icons/other.png")));
}

TEST_F(KalvoWindowTest, ButtonsAndOperationsDispatchTheirEvents) {
    auto w = std::make_shared<KalvoWindow>();
    listen(*w);
    w->minimize();
    w->maximize();
    w->close();
    EXPECT_TRUE(events.empty()) << "no buttons before the children exist";

    w->setShowCloseButton(true);
    w->setShowMinimizeButton(true);
    w->setShowMaximizeButton(true);
    show(100, 100, 300, 200, w);
    w->minimize();
    w->maximize();
    w->close();
    // One event for each call. Dispatching is all that happens here: the window is still on the
    // stage after its close event, and the clicks below rely on that.
    EXPECT_EQ(events, (std::map<std::string, int>{{"close", 1}, {"minimize", 1}, {"maximize", 1}}));

    // Clicks on the header's buttons, through the stage.
    for (auto* part : std::initializer_list<UIComponent*>{w->minimizeButton(), w->maximizeButton(), w->closeButton()}) {
        platform::Point at = part->localToGlobal({part->width() / 2, part->height() / 2});
        ui.click(at.x, at.y);
    }
    EXPECT_EQ(events, (std::map<std::string, int>{{"close", 2}, {"minimize", 2}, {"maximize", 2}}));

    // A hidden button still serves the operation; the automation names follow the window's.
    w->setShowMinimizeButton(false);
    ui.runFrames(1);
    w->minimize();
    EXPECT_EQ(events["minimize"], 3);
}

TEST_F(KalvoWindowTest, PartsTakeNamesFromTheWindowsAutomationName) {
    auto w = std::make_shared<KalvoWindow>();
    // Set before show(), which creates the parts that are named after it. No button is switched on
    // in this test, yet all three exist and carry their names.
    w->setAutomationName(Text("shopWindow"));
    show(10, 40, 300, 200, w);
    EXPECT_EQ(w->getWindowTitleBar()->name(), Text("shopWindowTitleBar"));
    EXPECT_EQ(w->closeButton()->name(), Text("shopWindowCloseButton"));
    EXPECT_EQ(w->minimizeButton()->name(), Text("shopWindowMinimizeButton"));
    EXPECT_EQ(w->maximizeButton()->name(), Text("shopWindowMaximizeButton"));
    EXPECT_TRUE(w->closeButton()->useHandCursor());
}

TEST_F(KalvoWindowTest, OptionsAndTheirNotifications) {
    auto w = std::make_shared<KalvoWindow>();
    listen(*w);
    w->setIsSticky(true);
    w->setIsSticky(true);
    w->setStayOnTop(true);
    w->setPortrait(true);
    w->setPortrait(true);
    // One for sticky, one for staying on top and one for portrait; the two repeated calls add
    // nothing.
    EXPECT_EQ(events["propertyChange"], 3) << "identical values do nothing";
    EXPECT_TRUE(w->isSticky());

    auto fixed = std::make_shared<StaticKalvoWindow>();
    // Counted in the same map as the first window. The total of 3 below therefore also shows that
    // this one sent no propertyChange, neither for the mobile style nor for the refused portrait.
    listen(*fixed);
    fixed->setUseMobileStyle(true);
    fixed->setPortrait(true);
    EXPECT_FALSE(fixed->portrait());
    EXPECT_EQ(fixed->styleName(), Text("mobileWindow"));
    EXPECT_EQ(events["propertyChange"], 3);

    w->setWidth(320);
    EXPECT_EQ(w->landscapeWidth(), 320) << "unset sizes read as the current ones";
    w->setLandscapeWidth(500);
    EXPECT_EQ(w->landscapeWidth(), 500);

    // This option can be changed only while the window has no parent, so it is set before show().
    // The attempt afterwards is ignored without an error.
    w->setIsModalOnPopupFocus(true);
    show(10, 40, 300, 200, w);
    w->setIsModalOnPopupFocus(false);
    EXPECT_TRUE(w->isModalOnPopupFocus()) << "kept once the window has a parent";
}

TEST_F(KalvoWindowTest, PopupFocusFixesWindowsButTheExceptionalOneMoves) {
    // The feature has to be on before the windows are built, because their starting values are
    // checked before any setter is called.
    features::enable(features::popupFocus);
    auto w = std::make_shared<KalvoWindow>();
    auto exceptional = std::make_shared<ExceptionalKalvoWindow>();
    EXPECT_FALSE(w->isMoveable());
    EXPECT_FALSE(w->resizable());
    w->setIsMoveable(true);
    w->setResizable(true);
    EXPECT_FALSE(w->isMoveable());
    EXPECT_FALSE(w->resizable());
    // The exceptional window starts out as fixed as the plain one; the difference is that its
    // setter still works while the feature is on.
    EXPECT_FALSE(exceptional->isMoveable());
    exceptional->setIsMoveable(true);
    EXPECT_TRUE(exceptional->isMoveable());

    features::disable(features::popupFocus);
    auto normal = std::make_shared<KalvoWindow>();
    EXPECT_TRUE(normal->isMoveable());
    EXPECT_TRUE(normal->resizable());
    EXPECT_FALSE(normal->useMobileStyle());

    // The reduced mobile interface gives new windows the mobile style.
    features::enable(features::lessIsMoreUI);
    auto mobile = std::make_shared<KalvoWindow>();
    EXPECT_TRUE(mobile->useMobileStyle());
    // The style name is in place straight after construction, before the window is shown or laid
    // out.
    EXPECT_EQ(mobile->styleName(), Text("mobileWindow"));
}

TEST_F(KalvoWindowTest, TwoLocalDialogsShowOneAtATimeOverTheContent) {
    auto w = std::make_shared<KalvoWindow>();
    show(100, 100, 300, 240, w);
    // Removing a dialog that was never added must not create the container as a side effect.
    w->removeWindowLocalModalDialog(Block::make(10, 10, 0x111111));  // never had one: nothing
    EXPECT_EQ(w->dialogContainer(), nullptr);
    EXPECT_TRUE(w->containerIsVisible());

    auto first = Block::make(80, 60, 0x336699);
    auto second = Block::make(40, 30, 0x993366);
    // The container is created for the first dialog and takes that dialog's style name; names
    // given with later dialogs are dropped.
    w->addWindowLocalModalDialog(first, Text("firstStyle"));
    w->addWindowLocalModalDialog(second, Text("ignoredStyle"));
    ui.runFrames(1);
    Canvas* box = w->dialogContainer();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->styleName(), Text("firstStyle"));
    EXPECT_FALSE(w->containerIsVisible()) << "overlays look further up meanwhile";
    // The latest dialog is the visible one. Earlier ones wait in the container, hidden, and return
    // when it is removed.
    EXPECT_FALSE(first->visible());
    EXPECT_TRUE(second->visible());
    // The container covers the content area, and the dialog sits in its middle.
    const platform::EdgeMetrics vm = w->viewMetrics();
    EXPECT_EQ(box->width(), 300 - vm.left - vm.right);
    EXPECT_EQ(box->height(), 240 - vm.top - vm.bottom);
    // The probe 30 px right of the middle tells the dialogs apart: the second is 40 wide and
    // reaches 20, the first is 80 wide and reaches 40. The background shows there now, and the
    // first dialog's colour once the second is gone.
    platform::Point centre = box->localToGlobal({box->width() / 2, box->height() / 2});
    EXPECT_EQ(ui.pixel(static_cast<int>(centre.x), static_cast<int>(centre.y)), 0x993366u);
    EXPECT_EQ(ui.pixel(static_cast<int>(centre.x) + 30, static_cast<int>(centre.y)), UITestStage::kBackgroundColor)
        << "the first dialog, wider, is hidden";

    // Pointer input over the content goes to the dialog container, not to the content.
    auto content = Block::make(300, 200, 0x00AA00);
    int contentPresses = 0;
    auto pressSub =
        content->addEventListener(Text(platform::MouseEvent::MOUSE_DOWN), [&](Event&) { ++contentPresses; });
    w->addChildAt(content, 0);
    ui.runFrames(1);
    // 60 right and 40 down lies outside even the first dialog, which reaches 40 and 30. The press
    // meets an empty part of the container and must stop there.
    ui.click(centre.x + 60, centre.y + 40);
    EXPECT_EQ(contentPresses, 0);

    w->removeWindowLocalModalDialog(second);
    ui.runFrames(1);
    EXPECT_TRUE(first->visible());
    EXPECT_EQ(ui.pixel(static_cast<int>(centre.x) + 30, static_cast<int>(centre.y)), 0x336699u);
    EXPECT_FALSE(w->containerIsVisible());

    w->removeWindowLocalModalDialog(first);
    ui.runFrames(1);
    // The window keeps the detached container, so the box pointer stays usable and names the same
    // object when the next dialog arrives.
    EXPECT_EQ(box->parent(), nullptr) << "the empty container leaves the content";
    EXPECT_TRUE(w->containerIsVisible());
    ui.click(centre.x + 60, centre.y + 40);
    EXPECT_EQ(contentPresses, 1);

    // A later dialog comes back in the same container, with the very first style.
    auto third = Block::make(20, 20, 0x777777);
    w->addWindowLocalModalDialog(third, Text("thirdStyle"));
    EXPECT_EQ(w->dialogContainer(), box);
    EXPECT_EQ(box->styleName(), Text("firstStyle"));
    EXPECT_NE(box->parent(), nullptr);
    // A dialog that takes itself away is treated as removed.
    box->removeChild(third);
    ui.runFrames(1);
    EXPECT_EQ(box->parent(), nullptr);
    EXPECT_TRUE(w->containerIsVisible());
}

TEST_F(KalvoWindowTest, BubblesLiveInTheTopmostChromeLayer) {
    auto w = show(100, 100, 300, 200);
    auto a = Block::make(10, 10, 0x101010);
    auto b = Block::make(10, 10, 0x202020);
    w->addBubble(a);
    w->addBubble(b);
    // This local hides the fixture's layer, through which other tests add and remove windows.
    Canvas* layer = w->bubbleContainer();
    EXPECT_EQ(layer->getChildIndex(b), 1) << "the latest on top";
    w->removeBubble(Block::make(5, 5, 0));  // not a bubble: nothing
    w->removeBubble(a);
    EXPECT_EQ(layer->numChildren(), 1);
    Canvas& extra = w->additionalChromeContainer();
    EXPECT_EQ(&extra, &w->additionalChromeContainer()) << "made once";
    ui.runFrames(1);
    // The additional container was created after the bubble layer and would cover it if it were
    // simply appended, so the window has to keep the bubble layer as the last child of its chrome.
    EXPECT_EQ(w->chrome()->getChildAt(w->chrome()->numChildren() - 1).get(), layer) << "bubbles stay topmost";
    w->hideBubbles();
    // Hidden bubbles bring about the same state as an open local dialog: the window no longer
    // counts as a visible container.
    EXPECT_FALSE(w->containerIsVisible());
    w->unhideBubbles();
    EXPECT_TRUE(w->containerIsVisible());
}

TEST_F(KalvoWindowTest, PersistentLayoutNeedsAnAutomationName) {
    auto w = std::make_shared<KalvoWindow>();
    w->isPersistentLayout = true;
    try {
        // The name is checked when the window is added, not when the flag is set, so the two may
        // be set in either order before this. FAIL() returns from the test if no error comes.
        layer->addChild(w);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), Text("A KalvoWindow with persistent layout needs an automationName by force!"));
    }
}

}  // namespace
}  // namespace kalvo
