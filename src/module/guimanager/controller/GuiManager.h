#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "module/guimanager/view/GuiContainer.h"
#include "platform/store/LocalStore.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"
#include "uikit/view/KitHost.h"
#include "uikit/view/controls/StreamBarSize.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class ModulePreloader;
class StackPopupManager;
namespace platform {
class NativeWindows;
class Stage;
class SystemManager;
}  // namespace platform

// The member "GuiManager" of "com.kalvo::GuiManager": it owns the whole screen. Every module
// that shows something (a window, a modal dialog, a room, a toolbar entry, a loader) asks it
// through that context. One object; its operations are spread over files by subject:
// GuiManager.cpp (the screen, loaders, room status, silent mode, blocking, client close, the
// watchdog), GuiManagerWindows.cpp (window layers and placement), MinimizeAndToolbar.cpp
// (minimise bar and toolbar registry), RoomsAndChat.cpp (rooms, side bar, top bar, chat
// docking, room-change notices), InfoWindows.cpp (info windows and page-level openers) and
// ModalDialogs.cpp (the modal dialog stack).
//
// It is made once, lives as long as the client and keeps its listeners.
class GuiManager : public Mediator,
                   public virtual IGuiManager::Unbuilt,
                   public virtual IChangeRoomEditingStateListener::Unbuilt,
                   public virtual IRoomChangeListener::Unbuilt,
                   public IKitHost {
public:
    static constexpr const char* NAME = "GuiManager";
    static constexpr const char* ROOM_ENTERED = "roomEntered";
    static constexpr double FADE_SECONDS = 0.3;
    static constexpr double WINDOW_TOP = 96;
    static constexpr double TOOLBAR_RESERVE = 45;
    static constexpr double SIDEBAR_RESERVE = 37;
    // The width the side bar takes on mobile screens (its mobile layout).
    static constexpr double SIDEBAR_MOBILE_RESERVE = StreamBarSize::MOBILE_SIZE;
    static constexpr double NATIVE_WIDTH = 500;
    static constexpr double NATIVE_HEIGHT = 400;
    static constexpr int PHASED_FRAMES_LIMIT = 24;
    static constexpr double SILENT_FRAME_RATE = 1;
    static constexpr double NORMAL_FRAME_RATE = 24;
    static constexpr int SUGGESTION_DELAY_MS = 1000;

    // Builds the screen and adds it to the application's system manager (made on the
    // application's stage when there is none yet).
    GuiManager();
    ~GuiManager() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // --- member
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override;
    void initialize() override;
    void dispose() override {}
    Text toString() override { return Text("object GuiManager"); }
    Text toString() const override { return Text("object GuiManager"); }

    // --- the host of the kit's controls, which every feature builds
    std::optional<ISoundEffect::Stub> soundEffects() const override;
    std::optional<IGuiManager::Stub> screen() const override;
    std::optional<IProfile2Controller::Stub> profiles() const override;
    std::optional<IPropertyManager::Stub> properties() const override;
    std::shared_ptr<IUserData> ownUser() const override;
    std::optional<IEditorHost::Stub> editors() const override;
    std::optional<IErrorManager::Stub> errors() const override;
    // Reached only through the world bus, which relays it by name.
    void kicked();

    // --- the screen, loaders, room status, silent mode (GuiManager.cpp)
    double stageWidth() override;
    double stageHeight() override;
    double toolbarHeight() override;
    Text stageDisplayState() override;
    void setStageDisplayState(Text value) override;
    void addStageEventHandler(Text eventName, std::shared_ptr<Function> handler) override;
    void removeStageEventHandler(Text eventName, std::shared_ptr<Function> handler) override;
    void blockGui() override;
    void unblockGui() override;
    void hideGui() override;
    void showGui() override;
    void showLoader() override;
    void hideLoader() override;
    void showModuleLoader(Text reason) override;
    void hideModuleLoader(Text reason) override;
    void hideModuleLoaderWhenComplete(Text reason) override;
    Text getRoomStatus() override;
    void setRoomStatus(Text status, Value extraData = Value::null()) override;
    void setSilentMode() override;
    void unsetSilentMode() override;
    void checkFullscreen() override;
    void addRawDisplayObject(std::shared_ptr<platform::DisplayObject> view) override;
    void removeRawDisplayObject(std::shared_ptr<platform::DisplayObject> view) override;
    void addUiInFrontOf(std::shared_ptr<platform::UIComponent> component, Text layerName) override;

    // --- windows (GuiManagerWindows.cpp)
    void addWindow(std::shared_ptr<KalvoWindow> window, bool animate = true) override;
    void removeWindow(std::shared_ptr<KalvoWindow> window, bool animate = true) override;
    void removeWindowAfterAnimation(const std::weak_ptr<KalvoWindow>& faded);
    void bringWindowToFront(std::shared_ptr<KalvoWindow> window) override;
    void moveWindowIfCloseButtonHidden(std::shared_ptr<KalvoWindow> window) override;
    void addChromelessWindow(std::shared_ptr<platform::UIComponent> component, bool animate = false,
                             std::shared_ptr<platform::UIComponent> above = nullptr) override;
    void removeChromelessWindow(std::shared_ptr<platform::UIComponent> component, bool animate = false) override;
    void removeChromelessWindowAfterAnimation(const std::weak_ptr<platform::UIComponent>& faded);
    void bringChromelessWindowToFront(std::shared_ptr<platform::UIComponent> component) override;
    void addNativeWindow(std::shared_ptr<IUIComponentWithTitle> content, uint32_t width = 0u,
                         uint32_t height = 0u) override;
    void removeNativeWindow(std::shared_ptr<platform::UIComponent> content) override;
    // Internal steps that the minimise bar and the modal dialogs use.
    void addWindowPositioned(const platform::DisplayObjectPtr& object, bool stayOnTop, bool video = false,
                             bool modal = false);
    int findTopChildIndex(const WindowsCanvas& layer, bool stayOnTop) const;
    void hideModalsIfNeeded();
    void doRemoveWindow(const std::shared_ptr<KalvoWindow>& window);
    void positionWindowChildren(WindowsCanvas& layer);

    // --- minimise bar and toolbar registry (MinimizeAndToolbar.cpp)
    void minimizeToMinimizeBar(std::shared_ptr<KalvoWindow> window, std::shared_ptr<MinimizedItem> item) override;
    void maximizeToWindow(std::shared_ptr<KalvoWindow> window, std::shared_ptr<MinimizedItem> item) override;
    void minimizeToToolBar(std::shared_ptr<KalvoWindow> window, std::shared_ptr<ToolbarItem> item) override;
    void maximizeFromToolBar(std::shared_ptr<KalvoWindow> window, std::shared_ptr<ToolbarItem> item) override;
    void addMinimizedItem(std::shared_ptr<MinimizedItem> item) override;
    void removeMinimizedItem(std::shared_ptr<MinimizedItem> item) override;
    void hideMiniBar() override;
    void showMiniBar() override;
    void addToolbarItem(std::shared_ptr<ToolbarItem> item, Text taskTrigger = Text()) override;
    void removeToolbarItem(std::shared_ptr<ToolbarItem> item) override;
    std::shared_ptr<IToolBar> getToolbar() override;
    void addToolbarYoutubeClickHandler() override;
    void removeToolbarYoutubeClickHandler() override;
    // The task arrow, on the task manager's "openTaskChanged".
    void onOpenTaskChanged();
    void followTasks();
    void remakeProfileBindings();
    void relayoutChatPanel();
    void chatFadedIn(platform::Event& e);
    void closeInfoWindow(std::shared_ptr<KalvoWindow> GuiManager::*window);
    void closeStatsWindow(const std::weak_ptr<KalvoWindow>& window);
    void closeTimeLogWindow();
    void suggestQuality();

    // --- rooms, side bar, top bar, chat docking (RoomsAndChat.cpp)
    void addRoom(std::shared_ptr<platform::DisplayObject> roomView) override;
    void removeRoom(std::shared_ptr<platform::DisplayObject> roomView) override;
    void disableRooms() override;
    void enableRooms() override;
    void addLink(std::shared_ptr<platform::DisplayObject> view) override;
    void removeLink(std::shared_ptr<platform::DisplayObject> view) override;
    void addGuide(std::shared_ptr<platform::DisplayObject> view) override;
    void addTopBar(std::shared_ptr<platform::UIComponent> topBar) override;
    void addSideBar(std::shared_ptr<platform::UIComponent> sideBar) override;
    void removeSideBar() override;
    bool hasSidebar() override;
    void dockPublicChat(std::shared_ptr<KalvoWindow> chatWindow) override;
    void unDockPublicChat(std::shared_ptr<KalvoWindow> chatWindow) override;
    void handleSoftKeyboardUpdate(int32_t y, int32_t shown);
    void addFullScreenEffect(std::shared_ptr<platform::Sprite> animation) override;
    void removeFullScreenEffect(std::shared_ptr<platform::Sprite> animation) override;
    // IChangeRoomEditingStateListener, IRoomChangeListener
    void changeRoomEditingState(bool editing) override;
    void changeRoom(Text currentRoomId, Text nextRoomId) override;
    void enterRoom(Text) override {}
    void currentRoomInfo(Text) override {}
    void leaveRoom(Text) override {}
    void leaveBlacklisted() override {}
    void roomChangeCanceled(Text) override {}

    // --- info windows and page-level openers (InfoWindows.cpp)
    void openModuleInfo() override;
    void openStatsInfo() override;
    void openRainbow() override;
    void openTimeLogWindow() override;
    // Handlers of the container's info links and football button and of the toolbar's
    // VIP, invite and promotion buttons.
    void onOpenImprint(platform::Event& event);
    void onSportBets(platform::Event& event);
    void onOpenVIP(platform::Event& event);
    void onOpenInvite(platform::Event& event);
    void onOpenPromotion(platform::Event& event);

    // --- modal dialogs (ModalDialogs.cpp)
    void addModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog, bool isAddingBelow = false,
                        bool isBgClosing = false, bool isHidingAvatars = false,
                        bool isHidingPointingArrows = false) override;
    void removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog) override;
    bool hasModalDialog() override;
    void addWindowLocalModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog,
                                   std::shared_ptr<platform::IFlexDisplayObject> target,
                                   Text styleName = Text("blackBackgroundWithAlphaDialog")) override;
    void removeWindowLocalModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog,
                                      std::shared_ptr<platform::IFlexDisplayObject> target) override;
    void wrapExternalClipInModalDialog(std::shared_ptr<platform::DisplayObject> clip, int32_t width, int32_t height,
                                       bool isHidingAvatars = false) override;
    void closeWrappedExternalClip(std::shared_ptr<platform::DisplayObject> clip) override;
    void closeWrappedExternalClips() override;
    // Takes the dialog on screen off it (it stays in the stack); nothing without a stack.
    void removeCurrentStackPopupFromScreen();
    // Drops the stack when the client closes: from then on modal dialogs show nothing.
    void dropModalStack();
    // Centres the dialog on screen after a resize.
    void centerCurrentModalDialog();
    // The modal dialog stack; null once the client has closed.
    const std::shared_ptr<StackPopupManager>& stackPopupManager();

    // --- state, for the other files of this class and for tests
    const GuiContainerPtr& guiContainer() const { return guiContainer_; }
    bool isInSilentMode() const { return isInSilentMode_; }
    int32_t currentlyLoadingModules() const { return currentlyLoadingModules_; }
    const std::shared_ptr<ModulePreloader>& modulePreloader() const { return modulePreloader_; }
    const platform::UIComponentPtr& preloader() const { return preloader_; }
    const std::vector<platform::UIComponentPtr>& extraUIs() const { return extraUIs_; }
    const std::shared_ptr<KalvoWindow>& lastHiddenWindow() const { return lastHiddenWindow_; }
    // The screen of a native window of the desktop editor; null for other windows.
    std::shared_ptr<platform::Stage> nativeStageOf(const KalvoWindow& window) const;
    // The window that shows a native window's content; null when there is none.
    std::shared_ptr<KalvoWindow> nativeWindowOf(const Object& content) const;
    int phasedCounter() const { return phasedCounter_; }
    bool clientClosed() const { return clientClosed_; }

    // The layer of a window and of a chromeless component.
    WindowsCanvasPtr layerOfWindow(const KalvoWindow& window) const;
    WindowsCanvasPtr layerOfChromeless(const platform::UIComponent& component) const;

private:
    // GuiManager.cpp
    void onGuiContainerComplete();
    void onEnterFrame();
    void onClientClose();
    void onApplicationResize();
    void onModulePreloaderComplete();
    void setFrameRateKeepingPhases(double rate);
    std::shared_ptr<platform::Stage> stage() const;
    void setPointingArrowVisibility(bool visible) const;
    void updateYoutubeVisibility(const WindowsCanvas& layer) const;
    std::shared_ptr<GuiManager> self();

    // GuiManagerWindows.cpp
    void placeCentred(KalvoWindow& window, double layerW, double layerH, double w, double h) const;
    void activateTopWindow(const WindowsCanvas& layer) const;
    void checkMobileResize();
    void repositionWindows();
    // Native windows of the desktop editor: a second window of the desktop shell.
    void openNativeShellWindow(const std::shared_ptr<KalvoWindow>& window);
    void closeNativeShellWindow(const std::shared_ptr<KalvoWindow>& window);
    static platform::NativeWindows* nativeWindowHost();
    void relayNativeEvent(const std::shared_ptr<KalvoWindow>& window, platform::Event& event);
    void takeChromelessOff(const std::shared_ptr<platform::UIComponent>& component);

    std::shared_ptr<platform::SystemManager> ownSystemManager_;  // made when the client had none
    GuiContainerPtr guiContainer_;
    int phasedCounter_ = 0;
    platform::UIComponentPtr preloader_;
    bool hideLoaderCalled_ = false;
    std::shared_ptr<ModulePreloader> modulePreloader_;
    int32_t currentlyLoadingModules_ = 0;
    bool modulePreloaderCompleted_ = false;
    std::vector<Text> hideModulePreloaderOnComplete_;
    bool isInSilentMode_ = false;
    double keptAmbientVolume_ = NaN;
    std::vector<platform::UIComponentPtr> extraUIs_;
    bool clientClosed_ = false;

    // Part of windows.
    std::shared_ptr<KalvoWindow> lastHiddenWindow_;
    // Dialogs added while lastHiddenWindow_ is away; it returns when the last of them goes.
    std::vector<std::weak_ptr<platform::DisplayObject>> dialogsHidingWindow_;
    double resizeWidth_ = NaN, resizeHeight_ = NaN;
    // The screen's size when the windows were last placed: what a resize is compared with,
    // as the screen already has its new size when the resize event comes.
    double placedWidth_ = NaN, placedHeight_ = NaN;
    std::map<const Object*, std::shared_ptr<KalvoWindow>> nativeWindowsByContent_;
    std::map<const Object*, std::shared_ptr<platform::UIComponent>> nativeWindowContentByWindow_;
    std::map<const Object*, std::vector<Subscription>> nativeWindowListeners_;
    // The desktop editor's native windows: each shows its window on a screen of its own.
    std::map<const Object*, std::shared_ptr<platform::Stage>> nativeStages_;

    // State that the files of the later subjects keep beyond the fields below: each file
    // defines its struct and makes it on first use.
    struct MinimizeState;
    struct RoomsState;
    struct InfoState;
    struct ModalState;
    std::shared_ptr<MinimizeState> minimizeState_;
    std::shared_ptr<RoomsState> roomsState_;
    std::shared_ptr<InfoState> infoState_;
    std::shared_ptr<ModalState> modalState_;
    ModalState& modalState();

    // Minimise bar and toolbar registry.
    std::vector<std::pair<Text, std::shared_ptr<platform::DisplayObject>>> toolbarTriggers_;
    std::shared_ptr<Object> pointingArrow_;
    bool miniBarWasVisible_ = false;
    Subscription toolbarYoutubeClicks_;

    // Rooms, side bar, top bar, chat.
    platform::UIComponentPtr sideBar_;
    platform::UIComponentPtr topBarRef_;
    std::shared_ptr<KalvoWindow> chatPanel_;
    std::shared_ptr<platform::LocalStore> chatSharedObject_;
    double chatPanelPortraitHeight_ = NaN;
    std::vector<Subscription> roomsAndChatListeners_;

    // Info windows.
    std::shared_ptr<KalvoWindow> moduleInfoWindow_, rainbow_, timeLog_;
    platform::UIComponentPtr stats_;

    // Modal dialogs.
    bool modalStackExists_ = true;

    struct StageHandler {
        Text type;
        std::shared_ptr<Function> handler;
        Subscription subscription;
    };
    std::vector<StageHandler> stageHandlers_;
    Subscription moduleLoaderComplete_;
    Subscription suggestionTimer_;
    Subscription mobileResizeCheck_;
    std::vector<Subscription> subscriptions_;
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
};

using GuiManagerPtr = std::shared_ptr<GuiManager>;

}  // namespace kalvo
