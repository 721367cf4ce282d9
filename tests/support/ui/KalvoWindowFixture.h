#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "core/features/FeatureHost.h"
#include "core/vm/Application.h"
#include "core/vm/KalvoVMGlobals.h"
#include "platform/store/LocalStores.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/value/Coerce.h"
#include "support/client/ClientUnderTest.h"
#include "support/client/RecordingMember.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo::testing {

// The GUI manager's part that windows call: it keeps the windows asked to come to the front and
// records every call in the client's log.
class RecordingGuiManager : public RecordingMember<IGuiManager> {
public:
    explicit RecordingGuiManager(std::shared_ptr<CallLog> log)
        : RecordingMember("RecordingGuiManager", std::move(log)) {}
    void bringWindowToFront(std::shared_ptr<KalvoWindow> window) override {
        RecordingMember::bringWindowToFront(window);
        broughtToFront.push_back(window);
    }
    std::vector<std::shared_ptr<KalvoWindow>> broughtToFront;
};

// A client on an 800 x 600 stage with a system manager whose application is the windows' layer,
// and the features of a desktop client ("popupFocus" and
// "lessIsMoreUI" off). Windows are shown as the GUI manager shows them: as pop-ups in the layer.
class WindowTest : public ::testing::Test {
protected:
    static constexpr int kStageWidth = 800;
    static constexpr int kStageHeight = 600;

    WindowTest() {
        features::disable(features::popupFocus);
        features::disable(features::lessIsMoreUI);
        sm = platform::SystemManager::create(ui.stagePtr());
        layer = std::make_shared<Canvas>();
        sm->setApplication(layer);
        ui.runFrames(1);
    }
    ~WindowTest() override {
        sm->setApplication(nullptr);
        layer.reset();
        globals.reset();
        client.end();
        if (stores) {
            stores.reset();
            std::filesystem::remove_all(dir);
        }
    }

    // The recording GUI manager, registered in its context.
    std::shared_ptr<RecordingGuiManager> startGuiManager() {
        auto gui = std::make_shared<RecordingGuiManager>(client.log());
        client.shell(gui);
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

    ClientUnderTest client{ClientUnderTest::OnStage{kStageWidth, kStageHeight}};
    UITestStage& ui = client.ui();
    platform::SystemManagerPtr sm;
    CanvasPtr layer;
    std::shared_ptr<LocalStores> stores;
    std::shared_ptr<KalvoVMGlobals> globals;
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("kalvo-window-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

}  // namespace kalvo::testing
