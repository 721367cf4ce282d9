#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "module/guimanager/view/MinimizeBar.h"
#include "module/guimanager/view/RoomStatusIndicator.h"
#include "module/guimanager/view/Toolbar.h"
#include "module/guimanager/view/WindowsCanvas.h"
#include "platform/display/Sprite.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Button.h"
#include "platform/util/Listeners.h"

namespace kalvo {

// The screen: the root container of the client's GUI, with its named layers, from the bottom:
// room, links, guide, windows, videoWindow, cockpit (the toolbar with the minimise bar above
// it, the sport-bets button and the room status), the chat panel's buttons, sidebarContainer,
// bubbles, modalWindows, fullScreenEffect, modalLoader and modal. Raw children lie above
// everything laid out.
//
// It dispatches "openImprint", "openModuleInfo", "openStatsInfo" and "sportBets" (the
// buttons of its info links and of the football bets) besides the framework's
// creation-complete event.
class GuiContainer : public Canvas {
public:
    static constexpr const char* OPEN_IMPRINT = "openImprint";
    static constexpr const char* OPEN_MODULE_INFO = "openModuleInfo";
    static constexpr const char* OPEN_STATS_INFO = "openStatsInfo";
    static constexpr const char* SPORT_BETS = "sportBets";
    static constexpr double MINIBAR_HEIGHT = 24;

    GuiContainer();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // --- the named parts (made with the container, on screen from its initialisation)
    std::shared_ptr<Canvas> room, links, guide;
    WindowsCanvasPtr windows, modalWindows, videoWindow;
    std::shared_ptr<Canvas> cockpit;
    std::shared_ptr<platform::Button> sportBets;
    std::shared_ptr<Canvas> bubbles, sidebarContainer;
    std::shared_ptr<platform::Button> chatFadeOutButton, youtubeButton, newsButton, vipButton, videoToCoinsButton;
    std::shared_ptr<Canvas> fullScreenEffect;
    MinimizeBarPtr minibar;
    ToolbarPtr toolbar;
    RoomStatusIndicatorPtr roomStatus;
    std::shared_ptr<Canvas> modalLoader, modal;
    // Buttons of the info links: imprint, module list and statistics.
    std::shared_ptr<platform::Button> imprintLink, moduleInfoLink, statsInfoLink;

    bool hasSidebar = false;
    double toolbarHeight() const { return Toolbar::HEIGHT; }
    // Listeners of the chat panel's "fadeIn" event, which the GUI manager hands on here.
    [[nodiscard]] Subscription onChatFadeIn(std::function<void(platform::Event&)> listener) {
        return chatFadeInListeners_.add(std::move(listener));
    }
    void chatFadedIn(platform::Event& e) const { chatFadeInListeners_.notify(e); }
    // Lays the container out anew for the current orientation.
    void handleScreenOrientationChanged();
    // While the docked chat rises above the toolbar, the minimise bar's entries start right of
    // it, so that none lies under the chat's lines.
    void keepMinibarClearOfDockedChat();

    // The part of that name (one of the names above); null for any other name.
    platform::DisplayObjectPtr part(std::string_view name) const;

    // Objects outside the layout, above everything the container lays out.
    void addRawChild(const platform::DisplayObjectPtr& object);
    // False when the object is not a raw child here.
    bool removeRawChild(const platform::DisplayObjectPtr& object);
    bool isRawChild(const platform::DisplayObject* object) const;
    const platform::SpritePtr& rawLayer() const { return rawLayer_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    std::shared_ptr<platform::Button> makeButton(const char* name, const char* label, bool visible);
    void relay(const std::shared_ptr<platform::Button>& button, const char* eventType);

    platform::SpritePtr rawLayer_;
    // The listeners on its own parts, ended with it: a part may outlive it.
    std::vector<Subscription> partListeners_;
    platform::Listeners<platform::Event&> chatFadeInListeners_;
};

using GuiContainerPtr = std::shared_ptr<GuiContainer>;

}  // namespace kalvo
