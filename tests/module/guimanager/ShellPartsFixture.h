#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// First: the window fixture brings the local stores before the window's own declarations.
#include "uikit/KalvoWindowFixture.h"
// Then the shell.
#include "module/guimanager/GuiShellParts.h"
#include "module/guimanager/MinimizeBar.h"
#include "module/guimanager/Toolbar.h"

namespace kalvo::testing {

// The screen parts of the GUI shell on the 800 x 600 window stage: a container filling the
// application layer with the room, links and guide layers, the windows layer, the side bar
// layer, the full-screen effect layer, the minimise bar above the toolbar at the bottom and the
// buttons beside the mobile chat. Windows are stacked as the GUI manager stacks them: beneath
// the windows that stay on top.
class ShellPartsTest : public WindowTest {
protected:
    static constexpr double kMinibarY = kStageHeight - Toolbar::HEIGHT - MinimizedItem::HEIGHT;

    ShellPartsTest() {
        container = std::make_shared<Canvas>();
        container->setPercentWidth(100);
        container->setPercentHeight(100);
        for (const CanvasPtr& part : {room, links, guide, windows, sidebarContainer, fullScreenEffect}) {
            part->setPercentWidth(100);
            part->setPercentHeight(100);
            part->setClipContent(false);
            container->addChild(part);
        }
        minibar->setStyle(Text("left"), Value(0));
        minibar->setStyle(Text("bottom"), Value(Toolbar::HEIGHT));
        container->addChild(minibar);
        toolbar->setStyle(Text("bottom"), Value(0));
        container->addChild(toolbar);
        for (const auto& b : {chatFadeOutButton, videoToCoinsButton, newsButton, youtubeButton, vipButton}) {
            b->setVisible(false);
            b->setIncludeInLayout(false);
        }
        layer->setPercentWidth(100);
        layer->setPercentHeight(100);
        layer->addChild(container);
        ui.runFrames(1);

        parts.facade = std::shared_ptr<IContextFacade>();
        parts.container = container;
        parts.minibar = minibar;
        parts.toolbar = toolbar;
        parts.windows = windows;
        parts.room = room;
        parts.links = links;
        parts.guide = guide;
        parts.sidebarContainer = sidebarContainer;
        parts.fullScreenEffect = fullScreenEffect;
        parts.cockpit = cockpit;
        parts.chatFadeOutButton = chatFadeOutButton;
        parts.videoToCoinsButton = videoToCoinsButton;
        parts.newsButton = newsButton;
        parts.youtubeButton = youtubeButton;
        parts.vipButton = vipButton;
        parts.addWindowPositioned = [this](const DisplayObjectPtr& o, bool stayOnTop) {
            int at = windows->numChildren();
            if (!stayOnTop)
                while (at > 0) {
                    auto* w = dynamic_cast<KalvoWindow*>(windows->getChildAt(at - 1).get());
                    if (!w || !w->stayOnTop()) break;
                    --at;
                }
            windows->addChildAt(o, at);
        };
        parts.addWindow = [this](const std::shared_ptr<KalvoWindow>& w) {
            added.push_back(w);
            windows->addChild(w);
        };
        parts.containerComplete = [this] { return complete; };
        parts.hasSidebar = [this] { return hasSidebar; };
        parts.setHasSidebar = [this](bool v) { hasSidebar = v; };
        parts.onChatFadeIn = [this](Event&) { ++fadeIns; };
        parts.handleScreenOrientationChanged = [this] { ++orientationLayouts; };
    }

    // A window with a minimise button, shown in the windows layer and laid out, drawn in
    // the test sheet's colours.
    KalvoWindowPtr window(double x, double y, double w, double h) {
        auto win = std::make_shared<KalvoWindow>();
        win->setShowMinimizeButton(true);
        win->setWidth(w);
        win->setHeight(h);
        win->UIComponent::move(x, y);
        windows->addChild(win);
        ui.runFrames(1);
        return win;
    }
    // Lets the given milliseconds pass, frame by frame.
    void pass(int ms) { ui.loop().advance(ms); }

    CanvasPtr container;
    CanvasPtr room = std::make_shared<Canvas>(), links = std::make_shared<Canvas>(),
              guide = std::make_shared<Canvas>(), windows = std::make_shared<Canvas>(),
              sidebarContainer = std::make_shared<Canvas>(), fullScreenEffect = std::make_shared<Canvas>();
    CanvasPtr cockpit = std::make_shared<Canvas>();
    MinimizeBarPtr minibar = std::make_shared<MinimizeBar>();
    ToolbarPtr toolbar = std::make_shared<Toolbar>();
    UIComponentPtr chatFadeOutButton = std::make_shared<Canvas>(), videoToCoinsButton = std::make_shared<Canvas>(),
                   newsButton = std::make_shared<Canvas>(), youtubeButton = std::make_shared<Canvas>(),
                   vipButton = std::make_shared<Canvas>();
    GuiShellParts parts;
    bool complete = true;
    bool hasSidebar = false;
    int fadeIns = 0;
    int orientationLayouts = 0;
    std::vector<KalvoWindowPtr> added;
};

}  // namespace kalvo::testing
