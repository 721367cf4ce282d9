#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/features/FeatureHost.h"
#include "core/vm/Application.h"
#include "core/vm/KalvoVMGlobals.h"
#include "platform/store/LocalStores.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/managers/SystemManager.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/client/CoreTest.h"
#include "support/ui/UITestStage.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo::testing {

// The GUI manager's part that windows call: it records the windows asked to come to the front.
class RecordingGuiManager : public ControllerMediator, public IGuiManager::Unbuilt {
public:
    Text getMediatorName() const override { return Text("RecordingGuiManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGuiManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    void bringWindowToFront(std::shared_ptr<KalvoWindow> window) override { broughtToFront.push_back(window); }
    std::vector<std::shared_ptr<KalvoWindow>> broughtToFront;
};

// An 800 x 600 stage with a system manager whose application is the windows' layer, the client
// facade with the type bridges, and the features of a desktop client ("popupFocus" and
// "lessIsMoreUI" off). Windows are shown as the GUI manager shows them: as pop-ups in the layer.
class WindowTest : public ::testing::Test {
protected:
    static constexpr int kStageWidth = 800;
    static constexpr int kStageHeight = 600;

    WindowTest() {
        features::host().disableFeature("popupFocus");
        features::host().disableFeature("lessIsMoreUI");
        registerClientTypeBridges(TypeBridges::of(ui.runtime()));
        repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
        facade = std::make_unique<KalvoFacade>(std::make_shared<MapParameters>(), Value(), 0);
        sm = platform::SystemManager::create(ui.stagePtr());
        layer = std::make_shared<Canvas>();
        sm->setApplication(layer);
        ui.runFrames(1);
    }
    ~WindowTest() override {
        sm->setApplication(nullptr);
        layer.reset();
        globals.reset();
        facade.reset();
        repository.reset();
        if (stores) {
            stores.reset();
            std::filesystem::remove_all(dir);
        }
    }

    // The recording GUI manager, registered in its context.
    std::shared_ptr<RecordingGuiManager> startGuiManager() {
        auto gui = std::make_shared<RecordingGuiManager>();
        facade->createContext(Text("com.kalvo::GuiManager"), Text(), {}, {gui});
        return gui;
    }

    // The application's local stores, as start-up makes them.
    LocalStores& startStores() {
        stores = std::make_shared<LocalStores>(dir.string(), ui.runtime().classes());
        auto app = std::make_shared<Application>(ui.stagePtr(), std::map<std::string, std::string>{}, nullptr);
        app->setLocalStores(stores);
        globals = KalvoVMGlobals::create(app, sm, nullptr);
        return *stores;
    }

    // A window of the given size at (x, y), shown in the layer and laid out.
    template <class W = KalvoWindow>
    std::shared_ptr<W> show(double x, double y, double w, double h, std::shared_ptr<W> window = nullptr) {
        if (!window) window = std::make_shared<W>();
        window->setWidth(w);
        window->setHeight(h);
        window->UIComponent::move(x, y);
        window->setIsPopUp(true);
        layer->addChild(window);
        ui.runFrames(1);
        return window;
    }

    UITestStage ui{kStageWidth, kStageHeight};
    std::unique_ptr<ProxyRepository> repository;
    std::unique_ptr<KalvoFacade> facade;
    platform::SystemManagerPtr sm;
    CanvasPtr layer;
    std::shared_ptr<LocalStores> stores;
    std::shared_ptr<KalvoVMGlobals> globals;
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("kalvo-window-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

}  // namespace kalvo::testing
