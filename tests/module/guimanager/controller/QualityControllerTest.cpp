/*
 * Runs the real quality controller beside a real GUI manager and checks the quality on the stage,
 * in the toolbar and in the local store, together with what is reported to analytics. startWith()
 * fixes the device features and the stored choice and only then creates the controller, because
 * these decide the starting quality and whether drops are watched. Low frame rates are fed
 * straight into the controller's analytic, and the user's answers come either as direct calls and
 * events or as pointer clicks.
 */
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/vm/Application.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/profile/UserTask.gen.h"
#include "module/guimanager/controller/QualityController.h"
#include "module/guimanager/view/Toolbar.h"
#include "platform/display/Stage.h"
#include "platform/store/LocalStores.h"
#include "support/ui/GuiManagerFixture.h"
#include "support/ui/Named.h"

namespace kalvo::testing {
namespace {

// What reached "com.google::Analytics", in order.
class RecordingAnalytics : public ControllerMediator, public IAnalytics {
public:
    Text getMediatorName() const override { return Text("Analytics"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IAnalytics::desc}; }
    void initialize() override {}
    void dispose() override {}
    void trackPage(Text path) override { log.push_back(path.str()); }
    void trackGenlog(std::shared_ptr<TrackUserActionType> kind, Text values, Text room) override {
        // Kind, values and room become one line separated by blanks, such as "FRAMERATE_TRIGGER
        // 30,4,4,4,4 unknown;0", while a page is logged as its bare path. The expectations rely on
        // this layout.
        log.push_back(kind->val().str() + " " + values.str() + " " + room.str());
    }
    Text toString() override { return Text("recording analytics"); }
    std::vector<std::string> log;
};

// The GUI manager beside the real quality controller, analytics recording, and the
// application's local stores in a fresh folder.
class QualityControllerTest : public GuiManagerTest {
protected:
    ~QualityControllerTest() override {
        // The order matters: controller and manager are let go before the client ends, and the
        // folder is removed last, once the fixture has released the stores that keep their files
        // in it.
        controller.reset();
        gui.reset();
        client.end();
        globals.reset();
        stores.reset();
        std::filesystem::remove_all(dir);
    }

    // Stores the choice (none: the key is left out), then starts the manager and the controller.
    void startWith(const char* stored, std::vector<const char*> features = {}) {
        // Both features are switched off before the wanted ones are switched on, so the host's
        // earlier state cannot affect the starting quality.
        for (const char* f : {"mobile", "tablet"}) features::host().disableFeature(f);
        for (const char* f : features) features::host().enableFeature(f);
        stores = std::make_shared<LocalStores>(dir.string(), ui.runtime().classes());
        auto app = std::make_shared<Application>(ui.stagePtr(), std::map<std::string, std::string>{}, nullptr);
        app->setLocalStores(stores);
        globals = KalvoVMGlobals::create(app, sm, nullptr);
        if (stored) {
            // The choice has to be in the store before the controller is made, since it decides
            // the starting quality. It sits under "quality" in the store "globalVolume", the same
            // place stored() reads back.
            auto store = stores->getLocal("globalVolume", "/");
            store->set("quality", Value(Text(stored)));
            store->flush();
        }
        analytics = std::make_shared<RecordingAnalytics>();
        client.context(contexts::Analytics, analytics);
        gui = std::make_shared<GuiManager>();
        controller = std::make_shared<QualityController>();
        client.context(contexts::GuiManager, gui, controller);
        ui.runFrames(2);
    }
    platform::StageQuality stageQuality() { return ui.stagePtr()->quality(); }
    Value stored() { return stores->getLocal("globalVolume", "/")->get("quality"); }
    Toolbar& toolbar() { return dynamic_cast<Toolbar&>(*gui->getToolbar()); }
    void drop() {
        // Feeds kDropWindow samples of 4 in a row, so that no earlier, higher sample can hold the
        // suggestion back.
        for (int i = 0; i < FramerateAnalytic::kDropWindow; ++i) controller->analytic()->addValue(4);
    }
    // Sends the toolbar's event directly, without pointer or hit testing; press() is the way that
    // also proves the control can be reached.
    void clickToolbar() { toolbar().dispatchEvent(std::make_shared<platform::Event>(Text("changeQualityEvent"))); }
    // A pointer click in the middle of what the stage shows of o.
    void press(const platform::DisplayObject& o) {
        // The box is taken in stage coordinates, as the click is. A failed fatal assertion leaves
        // only this function: no click is sent, and the calling test goes on to its own checks.
        const platform::Rectangle box = o.getBounds(ui.stagePtr().get());
        ASSERT_GT(box.width, 0) << o.name().str() << " is not on the screen";
        ui.click(box.x + box.width / 2, box.y + box.height / 2);
        ui.runFrames(2);
    }

    std::shared_ptr<RecordingAnalytics> analytics;
    std::shared_ptr<QualityController> controller;
    std::shared_ptr<LocalStores> stores;
    std::shared_ptr<KalvoVMGlobals> globals;
    // Process id and fixture address keep the name apart from that of other tests running at the
    // same time, so parallel runs do not share stored choices.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("kalvo-quality-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
};

// One row of the start test. A null stored means that no choice was saved, and a null page that
// nothing may be tracked.
struct StartCase {
    const char* stored;
    std::vector<const char*> features;
    const char* quality;
    platform::StageQuality stage;
    const char* page;
};

// WithParamInterface adds only the parameter, since the fixture already is a gtest test. The
// leading colons are needed: inside kalvo, plain testing would name kalvo::testing.
class QualityStartTest : public QualityControllerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(QualityStartTest, StartQualityFollowsDeviceAndStoredChoice) {
    const StartCase& c = GetParam();
    // Best is none of the expected results, so a stage that the controller left untouched would
    // show up.
    ui.stagePtr()->setQuality(platform::StageQuality::Best);
    startWith(c.stored, c.features);
    EXPECT_EQ(controller->currentQuality(), c.quality);
    EXPECT_EQ(stageQuality(), c.stage);
    EXPECT_EQ(toolbar().isHighQuality(), std::string(c.quality) != "low");
    if (c.page)
        EXPECT_EQ(analytics->log, std::vector<std::string>{c.page});
    else
        EXPECT_TRUE(analytics->log.empty());
    // At low quality no suggestion can appear, even on a drop; a stored choice never listens to drops.
    drop();
    // A window is expected in one row only, the one with mobile and tablet: nothing is stored
    // there and the quality is high. With mobile alone nothing is stored either, but the quality
    // is already low.
    EXPECT_EQ(controller->suggestionWindow() != nullptr, c.stored == nullptr && std::string(c.quality) != "low");
}

// A mobile device starts low unless it is a tablet as well. A stored "low" or "high" decides over
// the device, as the row with "high" and mobile shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, QualityStartTest,
    ::testing::Values(
        StartCase{nullptr, {"mobile"}, "low", platform::StageQuality::Low, "/Client/framerate/cookie/not_set"},
        StartCase{
            nullptr, {"mobile", "tablet"}, "high", platform::StageQuality::High, "/Client/framerate/cookie/not_set"},
        StartCase{"low", {}, "low", platform::StageQuality::Low, "/Client/framerate/cookie/low"},
        StartCase{"high", {"mobile"}, "high", platform::StageQuality::High, "/Client/framerate/cookie/high"},
        // An unknown stored value leaves the quality as constructed and tracks nothing.
        StartCase{"medium", {}, "high", platform::StageQuality::High, nullptr}));

TEST_F(QualityControllerTest, DropWithoutStoredChoiceSuggestsLowAndConfirmStoresIt) {
    startWith(nullptr);
    // One good sample ahead of the drop makes the order of the logged values visible: 30 first,
    // then the 4s from drop().
    controller->analytic()->addValue(30);
    drop();
    ASSERT_TRUE(controller->suggestionWindow());
    EXPECT_TRUE(controller->suggestionWindow()->parent());
    // confirm() makes the controller forget its window, so a pointer is kept to see that the
    // window itself leaves the screen as well.
    auto shown = controller->suggestionWindow();
    EXPECT_EQ(analytics->log.back(), "FRAMERATE_TRIGGER 30,4,4,4,4 unknown;0");
    controller->suggestionWindow()->confirm();
    EXPECT_FALSE(controller->suggestionWindow());
    ui.runFrames(2);
    EXPECT_FALSE(shown->parent());
    EXPECT_EQ(controller->currentQuality(), "low");
    EXPECT_EQ(stageQuality(), platform::StageQuality::Low);
    EXPECT_FALSE(toolbar().isHighQuality());
    EXPECT_EQ(analytics->log.back(), "/Client/framerate/dialog/confirm");
    // Flushed: a fresh set of stores reads it from disk.
    LocalStores reread(dir.string(), ui.runtime().classes());
    EXPECT_EQ(reread.getLocal("globalVolume", "/")->get("quality").asText(), "low");
}

TEST_F(QualityControllerTest, CancelKeepsHighAndSilentModeSuppressesSuggestion) {
    startWith(nullptr);
    // The switch is set directly here, without entering silent mode. A drop while it is off brings
    // no window and does not use up the suggestion: a drop after it is switched on again still
    // brings one.
    controller->setShowSuggestionWindow(false);
    drop();
    EXPECT_FALSE(controller->suggestionWindow());
    controller->setShowSuggestionWindow(true);
    drop();
    ASSERT_TRUE(controller->suggestionWindow());
    controller->suggestionWindow()->cancel();
    EXPECT_FALSE(controller->suggestionWindow());
    EXPECT_EQ(controller->currentQuality(), "high");
    // Cancelling is an answer too: "high" is written to the store although the quality has not
    // changed.
    EXPECT_EQ(stored().asText(), "high");
    EXPECT_EQ(analytics->log.back(), "/Client/framerate/dialog/cancel");
}

TEST_F(QualityControllerTest, ToolbarClickWhileRenderingAppliesAfterDiscard) {
    startWith("high");
    clickToolbar();
    EXPECT_EQ(stageQuality(), platform::StageQuality::Low);
    EXPECT_EQ(analytics->log.back(), "/Client/framerate/icon/toLow");
    EXPECT_EQ(stored().asText(), "low");

    // After the first click the choice is "low", and the render overrides it with High on the
    // stage. A click now leaves the stage alone, and discardRenderQuality() puts the chosen "low"
    // into force.
    controller->applyRenderQuality();
    EXPECT_EQ(stageQuality(), platform::StageQuality::High);
    clickToolbar();  // the quality in force is the render's "high": the click asks for "low"
    EXPECT_EQ(stageQuality(), platform::StageQuality::High);
    EXPECT_FALSE(toolbar().isHighQuality());
    controller->discardRenderQuality();
    EXPECT_EQ(controller->currentQuality(), "low");
    EXPECT_EQ(stageQuality(), platform::StageQuality::Low);
    EXPECT_FALSE(toolbar().isHighQuality());

    // No override is in force any more, so this click reaches the stage at once.
    clickToolbar();
    EXPECT_EQ(stageQuality(), platform::StageQuality::High);
    EXPECT_EQ(analytics->log.back(), "/Client/framerate/icon/toHigh");
    EXPECT_EQ(stored().asText(), "high");
}

// The toolbar's quality switch, pressed by pointer, goes from high to low and back; its label
// names the quality in force.
TEST_F(QualityControllerTest, TheToolbarsQualitySwitchTogglesBetweenHighAndLow) {
    startWith(nullptr);
    auto icon = toolbar().getQualityIcon();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->label(), "HQ");
    press(*icon);
    EXPECT_EQ(stageQuality(), platform::StageQuality::Low);
    EXPECT_EQ(stored().asText(), "low");
    EXPECT_EQ(analytics->log.back(), "/Client/framerate/icon/toLow");
    EXPECT_EQ(icon->label(), "LQ");
    press(*icon);
    EXPECT_EQ(stageQuality(), platform::StageQuality::High);
    EXPECT_EQ(stored().asText(), "high");
    EXPECT_EQ(analytics->log.back(), "/Client/framerate/icon/toHigh");
    EXPECT_EQ(icon->label(), "HQ");
}

struct AnswerCase {
    const char* control;  // null: the window's close button
    platform::StageQuality stage;
    const char* stored;
    const char* page;
};

class QualitySuggestionAnswerTest : public QualityControllerTest, public ::testing::WithParamInterface<AnswerCase> {};

// Each way out of the suggestion window, pressed by pointer: its buttons and its close button.
// Every one takes the window away and stores the answer, so it never comes back by itself.
TEST_P(QualitySuggestionAnswerTest, EachAnswerTakesTheWindowAwayAndIsStored) {
    const AnswerCase& c = GetParam();
    startWith(nullptr);
    drop();
    auto window = controller->suggestionWindow();
    ASSERT_TRUE(window);
    // press() needs its target to have a width on the stage, so a few frames run first.
    ui.runFrames(3);
    EXPECT_TRUE(gui->hasModalDialog());
    if (c.control)
        press(*testing::named<platform::DisplayObject>(*window, c.control));
    else
        press(*window->closeButton());
    EXPECT_FALSE(controller->suggestionWindow());
    EXPECT_FALSE(window->parent());
    EXPECT_FALSE(gui->hasModalDialog());
    EXPECT_EQ(stageQuality(), c.stage);
    EXPECT_EQ(stored().asText(), c.stored);
    EXPECT_EQ(analytics->log.back(), c.page);
}

// Closing the window counts as cancelling: the last two rows expect the same quality, stored text
// and page.
INSTANTIATE_TEST_SUITE_P(Controls, QualitySuggestionAnswerTest,
                         ::testing::Values(AnswerCase{"confirmButton", platform::StageQuality::Low, "low",
                                                      "/Client/framerate/dialog/confirm"},
                                           AnswerCase{"cancelButton", platform::StageQuality::High, "high",
                                                      "/Client/framerate/dialog/cancel"},
                                           AnswerCase{nullptr, platform::StageQuality::High, "high",
                                                      "/Client/framerate/dialog/cancel"}));

TEST_F(QualityControllerTest, FrameRateIsMeasuredOnTheLoopClockAndLogged) {
    startWith(nullptr);
    // At 24 frames a second, 72 frames are three seconds' worth; with 2 more there are measured
    // values to read.
    ui.runFrames(24 * 3 + 2);
    const std::string values = controller->analytic()->getLastValues(60).str();
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.substr(0, 2), "24");
    // A full kLogEvery further values reach a log entry however many the frames have already
    // added.
    for (int i = 0; i < FramerateAnalytic::kLogEvery; ++i) controller->analytic()->addValue(24);
    EXPECT_EQ(analytics->log.back().substr(0, 14), "FRAMERATE_LOG ");
    // No stored choice: watching goes on.
    EXPECT_TRUE(controller->analytic()->watching());
}

}  // namespace
}  // namespace kalvo::testing
