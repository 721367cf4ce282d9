#pragma once

#include <functional>
#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/events/Event.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/containers/Container.h"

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

// The child operations of a layer as its users see them: a UI container's content children, else
// the display container's own children.
struct LayerChildren {
    static int indexOf(platform::DisplayObjectContainer& layer, const platform::DisplayObjectPtr& child) {
        if (!child) return -1;
        if (auto* c = dynamic_cast<platform::Container*>(&layer)) return c->getChildIndex(child);
        return layer.getChildIndex(child);
    }
    static int count(platform::DisplayObjectContainer& layer) {
        if (auto* c = dynamic_cast<platform::Container*>(&layer)) return c->numChildren();
        return layer.numChildren();
    }
    static platform::DisplayObjectPtr at(platform::DisplayObjectContainer& layer, int index) {
        if (auto* c = dynamic_cast<platform::Container*>(&layer)) return c->getChildAt(index);
        return layer.getChildAt(index);
    }
    static void add(platform::DisplayObjectContainer& layer, const platform::DisplayObjectPtr& child) {
        if (auto* c = dynamic_cast<platform::Container*>(&layer))
            c->addChild(child);
        else
            layer.addChild(child);
    }
    static void addAt(platform::DisplayObjectContainer& layer, const platform::DisplayObjectPtr& child, int index) {
        if (auto* c = dynamic_cast<platform::Container*>(&layer))
            c->addChildAt(child, index);
        else
            layer.addChildAt(child, index);
    }
    // Nothing for an object that is not a child.
    static bool remove(platform::DisplayObjectContainer& layer, const platform::DisplayObjectPtr& child) {
        if (indexOf(layer, child) < 0) return false;
        if (auto* c = dynamic_cast<platform::Container*>(&layer))
            c->removeChild(child);
        else
            layer.removeChild(child);
        return true;
    }
    static void removeAll(platform::DisplayObjectContainer& layer) {
        while (count(layer) > 0) remove(layer, at(layer, count(layer) - 1));
    }
};

}  // namespace kalvo
