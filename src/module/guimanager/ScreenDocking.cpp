/*
 * Carries out screen operations on the parts handed over in GuiShellParts, checking each part
 * before it is used. Room, link, guide and effect views go through LayerChildren, so UI containers
 * and plain containers are treated alike. The top bar gets bindings to the user and the profile,
 * and the profile ones are rebuilt when the profile changes. Undocking the public chat under the
 * lessIsMoreUI feature makes its window a panel whose size comes from layoutChatPanel and, in
 * portrait, from a height the soft keyboard sets and the local store keeps.
 */
#include "module/guimanager/ScreenDocking.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/context/Contexts.h"
#include "core/features/FeatureHost.h"
#include "core/loader/DeviceHelper.h"
#include "core/logging/LogContexts.h"
#include "core/logging/LogLevel.h"
#include "core/user/UserDataEventTypes.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "module/guimanager/Toolbar.h"
#include "platform/display/Stage.h"
#include "platform/events/EventDispatcher.h"
#include "platform/log/Log.h"
#include "platform/store/LocalStores.h"
#include "platform/value/Error.h"
#include "uikit/KalvoWindow.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.module.guimanager.GuiManager");
}

bool feature(std::string_view name) {
    return FeatureHost::getInstance().haveFeature(name);
}

bool isChildOf(platform::DisplayObjectContainer& layer, const platform::DisplayObjectPtr& view) {
    return LayerChildren::indexOf(layer, view) >= 0;
}

// Returns a copy of the child list, so a caller can loop over it even if its work changes the
// layer.
std::vector<platform::DisplayObjectPtr> childrenOf(platform::DisplayObjectContainer& layer) {
    std::vector<platform::DisplayObjectPtr> out;
    for (int i = 0; i < LayerChildren::count(layer); ++i) out.push_back(LayerChildren::at(layer, i));
    return out;
}

// All four edges are cleared because docking and undocking set different pairs; a leftover edge
// would act together with the new ones.
void clearPositionStyles(KalvoWindow& window) {
    for (const char* style : {"bottom", "left", "top", "right"}) window.clearStyle(Text(style));
}

// The two settings are independent: the first covers the object itself, the second what lies
// inside it. An object that is neither interactive nor a container is left as it is.
void setMouseInput(const platform::DisplayObjectPtr& child, bool on) {
    if (auto* interactive = dynamic_cast<platform::InteractiveObject*>(child.get())) interactive->setMouseEnabled(on);
    if (auto* container = dynamic_cast<platform::DisplayObjectContainer*>(child.get())) container->setMouseChildren(on);
}

}  // namespace

// NaN in chatPanelPortraitHeight_ means that no portrait height is known yet, which makes
// layoutChatPanel compute one.
ScreenDocking::ScreenDocking(GuiShellParts parts)
    : parts_(std::move(parts)), chatPanelPortraitHeight_(std::numeric_limits<double>::quiet_NaN()) {}

// The handler is registered with a global utility, so it has to be taken out when this object
// goes. It is null if no chat panel ever needed it.
ScreenDocking::~ScreenDocking() {
    if (keyboardHandler_) SoftKeyboardUtil::unregisterSoftKeyboardUpdate(keyboardHandler_);
}

// --- room, links and guides

void ScreenDocking::addRoom(const platform::DisplayObjectPtr& view) {
    // A null view is ignored and the current room stays, so emptying the layer is a matter for
    // removeRoom.
    if (!parts_.room || !view) return;
    LayerChildren::removeAll(*parts_.room);
    LayerChildren::add(*parts_.room, view);
}

void ScreenDocking::removeRoom(const platform::DisplayObjectPtr& view) {
    if (!parts_.room) return;
    // A null view counts as not being a child too, so it is logged as an error like a foreign one.
    if (!isChildOf(*parts_.room, view)) {
        LogContexts::logToWindow(LogLevel::ERROR, REMOVE_ROOM_ERROR);
        return;
    }
    LayerChildren::remove(*parts_.room, view);
}

// Works on the views that are in the layer at this moment and not on the layer itself; a view
// added afterwards keeps its own settings.
void ScreenDocking::disableRooms() {
    if (parts_.room)
        for (const auto& child : childrenOf(*parts_.room)) setMouseInput(child, false);
}

void ScreenDocking::enableRooms() {
    if (parts_.room)
        for (const auto& child : childrenOf(*parts_.room)) setMouseInput(child, true);
}

// One links view at a time, as with rooms; null leaves the present one in place.
void ScreenDocking::addLink(const platform::DisplayObjectPtr& view) {
    if (!parts_.links || !view) return;
    LayerChildren::removeAll(*parts_.links);
    LayerChildren::add(*parts_.links, view);
}

void ScreenDocking::removeLink(const platform::DisplayObjectPtr& view) {
    if (!parts_.links) return;
    if (!isChildOf(*parts_.links, view)) {
        LogContexts::logToWindow(LogLevel::ERROR, REMOVE_LINK_ERROR);
        return;
    }
    LayerChildren::remove(*parts_.links, view);
}

// Guides are added beside those already there; nothing is cleared first.
void ScreenDocking::addGuide(const platform::DisplayObjectPtr& view) {
    if (parts_.guide && view) LayerChildren::add(*parts_.guide, view);
}

// --- top bar

void ScreenDocking::addTopBar(const platform::UIComponentPtr& topBar) {
    if (!topBar) return;
    // Kept because makeProfileBindings needs the bar again later, when the profile arrives.
    topBarRef_ = topBar;
    // The visibility is copied once, so the bar starts out like the cockpit; later changes of the
    // cockpit do not come through here.
    if (parts_.cockpit) topBar->setVisible(parts_.cockpit->visible());
    if (parts_.container && parts_.links) {
        // The bar goes directly above the links layer. With links at index 1 of the container the
        // bar takes index 2, and whatever was at 2 moves up.
        const int links = LayerChildren::indexOf(*parts_.container, parts_.links);
        if (links >= 0)
            LayerChildren::addAt(*parts_.container, topBar, links + 1);
        else
            LayerChildren::add(*parts_.container, topBar);
    }
    // Bindings of an earlier bar are released before new ones are made, so they stop driving its
    // properties.
    topBarBindings_.clear();
    // Ties the y of the links layer to the bar's height, so the links start where the bar ends and
    // follow it when it grows.
    if (auto links = std::dynamic_pointer_cast<platform::UIComponent>(parts_.links))
        topBarBindings_.push_back(BindingUtils::bindProperty(links, Text("y"), topBar, "height"));
    auto user =
        Contexts::has("com.kalvo::User") ? IUserHost::Stub(Contexts::get("com.kalvo::User")).authUser() : nullptr;
    auto userObject = std::dynamic_pointer_cast<Object>(user);
    // Without a user the bar is still placed and laid out; only the amounts stay unbound.
    if (!userObject) return;
    topBarBindings_.push_back(BindingUtils::bindProperty(topBar, Text("currentBalance"), userObject, "balance"));
    // A profile id of 0 means the profile is not there yet, so the bindings then wait for the
    // event below.
    if (user->profileId() != 0) return makeProfileBindings();
    // The amounts of the profile follow once the own profile is there, and every later one.
    auto* events = dynamic_cast<EventDispatcher*>(userObject.get());
    if (!events) return;
    std::weak_ptr<ScreenDocking> weak = weak_from_this();
    profileChanged_ = events->addEventListener(Text(UserDataEventTypes::PROFILE_CHANGED), [weak](Event&) {
        if (auto self = weak.lock()) self->makeProfileBindings();
    });
}

// Can run any number of times: it drops the old bindings first, and does so even when it then
// finds no bar, user or profile.
void ScreenDocking::makeProfileBindings() {
    profileBindings_.clear();
    auto topBar = topBarRef_;
    if (!topBar || !Contexts::has("com.kalvo::User")) return;
    auto user = IUserHost::Stub(Contexts::get("com.kalvo::User")).authUser();
    auto profile = user ? std::dynamic_pointer_cast<Object>(user->profile()) : nullptr;
    if (!profile) return;
    using Link = ChangeWatcher::Link;
    // The callback keeps the property name as a bare pointer, so the name must outlive the
    // binding; the string literals passed below do.
    auto bind = [&](const char* property, std::vector<Link> chain) {
        std::weak_ptr<platform::UIComponent> target = topBar;
        profileBindings_.push_back(ChangeWatcher::watch(
            profile, std::move(chain),
            [target, property](const Value& v) {
                if (auto t = target.lock()) t->set(Text(property), v);
            },
            topBar));
    };
    bind("currentEnergy", {Link{Text("energy"), Text()}});
    bind("currentDimes", {Link{Text("dimes"), Text("dimesBalanceChanged")}});
    // The coins are not on the profile itself but on its groupMemberInfo, hence a chain of two
    // links where the others have one.
    bind("currentGroupCoins",
         {Link{Text("groupMemberInfo"), Text()}, Link{Text("groupCoins"), Text("groupCoinsBalanceChanged")}});
}

// --- side bar

void ScreenDocking::addSideBar(const platform::UIComponentPtr& sideBar) {
    // Until the container reports completion the bar is only remembered. With no completion
    // callback set, the container counts as complete.
    if (parts_.containerComplete && !parts_.containerComplete()) {
        sideBar_ = sideBar;
        return;
    }
    removeSideBar();
    sideBar_ = sideBar;
    if (!sideBar_) return;
    if (parts_.sidebarContainer) LayerChildren::add(*parts_.sidebarContainer, sideBar_);
    if (parts_.setHasSidebar) parts_.setHasSidebar(true);
}

void ScreenDocking::removeSideBar() {
    // A bar that was never put into the layer is passed over by LayerChildren::remove.
    if (sideBar_ && parts_.sidebarContainer) LayerChildren::remove(*parts_.sidebarContainer, sideBar_);
    sideBar_ = nullptr;
    if (parts_.setHasSidebar) parts_.setHasSidebar(false);
}

void ScreenDocking::containerCompleted() {
    if (sideBar_) addSideBar(sideBar_);
}

// --- room editing

void ScreenDocking::changeRoomEditingState(bool editing) {
    // Cover and bubbles are always opposites: editing shows the cover and hides the bubbles, and
    // leaving it swaps them back.
    if (parts_.toolbar) {
        parts_.toolbar->cover()->setVisible(editing);
        parts_.toolbar->bubbles()->setVisible(!editing);
    }
    // The layer is touched only while a side bar is present, so ending the editing does not reveal
    // an empty one.
    if (parts_.hasSidebar && parts_.hasSidebar() && parts_.sidebarContainer)
        parts_.sidebarContainer->setVisible(!editing);
    // Only this layout is refreshed through the orientation step when editing starts or ends.
    if (feature("lessIsMoreUI") && parts_.handleScreenOrientationChanged) parts_.handleScreenOrientationChanged();
}

void ScreenDocking::changeRoom() {
    changeRoomEditingState(false);
}

// --- public chat

void ScreenDocking::dockPublicChat(const std::shared_ptr<KalvoWindow>& window) {
    if (!window) return;
    // Any edges from the undocked position go first, so that left and bottom alone fix the window
    // in the toolbar.
    clearPositionStyles(*window);
    window->setStyle(Text("left"), Value(10));
    window->setStyle(Text("bottom"), Value(8));
    if (parts_.toolbar) parts_.toolbar->dockChat(window);
}

void ScreenDocking::unDockPublicChat(const std::shared_ptr<KalvoWindow>& window) {
    if (!window) return;
    clearPositionStyles(*window);
    // Taken off the toolbar before it is styled and shown again as a window of its own.
    if (parts_.toolbar) parts_.toolbar->unDockChat(window);
    if (feature("lessIsMoreUI")) {
        // Set before the stored height is read, because minimumPanelHeight takes its limit from
        // this panel.
        chatPanel_ = window;
        // The store is opened once and then reused; after a failure the pointer is still null, so
        // the next undocking tries again.
        if (!chatSharedObject_) {
            try {
                auto globals = KalvoVMGlobals::getInstance();
                auto app = globals ? globals->application() : nullptr;
                if (app && app->localStores()) chatSharedObject_ = app->localStores()->getLocal(CHAT_STORE, "/");
            } catch (const Error& e) {
                // The panel works without the store; its height is then only kept while the client runs.
                logger().debug("error while opening the ChatCookie store: {0}", {Value(Text(e.what()))});
            }
        }
        if (chatSharedObject_ && chatSharedObject_->has(PORTRAIT_HEIGHT_KEY)) {
            const Value stored = chatSharedObject_->get(PORTRAIT_HEIGHT_KEY);
            // A stored height below what the panel can work with is as good as none.
            if (stored.isNumber() && std::isfinite(stored.asNumber()) && stored.asNumber() >= minimumPanelHeight())
                chatPanelPortraitHeight_ = stored.asNumber();
        }
        std::weak_ptr<ScreenDocking> weak = weak_from_this();
        // The listener refers to this object weakly, so a landscape change that arrives after its
        // end does nothing.
        landscapeChanged_ = FeatureHost::getInstance().addEventListener(Text("landscapeChanged"), [weak](Event&) {
            if (auto self = weak.lock()) self->layoutChatPanel();
        });
        // Comes after the stored height is loaded, so the first layout can already use it.
        layoutChatPanel();
        showBeside(parts_.chatFadeOutButton, true);
        showBeside(parts_.videoToCoinsButton, feature("advertisement"));
        // No native web view in this client: the news stay with the desktop application.
        showBeside(parts_.newsButton, false);
        showBeside(parts_.youtubeButton, feature("youtube"));
        showBeside(parts_.vipButton, feature("vip"));
        // The listener on the previous window is released first; when no callback is set the
        // subscription stays empty.
        chatFadeIn_ = Subscription();
        if (parts_.onChatFadeIn) {
            // The listener gets its own copy of the callback and so does not depend on this object
            // still being there.
            auto onFadeIn = parts_.onChatFadeIn;
            chatFadeIn_ = window->addEventListener(Text("fadeIn"), [onFadeIn](Event& e) { onFadeIn(e); });
        }
        // Registered at most once, however often the chat is undocked, and not at all on an
        // iPhone.
        if (!DeviceHelper::isIphone() && !keyboardHandler_) {
            keyboardHandler_ = std::make_shared<SoftKeyboardUpdate>([weak](int32_t top, int32_t shown) {
                if (auto self = weak.lock()) self->handleSoftKeyboardUpdate(top, shown);
            });
            SoftKeyboardUtil::registerSoftKeyboardUpdate(keyboardHandler_, true);
        }
    } else {
        window->setStyle(Text("right"), Value(50));
        window->setStyle(Text("top"), Value(50));
    }
    // Both layouts end here, after position and size are set, so the window does not appear with
    // its docked position.
    if (parts_.addWindow) parts_.addWindow(window);
}

void ScreenDocking::showBeside(const platform::UIComponentPtr& button, bool show) {
    if (!button) return;
    button->setVisible(show);
    // Visibility alone would leave a gap where the button was; taking it out of the layout lets
    // the others close up.
    button->setIncludeInLayout(show);
}

// Yields a usable positive height in every case: a missing panel, a NaN, an infinite value, zero
// or a negative minimum all lead to the fallback.
double ScreenDocking::minimumPanelHeight() const {
    const double min = chatPanel_ ? chatPanel_->minHeight() : std::numeric_limits<double>::quiet_NaN();
    return std::isfinite(min) && min > 0 ? min : FALLBACK_MIN_PANEL_HEIGHT;
}

void ScreenDocking::layoutChatPanel() {
    // Without a panel there is nothing to size, so an orientation change before the first
    // undocking has no effect.
    if (!chatPanel_ || !parts_.container) return;
    // Only the longer and the shorter side are used below, so the result is the same whichever way
    // round the container reports its size.
    const double cw = parts_.container->width(), ch = parts_.container->height();
    double width = 0, height = 0;
    if (feature("landscape")) {
        chatPanel_->setStyle(Text("top"), Value(LANDSCAPE_TOP));
        // For a container of 800 by 1280 the height is 800 less the reserve, and the width is the
        // landscape share of 1280, rounded down.
        height = std::min(ch, cw) - LANDSCAPE_HEIGHT_RESERVE;
        width = std::floor(std::max(cw, ch) * LANDSCAPE_WIDTH_SHARE);
    } else {
        chatPanel_->setStyle(Text("top"), Value(PORTRAIT_TOP));
        // With no known height the panel ends at half of the longer side: at 1280 it is 640 less
        // PORTRAIT_TOP high.
        height = std::isnan(chatPanelPortraitHeight_) ? std::floor(std::max(ch, cw) * 0.5) - PORTRAIT_TOP
                                                      : chatPanelPortraitHeight_;
        const double min = chatPanel_->minHeight();
        // The panel's minimum can only raise the height. NaN and 0 both mean that there is none,
        // and NaN must not reach std::max.
        if (!std::isnan(min) && min != 0) height = std::max(height, min);
        width = std::min(cw, ch);
    }
    chatPanel_->setHeight(height);
    chatPanel_->setWidth(width);
    // Called after height and width are set, so the chat adapts to the new size.
    if (Contexts::has("com.kalvo.chat::Chat")) IChat::Stub(Contexts::get("com.kalvo.chat::Chat")).adjustMobileStyle();
}

void ScreenDocking::handleSoftKeyboardUpdate(int32_t keyboardTop, int32_t shown) {
    // A report with shown equal to 0 is ignored, so the height set for the last visible keyboard
    // stays. Landscape has its own formula and must not overwrite the portrait height.
    if (shown == 0 || feature("landscape") || !parts_.container) return;
    // The keyboard's top edge comes in global coordinates, while the panel is laid out in those of
    // the container, which may be moved or scaled.
    const platform::Point local = parts_.container->globalToLocal({0, double(keyboardTop)});
    // The panel fills the space between its top and the keyboard. If the keyboard's edge is at 500
    // in the container, that is 500 less PORTRAIT_TOP, but not below the minimum.
    chatPanelPortraitHeight_ = std::max(local.y - PORTRAIT_TOP, minimumPanelHeight());
    if (chatSharedObject_) {
        chatSharedObject_->set(PORTRAIT_HEIGHT_KEY, Value(chatPanelPortraitHeight_));
        try {
            chatSharedObject_->flush();
        } catch (const Error& e) {
            // Kept in memory; the next keyboard tries to write it again.
            logger().debug("error while flushing the ChatCookie store: {0}", {Value(Text(e.what()))});
        }
    }
    // Only the height changes, so the panel is adjusted directly without a full layout.
    if (chatPanel_) chatPanel_->setHeight(chatPanelPortraitHeight_);
}

// --- full-screen effects

void ScreenDocking::addFullScreenEffect(const platform::DisplayObjectPtr& effect) {
    platform::trace(Text("GuiManager: Adding animation effect on the screen"));
    auto layer = std::dynamic_pointer_cast<platform::UIComponent>(parts_.fullScreenEffect);
    if (!effect || !parts_.fullScreenEffect) return;
    // The size is taken before the effect is added, so the effect cannot influence the area it is
    // fitted to.
    const double lw = layer ? layer->width() : parts_.fullScreenEffect->width();
    const double lh = layer ? layer->height() : parts_.fullScreenEffect->height();
    // The effect's own drawing at scale 1 stands for the size of the file it came from.
    const platform::Rectangle own = effect->getBounds(effect.get());
    // Empty bounds would mean a division by zero, so such an effect keeps its own scale.
    if (own.width > 0 && own.height > 0) {
        // The smaller ratio keeps the proportions and fits the whole effect in. A drawing of 200
        // by 200 in a layer of 1000 by 600 gives ratios 5 and 3, so it is scaled by 3 to 600 by
        // 600.
        const double scale = std::min(lw / own.width, lh / own.height);
        effect->setScaleX(scale);
        effect->setScaleY(scale);
    }
    // Puts the effect's origin in the middle of the layer, so a drawing that is laid out around
    // its origin appears centred.
    effect->setX(lw / 2);
    effect->setY(lh / 2);
    LayerChildren::add(*parts_.fullScreenEffect, effect);
}

void ScreenDocking::removeFullScreenEffect(const platform::DisplayObjectPtr& effect) {
    platform::trace(Text("GuiManager: Removing animation effect from the screen"));
    // An effect that has already left the layer is passed over, so removing it twice does no harm.
    if (effect && parts_.fullScreenEffect) LayerChildren::remove(*parts_.fullScreenEffect, effect);
}

}  // namespace kalvo
