#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// First: the window fixture brings the local stores before the window's own declarations.
#include "support/ui/KalvoWindowFixture.h"
// Then the shell.
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "module/guimanager/controller/GuiManager.h"
#include "module/guimanager/view/MinimizeBar.h"
#include "module/guimanager/view/Toolbar.h"
#include "uikit/view/controls/MinimizedItem.h"
#include "uikit/view/toolbar/ToolbarItem.h"

namespace kalvo::testing {

// The GUI manager in its context on the 800 x 600 window stage, with the client's globals and
// local stores, its screen complete. "mobile" is off, so windows fade.
class ShellTest : public WindowTest {
protected:
    ShellTest() {
        features::disable(features::mobile);
        stores = std::make_shared<LocalStores>(dir.string(), ui.runtime().classes());
        auto app = std::make_shared<Application>(ui.stagePtr(), std::map<std::string, std::string>{}, nullptr);
        app->setLocalStores(stores);
        globals = KalvoVMGlobals::create(app, sm, user);
        gui = std::make_shared<GuiManager>();
        client.shell(gui);
        ui.runFrames(2);
        // The start-up loader covers the screen until the first room.
        gui->hideLoader();
    }
    ~ShellTest() override { gui.reset(); }

    GuiContainer& screen() { return *gui->guiContainer(); }
    WindowsCanvas& windows() { return *screen().windows; }
    MinimizeBar& minibar() { return *screen().minibar; }
    Toolbar& toolbar() { return *screen().toolbar; }

    // A window with a minimise button at (x, y) in the windows layer, laid out.
    KalvoWindowPtr window(double x, double y, double w, double h) {
        auto win = std::make_shared<KalvoWindow>();
        win->setShowMinimizeButton(true);
        win->setWidth(w);
        win->setHeight(h);
        win->UIComponent::move(x, y);
        windows().addChild(win);
        ui.runFrames(1);
        return win;
    }
    // Lets the given milliseconds pass, frame by frame.
    void pass(int ms) { ui.loop().advance(ms); }
    static platform::Point centreOf(const DisplayObject& o) {
        const auto b = o.getBounds(nullptr);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }

    // The signed-on user, before sign-on (profile id 0, no profile).
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<GuiManager> gui;
};

}  // namespace kalvo::testing
