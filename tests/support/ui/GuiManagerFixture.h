#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/features/FeatureHost.h"
#include "module/guimanager/controller/GuiManager.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/ui/tweens/Tween.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/client/CoreTest.h"
#include "support/ui/UITestStage.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/controller/SoundManager.h"
#include "uikit/view/controls/IUIComponentWithTitle.h"
#include "uikit/view/sound/SoundVolumeObject.h"

namespace kalvo::testing {

// The member "QualityController" beside the GUI manager: only its suggestion flag.
class RecordingQualityController : public ControllerMediator, public IQualityController::Unbuilt {
public:
    Text getMediatorName() const override { return Text("QualityController"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IQualityController::desc}; }
    void initialize() override {}
    void dispose() override {}
    bool showSuggestionWindow() override { return suggestions; }
    void setShowSuggestionWindow(bool v) override { suggestions = v; }
    bool suggestions = true;
};

// The bubble manager's pointing-arrow switch.
class RecordingBubbleManager : public ControllerMediator, public IBubbleManager::Unbuilt {
public:
    Text getMediatorName() const override { return Text("BubbleManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IBubbleManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    void setPointingArrowVisibility(bool visible) override { arrowVisibility.push_back(visible); }
    std::vector<bool> arrowVisibility;
};

// An 800 x 600 stage with its system manager, the client facade, the features of a desktop
// web client (no "mobile", "isAir", "popupFocus", "landscape", "lessIsMoreUI" or "editor") and
// the GUI manager in "com.kalvo::GuiManager", its screen laid out.
class GuiManagerTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    GuiManagerTest() {
        for (const char* feature : {"mobile", "isAir", "popupFocus", "landscape", "lessIsMoreUI", "editor"})
            features::host().disableFeature(feature);
        registerClientTypeBridges(TypeBridges::of(ui.runtime()));
        repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
        facade = std::make_unique<KalvoFacade>(std::make_shared<MapParameters>(), Value(), 0);
        sm = platform::SystemManager::create(ui.stagePtr());
    }
    ~GuiManagerTest() override {
        sm->setApplication(nullptr);
        gui.reset();
        facade.reset();
        repository.reset();
    }

    // Makes the manager (with the given features switched on first) and lays its screen out.
    void start(std::vector<const char*> features = {}) {
        for (const char* feature : features) features::host().enableFeature(feature);
        gui = std::make_shared<GuiManager>();
        quality = std::make_shared<RecordingQualityController>();
        facade->createContext(Text("com.kalvo::GuiManager"), Text(), {}, {gui, quality});
        ui.runFrames(2);
    }
    void startSound() {
        sound = std::make_shared<SoundManager>();
        facade->createContext(Text("com.kalvo.module::SoundManager"), Text(), {}, {sound});
    }
    void startBubbles() {
        bubbles = std::make_shared<RecordingBubbleManager>();
        facade->createContext(Text("com.kalvo::BubbleManager"), Text(), {}, {bubbles});
    }
    IGuiManager::Stub proxy() { return Contexts::get("com.kalvo::GuiManager")->as<IGuiManager>(); }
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

    UITestStage ui{kWidth, kHeight};
    std::unique_ptr<ProxyRepository> repository;
    std::unique_ptr<KalvoFacade> facade;
    platform::SystemManagerPtr sm;
    std::shared_ptr<GuiManager> gui;
    std::shared_ptr<RecordingQualityController> quality;
    std::shared_ptr<SoundManager> sound;
    std::shared_ptr<RecordingBubbleManager> bubbles;
    std::vector<std::string> events;
    std::vector<Subscription> subscriptions;
};

}  // namespace kalvo::testing
