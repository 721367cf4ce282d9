/*
 * Exercises how the GUI manager adds, stacks, places, fades and removes windows, and how it hosts
 * native ones. Tests start the manager with a set of features, pass windows to it through its
 * proxy and then read the order of the screen's layers, the positions and the events the fixture
 * logged. An added window may ask others to minimise or close, and it is their owners' listeners
 * that take them off. Features are switched before the manager or window that depends on them is
 * made, and fades and resizes need the clock or frames to run on.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/NativeWindows.h"
#include "platform/host/StageWindow.h"
#include "platform/loop/EventLoop.h"
#include "support/ui/GuiManagerFixture.h"

namespace kalvo::testing {
namespace {

class WindowPlacementTest : public GuiManagerTest {};

// The third and fourth arguments of window() give it a minimise and a close button. A window with
// both is asked to minimise, one with just a close button to close, and one with neither is left
// where it is.
TEST_F(WindowPlacementTest, ANewWindowMakesTheOthersThatAreNotStickyGiveWay) {
    start();
    auto minimizable = named("minimizable", window(200, 100, true, true));
    auto closable = named("closable", window(200, 100, false, true));
    auto sticky = named("sticky", window(200, 100, true, true));
    sticky->setIsSticky(true);
    auto bare = named("bare", window(200, 100));
    // Passing false skips the fade. These additions already send events to the earlier windows,
    // but nobody listens yet, so all four stay in the layer and the log is cleared before the real
    // check.
    for (const auto& w : {minimizable, closable, sticky, bare}) proxy().addWindow(w, false);
    events.clear();

    // Each owner takes its window off at once: the list was taken before the first left.
    subscriptions.push_back(minimizable->addEventListener(
        Text("minimize"), [this, minimizable](platform::Event&) { gui->removeWindow(minimizable, false); }));
    subscriptions.push_back(closable->addEventListener(
        Text("close"), [this, closable](platform::Event&) { gui->removeWindow(closable, false); }));
    proxy().addWindow(named("new", window(200, 100)), false);

    // The sticky window has both buttons and still gets no event, and the bare one has no button
    // through which it could be asked.
    EXPECT_EQ(events, (std::vector<std::string>{"minimize:minimizable", "close:closable"}));
    EXPECT_EQ(names(*screen().windows), (std::vector<std::string>{"sticky", "bare", "new"}));

    // A sticky newcomer leaves the others alone; a window shown again never gives way to itself.
    events.clear();
    auto other = named("other", window(200, 100, true, true));
    other->setIsSticky(true);
    proxy().addWindow(other, false);
    auto again = named("again", window(200, 100, true, true));
    proxy().addWindow(again, false);
    // Drops whatever the first showing logged, so that the repeated add alone is judged.
    events.clear();
    proxy().addWindow(again, false);
    EXPECT_EQ(events, std::vector<std::string>{});
}

TEST_F(WindowPlacementTest, ANormalWindowGoesBeneathTheWindowsThatStayOnTop) {
    start();
    auto a = named("A", window(100, 100));
    auto s = named("S", window(100, 100));
    s->setStayOnTop(true);
    proxy().addWindow(a, false);
    proxy().addWindow(s, false);
    proxy().addWindow(named("new", window(100, 100)), false);
    // The list runs from the bottom up. The newcomer goes beneath A as well as S, not just
    // directly under the window that stays on top.
    EXPECT_EQ(names(*screen().windows), (std::vector<std::string>{"new", "A", "S"}));

    // Brought to the front, a normal window stays beneath S.
    proxy().bringWindowToFront(a);
    EXPECT_EQ(names(*screen().windows), (std::vector<std::string>{"new", "A", "S"}));
    auto s2 = named("S2", window(100, 100));
    s2->setStayOnTop(true);
    proxy().addWindow(s2, false);
    // A newcomer that stays on top itself is not held beneath S and becomes the topmost.
    EXPECT_EQ(names(*screen().windows), (std::vector<std::string>{"new", "A", "S", "S2"}));
}

// One row of the placement table: the window's size, the two switches that change the rule, and
// the position expected from them.
struct CentringCase {
    const char* what;
    double w, h;
    bool landscape;
    bool banner;
    double x, y;
};

TEST_F(WindowPlacementTest, WindowsArePlacedByTheCentringRule) {
    // The layer is 800 x 600.
    const CentringCase cases[] = {
        {"fits, desktop without landscape", 300, 200, false, false, 250, 96},
        {"wider than the layer: the right edges meet", 1000, 200, false, false, -200, 96},
        {"as high as the layer less the top", 300, 504, false, false, 250, 0},
        {"with a banner: centred above the toolbar", 300, 200, false, true, 250, (600 - 200 - 45) / 2.0},
        {"landscape", 300, 200, true, false, 250, (600 - 200 - 45) / 2.0},
        {"landscape, reaching into the toolbar's room", 300, 500, true, false, 250, (600 - 500 - 45) / 2.0},
    };
    // Horizontally a window that fits is centred, (800 - 300) / 2 = 250, and a wider one is
    // aligned right, 800 - 1000 = -200. On the desktop without landscape the top is 96, but a
    // height of 504 = 600 - 96 uses up that room and y becomes 0. With a banner or landscape 45 is
    // kept free at the bottom: (600 - 200 - 45) / 2 = 177.5, and 27.5 for a height of 500.
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both branches are needed: the feature outlives a row, so a landscape row would otherwise
        // change the rule for the rows after it.
        if (c.landscape)
            features::enable(features::landscape);
        else
            features::disable(features::landscape);
        auto w = window(c.w, c.h);
        w->setIsSticky(true);
        // Set before the window is added, because the position is worked out during the add.
        if (c.banner) w->set(Text("hasBanner"), Value(true));
        proxy().addWindow(w, false);
        EXPECT_DOUBLE_EQ(w->x(), c.x);
        EXPECT_DOUBLE_EQ(w->y(), c.y);
    }
}

TEST_F(WindowPlacementTest, WindowsFadeInAndOut) {
    start();
    auto w = window(200, 100, false, true);
    proxy().addWindow(w);
    // The add itself sets the opacity to 0, before a frame has run. The fade is still under way
    // after 150 ms and finished by 350 ms.
    EXPECT_EQ(w->alpha(), 0);
    runMs(150);
    EXPECT_GT(w->alpha(), 0);
    EXPECT_LT(w->alpha(), 1);
    runMs(200);
    EXPECT_EQ(w->alpha(), 1);
    EXPECT_TRUE(w->isPopUp());

    // The fade-out lasts 0.3 s times the opacity: at 0.5, 0.15 s.
    w->setAlpha(0.5);
    proxy().removeWindow(w);
    ASSERT_TRUE(w->closingTween);
    EXPECT_DOUBLE_EQ(w->closingTween->duration(), 0.15);
    auto fadeOut = w->closingTween;
    proxy().removeWindow(w);  // a second animated removal is ignored
    EXPECT_EQ(w->closingTween, fadeOut);
    // While it fades the window is still a child of the layer. Leaving the layer, dropping the
    // tween and clearing the pop-up flag are seen once the 0.15 s have passed, which the 200 ms
    // below cover.
    EXPECT_EQ(screen().windows->getChildIndex(w), 0);
    runMs(200);
    EXPECT_EQ(screen().windows->numChildren(), 0);
    EXPECT_FALSE(w->closingTween);
    EXPECT_FALSE(w->isPopUp());
}

TEST_F(WindowPlacementTest, AddingAWindowDuringItsFadeOutShowsItAnew) {
    start();
    auto w = window(200, 100, false, true);
    proxy().addWindow(w, false);
    proxy().removeWindow(w);
    // The removal starts at full opacity and so lasts 0.3 s; after 100 ms it is still running.
    runMs(100);
    ASSERT_TRUE(w->closingTween);
    proxy().addWindow(w);
    EXPECT_FALSE(w->closingTween);
    EXPECT_EQ(screen().windows->numChildren(), 1);
    // Longer than the 200 ms the old fade-out had left. If its tween had merely been forgotten and
    // not stopped, it would take the window off within this time.
    runMs(400);
    EXPECT_EQ(w->alpha(), 1);
    EXPECT_EQ(screen().windows->numChildren(), 1);
    EXPECT_TRUE(w->isPopUp());
}

// Modal windows have a layer of their own that shows one window. A newcomer pushes the shown one
// into the manager's memory of the last hidden window, and a removal brings that one back.
TEST_F(WindowPlacementTest, ModalWindowsUnderPopupFocusAreShownOneAtATime) {
    startBubbles();
    start({"popupFocus"});
    auto m = named("M", window(400, 300, false, true));
    m->setIsModalOnPopupFocus(true);
    auto n = named("N", window(400, 300, false, true));
    n->setIsModalOnPopupFocus(true);
    proxy().addWindow(m, false);
    // Scaled to fill the layer, and room objects asked to hide.
    EXPECT_DOUBLE_EQ(m->scaleX(), 2);
    EXPECT_TRUE(Mapping::getInstance().modalDialogRequestsObjectHide());

    proxy().addWindow(n);
    EXPECT_EQ(names(*screen().modalWindows), std::vector<std::string>{"N"});
    EXPECT_EQ(gui->lastHiddenWindow(), m);

    // N goes: M comes back at once, without a fade.
    proxy().removeWindow(n, false);
    EXPECT_EQ(names(*screen().modalWindows), std::vector<std::string>{"M"});
    EXPECT_EQ(m->alpha(), 1);
    EXPECT_FALSE(gui->lastHiddenWindow());

    // The removal of any other window brings the hidden one back, which hides N again.
    proxy().addWindow(n, false);
    auto plain = named("plain", window(100, 100));
    // Sticky, so that its arrival does not ask other windows to give way; what the test is after
    // is its removal.
    plain->setIsSticky(true);
    proxy().addWindow(plain, false);
    proxy().removeWindow(plain, false);
    EXPECT_EQ(names(*screen().modalWindows), std::vector<std::string>{"M"});
    // M and N have changed places: bringing M back is itself a showing, so N becomes the hidden
    // one.
    EXPECT_EQ(gui->lastHiddenWindow(), n);
    EXPECT_FALSE(bubbles->arrowVisibility.empty());
    // The first thing the bubbles were told was to hide their arrows.
    EXPECT_FALSE(bubbles->arrowVisibility.front());
}

TEST_F(WindowPlacementTest, AModalWindowWithoutASizeKeepsItsScale) {
    start({"popupFocus"});
    // Dividing the layer's size by a width of 0 would give an infinite scale and a position that
    // is not a number, hence the finite check on x. The request to hide room objects does not
    // depend on the scale.
    auto m = window(0, 0);
    m->setIsModalOnPopupFocus(true);
    proxy().addWindow(m, false);
    EXPECT_DOUBLE_EQ(m->scaleX(), 1);
    EXPECT_TRUE(std::isfinite(m->x()));
    EXPECT_TRUE(Mapping::getInstance().modalDialogRequestsObjectHide());
}

TEST_F(WindowPlacementTest, AModalWindowWithAMinimiseButtonIsAskedToMinimise) {
    start({"popupFocus"});
    auto m = named("M", window(400, 300, true, true));
    m->setIsModalOnPopupFocus(true);
    // The owner takes M off while the event is being dispatched, so the manager has to cope with M
    // leaving the layer in the middle of adding N.
    subscriptions.push_back(
        m->addEventListener(Text("minimize"), [this, m](platform::Event&) { gui->removeWindow(m, false); }));
    proxy().addWindow(m, false);
    auto n = named("N", window(400, 300, false, true));
    n->setIsModalOnPopupFocus(true);
    events.clear();
    proxy().addWindow(n, false);
    EXPECT_EQ(events, std::vector<std::string>{"minimize:M"});
    EXPECT_EQ(names(*screen().modalWindows), std::vector<std::string>{"N"});
}

TEST_F(WindowPlacementTest, OnMobileNothingFadesAndAResizeWaitsForBothSides) {
    start({"mobile", "landscape"});
    auto w = window(300, 200, false, true);
    // A window that cannot be moved by the user is one that a resize centres anew.
    w->setIsMoveable(false);
    proxy().addWindow(w);  // no fade on mobile
    EXPECT_EQ(w->alpha(), 1);
    EXPECT_FALSE(w->portrait());
    EXPECT_DOUBLE_EQ(w->x(), 250);
    EXPECT_TRUE(w->centered);
    // This asks for the animated removal, yet on mobile the window leaves at once and no closing
    // tween is made.
    proxy().removeWindow(w);
    EXPECT_EQ(screen().windows->numChildren(), 0);
    EXPECT_FALSE(w->closingTween);

    proxy().addWindow(w);
    // A soft keyboard: only the height changes, the window stays.
    ui.stage().resize(800, 400);
    ui.runFrames(3);
    EXPECT_DOUBLE_EQ(w->x(), 250);
    // Then the width changes too: the window is placed again.
    ui.stage().resize(1000, 400);
    ui.runFrames(3);
    // Centred for the new width: (1000 - 300) / 2 = 350. The second resize changed the width
    // alone, so the height change from the first one still counts towards both sides having
    // changed.
    EXPECT_DOUBLE_EQ(w->x(), 350);
}

TEST_F(WindowPlacementTest, AResizeOnTheDesktopPlacesTheWindowsAgainAtOnce) {
    start();
    auto centred = window(300, 200);
    centred->setIsMoveable(false);
    auto placed = window(300, 200);
    placed->setIsSticky(true);
    centred->setIsSticky(true);
    proxy().addWindow(centred, false);
    // A position given before the add is kept if it fits: 450 + 300 = 750 lies within 800. The
    // qualified call uses the base class's move and passes by any override in the window.
    placed->UIComponent::move(450, 300);
    proxy().addWindow(placed, false);
    ui.stage().resize(600, 500);
    ui.runFrames(1);
    EXPECT_DOUBLE_EQ(centred->x(), 150);  // centred again
    // Out of the layer's room (its bottom below 500 - 45): back to the middle.
    EXPECT_DOUBLE_EQ(placed->x(), 150);
    // At 600 x 500 the right edge at 750 and the bottom at 500 both lie outside, so the window is
    // centred on both axes: x = (600 - 300) / 2 = 150 and y = 127.5.
    EXPECT_DOUBLE_EQ(placed->y(), (500 - 45 - 200) / 2.0);
}

TEST_F(WindowPlacementTest, ChromelessComponentsStackWithoutDisplacingWindows) {
    start();
    auto w = named("W", window(200, 100, true, true));
    proxy().addWindow(w, false);
    auto panel = std::make_shared<UIComponent>();
    panel->setName(Text("panel"));
    auto overlay = std::make_shared<UIComponent>();
    overlay->setName(Text("overlay"));
    events.clear();
    proxy().addChromelessWindow(panel, true);
    // The third argument names the window to sit above: the overlay goes directly over W and so
    // beneath the panel added earlier. W has both buttons but gets no event, since chromeless
    // components ask nobody to give way.
    proxy().addChromelessWindow(overlay, false, w);
    EXPECT_EQ(events, std::vector<std::string>{});
    EXPECT_EQ(names(*screen().windows), (std::vector<std::string>{"W", "overlay", "panel"}));
    // The true passed for the panel asks for a fade, which starts from 0.
    EXPECT_EQ(panel->alpha(), 0);
    proxy().bringChromelessWindowToFront(overlay);
    EXPECT_EQ(names(*screen().windows), (std::vector<std::string>{"W", "panel", "overlay"}));
    proxy().removeChromelessWindow(overlay, false);
    proxy().removeChromelessWindow(overlay, false);  // not a child any more: nothing
    EXPECT_EQ(names(*screen().windows), (std::vector<std::string>{"W", "panel"}));
}

TEST_F(WindowPlacementTest, AWindowBeyondTheRightEdgeMovesBackSoItsCloseButtonShows) {
    start();
    auto w = window(300, 200, false, true);
    w->UIComponent::move(700, 100);
    proxy().addWindow(w, false);
    // The right edge would be at 700 + 300 = 1000, so x is pulled back to 800 - 300 = 500. It is
    // not centred, which would give 250.
    EXPECT_DOUBLE_EQ(w->x(), 500);
}

// A component with a title that may refuse to close.
class TitledContent : public UIComponent, public IUIComponentWithTitle {
public:
    Text title() const override { return title_; }
    void setTitle(const Text& t) override { title_ = t; }
    // The native window's title is expected to be this text, taken over from the content.
    Text title_{"Editor"};
};

TEST_F(WindowPlacementTest, NativeWindowsRelayClosingToTheirContent) {
    for (bool editor : {false, true}) {
        SCOPED_TRACE(editor ? "editor" : "web");
        // The fixture's manager is dropped and a new one made after the feature is set, so that
        // each pass tests a manager built under its own setting.
        gui.reset();
        if (editor)
            features::enable(features::editor);
        else
            features::disable(features::editor);
        auto manager = std::make_shared<GuiManager>();
        sm->setApplication(manager->guiContainer());
        ui.runFrames(1);
        auto content = std::make_shared<TitledContent>();
        bool veto = true;
        auto sub = content->addEventListener(Text("close"), [&](platform::Event& e) {
            // The refusal works through preventDefault, which is why the close events below are
            // built with true as their third argument: an event that is not cancelable could not
            // be refused. The flag is captured by reference and turned off later in the pass.
            if (veto) e.preventDefault();
        });
        manager->addNativeWindow(content);
        auto window = manager->nativeWindowOf(*content);
        ASSERT_TRUE(window);
        EXPECT_DOUBLE_EQ(window->width(), 500);
        EXPECT_DOUBLE_EQ(window->height(), 400);
        EXPECT_EQ(window->title(), "Editor");
        // In the editor the window lives on a stage of its own. On the web it has none and sits in
        // the windows layer instead, either as a direct child or in the layer's content pane.
        EXPECT_EQ(manager->nativeStageOf(*window) != nullptr, editor);
        EXPECT_EQ(window->parentComponent() == manager->guiContainer()->windows.get() ||
                      window->parentRaw() == &manager->guiContainer()->windows->contentPane(),
                  !editor);

        // The content refuses: the window stays.
        window->dispatchEvent(std::make_shared<platform::Event>(Text("close"), false, true));
        EXPECT_TRUE(manager->nativeWindowOf(*content));
        veto = false;
        window->dispatchEvent(std::make_shared<platform::Event>(Text("close"), false, true));
        EXPECT_FALSE(manager->nativeWindowOf(*content));
        // The manager forgets the window at once, as the check above shows; the frames leave time
        // for it to come off the display as well.
        ui.runFrames(12);
        EXPECT_FALSE(window->parentRaw());
    }
}

// The editor's native window beside a headless host: a stage of its own that the host knows,
// input addressed to it reaches it alone, and the user's close removes it unless refused.
TEST_F(WindowPlacementTest, EditorNativeWindowsGetAStageOfTheirOwnInTheHost) {
    features::enable(features::editor);
    start();
    EventLoop loop;
    StageWindowOptions headless;
    headless.headless = true;
    StageWindow host(loop, ui.stagePtr(), headless);
    platform::NativeWindows& natives = host.nativeWindows();
    auto content = std::make_shared<TitledContent>();
    content->setWidth(500);
    content->setHeight(400);
    std::vector<std::string> log;
    bool veto = true;
    // Declared after the log and the flag that its handlers refer to, so it is destroyed before
    // them.
    std::vector<Subscription> subs;
    for (const char* type : {"closing", "close"})
        subs.push_back(content->addEventListener(Text(type), [&log, &veto, type](platform::Event& e) {
            log.push_back(type);
            // "closing" is just noted; the refusal is given on "close", the second of the two.
            if (veto && std::string(type) == "close") e.preventDefault();
        }));
    subs.push_back(ui.stagePtr()->addEventListener(Text(platform::MouseEvent::MOUSE_DOWN),
                                                   [&log](platform::Event&) { log.push_back("main down"); }));
    gui->addNativeWindow(content);
    auto window = gui->nativeWindowOf(*content);
    ASSERT_TRUE(window);
    auto stage = gui->nativeStageOf(*window);
    ASSERT_TRUE(stage);
    ASSERT_TRUE(natives.isOpen(*stage));
    // SDL events carry the number of their window, and the host uses it to choose the stage. The
    // mouse and close events below are addressed with it.
    const uint32_t id = natives.windowId(*stage);
    subs.push_back(stage->addEventListener(Text(platform::MouseEvent::MOUSE_DOWN),
                                           [&log](platform::Event&) { log.push_back("native down"); }));
    host.frame();

    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    // The middle of the 500 x 400 content. Listeners on both stages write to the log, so a press
    // that also reached the main stage would add "main down".
    down.button.x = 250;
    down.button.y = 200;
    down.button.windowID = id;
    host.handleEvent(down);
    EXPECT_EQ(log, std::vector<std::string>{"native down"});
    log.clear();

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = id;
    host.handleEvent(close);
    EXPECT_EQ(log, (std::vector<std::string>{"closing", "close"}));
    EXPECT_TRUE(natives.isOpen(*stage)) << "the content refused";
    veto = false;
    // The same event again, now without a refusal: the manager lets go of the window and the host
    // closes its stage.
    host.handleEvent(close);
    EXPECT_FALSE(gui->nativeWindowOf(*content));
    EXPECT_FALSE(natives.isOpen(*stage));
    // Closing a native window must not end the program, unlike a close of the main window might
    // suggest.
    EXPECT_FALSE(host.input().quitRequested());
}

}  // namespace
}  // namespace kalvo::testing
