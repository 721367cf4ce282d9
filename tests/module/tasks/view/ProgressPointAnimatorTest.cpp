/*
 * Plays the progress point popups frame by frame on a test stage and checks what is seen on the
 * way, not only the end. TopLayer puts the popup on that stage and counts how often it comes and
 * goes. play() samples the popup after each frame, and counted() keeps the samples at full size,
 * so the zoom in and out drop away and the count itself can be checked. The last test reads the
 * placing from the page's console.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "callproxy/interfaces/gui/Gui.rec.h"
#include "core/vm/Application.h"
#include "core/vm/KalvoVMGlobals.h"
#include "module/tasks/view/ProgressPointAnimator.h"
#include "module/tasks/view/ProgressPoints.h"
#include "support/RecordingPageHost.h"
#include "support/ui/UITestStage.h"

namespace kalvo {
namespace {

// The GUI manager's top layer: the popups go onto the stage.
class TopLayer : public Recording<IGuiManager> {
public:
    explicit TopLayer(platform::Stage& stage) : stage_(stage) {}
    void addRawDisplayObject(std::shared_ptr<platform::DisplayObject> view) override {
        ++added;
        stage_.addChild(view);
    }
    void removeRawDisplayObject(std::shared_ptr<platform::DisplayObject> view) override {
        ++removed;
        stage_.removeChild(view);
    }
    int added = 0, removed = 0;

private:
    // Borrowed from the fixture's test stage, which is declared before gui and is therefore
    // destroyed after it.
    platform::Stage& stage_;
};

class ProgressPointAnimatorTest : public ::testing::Test {
protected:
    ProgressPointAnimatorTest() {
        component->setPoints(100);
        component->setX(300);
        ui.add(component);
        ui.validate();
    }
    // Runs frames while the animator plays; each frame's popup points and scale.
    struct Frame {
        double points;
        double scale;
        double maximum;
    };
    std::vector<Frame> play(const ProgressPointAnimator& animator, int limit = 400) {
        std::vector<Frame> frames;
        // The limit ends the loop if the animation never stops, so a return from here does not
        // prove that it finished; isPlaying() does. Frames without a popup leave no sample.
        for (int i = 0; i < limit && animator.isPlaying(); ++i) {
            ui.runFrames(1);
            if (auto popup = animator.popup())
                frames.push_back({popup->points(), popup->scaleX(), popup->maxProgress()});
        }
        return frames;
    }
    // The points shown while the popup is at its full size, from the end of the zoom on.
    static std::vector<double> counted(const std::vector<Frame>& frames, double Frame::*value) {
        std::vector<double> out;
        for (const auto& f : frames)
            if (f.scale == 2) out.push_back(f.*value);
        return out;
    }

    testing::UITestStage ui{800, 600};
    std::shared_ptr<ProgressPoints> component = std::make_shared<ProgressPoints>(ProgressPoints::Kind::Fame);
    std::shared_ptr<TopLayer> gui = std::make_shared<TopLayer>(ui.stage());
};

TEST_F(ProgressPointAnimatorTest, ACountZoomsInCountsFortyNineFramesShowsTheTargetOnTheFiftiethAndZoomsOut) {
    auto animatorPtr = std::make_shared<ProgressPointAnimator>(component, gui);
    auto& animator = *animatorPtr;
    animator.animatePoints(100, 600);
    ASSERT_TRUE(animator.isPlaying());
    const int64_t start = ui.clock().nowMs();
    ui.runFrames(1);
    EXPECT_FALSE(component->visible()) << "hidden while its popup plays";
    auto frames = play(animator);
    EXPECT_FALSE(animator.isPlaying());
    EXPECT_TRUE(component->visible());
    EXPECT_EQ(gui->added, 1);
    EXPECT_EQ(gui->removed, 1);

    // At full size: the frame the zoom ends on (still the old points), 49 counting frames (each
    // a share of what is left, the last of them reaching the target), then the last frame, which
    // shows the target exactly.
    auto shown = counted(frames, &Frame::points);
    // 51 samples: one at the end of the zoom, 49 counting and one final. The loop covers 1 to 48;
    // sample 49 already reaches 600 and is left out.
    ASSERT_EQ(shown.size(), 51u);
    EXPECT_EQ(shown.front(), 100);
    for (std::size_t i = 1; i < 49; ++i) {
        EXPECT_GT(shown[i], shown[i - 1]) << i;
        EXPECT_LT(shown[i], 600) << i;
        EXPECT_EQ(shown[i], std::floor(shown[i])) << "the count shows whole points";
    }
    EXPECT_EQ(shown[50], 600);
    // 0.3 s zoom in, 50 frames, 0.3 s zoom out.
    const double frameMs = 1000.0 / 24;
    // 600 ms for both zooms plus 50 frames of about 41.7 ms make about 2683 ms; four frames, about
    // 167 ms, are allowed either way.
    EXPECT_NEAR(static_cast<double>(ui.clock().nowMs() - start), 600 + 50 * frameMs, 4 * frameMs);
    EXPECT_FALSE(animator.popup()) << "the popup is gone";
}

TEST_F(ProgressPointAnimatorTest, ACallDuringTheCountRetargetsWithoutASecondPopup) {
    auto animatorPtr = std::make_shared<ProgressPointAnimator>(component, gui);
    auto& animator = *animatorPtr;
    animator.animatePoints(100, 600);
    // Twenty frames last about 833 ms, past the 0.3 s zoom and well before the 50 counting frames
    // are over, so the next call lands in the middle of the count.
    for (int i = 0; i < 20; ++i) ui.runFrames(1);
    auto popup = animator.popup();
    ASSERT_TRUE(popup);
    animator.animatePoints(600, 650);
    EXPECT_EQ(animator.popup(), popup);
    auto frames = play(animator);
    auto shown = counted(frames, &Frame::points);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 650);
    EXPECT_EQ(gui->added, 1);
    // The test's own pointer keeps the popup readable after the animator has let go of it.
    EXPECT_GE(popup->starAnimations(), 1) << "the count crossed a level";
}

TEST_F(ProgressPointAnimatorTest, TheHelpsCountTheMaximumThenTheCountEachWithTheOtherFixed) {
    auto helps = std::make_shared<ProgressPoints>(ProgressPoints::Kind::Helps);
    ui.add(helps);
    ui.validate();
    auto animatorPtr = std::make_shared<ProgressPointAnimatorWithMaxProgress>(helps, gui);
    auto& animator = *animatorPtr;
    // Old maximum, new maximum, count; animateProgress below takes old count, new count, maximum.
    // Playing the first to its end keeps the two animations apart.
    animator.animateMaxProgress(5, 8, 3);
    auto frames = play(animator);
    auto maxima = counted(frames, &Frame::maximum);
    auto counts = counted(frames, &Frame::points);
    ASSERT_FALSE(maxima.empty());
    EXPECT_EQ(maxima.front(), 5);
    EXPECT_EQ(maxima.back(), 8);
    for (double c : counts) EXPECT_EQ(c, 3) << "the count stays";

    animator.animateProgress(3, 4, 8);
    frames = play(animator);
    maxima = counted(frames, &Frame::maximum);
    counts = counted(frames, &Frame::points);
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.front(), 3);
    EXPECT_EQ(counts.back(), 4);
    for (double m : maxima) EXPECT_EQ(m, 8) << "the maximum stays";
}

TEST_F(ProgressPointAnimatorTest, APopupAboveTheScreenIsPlacedOnItsFirstRow) {
    component->setY(-20);
    auto animatorPtr = std::make_shared<ProgressPointAnimator>(component, gui);
    auto& animator = *animatorPtr;
    animator.animatePoints(100, 200);
    ui.runFrames(1);
    ASSERT_TRUE(animator.popup());
    // The component lies at -20, and a popup placed from that would be cut off at the top; the
    // lowest y allowed is 1.
    EXPECT_GE(animator.popup()->y(), 1);
}

// In a hosting page the popup's placing goes to the page's console: where it was put and
// remembered, then its place at each step of the zoom.
TEST_F(ProgressPointAnimatorTest, InAHostingPageThePlacingIsWrittenToItsConsole) {
    auto page = std::make_shared<testing::RecordingPageHost>();
    auto app = std::make_shared<Application>(ui.stagePtr(), std::map<std::string, std::string>{}, page);
    KalvoVMGlobals::create(app, app->systemManager(), nullptr);
    component->setY(-20);
    auto animator = std::make_shared<ProgressPointAnimator>(component, gui);
    animator->animatePoints(100, 200);
    play(*animator);
    std::vector<std::string> lines;
    for (const auto& call : page->calls) {
        ASSERT_EQ(call.function, "console.log");
        ASSERT_EQ(call.args.size(), 1u);
        lines.push_back(call.args[0].asText().str());
    }
    // More than three lines means the two placing lines and at least two zoom steps, so the fixed
    // indexes below are in range.
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[0], "progressPointPopup Y: 1");
    // The remembered place is the corrected 1, not the component's -20.
    EXPECT_EQ(lines[1], "origY: 1");
    for (std::size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind("progress update Y: ", 0), 0u) << lines[i];
}

}  // namespace
}  // namespace kalvo
