// Rooms, links, guides, the side bar, the top bar, chat docking and the room-change notices.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/features/FeatureHost.h"
#include "core/loader/DeviceHelper.h"
#include "core/user/UserDataEventTypes.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/support/WireEventSource.h"
#include "module/guimanager/controller/GuiManager.h"
#include "platform/events/EventDispatcher.h"
#include "platform/log/Log.h"
#include "platform/store/LocalStores.h"
#include "platform/ui/binding/ChangeWatcher.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/LogContexts.h"
#include "runtime/logging/LogLevel.h"
#include "uikit/model/SoftKeyboardUtil.h"

namespace kalvo {

// What the top bar's bindings and the keyboard handler keep beyond the declared fields.
struct GuiManager::RoomsState {
    // The amounts of the own profile on the top bar, made anew for every own profile.
    static void makeProfileBindings(GuiManager& gui);
    // The mobile chat panel's place and size for the orientation now.
    static void layoutChatPanel(GuiManager& gui);

    std::vector<std::shared_ptr<ChangeWatcher>> topBarBindings;
    std::vector<Subscription> profileBindings;
    Subscription balanceBinding, groupBinding, helpBinding;
    std::shared_ptr<std::function<void()>> refreshProfileAmounts;
    Subscription profileChanged, landscapeChanged, chatFadeIn;
    SoftKeyboardUpdatePtr keyboardHandler;
    ~RoomsState() {
        if (keyboardHandler) SoftKeyboardUtil::unregisterSoftKeyboardUpdate(keyboardHandler);
    }
};

namespace {

// A panel height learnt from the keyboard is never below the panel's minimum height, or this
// where the panel names none: a panel of no height could not be typed into again.
constexpr double kFallbackMinPanelHeight = 100;
constexpr double kLandscapeTop = 36;
constexpr double kPortraitTop = 96;
constexpr double kLandscapeHeightReserve = 104;
constexpr double kLandscapeWidthShare = 0.3;
constexpr const char* kChatStore = "ChatCookie";
constexpr const char* kPortraitHeightKey = "portraitHeight";

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.module.guimanager.GuiManager");
}

void clearPositionStyles(KalvoWindow& window) {
    for (const char* style : {"bottom", "left", "top", "right"}) window.clearStyle(Text(style));
}

void setMouseInput(const platform::DisplayObjectPtr& child, bool on) {
    if (auto* interactive = dynamic_cast<platform::InteractiveObject*>(child.get())) interactive->setMouseEnabled(on);
    if (auto* container = dynamic_cast<platform::DisplayObjectContainer*>(child.get())) container->setMouseChildren(on);
}

void setRoomMouseInput(Canvas& room, bool on) {
    for (int i = 0; i < room.numChildren(); ++i) setMouseInput(room.getChildAt(i), on);
}

void showBeside(const platform::UIComponentPtr& button, bool show) {
    if (!button) return;
    button->setVisible(show);
    button->setIncludeInLayout(show);
}

std::shared_ptr<IUserData> authUser() {
    return Contexts::has(contexts::User) ? Contexts::get(contexts::User)->as<IUserHost>().authUser() : nullptr;
}

// A listener on an event dispatcher or on a wire object with observable fields; none on others.
Subscription listen(const void* object, const EventDispatcher* asDispatcher, WireEventSource* asWire, const char* type,
                    EventHandler handler) {
    if (!object) return Subscription();
    if (asDispatcher)
        return const_cast<EventDispatcher*>(asDispatcher)->addEventListener(Text(type), std::move(handler));
    if (asWire) return asWire->addEventListener(Text(type), std::move(handler));
    return Subscription();
}

template <class T>
Subscription listen(T* object, const char* type, EventHandler handler) {
    return listen(object, dynamic_cast<const EventDispatcher*>(object), dynamic_cast<WireEventSource*>(object), type,
                  std::move(handler));
}

double minimumPanelHeight(const KalvoWindow* panel) {
    const double min = panel ? panel->minHeight() : std::numeric_limits<double>::quiet_NaN();
    return std::isfinite(min) && min > 0 ? min : kFallbackMinPanelHeight;
}

}  // namespace

// --- room, links and guides

void GuiManager::addRoom(std::shared_ptr<platform::DisplayObject> roomView) {
    guiContainer_->room->removeAllChildren();
    if (roomView) guiContainer_->room->addChild(roomView);
}

void GuiManager::removeRoom(std::shared_ptr<platform::DisplayObject> roomView) {
    if (!roomView || guiContainer_->room->getChildIndex(roomView) < 0) {
        LogContexts::logToWindow(LogLevel::ERROR, "removeRoom called with room that is not a child of room container");
        return;
    }
    guiContainer_->room->removeChild(roomView);
}

void GuiManager::disableRooms() {
    setRoomMouseInput(*guiContainer_->room, false);
}

void GuiManager::enableRooms() {
    setRoomMouseInput(*guiContainer_->room, true);
}

void GuiManager::addLink(std::shared_ptr<platform::DisplayObject> view) {
    guiContainer_->links->removeAllChildren();
    if (view) guiContainer_->links->addChild(view);
}

void GuiManager::removeLink(std::shared_ptr<platform::DisplayObject> view) {
    if (!view || guiContainer_->links->getChildIndex(view) < 0) {
        LogContexts::logToWindow(LogLevel::ERROR,
                                 "removeLink called with link that is not a child of links container oder so..");
        return;
    }
    guiContainer_->links->removeChild(view);
}

void GuiManager::addGuide(std::shared_ptr<platform::DisplayObject> view) {
    if (view) guiContainer_->guide->addChild(view);
}

// --- top bar

void GuiManager::addTopBar(std::shared_ptr<platform::UIComponent> topBar) {
    if (!topBar) return;
    if (!roomsState_) roomsState_ = std::make_shared<RoomsState>();
    RoomsState& state = *roomsState_;
    // The top bar shows when the cockpit does.
    topBarRef_ = topBar;
    topBar->setVisible(guiContainer_->cockpit->visible());
    // It sits right above the links.
    const int links = guiContainer_->getChildIndex(guiContainer_->links);
    if (links >= 0)
        guiContainer_->addChildAt(topBar, links + 1);
    else
        guiContainer_->addChild(topBar);
    // The links follow the top bar's height, and the bar shows the user's balance.
    state.topBarBindings.clear();
    state.topBarBindings.push_back(BindingUtils::bindProperty(guiContainer_->links, Text("y"), topBar, "height"));
    auto user = authUser();
    auto userObject = std::dynamic_pointer_cast<Object>(user);
    if (!userObject) return;
    auto* userEvents = dynamic_cast<EventDispatcher*>(userObject.get());
    std::weak_ptr<platform::UIComponent> bar = topBar;
    std::weak_ptr<IUserData> weakUser = user;
    auto showBalance = platform::weakly(
        bar,
        [](platform::UIComponent* b, const std::weak_ptr<IUserData>& shown) {
            if (auto u = shown.lock()) b->set(Text("currentBalance"), Value(u->balance()));
        },
        weakUser);
    showBalance();
    if (userEvents)
        state.balanceBinding = userEvents->addEventListener(Text(UserDataEventTypes::BALANCE_CHANGED),
                                                            [showBalance](Event&) mutable { showBalance(); });
    // The profile shown follows the user's, now or once the user has a profile.
    if (user->profileId() != 0) return RoomsState::makeProfileBindings(*this);
    if (!userEvents) return;
    state.profileChanged = userEvents->addEventListener(Text(UserDataEventTypes::PROFILE_CHANGED),
                                                        weakly(&GuiManager::remakeProfileBindings));
}

void GuiManager::remakeProfileBindings() {
    RoomsState::makeProfileBindings(*this);
}

void GuiManager::chatFadedIn(Event& e) {
    guiContainer_->chatFadedIn(e);
}

void GuiManager::relayoutChatPanel() {
    RoomsState::layoutChatPanel(*this);
}

void GuiManager::RoomsState::makeProfileBindings(GuiManager& gui) {
    RoomsState& state = *gui.roomsState_;
    state.profileBindings.clear();
    state.groupBinding = Subscription();
    state.helpBinding = Subscription();
    auto user = authUser();
    std::weak_ptr<platform::UIComponent> target = gui.topBarRef_;
    // Only an own profile carries the amounts.
    std::shared_ptr<IMyProfileInfo> profile = user ? user->profile() : nullptr;
    if (!target.lock() || !profile) return;
    std::weak_ptr<IMyProfileInfo> weakProfile = profile;
    std::weak_ptr<RoomsState> weakState = gui.roomsState_;
    auto refresh = std::make_shared<std::function<void()>>();
    *refresh = platform::weakly(
        target,
        [weakProfile, weakState, refresh = std::weak_ptr<std::function<void()>>(refresh)](platform::UIComponent* bar) {
            auto profile = weakProfile.lock();
            auto state = weakState.lock();
            if (!profile || !state) return;
            bar->set(Text("currentEnergy"), Value(profile->energy()));
            // The helps the client counts between the server's reports.
            auto helps = profile->helpInfo();
            bar->set(Text("currentHelps"), Value(helps ? helps->clientCount() : 0));
            state->helpBinding = Subscription();
            state->helpBinding = listen(helps.get(), "propertyChange", [refresh](Event&) {
                if (auto r = refresh.lock()) (*r)();
            });
            bar->set(Text("currentDimes"), Value(profile->dimes()));
            auto group = std::dynamic_pointer_cast<MyGroupMemberInfo>(profile->groupMemberInfo());
            bar->set(Text("currentGroupCoins"), Value(group ? group->groupCoins() : 0));
            // The group record may be replaced: the coins follow the one the profile holds now.
            state->groupBinding = Subscription();
            state->groupBinding = listen(group.get(), "groupCoinsBalanceChanged", [refresh](Event&) {
                if (auto r = refresh.lock()) (*r)();
            });
        });
    state.refreshProfileAmounts = refresh;
    for (const char* type : {"propertyChange", "dimesBalanceChanged", "groupCoinsBalanceChanged"})
        state.profileBindings.push_back(listen(profile.get(), type, [refresh](Event&) { (*refresh)(); }));
    (*refresh)();
}

// --- side bar

void GuiManager::addSideBar(std::shared_ptr<platform::UIComponent> sideBar) {
    if (!guiContainer_->creationCompleted()) {
        sideBar_ = std::move(sideBar);
        return;
    }
    removeSideBar();
    sideBar_ = std::move(sideBar);
    if (!sideBar_) return;
    guiContainer_->sidebarContainer->addChild(sideBar_);
    guiContainer_->hasSidebar = true;
}

void GuiManager::removeSideBar() {
    if (sideBar_ && guiContainer_->sidebarContainer->getChildIndex(sideBar_) >= 0)
        guiContainer_->sidebarContainer->removeChild(sideBar_);
    sideBar_.reset();
    guiContainer_->hasSidebar = false;
}

bool GuiManager::hasSidebar() {
    return guiContainer_->hasSidebar;
}

// --- room editing and room change

void GuiManager::changeRoomEditingState(bool editing) {
    auto& toolbar = *guiContainer_->toolbar;
    if (toolbar.cover()) toolbar.cover()->setVisible(editing);
    if (toolbar.bubbles()) toolbar.bubbles()->setVisible(!editing);
    if (guiContainer_->hasSidebar) guiContainer_->sidebarContainer->setVisible(!editing);
    if (features::on(features::lessIsMoreUI)) guiContainer_->handleScreenOrientationChanged();
}

void GuiManager::changeRoom(Text, Text) {
    changeRoomEditingState(false);
}

// --- public chat

void GuiManager::dockPublicChat(std::shared_ptr<KalvoWindow> chatWindow) {
    if (!chatWindow) return;
    clearPositionStyles(*chatWindow);
    chatWindow->setStyle(Text("left"), Value(10));
    chatWindow->setStyle(Text("bottom"), Value(8));
    guiContainer_->toolbar->dockChat(chatWindow);
}

void GuiManager::unDockPublicChat(std::shared_ptr<KalvoWindow> chatWindow) {
    if (!chatWindow) return;
    if (!roomsState_) roomsState_ = std::make_shared<RoomsState>();
    RoomsState& state = *roomsState_;
    // The chat window leaves the toolbar, without its docked position.
    clearPositionStyles(*chatWindow);
    guiContainer_->toolbar->unDockChat(chatWindow);
    if (features::on(features::lessIsMoreUI)) {
        // The chat is a panel, with the height stored for portrait.
        chatPanel_ = chatWindow;
        if (!chatSharedObject_) {
            try {
                auto globals = KalvoVMGlobals::getInstance();
                auto app = globals ? globals->application() : nullptr;
                if (app && app->localStores()) chatSharedObject_ = app->localStores()->getLocal(kChatStore, "/");
            } catch (const Error& e) {
                // The panel works without the store; its height is then kept only while the client runs.
                logger().debug("error while opening the ChatCookie store: {0}", {Value(Text(e.what()))});
            }
        }
        if (chatSharedObject_ && chatSharedObject_->has(kPortraitHeightKey)) {
            const Value stored = chatSharedObject_->get(kPortraitHeightKey);
            // A stored height below what the panel can work with is as good as none.
            if (stored.isNumber() && std::isfinite(stored.asNumber()) &&
                stored.asNumber() >= minimumPanelHeight(chatPanel_.get()))
                chatPanelPortraitHeight_ = stored.asNumber();
        }
        // It is laid out again when the device turns.
        state.landscapeChanged =
            features::host().addEventListener(Text("landscapeChanged"), weakly(&GuiManager::relayoutChatPanel));
        RoomsState::layoutChatPanel(*this);
        // 2.4 No native web view in this client: the news stay with the desktop application.
        showBeside(guiContainer_->chatFadeOutButton, true);
        showBeside(guiContainer_->videoToCoinsButton, features::on(features::advertisement));
        showBeside(guiContainer_->newsButton, false);
        showBeside(guiContainer_->youtubeButton, features::on(features::youtube));
        showBeside(guiContainer_->vipButton, features::on(features::vip));
        // The GUI hears when the panel fades in.
        state.chatFadeIn = chatWindow->addEventListener(Text("fadeIn"), weakly(&GuiManager::chatFadedIn));
        // The soft keyboard resizes the panel, where the device reports it.
        if (!DeviceHelper::isIphone() && !state.keyboardHandler) {
            state.keyboardHandler = std::make_shared<SoftKeyboardUpdate>(weakly(&GuiManager::handleSoftKeyboardUpdate));
            SoftKeyboardUtil::registerSoftKeyboardUpdate(state.keyboardHandler, true);
        }
    } else {
        // Otherwise the chat window sits near the top right.
        chatWindow->setStyle(Text("right"), Value(50));
        chatWindow->setStyle(Text("top"), Value(50));
    }
    addWindow(chatWindow);
}

void GuiManager::RoomsState::layoutChatPanel(GuiManager& gui) {
    const auto& panel = gui.chatPanel_;
    if (!panel) return;
    const double cw = gui.guiContainer_->width(), ch = gui.guiContainer_->height();
    double width = 0, height = 0;
    if (features::on(features::landscape)) {
        panel->setStyle(Text("top"), Value(kLandscapeTop));
        height = std::min(ch, cw) - kLandscapeHeightReserve;
        width = std::floor(std::max(cw, ch) * kLandscapeWidthShare);
    } else {
        panel->setStyle(Text("top"), Value(kPortraitTop));
        height = std::isnan(gui.chatPanelPortraitHeight_) ? std::floor(std::max(ch, cw) * 0.5) - kPortraitTop
                                                          : gui.chatPanelPortraitHeight_;
        const double min = panel->minHeight();
        if (!std::isnan(min) && min != 0) height = std::max(height, min);
        width = std::min(cw, ch);
    }
    panel->setHeight(height);
    panel->setWidth(width);
    if (Contexts::has(contexts::Chat)) Contexts::get(contexts::Chat)->as<IChat>().adjustMobileStyle();
}

void GuiManager::handleSoftKeyboardUpdate(int32_t y, int32_t shown) {
    if (shown == 0 || features::on(features::landscape)) return;
    // The panel reaches down to the keyboard, never below its minimum height.
    const platform::Point local = guiContainer_->globalToLocal({0, double(y)});
    chatPanelPortraitHeight_ = std::max(local.y - kPortraitTop, minimumPanelHeight(chatPanel_.get()));
    // The height is stored for the next session.
    if (chatSharedObject_) {
        chatSharedObject_->set(kPortraitHeightKey, Value(chatPanelPortraitHeight_));
        try {
            chatSharedObject_->flush();
        } catch (const Error& e) {
            // Kept in memory; the next keyboard writes it again.
            logger().debug("error while flushing the ChatCookie store: {0}", {Value(Text(e.what()))});
        }
    }
    if (chatPanel_) chatPanel_->setHeight(chatPanelPortraitHeight_);
}

// --- full-screen effects

void GuiManager::addFullScreenEffect(std::shared_ptr<platform::Sprite> animation) {
    platform::trace(Text("GuiManager: Adding animation effect on the screen"));
    if (!animation) return;
    const auto& layer = guiContainer_->fullScreenEffect;
    const double lw = layer->width(), lh = layer->height();
    // The effect's own drawing at scale 1 stands for the size of the file it came from.
    const platform::Rectangle own = animation->getBounds(animation.get());
    if (own.width > 0 && own.height > 0) {
        const double scale = std::min(lw / own.width, lh / own.height);
        animation->setScaleX(scale);
        animation->setScaleY(scale);
    }
    animation->setX(lw / 2);
    animation->setY(lh / 2);
    layer->addChild(animation);
}

void GuiManager::removeFullScreenEffect(std::shared_ptr<platform::Sprite> animation) {
    platform::trace(Text("GuiManager: Removing animation effect from the screen"));
    if (animation && guiContainer_->fullScreenEffect->getChildIndex(animation) >= 0)
        guiContainer_->fullScreenEffect->removeChild(animation);
}

}  // namespace kalvo
