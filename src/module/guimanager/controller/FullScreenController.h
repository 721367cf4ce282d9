#pragma once

#include <memory>
#include <vector>

#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "module/guimanager/view/FullScreenWindows.h"
#include "platform/events/EventDispatcher.h"
#include "platform/store/LocalStore.h"  // ahead of the kit window, which names the store itself
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class GuiManager;
class IBubble;

// Switches the stage between windowed and full screen (with keyboard input), keeps the bindable
// flag isFullScreen, invites the user to full screen at the first room after each return to
// windowed mode (the teaser, or a bubble at the toolbar's full-screen icon), reports the switch
// to the user tasks, and lets the hosting page end full screen ("exitFullScreen").
class FullScreenController : public ControllerMediator, public IFullScreenManager, public IRoomChangeListener {
public:
    static constexpr const char* NAME = "FullScreenController";
    static constexpr const char* PAGE_CALLBACK = "exitFullScreen";
    static constexpr const char* BUBBLE_STYLE = "bubbleBottomRightRight";
    // The bubble is shown from the second session to the twentieth; the teaser up to the tenth.
    static constexpr int BUBBLE_MIN_SESSIONS = 1;
    static constexpr int BUBBLE_MAX_SESSIONS = 20;
    static constexpr int TEASER_MAX_SESSIONS = 10;

    FullScreenController();
    ~FullScreenController() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IFullScreenManager::desc, &IRoomChangeListener::desc};
    }
    void initialize() override;
    void dispose() override;

    // IFullScreenManager
    void toggleFullscreen() override;
    bool isFullScreen() override { return isFullScreen_; }
    // A change dispatches "propertyChange" for "isFullScreen" on bindings().
    void setIsFullScreen(bool value) override;

    // IRoomChangeListener: only entering a room matters here.
    void enterRoom(Text roomId) override;
    void changeRoom(Text, Text) override {}
    void currentRoomInfo(Text) override {}
    void leaveRoom(Text) override {}
    void leaveBlacklisted() override {}
    void roomChangeCanceled(Text) override {}

    std::shared_ptr<GuiManager> guiManager() const { return guiManager_.lock(); }
    void setGuiManager(const std::shared_ptr<GuiManager>& manager);

    // The dispatcher bindings of isFullScreen listen to.
    platform::EventDispatcher& bindings() { return *bindings_; }

    // --- state, for tests
    bool checkOnNextRoom() const { return checkOnNextRoom_; }
    const std::shared_ptr<FullScreenTeaser>& teaser() const { return teaser_; }
    const std::shared_ptr<FullScreenInfoWindow>& infoWindow() const { return infoWindow_; }
    const std::shared_ptr<IBubble>& bubble() const { return bubble_; }

private:
    void enterFromTeaser();
    void closeInfoWindowNextFrame();
    Text displayState() const;
    void reportTask();
    void onStageFullScreen();
    void leftFullScreen();
    void onInteractiveAccepted();
    void exitFullScreenFromPage();
    void showBubble();
    void removeBubble();
    void showTeaser();
    void removeTeaser();
    void showInfoWindow();
    void closeInfoWindow();
    void stopListeningToStage();

    std::weak_ptr<GuiManager> guiManager_;
    std::shared_ptr<platform::EventDispatcher> bindings_;
    bool isFullScreen_ = false;
    bool checkOnNextRoom_ = true;
    std::shared_ptr<FullScreenTeaser> teaser_;
    std::vector<Subscription> teaserSubs_;
    std::shared_ptr<FullScreenInfoWindow> infoWindow_;
    std::shared_ptr<IBubble> bubble_;
    std::shared_ptr<Function> stageHandler_;
    std::shared_ptr<Function> acceptedHandler_;
    Subscription nextFrame_;
    Subscription pageCallback_;
    Subscription iconClicks_;
    bool busRegistered_ = false;
    int leftCount_ = 0;
};

}  // namespace kalvo
