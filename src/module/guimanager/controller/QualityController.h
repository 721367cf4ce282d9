#pragma once

#include <memory>
#include <vector>

#include "callproxy/interfaces/gui/Gui.gen.h"
#include "module/guimanager/view/QualitySuggestionWindow.h"
#include "platform/events/EventDispatcher.h"
#include "platform/store/LocalStore.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IToolBar;

namespace platform {
class Stage;
}  // namespace platform

// Measures the frame rate on the loop's clock while watched: one value per second. Every
// kLogEvery values it dispatches "framerateLog"; when the mean of the last kDropWindow values
// falls below kDropBelow it dispatches "framerateDropped", once per watch.
class FramerateAnalytic : public platform::EventDispatcher {
public:
    static constexpr int kLogEvery = 60;
    static constexpr int kDropWindow = 5;
    static constexpr double kDropBelow = 10.0;
    static constexpr size_t kKeep = 60;

    explicit FramerateAnalytic(std::shared_ptr<platform::EventDispatcher> stage) : stage_(std::move(stage)) {}
    void watchFramerate();
    void unwatchFramerate();
    bool watching() const { return watching_; }
    // One measured frame rate (frames per second).
    void addValue(double fps);
    // The last count values, oldest first, joined by ",".
    Text getLastValues(size_t count) const;

private:
    void onFrame();

    bool watching_ = false;
    bool dropReported_ = false;
    int sinceLog_ = 0;
    int frames_ = 0;
    int32_t secondStart_ = 0;
    std::vector<double> values_;
    std::shared_ptr<platform::EventDispatcher> stage_;
    Subscription frameSub_;
};

// The stage's drawing quality: the user's stored choice, the toolbar's switch, a suggestion
// when the frame rate drops, and high quality while an avatar is rendered.
class QualityController : public ControllerMediator, public IQualityController {
public:
    static constexpr const char* NAME = "QualityController";
    static constexpr const char* RENDER_QUALITY = "high";

    QualityController();
    ~QualityController() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override;
    void initialize() override;
    void dispose() override;

    bool showSuggestionWindow() override;
    void setShowSuggestionWindow(bool value) override;
    Text currentQuality() override { return current_; }
    void applyRenderQuality() override;
    void discardRenderQuality() override;

    // For tests.
    const std::shared_ptr<FramerateAnalytic>& analytic() const { return analytic_; }
    const std::shared_ptr<QualitySuggestionWindow>& suggestionWindow() const { return window_; }
    bool afterRenderSet() const { return hasAfterRender_; }

private:
    void setQuality(const Text& name);
    void updateIcon();
    void applyToStage(const Text& name);
    void trackPage(const char* path);
    void report(const std::shared_ptr<TrackUserActionType>& kind);
    bool storeHoldsQuality() const;
    void onDropped();
    void removeWindow();
    std::shared_ptr<platform::Stage> stage() const;
    std::shared_ptr<IToolBar> toolbarOf() const;

    Text current_;
    Text afterRender_;
    bool hasAfterRender_ = false;
    bool suggestions_ = false;
    std::shared_ptr<platform::LocalStore> store_;
    std::shared_ptr<FramerateAnalytic> analytic_;
    std::shared_ptr<QualitySuggestionWindow> window_;
    std::vector<Subscription> windowSubs_;
    Subscription toolbarSub_, logSub_, dropSub_;
};

}  // namespace kalvo
