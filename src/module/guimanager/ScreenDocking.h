#pragma once

#include <memory>
#include <vector>

#include "module/guimanager/GuiShellParts.h"
#include "platform/ui/binding/ChangeWatcher.h"
#include "platform/util/Subscription.h"
#include "uikit/SoftKeyboardUtil.h"

namespace kalvo {

class KalvoWindow;
namespace platform {
class LocalStore;
}

// The GUI manager's room, link and guide layers, the top bar with its bindings to the user's
// amounts, the side bar, the display while the own room is edited, the docking of the public
// chat and, with the mobile layout ("lessIsMoreUI"), the chat panel whose portrait height
// follows the soft keyboard and is kept in the local store "ChatCookie", and the full-screen
// effects.
class ScreenDocking : public std::enable_shared_from_this<ScreenDocking> {
public:
    static constexpr const char* CHAT_STORE = "ChatCookie";
    static constexpr const char* PORTRAIT_HEIGHT_KEY = "portraitHeight";
    static constexpr double LANDSCAPE_TOP = 36;
    static constexpr double PORTRAIT_TOP = 96;
    static constexpr double LANDSCAPE_HEIGHT_RESERVE = 104;
    static constexpr double LANDSCAPE_WIDTH_SHARE = 0.3;
    // A panel height learnt from the keyboard is never below the panel's minimum height, or
    // this where the panel names none: a panel of no height could not be typed into again.
    static constexpr double FALLBACK_MIN_PANEL_HEIGHT = 100;
    static constexpr const char* REMOVE_ROOM_ERROR =
        "removeRoom called with room that is not a child of room container";
    static constexpr const char* REMOVE_LINK_ERROR =
        "removeLink called with link that is not a child of links container oder so..";

    explicit ScreenDocking(GuiShellParts parts);
    ~ScreenDocking();
    ScreenDocking(const ScreenDocking&) = delete;
    ScreenDocking& operator=(const ScreenDocking&) = delete;

    void addRoom(const platform::DisplayObjectPtr& view);
    void removeRoom(const platform::DisplayObjectPtr& view);
    void disableRooms();
    void enableRooms();
    void addLink(const platform::DisplayObjectPtr& view);
    void removeLink(const platform::DisplayObjectPtr& view);
    void addGuide(const platform::DisplayObjectPtr& view);

    void addTopBar(const platform::UIComponentPtr& topBar);
    const platform::UIComponentPtr& topBarRef() const { return topBarRef_; }

    void addSideBar(const platform::UIComponentPtr& sideBar);
    void removeSideBar();
    const platform::UIComponentPtr& sideBar() const { return sideBar_; }
    // When the GUI container completes: a side bar handed over before is shown now.
    void containerCompleted();

    void changeRoomEditingState(bool editing);
    void changeRoom();

    void dockPublicChat(const std::shared_ptr<KalvoWindow>& window);
    void unDockPublicChat(const std::shared_ptr<KalvoWindow>& window);
    // The soft keyboard's top edge in stage coordinates, and not 0 while it shows.
    void handleSoftKeyboardUpdate(int32_t keyboardTop, int32_t shown);
    const std::shared_ptr<KalvoWindow>& chatPanel() const { return chatPanel_; }
    double chatPanelPortraitHeight() const { return chatPanelPortraitHeight_; }
    const SoftKeyboardUpdatePtr& keyboardHandler() const { return keyboardHandler_; }

    void addFullScreenEffect(const platform::DisplayObjectPtr& effect);
    void removeFullScreenEffect(const platform::DisplayObjectPtr& effect);

private:
    void makeProfileBindings();
    void layoutChatPanel();
    double minimumPanelHeight() const;
    void showBeside(const platform::UIComponentPtr& button, bool show);

    GuiShellParts parts_;
    platform::UIComponentPtr sideBar_;
    platform::UIComponentPtr topBarRef_;
    std::shared_ptr<KalvoWindow> chatPanel_;
    std::shared_ptr<platform::LocalStore> chatSharedObject_;
    double chatPanelPortraitHeight_;
    std::vector<std::shared_ptr<ChangeWatcher>> topBarBindings_;
    std::vector<std::shared_ptr<ChangeWatcher>> profileBindings_;
    Subscription profileChanged_, landscapeChanged_, chatFadeIn_;
    SoftKeyboardUpdatePtr keyboardHandler_;
};

}  // namespace kalvo
