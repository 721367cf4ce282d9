#pragma once

#include <functional>
#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/events/Event.h"
#include "platform/ui/UIComponent.h"

namespace kalvo {

class IContextFacade;
class KalvoWindow;
class MinimizeBar;
class Toolbar;

// The parts of the screen, and the GUI manager's own steps, that the minimise bar, toolbar,
// room, side bar, top bar and chat operations work on. The GUI manager fills it from its GUI
// container once; a part left null is passed over by the operations that use it.
struct GuiShellParts {
    std::weak_ptr<IContextFacade> facade;
    // The GUI container: its size, its coordinates and its child list.
    std::shared_ptr<platform::UIComponent> container;
    std::shared_ptr<MinimizeBar> minibar;
    std::shared_ptr<Toolbar> toolbar;
    std::shared_ptr<platform::DisplayObjectContainer> windows;
    std::shared_ptr<platform::DisplayObjectContainer> room;
    std::shared_ptr<platform::DisplayObjectContainer> links;
    std::shared_ptr<platform::DisplayObjectContainer> guide;
    std::shared_ptr<platform::DisplayObjectContainer> sidebarContainer;
    std::shared_ptr<platform::DisplayObjectContainer> fullScreenEffect;
    std::shared_ptr<platform::DisplayObject> cockpit;
    std::shared_ptr<platform::UIComponent> chatFadeOutButton, videoToCoinsButton, newsButton, youtubeButton, vipButton;

    // Puts an object into the windows layer beneath the windows that stay on top (or on top
    // for one that stays on top itself).
    std::function<void(const platform::DisplayObjectPtr&, bool stayOnTop)> addWindowPositioned;
    // Shows a window with its fade-in.
    std::function<void(const std::shared_ptr<KalvoWindow>&)> addWindow;
    // True once the GUI container has finished its creation.
    std::function<bool()> containerComplete;
    // The container's side bar flag.
    std::function<bool()> hasSidebar;
    std::function<void(bool)> setHasSidebar;
    std::function<void(platform::Event&)> onChatFadeIn;
    std::function<void()> handleScreenOrientationChanged;
};

}  // namespace kalvo
