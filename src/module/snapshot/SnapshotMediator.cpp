/*
 * Runs the photo booth: it owns the window and its entry in the minimize bar, and registers one
 * member for each avatar. Requests from the window arrive in onAddThatFriend and lead to
 * openSnapshotFor, which shows the window and then decides whether the profile may join. avatars_
 * counts up there and down in avatarRemoved, which runs after a delay when an avatar member has
 * been disposed; canAdd on the window is worked out anew from it each time. When the count reaches
 * 0, the whole booth closes with its context.
 */
#include "module/snapshot/SnapshotMediator.h"

#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/user/UserData.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "module/snapshot/BoothPanels.h"
#include "module/snapshot/KalvoModuleSnapshot.h"
#include "module/snapshot/Snapshot.texts.h"
#include "module/snapshot/SnapshotAvatarMediator.h"
#include "module/snapshot/SnapshotWindow.h"
#include "platform/ui/controls/Alert.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Coerce.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/view/controls/MinimizedItem.h"

namespace kalvo::snapshot {

SnapshotMediator::SnapshotMediator() = default;

SnapshotMediator::~SnapshotMediator() = default;

Text SnapshotMediator::avatarMemberName(int32_t profileId) {
    // Must give the same string as the avatar member's own name, or openSnapshotFor would not
    // notice that a profile is already in the booth.
    return Text(std::string(SnapshotAvatarMediator::NAME_PREFIX) + std::to_string(profileId));
}

void SnapshotMediator::initialize() {
    // The window's curtain chooser, curtain views and picture bar.
    if (!ISnapshotPanels::installed()) ISnapshotPanels::install(std::make_shared<BoothPanels>());
    window_ = std::make_shared<SnapshotWindow>();
    // The window gets a function rather than a list, so it can ask for the friends as they are at
    // that moment.
    window_->setOwnFriends(weakly(&SnapshotMediator::ownFriends));
    viewComponent_ = Value(std::static_pointer_cast<Object>(window_));
    listening_.push_back(window_->addEventListener(Text(ADD_THAT_FRIEND), weakly(&SnapshotMediator::onAddThatFriend)));
    listening_.push_back(window_->addEventListener(Text(KalvoWindow::MINIMIZE), weakly(&SnapshotMediator::onMinimize)));
    listening_.push_back(
        window_->addEventListener(Text(platform::CloseEvent::CLOSE), weakly(&SnapshotMediator::onClose)));
    minimizedItem_ = std::make_shared<MinimizedItem>();
    minimizedItem_->label = texts::snapshot::windowTitle();
    // The entry's label follows the bundle, which may arrive after the booth was made.
    listening_.push_back(texts::resources().addEventListener(
        Text(platform::ResourceManager::CHANGE),
        platform::weakly(weakSelf<SnapshotMediator>(), [](SnapshotMediator* self, platform::Event&) {
            // dispose clears the entry, and the texts may still change around that time.
            if (!self->minimizedItem_) return;
            self->minimizedItem_->label = texts::snapshot::windowTitle();
            self->minimizedItem_->invalidateProperties();
        })));
    minimizedItem_->setStyle(Text("icon"), Value(Text(ICON_STYLE)));
    minimizedItem_->invalidateProperties();
    listening_.push_back(
        minimizedItem_->addEventListener(Text(MinimizedItem::OPEN), weakly(&SnapshotMediator::onItemOpen)));
    listening_.push_back(
        minimizedItem_->addEventListener(Text(MinimizedItem::CLOSE), weakly(&SnapshotMediator::onClose)));
}

void SnapshotMediator::dispose() {
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) {
        // The bar is asked first: a minimized booth is removed through its entry, a shown one as a
        // window, and one never opened needs neither.
        if (entryInBar())
            gui->removeMinimizedItem(minimizedItem_);
        else if (onScreen())
            gui->removeWindow(window_);
    }
    listening_.clear();
    removals_.clear();
    // A null window_ also marks the booth as gone: openSnapshotFor, canAddToSnapshot and
    // avatarRemoved do nothing without it.
    window_.reset();
    minimizedItem_.reset();
}

bool SnapshotMediator::onScreen() const {
    // Having a parent is what counts as shown, so no separate flag has to be kept in step with the
    // GUI manager.
    return window_ && window_->parent();
}

bool SnapshotMediator::entryInBar() const {
    return minimizedItem_ && minimizedItem_->parent();
}

ValueList SnapshotMediator::ownFriends() const {
    auto users = available<IUserHost>(contexts::User);
    auto user = users ? users->authUser() : nullptr;
    auto profile = user ? user->profile() : nullptr;
    auto friends = profile ? profile->socialNetworkFriendInfos() : nullptr;
    // A link missing anywhere in the chain, such as no signed-in user, gives an empty list instead
    // of a failure.
    return friends ? friends->items() : ValueList{};
}

int32_t SnapshotMediator::ownProfileId() const {
    auto users = available<IUserHost>(contexts::User);
    auto user = users ? users->authUser() : nullptr;
    // 0 stands for no signed-in user.
    return user ? user->profileId() : 0;
}

bool SnapshotMediator::isWorldFriend(int32_t profileId) const {
    auto users = available<IUserHost>(contexts::User);
    auto user = users ? users->authUser() : nullptr;
    auto profile = user ? user->profile() : nullptr;
    auto friends = profile ? profile->socialNetworkFriendInfos() : nullptr;
    if (!friends) return false;
    for (const Value& v : friends->items()) {
        auto entry = v.as<SocialNetworkFriendInfo>();
        // The id alone isn't enough: a social network contact who is listed but not a Kalvo friend
        // is turned down.
        if (entry && entry->isKalvoFriend() && entry->profileId() == profileId) return true;
    }
    return false;
}

void SnapshotMediator::openSnapshotFor(int32_t profileId) {
    auto gui = available<IGuiManager>(contexts::GuiManager);
    if (!window_) return;
    const int32_t own = ownProfileId();
    // 1. The window comes up: restored from the bar, raised, or shown for the first time.
    if (gui) {
        if (entryInBar()) {
            gui->maximizeToWindow(window_, minimizedItem_);
        } else if (onScreen()) {
            gui->bringWindowToFront(window_);
        } else {
            // Only a fresh showing starts the count at 0 and decides whose booth it is. Restoring
            // or raising the window leaves both alone, so a friend added to one's own booth
            // doesn't change isOwn.
            avatars_ = 0;
            window_->isOwn = profileId == own;
            gui->addWindow(window_);
        }
    }
    // 2. Only the own avatar and those of friends in the world.
    if (profileId != own && !isWorldFriend(profileId)) return;
    // 3. Room left and not in the booth yet: a new avatar member.
    auto context = facade();
    if (!context || !window_->canAdd || context->retrieveMediator(avatarMemberName(profileId))) return;
    // Counted before registering, because the new member may fail at once and ask for its removal,
    // which later takes 1 off again. canAdd turns false when the count reaches MAX_AMOUNT.
    ++avatars_;
    window_->canAdd = avatars_ < static_cast<int32_t>(MAX_AMOUNT);
    // A window in another state goes back to its base state before the new avatar arrives.
    if (!window_->currentState().empty()) window_->setCurrentState(Text());
    context->registerMediator(std::make_shared<SnapshotAvatarMediator>(profileId, profileId == own));
}

bool SnapshotMediator::canAddToSnapshot() {
    return window_ && window_->isOwn && window_->canAdd;
}

void SnapshotMediator::onAddThatFriend(platform::Event& e) {
    e.stopPropagation();
    auto* event = dynamic_cast<KalvoVMDataEvent*>(&e);
    if (!event) return;
    const Value& data = event->data;
    if (data.isNumber()) {
        const double n = data.asNumber();
        // Whole numbers in the int32 range pass: 42.0 opens profile 42, while 42.5 becomes 42,
        // differs from the original and is ignored. So is a number too large, since no int32
        // equals it.
        if (n == static_cast<double>(platform::toInt32(data))) openSnapshotFor(platform::toInt32(data));
        return;
    }
    if (auto info = data.as<SocialNetworkFriendInfo>()) return openSnapshotFor(info->profileId());
    if (auto info = data.as<IBaseProfileInfo>()) return openSnapshotFor(static_cast<int32_t>(info->profileId()));
}

void SnapshotMediator::onMinimize(platform::Event& e) {
    e.stopPropagation();
    // A window that isn't shown, or whose entry already sits in the bar, can't be minimized again.
    if (!onScreen() || entryInBar()) return;
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->minimizeToMinimizeBar(window_, minimizedItem_);
}

void SnapshotMediator::unminimizeWindow() {
    if (!entryInBar()) return;
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->maximizeToWindow(window_, minimizedItem_);
}

void SnapshotMediator::onItemOpen(platform::Event&) {
    unminimizeWindow();
}

void SnapshotMediator::onClose(platform::Event&) {
    closeBooth();
}

void SnapshotMediator::closeBooth() {
    // Deletes the context rather than just hiding the window, so the avatar members go with the
    // booth.
    if (auto context = facade()) context->deleteContext();
}

void SnapshotMediator::scheduleAvatarRemoved() {
    // Timers that have run are swept out here, so the list doesn't grow with each removed avatar.
    std::erase_if(removals_, [](const platform::PendingTimer& t) { return !t.pending(); });
    // Each avatar gets a timer of its own, so two closed in quick succession are both counted out.
    removals_.push_back(loop().setTimeout(AVATAR_REMOVED_DELAY_MS, weakly(&SnapshotMediator::avatarRemoved)));
}

void SnapshotMediator::avatarRemoved() {
    if (!window_) return;
    // The picture is redrawn without the avatar before the count decides whether the booth stays.
    window_->commitChanged();
    --avatars_;
    // With two avatars, the first removal leaves 1 and frees a place, and the second leaves 0 and
    // closes the booth. An avatar added during the delay is already counted, so it keeps the booth
    // open.
    if (avatars_ <= 0) return closeBooth();
    window_->canAdd = avatars_ < static_cast<int32_t>(MAX_AMOUNT);
}

}  // namespace kalvo::snapshot
