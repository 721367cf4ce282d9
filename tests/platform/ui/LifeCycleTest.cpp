/*
 * Drives trees of Probe components through frames on a test stage and compares the log they write
 * with the exact order of commit, measure and layout expected. The usual course is to build the
 * tree, run one frame so that everything is valid, clear the log, change something and run another
 * frame. What the log then holds is the work that change caused, so an extra entry fails a test as
 * surely as a missing one. Hooks on the probes make changes in the middle of a pass, and further
 * tests cover deferred calls, creation events, sizes and exceptions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Probe.h"
#include "platform/value/Error.h"
#include "support/ui/UITestStage.h"

namespace kalvo::platform {
namespace {

using Log = Probe::Log;

class LifeCycleTest : public ::testing::Test {
protected:
    testing::UITestStage ui;
    // The probes write to this one log, which is what makes their order comparable. It must be
    // declared before them because their initialisers pass it on.
    std::shared_ptr<Log> log = std::make_shared<Log>();

    // root (on the stage) holds a and b; a holds a1.
    std::shared_ptr<Probe> root = Probe::make("root", log);
    std::shared_ptr<Probe> a = Probe::make("a", log, 20, 5);
    std::shared_ptr<Probe> b = Probe::make("b", log, 30, 40);
    std::shared_ptr<Probe> a1 = Probe::make("a1", log, 7, 8);

    void buildTree() {
        a->addChild(a1);
        root->addChild(a);
        root->addChild(b);
        // The root goes on the stage last, when the tree below it is complete.
        ui.add(root);
    }
};

TEST_F(LifeCycleTest, OnePassCommitsDownMeasuresUpAndLaysOutDown) {
    buildTree();
    EXPECT_TRUE(log->empty()) << "nothing runs before the frame";
    ui.runFrames(1);
    // Commit and layout go level by level from the root, so b comes before the deeper a1; measure
    // goes from the deepest level up, because a parent adds up what its children measured.
    EXPECT_EQ(*log, (Log{"commit:root", "commit:a", "commit:b", "commit:a1", "measure:a1", "measure:a", "measure:b",
                         "measure:root", "layout:root 67x40", "layout:a 27x8", "layout:b 30x40", "layout:a1 7x8"}));
    // Sizes come from the children up: root is its own 10 plus a (20 + a1's 7) plus b's 30.
    EXPECT_EQ(root->measuredWidth(), 67);
    EXPECT_EQ(a->width(), 27);
    log->clear();
    ui.runFrames(2);
    EXPECT_TRUE(log->empty()) << "a valid tree does no work";
}

TEST_F(LifeCycleTest, AChangeDuringAPassLandsInTheNextFrameAndNeverLoops) {
    buildTree();
    ui.runFrames(1);
    int commits = 0;
    // Invalidating itself in its own commit: once per frame, never within the pass.
    a->onCommit = [&] {
        ++commits;
        a->invalidateProperties();
    };
    // This call starts the first commit; the hook then asks for the commits of the second and
    // third frame.
    a->invalidateProperties();
    ui.runFrames(3);
    EXPECT_EQ(commits, 3);
    // One commit is still pending from the last hook. It runs in the next frame without being
    // counted, so the number stays at 3.
    a->onCommit = nullptr;
    ui.runFrames(2);
    EXPECT_EQ(commits, 3);

    // A child laid out invalidating its parent's size: the parent measures in the next frame.
    log->clear();
    bool once = true;
    a1->onLayout = [&] {
        // The flag makes this happen in one layout only; otherwise each later layout of a1 would
        // disturb root again.
        if (std::exchange(once, false)) root->invalidateSize();
    };
    a1->invalidateDisplayList();
    ui.runFrames(1);
    EXPECT_EQ(*log, (Log{"layout:a1 7x8"}));
    log->clear();
    ui.runFrames(1);
    // Root measures 67x40 as before, and an unchanged size brings no new layout.
    EXPECT_EQ(*log, (Log{"measure:root"}));

    // A parent's commit that invalidates a deeper child's size and a parent's layout that
    // resizes a child both finish in the same pass.
    log->clear();
    // The new width travels up: a becomes 20 + 50 = 70 and root 10 + 70 + 30 = 110. b keeps its
    // 30x40 and is therefore missing from the expected log.
    root->onCommit = [&] { a1->setWidth(50); };
    root->invalidateProperties();
    ui.runFrames(1);
    EXPECT_EQ(*log, (Log{"commit:root", "measure:a1", "measure:a", "measure:root", "layout:root 110x40",
                         "layout:a 70x8", "layout:a1 50x8"}));
}

TEST_F(LifeCycleTest, CallLaterRunsNextFrameInOrderBeforeValidationAndSkipsTheDead) {
    buildTree();
    ui.runFrames(1);
    log->clear();
    std::vector<std::string> calls;
    a->callLater([&] {
        calls.push_back("first");
        log->push_back("callLater");
        // Queued while the queue runs: the frame after.
        a->callLater([&] { calls.push_back("nested"); });
        // The queue runs before validation, so this invalidation is still committed in the same
        // frame, right after "callLater" in the log.
        a->invalidateProperties();
    });
    b->callLater([&] { calls.push_back("second"); });
    auto doomed = Probe::make("doomed", log);
    doomed->callLater([&] { calls.push_back("dead"); });
    // This drops the last reference while the call is waiting; the queued call must neither run
    // nor keep the component alive.
    doomed.reset();
    EXPECT_TRUE(calls.empty()) << "never inside the call that asked";
    ui.runFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(*log, (Log{"callLater", "commit:a"}));
    ui.runFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "nested"}));
}

TEST_F(LifeCycleTest, ChildrenAreMadeOnceAndCreationCompleteComesOnceChildrenFirst) {
    std::vector<std::string> events;
    for (auto& [p, name] : {std::pair{root, "root"}, std::pair{a, "a"}, std::pair{a1, "a1"}}) {
        // The name is copied into the listener because the pair it comes from ends with the loop.
        // After detach() the listener stays in place although the returned handle is dropped at
        // once.
        p->addEventListener(Text("initialize"), [&events, n = name](Event&) {
             events.push_back(std::string("init:") + n);
         }).detach();
        p->addEventListener(Text("creationComplete"), [&events, n = name](Event&) {
             events.push_back(std::string("complete:") + n);
         }).detach();
    }
    buildTree();
    // The initialize events come while the tree is being built, without a frame; creationComplete
    // needs a frame that validates the tree.
    EXPECT_EQ(events, (std::vector<std::string>{"init:a1", "init:a", "init:root"}));
    EXPECT_FALSE(root->creationCompleted());
    ui.runFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"init:a1", "init:a", "init:root", "complete:a1", "complete:a",
                                                "complete:root"}));
    // Moved elsewhere and back: no second creation.
    ui.stage().removeChild(root);
    ui.add(root);
    a->removeChild(a1);
    b->addChild(a1);
    ui.runFrames(2);
    // Six events are the three initialize and three creationComplete from before the moves, and
    // three creations are one for each probe.
    EXPECT_EQ(events.size(), 6u);
    EXPECT_EQ(root->createCount + a->createCount + a1->createCount, 3);
}

TEST_F(LifeCycleTest, CreationCompleteWaitsForAValidationThatSpillsIntoTheNextFrame) {
    int completes = 0;
    a->addEventListener(Text("creationComplete"), [&](Event&) { ++completes; }).detach();
    bool again = true;
    a->onLayout = [&] {
        // The first layout leaves a invalid again at the end of the pass, so a counts as complete
        // only after the second frame has laid it out.
        if (std::exchange(again, false)) a->invalidateDisplayList();
    };
    buildTree();
    ui.runFrames(1);
    EXPECT_EQ(completes, 0);
    ui.runFrames(1);
    EXPECT_EQ(completes, 1);
}

TEST_F(LifeCycleTest, ValidateNowValidatesOnlyTheSubtreeAndPhasedInstantiationOnePhasePerFrame) {
    buildTree();
    ui.runFrames(1);
    log->clear();
    a1->invalidateProperties();
    b->invalidateProperties();
    // Both a1 and b are waiting, but b lies outside a's subtree and keeps its flag until the whole
    // tree is validated. a1 is not committed a second time then.
    a->validateNow();
    EXPECT_EQ(*log, (Log{"commit:a1"}));
    EXPECT_TRUE(b->invalidPropertiesFlag());
    ui.validate();
    EXPECT_EQ(*log, (Log{"commit:a1", "commit:b"}));

    log->clear();
    // With this on, a frame ends after one phase, so the three invalidations of b take three
    // frames. b measures 30x40 again, which leaves root out of it.
    ui.layout().setUsePhasedInstantiation(true);
    b->invalidateProperties();
    b->invalidateSize();
    b->invalidateDisplayList();
    ui.runFrames(1);
    EXPECT_EQ(*log, (Log{"commit:b"}));
    ui.runFrames(1);
    EXPECT_EQ(*log, (Log{"commit:b", "measure:b"}));
    ui.runFrames(1);
    EXPECT_EQ(*log, (Log{"commit:b", "measure:b", "layout:b 30x40"}));
}

TEST_F(LifeCycleTest, SizesExplicitPercentMinAndMax) {
    struct Case {
        const char* what;
        std::function<void(UIComponent&)> set;
        double measured, explicitOrMeasured, minW, maxW;
        bool percentSet;
    };
    // The probe measures 20 wide by itself.
    const Case cases[] = {
        {"measured only", [](UIComponent&) {}, 20, 20, 0, 10000, false},
        {"explicit wins", [](UIComponent& c) { c.setWidth(50); }, 20, 50, 0, 10000, false},
        {"percent clears explicit",
         [](UIComponent& c) {
             c.setWidth(50);
             c.setPercentWidth(40);
         },
         20, 20, 0, 10000, true},
        {"explicit clears percent",
         [](UIComponent& c) {
             c.setPercentWidth(40);
             c.setWidth(30);
         },
         20, 30, 0, 10000, false},
        {"minimum raises the measured", [](UIComponent& c) { c.setMinWidth(35); }, 35, 35, 35, 10000, false},
        {"maximum lowers the measured", [](UIComponent& c) { c.setMaxWidth(12); }, 12, 12, 0, 12, false},
        {"explicit is not clamped",
         [](UIComponent& c) {
             c.setMaxWidth(12);
             c.setWidth(80);
         },
         12, 80, 0, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new pair of probes for each case keeps the limits and sizes of one case out of the
        // next.
        auto parent = Probe::make("p", log);
        auto p = Probe::make("c", log, 20, 5);
        parent->addChild(p);
        ui.add(parent);
        c.set(*p);
        ui.runFrames(1);
        EXPECT_EQ(p->measuredWidth(), c.measured);
        // The limits bind the measured width and not an explicit one: with a maximum of 12 and a
        // set width of 80, the measured width is 12 and the width used is 80.
        EXPECT_EQ(p->getExplicitOrMeasuredWidth(), c.explicitOrMeasured);
        EXPECT_EQ(p->width(), c.explicitOrMeasured) << "the probe parent gives explicit or measured";
        EXPECT_EQ(p->minWidth(), c.minW);
        EXPECT_EQ(p->maxWidth(), c.maxW);
        // NaN stands for a percentage that is not set.
        EXPECT_EQ(!std::isnan(p->percentWidth()), c.percentSet);
        ui.stage().removeChild(parent);
    }
}

TEST_F(LifeCycleTest, ATopLevelComponentTakesItsOwnSizeAndReportsChangesOnlyWhenTheyHappen) {
    std::vector<std::string> events;
    for (const char* type : {"xChanged", "yChanged", "widthChanged", "heightChanged"})
        b->addEventListener(Text(type), [&events, type](Event&) { events.push_back(type); }).detach();
    // With no Probe as parent to give it a size, b ends up with its measured 30x40. It stays at
    // (0,0), so no event for x or y is expected.
    ui.add(b);
    ui.runFrames(1);
    EXPECT_EQ(b->width(), 30);
    EXPECT_EQ(b->height(), 40);
    EXPECT_EQ(events, (std::vector<std::string>{"widthChanged", "heightChanged"}));
    events.clear();
    b->move(5, 0);
    b->move(5, 0);
    b->setActualSize(30, 41);
    // The second move repeats the first and y was 0 already, so xChanged comes once; the width of
    // 30 is also unchanged, which leaves the height.
    EXPECT_EQ(events, (std::vector<std::string>{"xChanged", "heightChanged"}));
    // Values that are not numbers leave the position as it was, through the setter as well as
    // through the property set by name.
    b->setX(NAN);
    b->set(Text("y"), Text("not a number"));
    EXPECT_EQ(b->x(), 5);
    EXPECT_EQ(b->y(), 0);
}

TEST_F(LifeCycleTest, AddingOrRemovingAChildMeasuresAndLaysOutItsParentAgain) {
    buildTree();
    ui.runFrames(1);
    log->clear();
    auto c = Probe::make("c", log, 3, 3);
    a->addChild(c);
    ui.runFrames(1);
    // a grows to 20 + 7 + 3 = 30 and root to 70. a1 and b keep their sizes and are not laid out
    // again.
    EXPECT_EQ(*log, (Log{"commit:c", "measure:c", "measure:a", "measure:root", "layout:root 70x40", "layout:a 30x8",
                         "layout:c 3x3"}));
    log->clear();
    a->removeChild(c);
    ui.runFrames(1);
    EXPECT_EQ(*log, (Log{"measure:a", "measure:root", "layout:root 67x40", "layout:a 27x8"}));
    log->clear();
    c->setIncludeInLayout(false);
    a->addChild(c);
    ui.runFrames(1);
    EXPECT_EQ(*log, (Log{"measure:c", "layout:c 3x3"})) << "only the child restyles; its parent is left alone";
}

TEST_F(LifeCycleTest, ExcludedFromLayoutDoesNotInvalidateItsParent) {
    buildTree();
    ui.runFrames(1);
    log->clear();
    b->setIncludeInLayout(false);
    ui.runFrames(1);
    // The size stays 67x40 because Probe::measure adds up its component children without asking
    // whether they are included.
    EXPECT_EQ(*log, (Log{"measure:root", "layout:root 67x40"})) << "the parent hears of the switch itself";
    log->clear();
    b->setWidth(99);
    ui.runFrames(1);
    EXPECT_EQ(*log, (Log{"measure:b", "layout:b 99x40"})) << "the parent is left alone";
}

TEST_F(LifeCycleTest, ValidateNowFromInsideAPhaseFinishesTheSubtreeOnceAndThePassGoesOn) {
    buildTree();
    ui.runFrames(1);
    log->clear();
    // The parent sizes a child and needs its result at once.
    root->onLayout = [&] {
        // Probe runs this hook after it has sized its children, so a already has its 27x8 when its
        // subtree is validated.
        a1->setWidth(40);
        a->validateNow();
        log->push_back("a is " + std::to_string(static_cast<int>(a->measuredWidth())));
    };
    root->invalidateDisplayList();
    b->invalidateProperties();
    ui.runFrames(1);
    // a measures 20 + 40 = 60 but is laid out at 27x8, since its actual size changes only when
    // root lays out again.
    EXPECT_EQ(*log, (Log{"commit:b", "layout:root 67x40", "measure:a1", "measure:a", "layout:a 27x8", "layout:a1 40x8",
                         "a is 60"}));
    root->onLayout = nullptr;
    log->clear();
    ui.runFrames(1);
    // a's new size reached root during the nested pass: root measures and lays out again.
    EXPECT_EQ(*log, (Log{"measure:root", "layout:root 100x40", "layout:a 60x8"}));
}

TEST_F(LifeCycleTest, AFailureLeavesThroughTheFrameAndTheRestIsValidatedNextFrame) {
    buildTree();
    ui.runFrames(1);
    log->clear();
    std::vector<std::string> calls;
    a->callLater([] { throw Error(Text("task failed")); });
    a->callLater([&] { calls.push_back("after the failure"); });
    // The exception ends the frame before the second call; that call stays queued and runs in the
    // next frame, while the failed one is not repeated.
    EXPECT_THROW(ui.runFrames(1), Error);
    EXPECT_TRUE(calls.empty());
    ui.runFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"after the failure"}));

    log->clear();
    a->onCommit = [] { throw Error(Text("commit failed")); };
    a->invalidateProperties();
    a1->invalidateProperties();
    // Dropped while waiting: skipped, never touched.
    auto doomed = Probe::make("doomed", log);
    ui.add(doomed);
    doomed->invalidateProperties();
    ui.stage().removeChild(doomed);
    std::weak_ptr<Probe> gone = doomed;
    doomed.reset();
    EXPECT_TRUE(gone.expired()) << "the layout manager does not keep it";
    EXPECT_THROW(ui.runFrames(1), Error);
    // Probe logs the phase before it runs the hook, so the failed commit appears here although it
    // threw.
    EXPECT_EQ(*log, (Log{"commit:a"}));
    a->onCommit = nullptr;
    ui.runFrames(1);
    // a is not committed again after its failure, and the dropped probe never shows up in the log.
    EXPECT_EQ(*log, (Log{"commit:a", "commit:a1"})) << "the rest of the phase waited for the next frame";
}

}  // namespace
}  // namespace kalvo::platform
