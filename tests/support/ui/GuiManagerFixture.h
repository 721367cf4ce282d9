#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "core/features/FeatureHost.h"
#include "module/guimanager/controller/GuiManager.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/ui/tweens/Tween.h"
#include "runtime/context/Contexts.h"
#include "support/client/ClientUnderTest.h"
#include "support/client/RecordingMember.h"
#include "uikit/controller/SoundManager.h"
#include "uikit/view/controls/IUIComponentWithTitle.h"
#include "uikit/view/sound/SoundVolumeObject.h"

namespace kalvo::testing {

// The member "QualityController" beside the GUI manager: its suggestion flag; the rest recorded.
class RecordingQualityController : public RecordingMember<IQualityController> {
public:
    explicit RecordingQualityController(std::shared_ptr<CallLog> log)
        : RecordingMember("QualityController", std::move(log)) {}
    bool showSuggestionWindow() override { return suggestions; }
    void setShowSuggestionWindow(bool v) override { suggestions = v; }
    bool suggestions = true;
};

// The bubble manager's pointing-arrow switch; the rest recorded.
class RecordingBubbleManager : public RecordingMember<IBubbleManager> {
public:
    explicit RecordingBubbleManager(std::shared_ptr<CallLog> log) : RecordingMember("BubbleManager", std::move(log)) {}
    void setPointingArrowVisibility(bool visible) override { arrowVisibility.push_back(visible); }
    std::vector<bool> arrowVisibility;
};

// A client on an 800 x 600 stage with its system manager, the features of a desktop
// web client (no "mobile", "isAir", "popupFocus", "landscape", "lessIsMoreUI" or "editor") and
// the GUI manager in "com.kalvo::GuiManager", its screen laid out.
class GuiManagerTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    GuiManagerTest() {
        for (const auto feature : {features::mobile, features::isAir, features::popupFocus, features::landscape,
                                   features::lessIsMoreUI, features::editor})
            features::disable(feature);
        sm = platform::SystemManager::create(ui.stagePtr());
    }
    ~GuiManagerTest() override {
        sm->setApplication(nullptr);
        gui.reset();
        client.end();
    }

    // Makes the manager (with the given features switched on first) and lays its screen out.
    void start(std::vector<const char*> features = {}) {
        for (const char* feature : features) features::host().enableFeature(feature);
        gui = std::make_shared<GuiManager>();
        quality = std::make_shared<RecordingQualityController>(client.log());
        client.shell(gui, quality);
        ui.runFrames(2);
    }
    void startSound() {
        sound = std::make_shared<SoundManager>();
        client.context(contexts::SoundManager, sound);
    }
    void startBubbles() {
        bubbles = std::make_shared<RecordingBubbleManager>(client.log());
        client.context(contexts::BubbleManager, bubbles);
    }
    IGuiManager::Stub proxy() { return Contexts::get(contexts::GuiManager)->as<IGuiManager>(); }
    GuiContainer& screen() { return *gui->guiContainer(); }

    // A window of the given size; its buttons as asked; it records the events it dispatches.
    std::shared_ptr<KalvoWindow> window(double w, double h, bool minimizeButton = false, bool closeButton = false) {
        auto win = std::make_shared<KalvoWindow>();
        win->setWidth(w);
        win->setHeight(h);
        win->setShowMinimizeButton(minimizeButton);
        win->setShowCloseButton(closeButton);
        win->initialize();
        for (const char* type : {"minimize", "close"}) {
            std::weak_ptr<KalvoWindow> weak = win;
            std::string name = type;
            subscriptions.push_back(win->addEventListener(Text(type), [this, weak, name](platform::Event&) {
                events.push_back(name + ":" + (weak.lock() ? weak.lock()->name().str() : std::string()));
            }));
        }
        return win;
    }
    std::shared_ptr<KalvoWindow> named(const char* name, std::shared_ptr<KalvoWindow> win) {
        win->setName(Text(name));
        return win;
    }
    // The names of a layer's children, bottom first.
    static std::vector<std::string> names(const WindowsCanvas& layer) {
        std::vector<std::string> out;
        for (const auto& child : layer.contentChildren()) out.push_back(child->name().str());
        return out;
    }
    // Runs frames until the clock has moved by ms.
    void runMs(int ms) { ui.runFrames(static_cast<int>(ms * 24 / 1000.0 + 0.999)); }

    ClientUnderTest client{ClientUnderTest::OnStage{kWidth, kHeight}};
    UITestStage& ui = client.ui();
    platform::SystemManagerPtr sm;
    std::shared_ptr<GuiManager> gui;
    std::shared_ptr<RecordingQualityController> quality;
    std::shared_ptr<SoundManager> sound;
    std::shared_ptr<RecordingBubbleManager> bubbles;
    std::vector<std::string> events;
    std::vector<Subscription> subscriptions;
};

}  // namespace kalvo::testing
