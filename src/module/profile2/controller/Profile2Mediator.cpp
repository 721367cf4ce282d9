/*
 * Runs one profile window from the first data fetch to its return to the view pool.
 * doInitialization() is entered again on each arriving record until both the base and the full
 * profile are there, and then build() sets up the view, the minimise bar entry, the tabs and the
 * menu. Tab changes after the first go through the view's SELECT_ITEM event into
 * onModuleSelected(), whether a start request, an option or another method asks for them. The
 * view, the bar entry and the tab lists are shared by nearly all methods and stay null or empty
 * until build(), so calls that can come earlier test them first. Dialogs over the window share one
 * modal slot, and dispose() undoes everything in a fixed order.
 */
#include "module/profile2/controller/Profile2Mediator.h"

#include <algorithm>
#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/builder/PathBuilder.h"
#include "core/features/FeatureHost.h"
#include "core/or/ResourceRefImpl.h"
#include "core/profile/ProfileHost.h"
#include "core/profile/UserProfileData.h"
#include "core/user/FriendsUtil.h"
#include "core/user/UserDataEventTypes.h"
#include "core/user/ViewPort.h"
#include "core/utils/ProfileOpeningOptions.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/support/WireEventSource.h"
#include "module/profile2/Profile2.texts.h"
#include "module/profile2/controller/ChatProfileModulMediator.h"
#include "module/profile2/controller/MiniProfileModuleMediator.h"
#include "module/profile2/controller/ProfileMenuMediator.h"
#include "module/profile2/controller/ProfilePageTabs.h"
#include "module/profile2/model/ModuleMediatorMappings.h"
#include "module/profile2/model/ProfileProxy2.h"
#include "module/profile2/view/PhotoAlbumModuleComponent.h"
#include "module/profile2/view/PhotoEditorCanvas.h"
#include "module/profile2/view/Profile2ComponentPool.h"
#include "module/profile2/view/ProfileModuleTabsComponent.h"
#include "module/profile2/view/ProfileWindowView.h"
#include "platform/display/Stage.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Pending.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/view/controls/MinimizedItem.h"

namespace kalvo {

namespace {

constexpr const char* MUTE = "MUTE";
constexpr const char* KICK = "KICK";
constexpr const char* GRANT = "GRANT";
constexpr const char* SETDECORATION = "SETDECORATION";
constexpr const char* ADMIN = "ADMIN";

// A missing list holds nothing. The id is boxed once and compared by strictEquals, so the kind of
// value counts as well as the number.
bool listHolds(const std::shared_ptr<ArrayCollection>& list, int32_t id) {
    if (!list) return false;
    const Value wanted(id);
    return std::any_of(list->items().begin(), list->items().end(),
                       [&](const Value& v) { return strictEquals(v, wanted); });
}

}  // namespace

Profile2Mediator::Profile2Mediator() = default;
Profile2Mediator::~Profile2Mediator() = default;

// --- start and end

void Profile2Mediator::initialize() {
    // Read once and kept until dispose(). Without a user host it stays null; ownProfileId() then
    // gives 0 and every privilege test fails.
    if (auto users = available<IUserHost>(contexts::User)) authUser_ = users->authUser();
    doInitialization();
}

// Entered from initialize() and again from each arrival event, each time from the top. The test of
// view_ lets the window be built only once, however many events come.
void Profile2Mediator::doInitialization() {
    // The wait that led here is dropped first, so at most one arrival listener exists at a time; a
    // new one is set below if a record is still lacking.
    waitForData_.reset();
    auto context = facade();
    if (disposed_ || !context || view_) return;
    model_ = std::dynamic_pointer_cast<ProfileProxy2>(context->retrieveProxy(Text(ProfileProxy2::NAME)));
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    if (!model_ || !cache) return;
    bundle_ = cache->getUserProfileData(model_->profileId, context);
    if (!bundle_) return;
    // Reading a record starts its fetch; the window is built once both are there.
    if (!readOr([&] { return bundle_->baseProfileInfo(); }, nullptr)) {
        // The base record is waited for alone. Its arrival runs this method again, which then gets
        // as far as the full record and may wait a second time.
        waitForData_ = bundle_->addEventListener(Text(UserProfileData::BASE_PROFILE_INFO_CHANGED),
                                                 weakly(&Profile2Mediator::doInitialization));
        watchForFailure(false);
        return;
    }
    if (!readOr([&] { return bundle_->profileInfo(); }, nullptr)) {
        waitForData_ = bundle_->addEventListener(Text(UserProfileData::PROFILE_INFO_CHANGED),
                                                 weakly(&Profile2Mediator::doInitialization));
        watchForFailure(true);
        return;
    }
    build();
}

// The flag picks the record being waited for: false for the base profile, true for the full one.
void Profile2Mediator::watchForFailure(bool full) {
    // The bundle reports only arrivals; the cache's own read tells a failed fetch, after which the
    // window would wait for ever.
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    if (!cache || !model_) return;
    const int32_t id = model_->profileId;
    auto failed = weakly(&Profile2Mediator::dataFailed);
    try {
        readOrRetry(
            [&] {
                if (full) {
                    // For the viewer's own id this branch reads nothing, so the cache is asked for
                    // a full profile only when it belongs to somebody else.
                    if (id != ownProfileId()) cache->getExternalProfileInfo(id, false, false);
                } else {
                    cache->getBaseProfileInfo(id, false, false);
                }
            },
            [](const Value&) {}, failed);
    } catch (const std::exception& e) {
        // A read that throws is only logged. The arrival listener set by the caller stays in
        // place, so the window can still be built if the record comes.
        log().warn(std::string("profile ") + std::to_string(id) + " cannot load: " + e.what());
    }
}

// Ignored once the view exists, because a failure reported late must not close a window that is
// already built. Otherwise the user sees a warning and the whole context goes, since there is
// nothing to show.
void Profile2Mediator::dataFailed() {
    if (disposed_ || view_) return;
    if (auto errors = available<IErrorManager>(contexts::ErrorManager))
        errors->showErrorText(ErrorLevel::WARNING, texts::prfile::profileNotLoaded(), Text());
    if (auto context = facade()) context->deleteContext();
}

int32_t Profile2Mediator::ownProfileId() const {
    return authUser_ ? authUser_->profileId() : 0;
}

bool Profile2Mediator::isOwnProfile() const {
    return model_ && model_->profileId == ownProfileId();
}

bool Profile2Mediator::hasPrivilege(const char* privilege) const {
    return authUser_ && authUser_->hasPrivilege(Text(privilege));
}

void Profile2Mediator::build() {
    auto context = facade();
    auto gui = available<IGuiManager>(contexts::GuiManager);
    if (!context) return;
    moduleCollection_ = std::make_shared<ArrayCollection>();
    // The view is borrowed: dispose() hands it back to the same pool, so nothing may keep using it
    // after that.
    view_ = Profile2ComponentPool::getInstance().getProfileFromPool();
    // This is a reference into the view, not a copy. Every write through it below, up to the
    // selected tab, lands directly in what the view shows.
    auto& data = view_->componentData;
    data.isOwnProfile = isOwnProfile();
    data.userProfileData = bundle_;
    data.userData = authUser_;
    // The title bar names the shown user.
    view_->handleNameChanged();
    view_->setIsMoveable(true);
    if (auto base = readOr([&] { return bundle_->baseProfileInfo(); }, nullptr)) {
        // The warnings go on screen at the view's next update, once the build is over: the
        // blacklisting dialog and the age warning the build opens give way to them, so a warning
        // is the window's current dialog and leaves it when its reason goes.
        view_->callLater(weakly(&Profile2Mediator::showBuildWarnings));
        // A base profile of the wire raises its field events through its own source.
        if (auto object = std::dynamic_pointer_cast<EventDispatcher>(base))
            listeners_.push_back(
                object->addEventListener(Text("isBlockingMeChanged"), weakly(&Profile2Mediator::isBlockingMeWarning)));
        else if (auto source = std::dynamic_pointer_cast<WireEventSource>(base))
            listeners_.push_back(
                source->addEventListener(Text("isBlockingMeChanged"), weakly(&Profile2Mediator::isBlockingMeWarning)));
    }
    // Orientation only matters on phones and tablets.
    if (features::on(features::mobile))
        listeners_.push_back(
            features::host().addEventListener(Text("landscapeChanged"), weakly(&Profile2Mediator::orientationChanged)));

    // The minimise bar's entry: the small picture, the known name.
    minimizedItem_ = std::make_shared<MinimizedItem>();
    // The viewer's own window gets "profileOwnMinimizedItem", while the profile with id 42 gets
    // "profile42MinimizedItem", so the names of different profiles do not collide.
    minimizedItem_->setName(
        Text("profile" + (isOwnProfile() ? std::string("Own") : std::to_string(model_->profileId)) + "MinimizedItem"));
    if (!model_->nickName.isNull()) minimizedItem_->textLabel()->setText(model_->nickName);
    setMinimizedIcon();
    listeners_.push_back(
        minimizedItem_->addEventListener(Text(MinimizedItem::OPEN), weakly(&Profile2Mediator::restoreComponents)));
    listeners_.push_back(
        minimizedItem_->addEventListener(Text(MinimizedItem::CLOSE), weakly(&Profile2Mediator::closeMinimize)));
    listeners_.push_back(
        view_->addEventListener(Text(platform::TitleWindow::CLOSE), weakly(&Profile2Mediator::closeComponents)));
    listeners_.push_back(
        view_->addEventListener(Text(KalvoWindow::MINIMIZE), weakly(&Profile2Mediator::minimizeComponents)));
    if (auto bus = available<IBus>(contexts::WorldBus)) {
        bus->registerInterest(Text("changeRoom"), context->getContext());
        bus->registerInterest(Text("closeProfile"), context->getContext());
        // Remembered so that dispose() takes back the two interests only if they were registered.
        busRegistered_ = true;
    }

    if (!isOwnProfile()) {
        auto full =
            std::dynamic_pointer_cast<IExternalProfileInfo>(readOr([&] { return bundle_->profileInfo(); }, nullptr));
        if (full && full->friendshipStatus())
            data.friendshipStatus = Value(std::static_pointer_cast<Object>(full->friendshipStatus()));
    }
    data.isBlacklisted = isBlacklisted();
    // The flag alone changes only the data; a partner who is already blacklisted when the window
    // opens also needs this handler run, as no change event will come for it.
    if (data.isBlacklisted) handleChangeBlacklistStatus();
    listeners_.push_back(view_->addEventListener(Text("changeBlacklistStatus"),
                                                 weakly(&Profile2Mediator::handleChangeBlacklistStatus, false)));
    listeners_.push_back(
        view_->addEventListener(Text("reportProfile"), weakly(&Profile2Mediator::displayReportModalDialog)));
    listenToPictureRequests();

    if (gui) {
        // The window is added before it is placed, because place() uses a fixed spot for a view
        // without a stage and can fit it beside the avatar only when there is one.
        gui->addWindow(view_);
        if (!features::on(features::popupFocus)) place();
        gui->moveWindowIfCloseButtonHidden(view_);
    }
    if (isOwnProfile()) bundle_->setPrivateChatMessagePending(false);
    listeners_.push_back(ProfileHost::getInstance()->addEventListener(
        Text(ProfileHost::POLL_NOTIFICATION), weakly(&Profile2Mediator::pollProfileInfoQuestion, false)));

    // This must precede getGroupMemberInfo(), which returns at once while there is no menu; the
    // menu is made in here.
    initModuleMediator();
    getGroupMemberInfo();

    // The first tab is set by hand, not by event: onModuleSelected() refuses every selection while
    // the selected index is negative, so a valid index has to be there first.
    data.selectedModuleIndex = 0;
    if (auto first = tabAt(0)) data.moduleViewComponent = first->getViewComponent();
    view_->showModule();
    listeners_.push_back(
        view_->addEventListener(Text(ProfileWindowView::SELECT_ITEM), weakly(&Profile2Mediator::onModuleSelected)));

    // This has to follow the SELECT_ITEM listener above. Start requests choose their tab by
    // dispatching that event, and without a listener the window would stay on the first tab.
    applyStartRequest();

    if (authUser_) {
        listeners_.push_back(authUser_->addEventListener(Text(UserDataEventTypes::PRIVILEGES_CHANGED),
                                                         weakly(&Profile2Mediator::reevaluateAdminModule)));
        if (!isOwnProfile())
            listeners_.push_back(authUser_->addEventListener(Text(UserDataEventTypes::BLACKLISTED_PROFILE_IDS_CHANGED),
                                                             weakly(&Profile2Mediator::updateBlacklist)));
    }
    if (!isOwnProfile()) {
        updateBlacklist();
        // Both responders are empty: the view is reported to the server, and neither an answer nor
        // a failure changes the window.
        if (auto service = remote<ProfileService>())
            service->traceAvatarContextView(makeResponder([](const Value&) {}, [](const Value&) {}), model_->profileId);
    }
    // The age warning is prepared only if all three hold: the shown user is no friend, the viewer
    // lacks KICK, and the id is not in the shared set of cleared users.
    auto& cleared = noCheckUsers();
    if (!FriendsUtil::isKalvoFriend(static_cast<uint32_t>(model_->profileId)) && !hasPrivilege(KICK) &&
        !cleared.contains(model_->profileId))
        initializeAgeWarning();
    // The refresh interval starts counting here, so a window restored soon after it opened does
    // not ask for the online state again.
    lastOnlineStateUpdate_ = loop().getTimer();
    // A chat line that came before the view existed only left this flag. It is replayed now that
    // the tabs and the bar entry are there to show it, and cleared first so that it is handled
    // once.
    if (receivedMessage_) {
        receivedMessage_ = false;
        privateChatMessageReceived(Args());
    }
}

void Profile2Mediator::dispose() {
    // Set before anything is torn down, so that a late data, privilege or blacklist callback
    // returns without touching the members released below.
    disposed_ = true;
    waitForData_.reset();
    iconWait_.reset();
    // The two warnings may lie beneath another dialog and do not react to the close event of
    // removeModals(), so each is taken off the view by name while the view is still held.
    if (auto gui = available<IGuiManager>(contexts::GuiManager); gui && view_)
        for (const auto& warning : {illeagalProfileCanvas_, userBlocksMeDialog_})
            if (warning) gui->removeWindowLocalModalDialog(warning, view_);
    illeagalProfileCanvas_.reset();
    userBlocksMeDialog_.reset();
    // Closing works through an event that the dialog's handler must still hear, so this comes
    // before the listener lists are cleared.
    removeModals();
    dialogListeners_.clear();
    listeners_.clear();
    auto gui = available<IGuiManager>(contexts::GuiManager);
    for (const auto& tab : tabs_) tab->dispose();
    if (view_) {
        // The view goes back to the pool, so this profile's data is wiped first; otherwise the
        // next window to draw it would start with the old user, tabs and flags.
        view_->componentData = ProfileComponentData{};
        if (view_->parent() && gui) gui->removeWindow(view_, false);
        // Covers a view that still has a parent, for instance because there was no GUI manager to
        // remove it. A pooled view must not remain on screen.
        if (view_->parent()) view_->parent()->removeChild(view_);
        Profile2ComponentPool::getInstance().returnProfileIntoPool(view_);
    }
    if (minimizedItem_ && minimizedItem_->parent() && gui) gui->removeMinimizedItem(minimizedItem_);
    if (moduleCollection_) moduleCollection_->removeAll();
    if (busRegistered_)
        if (auto bus = available<IBus>(contexts::WorldBus); bus && facade()) {
            bus->unregisterInterest(Text("changeRoom"), facade()->getContext());
            bus->unregisterInterest(Text("closeProfile"), facade()->getContext());
        }
    busRegistered_ = false;
    tabs_.clear();
    tabMediators_.clear();
    adminPanelMediator_.reset();
    menu_.reset();
    view_.reset();
    minimizedItem_.reset();
    directPurchaseRef_.reset();
    directPurchaseLoader_.reset();
    bundle_.reset();
    model_.reset();
    authUser_.reset();
}

// Takes the first picture source that is ready: a built-in class, a URL already known, or a URL
// that is still to be resolved. Without base data or a reference the entry keeps its default icon.
void Profile2Mediator::setMinimizedIcon() {
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    if (!cache || !cache->hasBaseProfileInfo(model_->profileId)) return;
    auto base = readOr([&] { return bundle_->baseProfileInfo(); }, nullptr);
    if (!base) return;
    auto ref =
        PathBuilder::buildProfileImageReference(model_->profileId, Value(base->pictureVersion()), PathBuilder::SMALL);
    if (!ref) return;
    if (!ref->injectedClass().isNull()) {
        minimizedItem_->setStyle(Text("icon"), Value(ref->injectedClass()));
        return;
    }
    if (!ref->publicUrl().isNull()) {
        minimizedItem_->setStyle(Text("icon"), Value(ref->publicUrl()));
        return;
    }
    // The listener is attached before resolve() is called, so a URL that arrives during that call
    // is not missed. The handler captures ref, which keeps the reference alive for the wait.
    iconWait_ = ref->addEventListener(
        Text("publicUrlChanged"), platform::weakly(weakSelf<Profile2Mediator>(), [ref](Profile2Mediator* self, Event&) {
            // A change event without a URL is passed over and the wait goes on; only a real URL
            // sets the icon and ends the subscription.
            if (!self->minimizedItem_ || ref->publicUrl().isNull()) return;
            self->minimizedItem_->setStyle(Text("icon"), Value(ref->publicUrl()));
            self->iconWait_.reset();
        }));
    ref->resolve();
}

// --- tabs

void Profile2Mediator::addTab(std::shared_ptr<ProfileModuleMediator> tab) {
    // The name list, the tab list and the view's collection grow together here, so one index means
    // the same tab in all three. Anything that adds or removes a tab must keep them in step.
    tabMediators_.push_back(tab->getMediatorName().str());
    moduleCollection_->addItem(Value(std::static_pointer_cast<Object>(tab->getTabConfig())));
    tabs_.push_back(tab);
    if (auto context = facade()) context->registerMediator(tab);
}

// SETDECORATION is enough on any profile, while GRANT, KICK and MUTE count only on somebody
// else's. A viewer with KICK alone gets the admin tab for other users but not in their own window.
bool Profile2Mediator::adminRuleHolds() const {
    const bool other = !isOwnProfile();
    return (other && hasPrivilege(GRANT)) || hasPrivilege(SETDECORATION) || (other && hasPrivilege(KICK)) ||
           (other && hasPrivilege(MUTE));
}

// The order of the addTab() calls fixes the tab indexes, which differ by case. In the full layout
// the chat is at 3 and the friends at 4 for another user, but the viewer's own window has no chat
// and its friends are at 3. Other methods therefore look tabs up by name.
void Profile2Mediator::initModuleMediator() {
    const bool compact = features::on(features::lessIsMoreUI);
    const bool own = isOwnProfile();
    auto photoAlbum = [&]() -> std::shared_ptr<ProfileModuleMediator> {
        auto full = readOr([&] { return bundle_->profileInfo(); }, nullptr);
        if (full && full->affiliate().view() == "ulmarosk")
            return std::make_shared<SocialNetworkPhotoAlbumModuleMediator>();
        return std::make_shared<PhotoAlbumModuleMediator>();
    };
    if (own)
        addTab(std::make_shared<OwnMiniProfileModuleMediator>());
    else
        addTab(std::make_shared<ForeignMiniProfileModuleMediator>());
    // In the compact layout the photo album takes second place and there is no fame tab; otherwise
    // the album follows further down, so it is added once in either case.
    if (compact)
        addTab(photoAlbum());
    else
        addTab(std::make_shared<FameModuleMediator>());
    addTab(std::make_shared<BadgeModuleMediator>());
    if (!own) addTab(std::make_shared<ChatProfileModulMediator>());
    addTab(std::make_shared<FriendsModuleMediator>());
    if (own && hasPrivilege(ADMIN)) addTab(std::make_shared<BlockedUserModuleMediator>());
    if (!compact) addTab(photoAlbum());
    // The menu is registered as a mediator but is no tab: it stays out of the three lists and
    // takes no index.
    menu_ = std::make_shared<ProfileMenuMediator>(model_);
    if (auto context = facade()) context->registerMediator(menu_);
    if (auto menuView = menu_->getViewComponent()) view_->menuContainer()->addChild(menuView);
    menu_->setSubMenuTarget(view_->additionalChromeContainer());
    addTab(std::make_shared<StylesModuleMediator>(model_->profileId, own));
    if (own) addTab(std::make_shared<ProfileSettingsModuleMediator>());
    // The admin tab comes last, here and when it is added later, so its coming and going never
    // shifts the index of another tab.
    if (adminRuleHolds()) {
        adminPanelMediator_ = std::make_shared<AdminModulMediator>();
        addTab(adminPanelMediator_);
    }
    // The view gets the same collection object, so tabs added or removed later show up in it
    // without another assignment.
    view_->componentData.moduleCollection = moduleCollection_;
}

// Compares the rule with whether the tab exists and acts only when they differ, so a privilege
// change that does not matter here leaves the tabs alone.
void Profile2Mediator::reevaluateAdminModule() {
    if (!view_ || disposed_) return;
    const bool holds = adminRuleHolds();
    if (adminPanelMediator_ && !holds) {
        // The first tab is selected while the admin tab is still in the lists, so the window no
        // longer shows the panel when it is taken away.
        selectTab(0);
        const int index = indexOf(ModuleMediatorMappings::ADMIN_MODULE);
        if (index >= 0) {
            tabMediators_.erase(tabMediators_.begin() + index);
            tabs_.erase(tabs_.begin() + index);
        }
        const auto& config = adminPanelMediator_->getTabConfig();
        const auto& items = moduleCollection_->items();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].as<TabConfig>() == config) {
                moduleCollection_->removeItemAt(i);
                break;
            }
        if (auto context = facade()) context->removeMediator(adminPanelMediator_->getMediatorName());
        adminPanelMediator_.reset();
        view_->showModule();
    } else if (!adminPanelMediator_ && holds) {
        adminPanelMediator_ = std::make_shared<AdminModulMediator>();
        addTab(adminPanelMediator_);
        view_->showModule();
    }
}

// Gives -1 for a tab this window lacks; onModuleSelected() drops such an index.
int Profile2Mediator::indexOf(std::string_view name) const {
    auto it = std::find(tabMediators_.begin(), tabMediators_.end(), name);
    return it == tabMediators_.end() ? -1 : static_cast<int>(it - tabMediators_.begin());
}

std::shared_ptr<ProfileModuleMediator> Profile2Mediator::tabAt(int index) const {
    if (index < 0 || index >= static_cast<int>(tabs_.size())) return nullptr;
    return tabs_[static_cast<std::size_t>(index)];
}

// Only dispatches the event; the change itself happens in onModuleSelected(). Asking for a tab
// that is not there, such as the chat in the viewer's own window, therefore does nothing.
void Profile2Mediator::selectTab(std::string_view name) {
    if (view_)
        view_->dispatchEvent(
            std::make_shared<KalvoVMDataEvent>(Text(ProfileWindowView::SELECT_ITEM), Value(Text(name)), true));
}

void Profile2Mediator::selectTab(int index) {
    if (view_)
        view_->dispatchEvent(
            std::make_shared<KalvoVMDataEvent>(Text(ProfileWindowView::SELECT_ITEM), Value(index), true));
}

// The selection may carry a tab name or an index. Any other kind of value leaves the index at -1
// and is ignored.
void Profile2Mediator::onModuleSelected(Event& event) {
    auto* selection = dynamic_cast<KalvoVMDataEvent*>(&event);
    if (!selection || !view_) return;
    auto& data = view_->componentData;
    int index = -1;
    if (selection->data.isText())
        index = indexOf(selection->data.asText().view());
    else if (selection->data.isNumber())
        index = static_cast<int>(selection->data.asNumber());
    if (index < 0 || data.selectedModuleIndex < 0 || index >= static_cast<int>(tabs_.size())) return;
    // Choosing the current tab again skips the swap but still runs the steps below, so the chat
    // icon is reset and a waiting photo is handed over even when the tab was already open.
    if (index != data.selectedModuleIndex) {
        data.selectedModuleIndex = index;
        data.moduleViewComponent = tabs_[static_cast<std::size_t>(index)]->getViewComponent();
        applyOrientation();
        view_->showModule();
    }
    // An absent tab gives -1 here, which cannot match, because index has been checked to be at
    // least 0.
    if (index == indexOf(ModuleMediatorMappings::PRIVATE_CHAT_MODULE))
        setChatIcon(ProfileModuleTabsComponent::CHAT_ICON_NORMAL);
    else if (index == indexOf(ModuleMediatorMappings::PHOTO_ALBUM_MODULE))
        handOverPhoto();
}

// The photo album takes the handed photo once its folder listing is there; until then the model
// keeps it for the next selection of the tab.
void Profile2Mediator::handOverPhoto() {
    if (!model_ || model_->photoToAdd.isNullish() || !view_) return;
    auto album = std::dynamic_pointer_cast<PhotoAlbumModuleComponent>(view_->componentData.moduleViewComponent);
    if (!album || !album->folderListing()) return;
    // The photo is taken out of the model as it is read, so it is handed over once and a later
    // selection of the tab does not add it again.
    const Value photo = std::exchange(model_->photoToAdd, Value());
    const auto& parts = photo.asObject();
    album->setPhotoMode(Text(PhotoEditorCanvas::CREATE_PHOTO));
    album->addNewPhoto(parts ? parts->get("image") : Value(), parts ? parts->get("thumb") : Value());
}

void Profile2Mediator::applyOrientation() {
    auto window = view_ ? std::dynamic_pointer_cast<KalvoWindow>(view_->componentData.moduleViewComponent) : nullptr;
    if (!window) return;
    // Portrait is the rule; landscape applies only if both the mobile and the landscape feature
    // are on. A desktop client is therefore portrait whatever the landscape flag says.
    window->setPortrait(!features::on(features::mobile) || !features::on(features::landscape));
}

void Profile2Mediator::orientationChanged() {
    applyOrientation();
}

void Profile2Mediator::setChatIcon(std::string_view icon) {
    if (view_ && view_->profileTabComponent()) view_->profileTabComponent()->chatIconType = Text(icon);
}

// The index must be at least 0 before it is compared: with no tab selected and no chat tab, -1
// would equal -1 and the chat would seem open.
bool Profile2Mediator::chatTabSelected() const {
    return view_ && view_->componentData.selectedModuleIndex >= 0 &&
           view_->componentData.selectedModuleIndex == indexOf(ModuleMediatorMappings::PRIVATE_CHAT_MODULE);
}

// --- opening requests

void Profile2Mediator::applyStartRequest() {
    // Only the first request that is set takes effect, in this order. With both showChat and
    // showPhotos set, the chat opens and the album is not selected.
    if (model_->showChat) {
        selectTab(ModuleMediatorMappings::PRIVATE_CHAT_MODULE);
        bundle_->setPrivateChatMessagePending(false);
    } else if (model_->showFriendshipDialog) {
        selectTab(ModuleMediatorMappings::FRIENDS_MODULE);
        if (menu_) menu_->handleFriendship();
    } else if (!model_->showGameRequestId.isNull()) {
        if (!menu_) return;
        if (model_->showGameRequestId.view() == "dpg_battleship")
            menu_->handleProductGame(Value(), model_->showGameRequestId);
        else
            menu_->handleGameByType(model_->showGameRequestId);
    } else if (model_->openFriendsTab) {
        selectTab(ModuleMediatorMappings::FRIENDS_MODULE);
    } else if (model_->showSettings) {
        selectTab(ModuleMediatorMappings::PROFILE_SETTINGS_MODULE);
    } else if (model_->showPhotos) {
        selectTab(ModuleMediatorMappings::PHOTO_ALBUM_MODULE);
    } else if (!model_->showAdminDialog.isNull()) {
        selectTab(ModuleMediatorMappings::ADMIN_MODULE);
    }
}

// Does for a window that is already built what applyStartRequest() does for a new one, but works
// from the option's name instead of the model's flags.
void Profile2Mediator::applyOption(std::string_view option, const Value& data) {
    if (option == ProfileOpeningOptions::OPEN_PRIVATE_CHAT) {
        selectTab(ModuleMediatorMappings::PRIVATE_CHAT_MODULE);
        if (bundle_) bundle_->setPrivateChatMessagePending(false);
    } else if (option == ProfileOpeningOptions::OPEN_FRIENDSHIP_DIALOG) {
        selectTab(ModuleMediatorMappings::FRIENDS_MODULE);
        if (menu_) menu_->handleFriendship();
    } else if (option == ProfileOpeningOptions::OPEN_FRIENDS_TAB) {
        selectTab(ModuleMediatorMappings::FRIENDS_MODULE);
    } else if (option == ProfileOpeningOptions::OPEN_SETTINGS) {
        selectTab(ModuleMediatorMappings::PROFILE_SETTINGS_MODULE);
    } else if (option == ProfileOpeningOptions::OPEN_PHOTOS) {
        // The photo must be in the model before the tab is selected, because the selection hands
        // it over at once if the album's listing is there.
        model_->photoToAdd = data;
        selectTab(ModuleMediatorMappings::PHOTO_ALBUM_MODULE);
    } else if (option == ProfileOpeningOptions::OPEN_TO_MUTE || option == ProfileOpeningOptions::OPEN_TO_KICK) {
        // Muting and kicking both lead only to the admin tab; for a viewer who has no such tab the
        // request has no effect.
        selectTab(ModuleMediatorMappings::ADMIN_MODULE);
    }
}

void Profile2Mediator::maximizeWindow(Text openingOption, Value optionData) {
    if (!view_ || !minimizedItem_) {
        // A photo for a window still waiting for its profile is kept for the album, not lost.
        if (model_ && !openingOption.isNull() && openingOption.view() == ProfileOpeningOptions::OPEN_PHOTOS) {
            model_->photoToAdd = optionData;
            model_->showPhotos = true;
        }
        return;
    }
    auto gui = available<IGuiManager>(contexts::GuiManager);
    // A window is in one of three states: on screen, where it is only raised; in the minimise bar,
    // where it is restored; or in neither, where it is added again and its online state renewed if
    // too old.
    if (!isShown()) {
        if (isMinimized()) {
            restoreComponents();
        } else {
            if (gui) gui->addWindow(view_);
            if (loop().getTimer() - lastOnlineStateUpdate_ > ONLINE_REFRESH_MS) pollProfileInfoQuestion(true);
        }
    } else if (gui) {
        gui->bringWindowToFront(view_);
    }
    // The option comes last, so its tab or dialog opens in a window that has already been raised,
    // restored or added.
    if (!openingOption.isNull()) applyOption(openingOption.view(), optionData);
}

// --- placing

Profile2Mediator::Placement Profile2Mediator::fitPerfect2Screen(const P2D& avatar, const ViewPort& viewPort,
                                                                double stageHeight, double windowHeight,
                                                                double screenWidth) {
    // Maps the avatar to screen coordinates, then aims 50 to its right and 350 above. With scale
    // 1, no offset, a 1000 by 800 stage and a window 500 high, an avatar at (700, 650) gives (750,
    // 300), which the limits below turn into (400, 230).
    double x = avatar.x() * viewPort.scaleX() + viewPort.x() + 50;
    double y = avatar.y() * viewPort.scaleY() + viewPort.y() - 350;
    // A window that would reach into the lowest 50 pixels is moved up until 70 are free: in the
    // example 300 + 500 passes 750, so y becomes 800 - 70 - 500 = 230.
    if (y + windowHeight > stageHeight - 50) y = stageHeight - 70 - windowHeight;
    // Comes after the bottom limit, which can itself give a negative y for a window taller than
    // the stage. The top edge then wins, and the lower part may run off the screen.
    if (y < 0) y = 5;
    // The cap comes before the minimum, so a narrow screen never pushes the window off its left edge.
    if (x > screenWidth - 600) x = screenWidth - 600;
    // On a screen 500 wide the cap gives -100, and this brings x back to 5.
    if (x < 5) x = 5;
    return {x, y};
}

void Profile2Mediator::place() {
    auto gui = available<IGuiManager>(contexts::GuiManager);
    if (!gui || !view_) return;
    const double width = gui->stageWidth();
    const double height = gui->stageHeight();
    std::shared_ptr<ViewPort> viewPort = authUser_ ? authUser_->viewport() : nullptr;
    // Without a clicked avatar position or a viewport there is nothing to place the window beside,
    // so it goes to the middle of the stage.
    if (!model_->currentp2D || !viewPort) {
        view_->move((width - view_->width()) / 2, (height - view_->height()) / 2);
    } else if (!view_->stage()) {
        view_->move(400, 100);
    } else {
        const auto at = fitPerfect2Screen(*model_->currentp2D, *viewPort, height, view_->height(), width);
        view_->move(at.x, at.y);
    }
    view_->centered = false;
}

// --- online state

void Profile2Mediator::pollProfileInfoQuestion(bool force) {
    if (!bundle_ || !view_) return;
    if (bundle_->avatarScreenPosition()) return;  // in the viewer's room: the room shows it
    if (isOwnProfile()) return;
    // The force flag lifts only this test, for a window that is just coming back. The viewer's own
    // profile and an avatar in the same room are never polled, even when forced.
    if (!isShown() && !force) return;
    if (auto cache = available<IProfileHost>(contexts::ProfileManager))
        cache->invalidateOnlineStates(std::make_shared<Array>(ValueList{Value(model_->profileId)}), true);
    lastOnlineStateUpdate_ = loop().getTimer();
}

// --- private chat

void Profile2Mediator::privateChatMessageReceived(Args) {
    // Before build() there is nothing to mark, so the arrival is only remembered. Several early
    // lines still make one flag, since the text itself is not handled here.
    if (!minimizedItem_ || !view_) {
        receivedMessage_ = true;
        return;
    }
    // The mark depends on what the user can see: a minimised window flags its bar entry, a window
    // on another tab blinks the chat icon, and an open chat tab needs no mark.
    if (isMinimized()) {
        minimizedItem_->setHasNewMessage(true);
    } else if (!chatTabSelected()) {
        setChatIcon(ProfileModuleTabsComponent::CHAT_ICON_BLINKING);
        if (bundle_ && bundle_->privateChatMessagePending()) bundle_->setPrivateChatMessagePending(false);
    }
}

// --- minimise, restore, close

bool Profile2Mediator::isShown() const {
    // Being shown and being minimised are read from the parents of the view and the bar entry, not
    // stored, so they cannot drift from what is on screen. Both are false for a window that was
    // taken off without being minimised.
    return view_ && view_->parent() != nullptr;
}

bool Profile2Mediator::isMinimized() const {
    return minimizedItem_ && minimizedItem_->parent() != nullptr;
}

// Toggles between window and bar entry; a window that is in neither place is simply added again.
void Profile2Mediator::openComponents() {
    if (isShown())
        minimizeComponents();
    else if (isMinimized())
        restoreComponents();
    else if (auto gui = available<IGuiManager>(contexts::GuiManager))
        gui->addWindow(view_);
}

void Profile2Mediator::minimizeComponents() {
    if (!view_ || !minimizedItem_) return;
    platform::readIfLoaded([&] {
        // The entry was labelled in build() with the nickname the window was opened with, if there
        // was one. The name from the full profile replaces it here, provided it is loaded.
        if (auto full = bundle_ ? bundle_->profileInfo() : nullptr; full && !full->name().isNull())
            minimizedItem_->textLabel()->setText(full->name());
    });
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->minimizeToMinimizeBar(view_, minimizedItem_);
}

void Profile2Mediator::restoreComponents() {
    if (!view_ || !minimizedItem_) return;
    // Group membership may have changed while the window was minimised, so the menu's group
    // entries are asked for again on each restore.
    getGroupMemberInfo();
    // A message that came while minimised takes the user straight to the chat tab. The flag is
    // then cleared, or the next restore would jump there again.
    if (minimizedItem_->hasNewMessage()) {
        if (bundle_) bundle_->setPrivateChatMessagePending(false);
        selectTab(ModuleMediatorMappings::PRIVATE_CHAT_MODULE);
        minimizedItem_->setHasNewMessage(false);
    }
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->maximizeToWindow(view_, minimizedItem_);
    if (loop().getTimer() - lastOnlineStateUpdate_ > ONLINE_REFRESH_MS) pollProfileInfoQuestion(true);
}

// The dialogs are closed first, while the window they lie over still exists. The view itself is
// not taken down here; dispose() does that.
void Profile2Mediator::closeComponents() {
    removeModals();
    if (auto context = facade()) context->deleteContext();
}

void Profile2Mediator::closeProfile() {
    closeComponents();
}

void Profile2Mediator::closeMinimize() {
    removeModals();
    // Closing from the bar also has to take the entry out of it, which closeComponents() does not
    // do.
    if (minimizedItem_ && minimizedItem_->parent())
        if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeMinimizedItem(minimizedItem_);
    if (auto context = facade()) context->deleteContext();
}

void Profile2Mediator::showBuildWarnings() {
    // Runs at a later view update than the build that asked for it, so the bundle and the view are
    // tested again; the window may have been closed in between.
    auto base = bundle_ ? readOr([&] { return bundle_->baseProfileInfo(); }, nullptr) : nullptr;
    if (!base || !view_) return;
    // A deleted profile is flagged as such, except for viewers with the admin tool privilege.
    if (base->isDeleted() && !hasPrivilege("ADMIN_TOOL_ACCESS")) illegalUserWarning();
    isBlockingMeWarning();
}

void Profile2Mediator::changeRoom(Text, Text) {
    // A change of room puts the window into the bar instead of closing it. One that is already
    // minimised or not on screen is left as it is.
    if (isShown()) minimizeComponents();
}

// --- the modal slot

void Profile2Mediator::addModalProfileDialog(std::shared_ptr<platform::UIComponent> dialog, Text style) {
    // Offering the dialog that already holds the slot must do nothing; otherwise removeModals()
    // would close the very dialog being added.
    if (!dialog || dialog == currentModalDialog_ || !view_) return;
    removeModals();
    currentModalDialog_ = dialog;
    if (auto gui = available<IGuiManager>(contexts::GuiManager))
        gui->addWindowLocalModalDialog(dialog, view_, style.isNull() ? Text("blackBackgroundWithAlphaDialog") : style);
}

void Profile2Mediator::removeModalProfileDialog(std::shared_ptr<platform::UIComponent> dialog) {
    // Only the dialog in the slot can be removed, so a late close from one that has since been
    // replaced does not take away its successor.
    if (!dialog || dialog != currentModalDialog_) return;
    // The slot is emptied before the GUI call, so a nested call for the same dialog during the
    // removal finds nothing left to do.
    currentModalDialog_.reset();
    if (auto gui = available<IGuiManager>(contexts::GuiManager); gui && view_)
        gui->removeWindowLocalModalDialog(dialog, view_);
}

void Profile2Mediator::removeModals() {
    // The local copy keeps the dialog alive through its own close event, whose handler may empty
    // the slot while the event is still being dispatched.
    auto dialog = currentModalDialog_;
    if (!dialog) return;
    // A closable dialog takes itself out of the slot on its close event; the two warnings have no
    // such handler and stay beneath whatever opens over them.
    dialog->dispatchEvent(std::make_shared<Event>(Text(platform::TitleWindow::CLOSE)));
}

// --- blacklist

bool Profile2Mediator::isBlacklisted() const {
    // The list belongs to the viewer's own profile: the question is whether the viewer has
    // blacklisted the shown user, not the reverse, which isBlockingMeWarning() covers.
    auto own = authUser_ ? authUser_->profile() : nullptr;
    return own && model_ && listHolds(own->blacklistedProfileIds(), model_->profileId);
}

void Profile2Mediator::updateBlacklist() {
    if (!view_ || disposed_) return;
    auto own = authUser_ ? authUser_->profile() : nullptr;
    // As long as the viewer's list is not there, the state shown so far stands and is not reset to
    // "not blacklisted".
    if (!own || !own->blacklistedProfileIds()) return;
    view_->componentData.isBlacklisted = isBlacklisted();
    if (view_->componentData.isBlacklisted) handleChangeBlacklistStatus();
}

// --- group entries of the menu

void Profile2Mediator::getGroupMemberInfo() {
    // The first of two chained requests: the viewer's own membership is fetched first, and its
    // answer starts the one for the shown user.
    auto service = remote<GroupService>();
    if (!service || !menu_) return;
    service->getMyGroupMemberInfo(responder(&Profile2Mediator::ownGroupArrived, &Profile2Mediator::groupFailed));
}

void Profile2Mediator::ownGroupArrived(const Value& event) {
    // Kept in a member because the menu entries need both memberships, and this one must last
    // until otherGroupArrived() has the second.
    myGroupMemberInfo_ = platform::resultOf(event);
    if (!menu_) return;
    if (isOwnProfile()) {
        // In the viewer's own window there is no second person to ask about, so the entries are
        // built at once with an empty second value.
        menu_->addGroupMenuItem(myGroupMemberInfo_, Value());
        return;
    }
    if (auto service = remote<GroupService>())
        service->getGroupMemberInfo(responder(&Profile2Mediator::otherGroupArrived, &Profile2Mediator::groupFailed),
                                    model_->profileId);
}

void Profile2Mediator::otherGroupArrived(const Value& event) {
    if (menu_) menu_->addGroupMenuItem(myGroupMemberInfo_, platform::resultOf(event));
}

// Reached when either of the two requests fails. The menu still gets its data, so a failed group
// lookup does not leave it unfilled.
void Profile2Mediator::groupFailed() {
    if (menu_) menu_->addMenuData();
}

}  // namespace kalvo
