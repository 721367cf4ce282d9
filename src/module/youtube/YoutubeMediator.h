#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/world/World.gen.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

namespace platform {
class Function;
}  // namespace platform
using platform::Function;
class IUserData;
class MinimizedItem;
class ToolbarItem;
class YoutubeController;
class YoutubePanel;
class YoutubeProxy;
namespace platform {
class LocalStore;
}

// The member "YoutubeMediator" of "com.kalvo.youtube::Youtube": the toolbar's video button, the
// room video window with its open state kept in the local store "youtube" across sign-ons, its
// minimize-bar entry, the expanded video, hiding while others need the screen, and the room
// news that tell the window's controller which room to follow.
class YoutubeMediator : public Mediator, public IYoutube, public IRoomChangeListener {
public:
    static constexpr std::string_view NAME = "YoutubeMediator";
    static constexpr const char* STORE = "youtube";
    static constexpr const char* OPEN_KEY = "isOpen";
    static constexpr double TOOLBAR_WIDTH = 57;
    // The expanded video: 30 above it, 55 below, 37 beside it.
    static constexpr double EXPANDED_X = 0;
    static constexpr double EXPANDED_Y = 30;
    static constexpr double EXPANDED_WIDTH_MARGIN = 37;
    static constexpr double EXPANDED_HEIGHT_MARGIN = 85;

    YoutubeMediator();
    ~YoutubeMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IYoutube::desc, &IRoomChangeListener::desc};
    }
    void initialize() override;
    void dispose() override;

    // --- IYoutube
    void expand() override;
    void unexpand() override;
    bool isExpanded() override { return expanded_; }
    void updateVisibilty(int32_t modalWindowCount) override;
    void toggleYoutubeWindow() override;
    void hideYoutubeWindow(Value requester, bool hide) override;
    void toggleMuteExternally(bool mute) override;

    // --- IRoomChangeListener
    void currentRoomInfo(Text roomId) override { enterRoom(std::move(roomId)); }
    void enterRoom(Text roomId) override;
    void changeRoom(Text currentRoomId, Text nextRoomId) override;
    void leaveRoom(Text roomId) override;
    void leaveBlacklisted() override {}
    void roomChangeCanceled(Text roomId) override;

    void handleRoomInfoDelivered();
    void unminimizeWindow();
    void onMaximizeClick();

    std::shared_ptr<YoutubeProxy> proxy;
    std::shared_ptr<IUserData> authUser;

    // What tests look at.
    const std::shared_ptr<YoutubePanel>& view() const { return view_; }
    const std::shared_ptr<YoutubeController>& controller() const { return controller_; }
    const std::shared_ptr<ToolbarItem>& toolbarButton() const { return toolbarButton_; }
    const std::shared_ptr<MinimizedItem>& minimizedItem() const { return minimizedItem_; }
    bool isOpen() const { return isOpen_; }
    bool minimized() const { return minimized_; }
    std::size_t hideHolderCount() const { return hideHolders_.size(); }
    const Text& currentRoom() const { return currentRoom_; }

private:
    static Text windowTitle();
    void writeOpen(bool open);
    void clientClosed();
    void openWindow();
    void closeWindow();
    void minimizeWindow();
    void viewCreated();
    // Hands the view's player to the controller once the view is made.
    void givePlayer();
    void scaleExpanded();
    void resized();
    bool onScreen() const;
    bool entryInBar() const;
    void registerRoomNews(bool on);
    void unregisterCurrentRoomInfo();

    std::shared_ptr<YoutubePanel> view_;
    std::shared_ptr<YoutubeController> controller_;
    std::shared_ptr<ToolbarItem> toolbarButton_;
    std::shared_ptr<MinimizedItem> minimizedItem_;
    std::shared_ptr<platform::LocalStore> store_;
    std::shared_ptr<Function> fullScreenHandler_;
    Text contextName_;
    Text currentRoom_;
    Text previousRoom_;
    bool isOpen_ = false;
    bool minimized_ = false;
    bool selfChange_ = false;
    bool expanded_ = false;
    bool currentRoomInfoRegistered_ = false;
    bool waitingForView_ = false;
    // Whether the controller has the view's player.
    bool playerGiven_ = false;
    bool rescalePending_ = false;
    double widthBefore_ = 0, heightBefore_ = 0, xBefore_ = 0, yBefore_ = 0;
    std::vector<Value> hideHolders_;
    std::vector<Subscription> listening_;
    Subscription created_;
    Subscription clientClose_;
    Subscription localeChanges_;
};

}  // namespace kalvo
