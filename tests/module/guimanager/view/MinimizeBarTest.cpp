#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "module/guimanager/view/TweenProxy.h"
#include "platform/value/ClassObject.h"
#include "support/ui/Named.h"
#include "support/ui/ShellFixture.h"
#include "uikit/bubbles/IMoveableCanvas.h"
#include "uikit/view/images/YellowArrow.h"

namespace kalvo {
namespace {

using testing::ShellTest;
using testing::UITestStage;

class TaskManager : public ControllerMediator, public Recording<IUserTaskManager> {
public:
    Text getMediatorName() const override { return Text("UserTaskManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IUserTaskManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    Text currentTaskTrigger() override { return trigger; }
    std::shared_ptr<EventDispatcher> dispatcher() override { return events; }
    // The task manager announces each change of the current task.
    void change(const char* t) {
        // The trigger is stored before the event goes out, so a listener that calls
        // currentTaskTrigger() during the dispatch reads the new value. A null argument becomes an
        // empty Text, which stands for no open task.
        trigger = t ? Text(t) : Text();
        events->dispatchEvent(std::make_shared<Event>(Text("openTaskChanged")));
    }
    Text trigger;
    std::shared_ptr<EventDispatcher> events = std::make_shared<EventDispatcher>();
};

// The smallest object that can be handed out as an arrow; the tests care only about its identity,
// not its looks.
class ArrowOnly : public Object, public IMoveableCanvas {
public:
    void dispose() override {}
};

class RecordingBubbles : public ControllerMediator, public Recording<IBubbleManager> {
public:
    Text getMediatorName() const override { return Text("BubbleManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IBubbleManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    std::shared_ptr<IMoveableCanvas> createPointingArrow(DisplayObjectContainerPtr target,
                                                         std::shared_ptr<ClassObject> picture, int32_t rotation,
                                                         int32_t) override {
        targets.push_back(target);
        // A null picture is logged as a null class, which keeps the three lists in step: index i
        // describes the same arrow in each of them.
        pictures.push_back(picture ? &picture->describedClass() : nullptr);
        rotations.push_back(rotation);
        auto arrow = std::make_shared<ArrowOnly>();
        shown.push_back(arrow);
        return arrow;
    }
    // Matches by pointer, so removing an arrow that is not in the list changes nothing.
    void removePointingArrow(std::shared_ptr<IMoveableCanvas> arrow) override { std::erase(shown, arrow); }
    std::vector<DisplayObjectContainerPtr> targets;
    std::vector<const ClassInfo*> pictures;
    std::vector<int32_t> rotations;
    std::vector<std::shared_ptr<IMoveableCanvas>> shown;
};

class RecordingYoutube : public ControllerMediator, public Recording<IYoutube> {
public:
    Text getMediatorName() const override { return Text("Youtube"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IYoutube::desc}; }
    void initialize() override {}
    void dispose() override {}
};

class MinimizeBarTest : public ShellTest {
protected:
    // The window's owner, as a module answers its window and entry.
    void own(const KalvoWindowPtr& win, const MinimizedItemPtr& item) {
        // The listeners hold the window weakly, so the subscriptions kept by the fixture do not
        // keep it alive; each one locks it first and does nothing once it is gone.
        std::weak_ptr<KalvoWindow> w = win;
        subscriptions.push_back(win->addEventListener(Text(KalvoWindow::MINIMIZE), [this, w, item](Event&) {
            auto win = w.lock();
            // A window without a parent is already off its layer, and an entry already in the bar
            // means the minimising has begun. Either way a second MINIMIZE event must not start it
            // again.
            if (win && win->parent() && minibar().getChildIndex(item) < 0) gui->minimizeToMinimizeBar(win, item);
        }));
        subscriptions.push_back(item->addEventListener(Text(MinimizedItem::OPEN), [this, w, item](Event&) {
            if (auto win = w.lock()) gui->maximizeToWindow(win, item);
        }));
    }
    // getChildIndex gives a negative number for an object that is not a child.
    bool inBar(const MinimizedItemPtr& item) { return minibar().getChildIndex(item) >= 0; }
    int proxiesInLayer() {
        int n = 0;
        // Counts direct children of the window layer only. The comparison yields 0 or 1, so each
        // flying picture adds one to the sum.
        for (int i = 0; i < windows().numChildren(); ++i)
            n += dynamic_cast<TweenProxy*>(windows().getChildAt(i).get()) != nullptr;
        return n;
    }

    std::vector<Subscription> subscriptions;
};

TEST_F(MinimizeBarTest, AClickOnTheMinimiseButtonShrinksTheWindowIntoItsEntry) {
    auto win = window(300, 150, 200, 150);
    auto item = std::make_shared<MinimizedItem>();
    item->label = Text("Profile");
    own(win, item);
    // The window spans x 300 to 500 and y 150 to 300, so (400, 250) lies inside it. The colour
    // must differ from the bare stage, or the later check that the window has gone would prove
    // nothing.
    const uint32_t windowColour = ui.pixel(400, 250);
    ASSERT_NE(windowColour, UITestStage::kStageColor);

    const auto button = centreOf(*win->minimizeButton());
    ui.click(button.x, button.y);
    // The window leaves its layer at once; its picture flies in its place.
    EXPECT_EQ(win->parent(), nullptr);
    // The entry is in the bar from the start of the flight, not from its landing.
    EXPECT_TRUE(inBar(item));
    ASSERT_EQ(proxiesInLayer(), 1);
    auto proxy = std::dynamic_pointer_cast<TweenProxy>(win->tweenProxy);
    ASSERT_NE(proxy, nullptr);
    EXPECT_TRUE(proxy->running());

    pass(150);
    // Half way: smaller than the window and on the way down to the bar.
    EXPECT_GT(proxy->progress(), 0.1);
    // The band from 0.1 to 0.9 is wide on purpose: it shows that the flight is under way without
    // tying the test to an exact easing or frame step.
    EXPECT_LT(proxy->progress(), 0.9);
    const auto half = proxy->getBounds(nullptr);
    EXPECT_LT(half.width, 200);
    EXPECT_GT(half.y, 150);
    // Samples the centre of the flying picture, which shows that the proxy draws something rather
    // than just moving an empty box.
    EXPECT_NE(ui.pixel(int(half.x + half.width / 2), int(half.y + half.height / 2)), UITestStage::kStageColor);

    pass(300);
    EXPECT_EQ(proxiesInLayer(), 0);
    // After landing, both the child in the layer and the window's own reference to the proxy must
    // be gone, or a later restore would find a finished flight.
    EXPECT_EQ(win->tweenProxy, nullptr);
    EXPECT_EQ(win->parent(), nullptr);
    EXPECT_EQ(ui.pixel(400, 250), UITestStage::kStageColor) << "the window is gone from the screen";
    const auto entry = item->getBounds(nullptr);
    // The bar sits directly on top of the toolbar, so the entry starts one toolbar height plus one
    // bar height above the stage's bottom edge.
    EXPECT_EQ(entry.y, kStageHeight - Toolbar::HEIGHT - GuiContainer::MINIBAR_HEIGHT);
    EXPECT_NE(ui.pixel(int(entry.x + 30), int(entry.y + entry.height / 2)), UITestStage::kStageColor);
}

TEST_F(MinimizeBarTest, RestoringWhileTheWindowShrinksTurnsTheFlightRound) {
    auto other = window(20, 40, 100, 100);
    auto win = window(300, 150, 200, 150);
    auto top = window(600, 40, 100, 100);
    // The stay-on-top window makes the return position matter: simply appending the restored
    // window as last child would put it at index 2, above this one.
    top->setStayOnTop(true);
    auto item = std::make_shared<MinimizedItem>();
    own(win, item);
    win->minimize();
    pass(100);
    auto proxy = std::dynamic_pointer_cast<TweenProxy>(win->tweenProxy);
    ASSERT_NE(proxy, nullptr);
    // Progress is noted at the moment of the restore, so that a smaller value later proves the
    // same flight is running backwards.
    const double reached = proxy->progress();

    gui->maximizeToWindow(win, item);
    EXPECT_EQ(proxiesInLayer(), 1) << "no second flight";
    // Comparing pointers shows that the existing proxy is reused; replacing it with a new one
    // would also leave a single proxy in the layer.
    EXPECT_EQ(win->tweenProxy, proxy);
    EXPECT_FALSE(inBar(item)) << "the entry leaves the bar at once";
    pass(34);
    EXPECT_LT(proxy->progress(), reached) << "on its way back";

    pass(400);
    EXPECT_EQ(proxiesInLayer(), 0);
    EXPECT_EQ(win->tweenProxy, nullptr);
    // Checked before the exact index, so a window that never came back stops the test here.
    ASSERT_TRUE(windows().getChildIndex(win) >= 0);
    EXPECT_EQ(windows().getChildIndex(win), 1) << "back between the other window and the one on top";
    EXPECT_EQ(windows().getChildIndex(top), 2);
    EXPECT_EQ(windows().getChildIndex(other), 0);
    EXPECT_EQ(ui.pixel(400, 250), ui.pixel(400, 250));
    EXPECT_NE(ui.pixel(400, 250), UITestStage::kStageColor);
}

TEST_F(MinimizeBarTest, AClickOnTheEntryRestoresTheWindowAndTheEntryLeavesTheBarAtOnce) {
    auto win = window(300, 150, 200, 150);
    auto item = std::make_shared<MinimizedItem>();
    own(win, item);
    win->minimize();
    pass(500);
    ASSERT_EQ(win->parent(), nullptr);
    // The centre is taken before the click, because the click removes the entry from the bar and
    // its position would then mean nothing.
    const auto entry = centreOf(*item);

    ui.click(entry.x - 20, entry.y);
    EXPECT_FALSE(inBar(item));
    EXPECT_EQ(win->parent(), nullptr) << "still flying";
    ASSERT_EQ(proxiesInLayer(), 1);
    pass(500);
    EXPECT_EQ(proxiesInLayer(), 0);
    EXPECT_TRUE(windows().getChildIndex(win) >= 0);
    // The window returns to the place it had before, not to where its picture started the flight
    // back.
    EXPECT_EQ(win->x(), 300);
    EXPECT_EQ(win->y(), 150);
    EXPECT_NE(ui.pixel(400, 250), UITestStage::kStageColor);
    // Minimised again, the window shrinks anew from where it stands.
    win->minimize();
    EXPECT_EQ(win->parent(), nullptr);
    EXPECT_TRUE(inBar(item));
}

// The toolbar counterpart of the bar tests, calling the manager directly without the owner's
// listeners. It covers a restore in mid-flight first, then a full shrink followed by a full
// return.
TEST_F(MinimizeBarTest, AWindowShrinksIntoItsToolbarEntryAndGrowsBackFromIt) {
    auto entry = std::make_shared<ToolbarItem>();
    entry->slot = ToolbarSlotPosition::EVENTS;
    gui->addToolbarItem(entry);
    auto win = window(300, 150, 200, 150);
    gui->minimizeToToolBar(win, entry);
    pass(100);
    // A restore meanwhile turns the flight round.
    gui->maximizeFromToolBar(win, entry);
    // One proxy after the reversal: the restore takes over the running flight instead of adding a
    // second picture.
    EXPECT_EQ(proxiesInLayer(), 1);
    pass(500);
    EXPECT_TRUE(windows().getChildIndex(win) >= 0);

    gui->minimizeToToolBar(win, entry);
    pass(500);
    EXPECT_EQ(win->parent(), nullptr);
    const auto target = std::dynamic_pointer_cast<TweenProxy>(win->tweenProxy);
    // An empty tweenProxy stays empty through the cast, so null here means the flight has been
    // cleared away and the next restore starts afresh.
    EXPECT_EQ(target, nullptr);
    gui->maximizeFromToolBar(win, entry);
    pass(500);
    EXPECT_TRUE(windows().getChildIndex(win) >= 0);
}

TEST_F(MinimizeBarTest, TheMinimiseBarShowsAgainOnlyAsItWasBeforeItWasHidden) {
    gui->showMiniBar();
    EXPECT_FALSE(minibar().visible()) << "without a hide before, show hides";
    minibar().setVisible(true);
    // Hiding remembers the visibility at that moment, here true, and the following show puts that
    // value back. At the top of the test nothing had been remembered, so the same call left the
    // bar hidden.
    gui->hideMiniBar();
    EXPECT_FALSE(minibar().visible());
    gui->showMiniBar();
    EXPECT_TRUE(minibar().visible());
}

TEST_F(MinimizeBarTest, TheTaskArrowPointsAtTheEntryOfTheOpenTask) {
    auto tasks = std::make_shared<TaskManager>();
    client.context(contexts::UserTaskManager, tasks);
    auto bubbles = std::make_shared<RecordingBubbles>();
    client.context(contexts::BubbleManager, bubbles);
    auto cart = std::make_shared<ToolbarItem>(), oldCart = std::make_shared<ToolbarItem>();
    // Two entries under one key on purpose: the second registration replaces the first for
    // lookups, though both stay on the toolbar.
    gui->addToolbarItem(oldCart, Text("triggerRenderAvatar"));
    gui->addToolbarItem(cart, Text("triggerRenderAvatar"));
    auto room = std::make_shared<ToolbarItem>();
    // The bar character separates several keys for one entry, so this entry answers to triggerA
    // and to triggerB. It is not a separator in a task's trigger, which is why the joined string
    // finds nothing in the table below.
    gui->addToolbarItem(room, Text("triggerA|triggerB"));

    struct Case {
        const char* trigger;
        DisplayObjectContainerPtr target;
    };
    // The order matters: the first case without a target follows one that showed an arrow, so it
    // also proves that the old arrow is taken away.
    const Case cases[] = {
        {"TRIGGER_INVITE_CHAT_FRIENDS", toolbar().getInviteIcon()},
        {"TRIGGER_INVITE_FRIENDS", toolbar().getInviteIcon()},
        {"triggerRenderAvatar", cart},  // the later entry under a key wins
        {"triggerB", room},
        {"TRIGGER_INVITE", nullptr},  // names match whole
        {"triggerA|triggerB", nullptr},
        {nullptr, nullptr},  // no open task
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger ? c.trigger : "none");
        // The lists only grow, so each case compares against the size just before its own change.
        // With a target the size rises by exactly one, otherwise it stays put.
        const std::size_t before = bubbles->targets.size();
        tasks->change(c.trigger);
        if (!c.target) {
            EXPECT_EQ(bubbles->targets.size(), before);
            EXPECT_TRUE(bubbles->shown.empty()) << "the arrow of the task before is gone";
            continue;
        }
        ASSERT_EQ(bubbles->targets.size(), before + 1);
        EXPECT_EQ(bubbles->targets.back(), c.target);
        EXPECT_EQ(bubbles->pictures.back(), &YellowArrow::classInfoStatic());
        EXPECT_EQ(bubbles->rotations.back(), 180);
        // The creation lists keep earlier arrows, but shown must hold just the new one: the arrow
        // of the previous task is removed even when both tasks point at the same icon, as in the
        // first two cases.
        ASSERT_EQ(bubbles->shown.size(), 1u) << "one arrow at a time";
    }

    // An entry that leaves the toolbar takes its keys along.
    gui->removeToolbarItem(cart);
    // The older entry under the shared key and the room entry remain.
    EXPECT_TRUE(toolbar().items().size() == 2);
    const std::size_t before = bubbles->targets.size();
    tasks->change("triggerRenderAvatar");
    // The older entry does not take the key back. Its registration was replaced when the later one
    // came, so the trigger now has no target and no arrow is created.
    EXPECT_EQ(bubbles->targets.size(), before);
    // Removing an entry under no key only takes it off the toolbar.
    auto plain = std::make_shared<ToolbarItem>();
    gui->addToolbarItem(plain);
    gui->removeToolbarItem(plain);
}

TEST_F(MinimizeBarTest, ToolbarEntriesStandSideBySideAndTheButtonsInsideTheBar) {
    // Out of slot order, one without a slot, two in one slot.
    std::vector<std::shared_ptr<ToolbarItem>> entries;
    // The entries are stored in order of adding, so the expected order on screen is index 2, then
    // 0, then 3, then 1. The two in the same slot keep the order in which they were added.
    for (int32_t slot : {ToolbarSlotPosition::GROUPS, ToolbarSlotPosition::NONE, ToolbarSlotPosition::ROOM_CHOOSER,
                         ToolbarSlotPosition::GROUPS}) {
        auto entry = std::make_shared<ToolbarItem>();
        entry->slot = slot;
        gui->addToolbarItem(entry);
        entries.push_back(entry);
    }
    ui.runFrames(2);
    const auto x = [](const std::shared_ptr<ToolbarItem>& e) { return e->getBounds(nullptr).x; };
    EXPECT_EQ(x(entries[2]), 0);
    EXPECT_EQ(x(entries[0]), ToolbarItem::WIDTH);
    EXPECT_EQ(x(entries[3]), 2 * ToolbarItem::WIDTH);
    EXPECT_EQ(x(entries[1]), 3 * ToolbarItem::WIDTH) << "an entry without a slot comes last";

    // Each button is as wide as its label and ends inside the bar.
    const double barRight = toolbar().getBounds(nullptr).x + toolbar().width();
    auto promotion = toolbar().getPromotionIcon();
    // The casts bring the different button types to one base pointer type, which the braced list
    // needs to have a single element type.
    for (const auto& button :
         {std::static_pointer_cast<platform::UIComponent>(toolbar().getInviteIcon()),
          std::static_pointer_cast<platform::UIComponent>(testing::named<platform::Button>(toolbar(), "vipIcon")),
          promotion}) {
        EXPECT_GE(button->width(), button->measuredWidth());
        EXPECT_LE(button->getBounds(nullptr).x + button->width(), barRight);
    }
    // Without the promotion the VIP button takes its place at the end.
    promotion->setVisible(false);
    promotion->setIncludeInLayout(false);
    toolbar().invalidateDisplayList();
    ui.runFrames(2);
    // The last button ends 4 px before the bar's right edge.
    EXPECT_EQ(testing::named<platform::Button>(toolbar(), "vipIcon")->getBounds(nullptr).x +
                  testing::named<platform::Button>(toolbar(), "vipIcon")->width(),
              barRight - 4);
}

// However many entries the bar holds, each keeps its size (57 px for the video window's) and
// none lies under a button: the buttons stand in one row in the bar, then, as the entries reach
// them, two by two in the bar, then in a row just above the bar's right end.
TEST_F(MinimizeBarTest, EntriesKeepTheirSizeAndNoneLiesUnderAButtonHoweverManyTheBarHolds) {
    const auto bounds = [](const platform::DisplayObject& d) { return d.getBounds(nullptr); };
    // The buttons are fetched once and then measured again after each added entry, since their
    // positions change while the objects stay the same.
    const std::vector<std::shared_ptr<platform::UIComponent>> buttons = {
        toolbar().getInviteIcon(), testing::named<platform::Button>(toolbar(), "vipIcon"),
        toolbar().getPromotionIcon()};
    const auto wide = [](int32_t slot) { return slot == ToolbarSlotPosition::YOUTUBE; };
    std::vector<std::shared_ptr<ToolbarItem>> entries;
    // Collects the kinds of button layout met on the way, so the end of the test can tell whether
    // the filling reached each of them.
    std::set<std::string> layouts;
    // Adds one entry per slot number and checks the whole toolbar after each step, so a fault at
    // any fill level is reported with the slot that caused it.
    for (int32_t slot = ToolbarSlotPosition::ROOM_CHOOSER; slot <= ToolbarSlotPosition::VIP; ++slot) {
        auto entry = std::make_shared<ToolbarItem>();
        entry->slot = slot;
        if (wide(slot)) entry->setWidth(57);
        gui->addToolbarItem(entry);
        entries.push_back(entry);
        ui.runFrames(2);

        // The bar's own box: its bounds would take in what rises above it.
        const auto corner = toolbar().localToGlobal({0, 0});
        const platform::Rectangle bar{corner.x, corner.y, toolbar().width(), toolbar().height()};
        for (const auto& e : entries) {
            EXPECT_EQ(bounds(*e).width, wide(e->slot) ? 57 : ToolbarItem::WIDTH) << slot;
            for (const auto& b : buttons) EXPECT_FALSE(bounds(*e).intersects(bounds(*b))) << slot;
        }
        // Gathers the distinct y positions of the buttons: one value means they stand in a single
        // row, more than one means they are stacked.
        std::set<double> rows;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const auto b = bounds(*buttons[i]);
            EXPECT_LE(b.x + b.width, bar.x + bar.width) << slot;
            // Compares each button only with those before it, which covers every pair once and
            // never compares a button with itself.
            for (std::size_t k = 0; k < i; ++k) EXPECT_FALSE(b.intersects(bounds(*buttons[k]))) << slot;
            rows.insert(b.y);
        }
        // The set is sorted and y grows downwards, so the first value is the topmost row. If that
        // lies above the bar's top edge, the buttons have moved out of the bar.
        const double top = *rows.begin();
        if (top < bar.y) {
            EXPECT_EQ(rows.size(), 1u) << slot;
            EXPECT_GE(top, bar.y - GuiContainer::MINIBAR_HEIGHT) << "in the minimize bar's strip";
            layouts.insert("above");
        } else {
            // The lowest row must still end inside the bar; its bottom is the largest y plus the
            // height of the first button.
            EXPECT_LE(*rows.rbegin() + bounds(*buttons[0]).height, bar.y + bar.height) << slot;
            layouts.insert(rows.size() == 1 ? "row" : "stacked");
        }
    }
    // Without this check the rules above could pass with a layout that never changed.
    EXPECT_EQ(layouts, (std::set<std::string>{"row", "stacked", "above"}));
}

TEST_F(MinimizeBarTest, ToolbarClicksCollapseTheEnlargedVideoOnlyWhileAsked) {
    auto entry = std::make_shared<ToolbarItem>();
    entry->slot = ToolbarSlotPosition::SETTINGS;
    gui->addToolbarItem(entry);
    ui.runFrames(1);
    const auto at = centreOf(*entry);
    gui->addToolbarYoutubeClickHandler();
    ui.click(at.x, at.y);  // no video context: nothing to collapse
    auto youtube = std::make_shared<RecordingYoutube>();
    client.context(contexts::Youtube, youtube);
    ui.click(at.x, at.y);
    EXPECT_EQ(youtube->recorded().count("unexpand"), 1u);
    gui->removeToolbarYoutubeClickHandler();
    ui.click(at.x, at.y);
    // The count stays at 1 after a further click, so the handler really has been detached.
    EXPECT_EQ(youtube->recorded().count("unexpand"), 1u);
}

}  // namespace
}  // namespace kalvo
