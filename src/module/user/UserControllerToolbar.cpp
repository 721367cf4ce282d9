// The user's toolbar entries: which exist (feature switches, the own level), their pictures and
// labels, their pop-ups, what a click opens, and the arrow at the search entry.
#include <algorithm>
#include <exception>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/external/FirebaseBridge.h"
#include "core/external/FirebaseWebDimensions.h"
#include "core/features/FeatureHost.h"
#include "core/profile/ProfileHost.h"
#include "core/user/UserData.h"
#include "core/utils/UserTaskTrigger.h"
#include "core/utils/UserUtil.h"
#include "domain/catalogue/InteractionSender.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/support/WireEventSource.h"
#include "module/user/UserController.h"
#include "platform/display/MouseEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Error.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "texts/Texts.gen.h"
#include "uikit/bubbles/IMoveableCanvas.h"
#include "uikit/view/images/MarkgroupAssets.h"
#include "uikit/view/images/YellowArrow.h"
#include "uikit/view/sound/SoundVolumeObject.h"
#include "uikit/view/toolbar/AvatarShopToolbarItem.h"
#include "uikit/view/toolbar/ToolbarItem.h"
#include "uikit/view/toolbar/ToolbarSlotPosition.h"
#include "uikit/view/windows/ToolbarItemPopup.h"

namespace kalvo {

namespace {

constexpr std::string_view kToolbarBundle = "toolbar";
// The second of the two privileges that editorMode asks for.
constexpr std::string_view kShowDebugInfo = "SHOW_DEBUG_INFO";
constexpr double kPopupWidth = 64;
constexpr double kPopupHeight = 143;
// For the achievements pop-up with two entries instead of three, hence 40 less than the full
// height of 143.
constexpr double kPopupHeightWithoutTasks = 103;
constexpr double kPopupOffsetY = 6;
constexpr double kNewsWidth = 57;
constexpr int32_t kArrowRotation = 180;

// The picture of that name as the entries take it: the kit's art class; none for an unknown name.
Value picture(std::string_view name) {
    // The sound entry is set up with an empty name and gets its picture from showSoundPicture
    // afterwards.
    if (name.empty()) return Value();
    const ClassInfo* info = MarkgroupAssets::instance().toolbarIconByID(name);
    return info ? Value(std::make_shared<ClassObject>(*info)) : Value();
}

// Negative levels become 0 because the callers cast the result to uint32_t before comparing it.
// Without this a level of -1 would turn into 4294967295 and pass every minimum.
int32_t levelOf(const IBaseProfileInfo& profile) {
    return std::max(0, profile.level());
}

// The key under which the own-rooms entry is registered for the task arrow.
Text ownRoomTriggers() {
    // Four trigger names are joined with "|" into one Text, so a single call of putOnToolbar
    // registers the entry for all of them.
    return Text(std::string(UserTaskTrigger::TRIGGER_ENTER_OWN_ROOM) + "|" +
                std::string(UserTaskTrigger::TRIGGER_EDIT_USERROOM) + "|" +
                std::string(UserTaskTrigger::TRIGGER_EDIT_FIRST_USERROOM) + "|" +
                std::string(UserTaskTrigger::TRIGGER_WATER_PLANT));
}

}  // namespace

// --- making the entries

void UserController::setUpEntry(const std::shared_ptr<ToolbarItem>& item, std::string_view pictureName,
                                std::string_view disabled, int32_t slot, std::string_view automationName,
                                std::string_view bundle, std::string_view key, EntryClick click) {
    // Shared by the toolbar entries and the pop-up entries. It dresses the item and wires its
    // label and click, but does not put it anywhere: the caller does that, at once or when the
    // level allows.
    item->setToolbarIcon(picture(pictureName));
    // Without a name for the disabled picture the item keeps whatever it had, rather than being
    // given an empty one.
    if (!disabled.empty()) item->setToolbarIconDisabled(picture(disabled));
    item->slot = slot;
    item->setAutomationName(Text(automationName));
    // Bundle and key are kept beside the item so that relabelEntries can look the label up again
    // when the texts change. The list does not keep the item alive.
    labels_.push_back({item, bundle, key});
    item->setLabel(texts::resources().getString(Text(bundle), Text(key)));
    // One listener serves all entries: the first entry set up subscribes, later ones find the
    // subscription active.
    if (!toolbarLocale_.active()) {
        toolbarLocale_ =
            texts::resources().addEventListener(Text(ResourceManager::CHANGE), weakly(&UserController::relabelEntries));
    }
    // The handler gets a weak pointer to the item, since a strong one would let the item hold a
    // listener that holds the item. The method to run travels along as a member pointer, and
    // entryClicked calls it.
    entryClicks_.push_back(item->addEventListener(
        Text(MouseEvent::CLICK), weakly(&UserController::entryClicked, std::weak_ptr<ToolbarItem>(item), click)));
}

// Every click on an entry passes through here before it reaches its own method, so the checks need
// not be repeated in each of them.
void UserController::entryClicked(const std::weak_ptr<ToolbarItem>& item, EntryClick click, Event& e) {
    auto entry = item.lock();
    // A locked entry takes clicks like any other; below its level they open nothing.
    if (!entry || entry->locked()) return;
    // An event that is not a MouseEvent is dropped, because the click methods read modifier keys
    // from it.
    if (auto* mouse = dynamic_cast<MouseEvent*>(&e)) (this->*click)(*mouse);
}

// Runs on each change of the texts. Entries that have died since the last run are dropped first,
// so the list does not grow with them.
void UserController::relabelEntries() {
    auto& resources = texts::resources();
    std::erase_if(labels_, [](const EntryLabel& l) { return l.item.expired(); });
    for (const auto& l : labels_)
        if (auto item = l.item.lock()) item->setLabel(resources.getString(Text(l.bundle), Text(l.key)));
}

// Safe to call repeatedly: an entry already recorded is left alone. The level handlers rely on
// this, as they call it again on later level changes.
void UserController::putOnToolbar(const std::shared_ptr<ToolbarItem>& item, const Text& triggers) {
    if (!item || isOnToolbar(item)) return;
    // The record says that the entry is wanted on the toolbar, not that it has reached it. It is
    // made before the GUI manager is looked for, so that guiManagerArrived can check it later. The
    // raw pointer serves for comparison and is not followed here.
    onToolbar_.push_back(item.get());
    if (auto gui = Contexts::available(contexts::GuiManager)) {
        gui->as<IGuiManager>().addToolbarItem(item, triggers);
        return;
    }
    // Before the GUI manager is up (start-up loads it after this context): the entry goes on once
    // it is, unless it was taken off meanwhile. Watching does not load it out of turn.
    Contexts::watch(contexts::GuiManager,
                    weakly(&UserController::guiManagerArrived, std::weak_ptr<ToolbarItem>(item), triggers));
}

// Finishes what putOnToolbar had to postpone. The entry must still exist and still be recorded;
// one taken off in the meantime fails the last check and stays off.
void UserController::guiManagerArrived(const std::weak_ptr<ToolbarItem>& item, const Text& triggers) {
    auto entry = item.lock();
    auto gui = available<IGuiManager>(contexts::GuiManager);
    if (entry && gui && isOnToolbar(entry)) gui->addToolbarItem(entry, triggers);
}

// The record goes first and goes even without a GUI manager. That is what cancels an entry still
// waiting to be added.
void UserController::takeOffToolbar(const std::shared_ptr<ToolbarItem>& item) {
    if (!item || !isOnToolbar(item)) return;
    std::erase(onToolbar_, item.get());
    if (auto gui = Contexts::available(contexts::GuiManager)) gui->as<IGuiManager>().removeToolbarItem(item);
}

// Compares by identity, so two entries with the same name or slot are still told apart.
bool UserController::isOnToolbar(const std::shared_ptr<ToolbarItem>& item) const {
    return std::find(onToolbar_.begin(), onToolbar_.end(), item.get()) != onToolbar_.end();
}

// The pattern shared by the methods that add an entry: a pointer already set in entries_ means the
// work is done, and a second call returns at once.
void UserController::addSearchToToolbar() {
    if (entries_.search) return;
    entries_.search = std::make_shared<ToolbarItem>();
    setUpEntry(entries_.search, "ToolbarIconSearch", {}, ToolbarSlotPosition::USER_SEARCH, "toolbarUserSearch",
               kToolbarBundle, "search", &UserController::searchClicked);
    // The entry must exist before the arrow is checked, since checkSearchArrow points at it and
    // gives up while it is null.
    putOnToolbar(entries_.search);
    // The search task may already be open.
    checkSearchArrow();
}

void UserController::addHighscoreToToolbar() {
    if (entries_.achievements) return;
    entries_.achievements = std::make_shared<ToolbarItem>();
    // The automation name is the search entry's: test scripts have always found it so.
    setUpEntry(entries_.achievements, "ToolbarIconTasksBadgesAndHighscore", {}, ToolbarSlotPosition::HIGHSCORE,
               "toolbarUserSearch", kToolbarBundle, "achievementMenu", &UserController::achievementsClicked);
    // The display's own name tells it from the search entry that shares its automation name.
    entries_.achievements->setName(Text("toolbarAchievements"));
    putOnToolbar(entries_.achievements);
}

// Makes the entry but leaves it off the toolbar until the own profile has arrived and its level is
// high enough.
void UserController::addEventToToolbar() {
    if (entries_.events) return;
    entries_.events = std::make_shared<ToolbarItem>();
    setUpEntry(entries_.events, "ToolbarIconEvent", "ToolbarIconEventDisabled", ToolbarSlotPosition::EVENTS,
               "toolbarEvent", kToolbarBundle, "events", &UserController::eventsClicked);
    // The answer may come at once, later or not at all. eventsProfile uses entries_.events without
    // a check, so the entry has to be made before this call.
    withOwnBaseProfile(weakly(&UserController::eventsProfile));
}

// Follows the level while either minimum is still ahead, then applies the present level. With
// minimums of 3 for the expanded UI and 5 for events, say, a user at level 2 has no entry yet; at
// 3 it appears, still below its border; at 5 there is nothing left to follow.
void UserController::eventsProfile(const std::shared_ptr<IBaseProfileInfo>& profile) {
    entries_.events->setLevelBorder(UserUtil::EVENTS_MIN_LEVEL);
    const auto level = levelOf(*profile);
    if (static_cast<uint32_t>(level) < std::max(UserUtil::EVENTS_MIN_LEVEL, UserUtil::EXPANDED_UI_MIN_LEVEL))
        followLevel(eventsLevel_, profile, &UserController::eventsLevel);
    eventsLevel(level);
}

// Called for the first level and for each later change. The current level is set even while the
// entry is off the toolbar, so it is right when the entry appears.
void UserController::eventsLevel(int32_t level) {
    const auto l = static_cast<uint32_t>(level);
    entries_.events->setCurrentLevel(l);
    if (l >= UserUtil::EXPANDED_UI_MIN_LEVEL) putOnToolbar(entries_.events);
    // Past the higher of both minimums neither the border nor the placing can change any more, so
    // the subscription is given up.
    if (l >= std::max(UserUtil::EVENTS_MIN_LEVEL, UserUtil::EXPANDED_UI_MIN_LEVEL)) eventsLevel_.reset();
}

void UserController::addGroupsToToolbar() {
    if (entries_.groups) return;
    entries_.groups = std::make_shared<ToolbarItem>();
    setUpEntry(entries_.groups, "ToolbarIconGroup", "ToolbarIconGroupDisabled", ToolbarSlotPosition::GROUPS,
               "toolbarGroups", kToolbarBundle, "toolBar_Groups", &UserController::groupsClicked);
    withOwnBaseProfile(weakly(&UserController::groupsProfile));
}

// The border is set before the level, and the level is followed only when it starts below the
// border. The last call applies the present level in either case.
void UserController::groupsProfile(const std::shared_ptr<IBaseProfileInfo>& profile) {
    entries_.groups->setLevelBorder(UserUtil::GROUPING_MIN_LEVEL);
    const auto level = levelOf(*profile);
    if (static_cast<uint32_t>(level) < UserUtil::GROUPING_MIN_LEVEL)
        followLevel(groupsLevel_, profile, &UserController::groupsLevel);
    groupsLevel(level);
}

// Unlike eventsLevel this keeps its subscription, which lasts until disposeToolbar. Later rises
// just update the level, as putOnToolbar returns early for an entry already there.
void UserController::groupsLevel(int32_t level) {
    const auto l = static_cast<uint32_t>(level);
    entries_.groups->setCurrentLevel(l);
    if (l >= UserUtil::EXPANDED_UI_MIN_LEVEL) putOnToolbar(entries_.groups);
}

void UserController::addShopCartToToolbar() {
    if (entries_.shops) return;
    entries_.shops = std::make_shared<AvatarShopToolbarItem>();
    setUpEntry(entries_.shops, "ToolbarIconCart", {}, ToolbarSlotPosition::ALL_SHOPS, "toolbarCart", kToolbarBundle,
               "shopMenu", &UserController::shopsClicked);
    // Registered under the avatar task's trigger, although the entry itself opens a pop-up with
    // three shops.
    putOnToolbar(entries_.shops, Text(UserTaskTrigger::TRIGGER_RENDER_AVATAR));
}

void UserController::addAvatarCreatorToToolbar() {
    // With lessIsMoreUI on, the entry is not even made, so code that uses entries_.avatar must
    // expect null.
    if (entries_.avatar || features::on(features::lessIsMoreUI)) return;
    entries_.avatar = std::make_shared<AvatarShopToolbarItem>();
    setUpEntry(entries_.avatar, "ToolbarIconShop", {}, ToolbarSlotPosition::AVATAR_SHOP, "toolbarAvatarShop",
               kToolbarBundle, "avatar", &UserController::avatarClicked);
    withOwnBaseProfile(weakly(&UserController::avatarProfile));
}

// This entry has no level border: it is either absent or fully usable. A user already at the
// minimum gets it straight away and no subscription is made.
void UserController::avatarProfile(const std::shared_ptr<IBaseProfileInfo>& profile) {
    const auto level = levelOf(*profile);
    if (static_cast<uint32_t>(level) < UserUtil::EXPANDED_UI_MIN_LEVEL)
        followLevel(avatarLevel_, profile, &UserController::avatarLevel);
    else
        putOnToolbar(entries_.avatar);
}

// Levels still below the minimum are passed over. The first one that reaches it ends the following
// and places the entry.
void UserController::avatarLevel(int32_t level) {
    if (static_cast<uint32_t>(level) < UserUtil::EXPANDED_UI_MIN_LEVEL) return;
    avatarLevel_.reset();
    putOnToolbar(entries_.avatar);
}

void UserController::addUserRoomToToolbar() {
    if (entries_.userRoom) return;
    // Without a signed-on user the entry is built with a null profile.
    entries_.userRoom = std::make_shared<HomeValueToolbarItem>(authUser_ ? authUser_->profile() : nullptr);
    entries_.userRoom->setName(Text("homeValueToolbarItem"));
    setUpEntry(entries_.userRoom, "ToolbarIconUserRoom", {}, ToolbarSlotPosition::USER_ROOM, "toolbarUserRoom",
               kToolbarBundle, "itemLabel_userRoom", &UserController::userRoomClicked);
    putOnToolbar(entries_.userRoom, ownRoomTriggers());
}

void UserController::addSettingsToToolbar() {
    // The opposite condition to the avatar entry: these two exist only with lessIsMoreUI on.
    if (entries_.settings || !features::on(features::lessIsMoreUI)) return;
    entries_.settings = std::make_shared<ToolbarItem>();
    setUpEntry(entries_.settings, "IconSettings35x35", {}, ToolbarSlotPosition::SETTINGS, "toolbarSettings", "prfile",
               "ToolTip_ProfileSettingsIcon", &UserController::settingsClicked);
    // The sound entry starts without a picture because its picture depends on the volume.
    entries_.sound = std::make_shared<ToolbarItem>();
    setUpEntry(entries_.sound, {}, {}, ToolbarSlotPosition::SOUND, "toolbarSound", kToolbarBundle, "soundVolumeTooltip",
               &UserController::soundClicked);
    // The listener is attached only if the sound manager is already up. Looking it up this way
    // does not wait for it.
    if (auto sound = Contexts::available(contexts::SoundManager))
        if (auto volume = sound->as<ISoundManager>().ambientSoundVolumeObject())
            volumeChanged_ = volume->addEventListener(Text(SoundVolumeObject::VOLUME_CHANGED),
                                                      weakly(&UserController::showSoundPicture));
    landscapeChanged_ =
        features::host().addEventListener(Text("landscapeChanged"), weakly(&UserController::applyLandscapeRule));
    // The picture is chosen before the landscape rule may put the entry on the toolbar, so it does
    // not show up blank.
    showSoundPicture();
    applyLandscapeRule();
}

// Runs at set-up and on each change of volume, so the click handler only has to change the volume
// and need not touch the picture.
void UserController::showSoundPicture() {
    if (!entries_.sound) return;
    auto sound = Contexts::available(contexts::SoundManager);
    auto volume = sound ? sound->as<ISoundManager>().ambientSoundVolumeObject() : nullptr;
    // A missing manager or volume object counts as sound on. A volume of 0 gives "Lautstaerke3"
    // and "soundOff", while 0.4 gives "Lautstaerke1" and "soundOn".
    const bool silent = volume && volume->volume() <= 0;
    entries_.sound->setToolbarIcon(picture(silent ? "Lautstaerke3" : "Lautstaerke1"));
    // Named by the state it pictures, as a skin finds the picture in force.
    entries_.sound->itemIcon()->setName(Text(silent ? "soundOff" : "soundOn"));
}

// Both entries come and go together with the landscape switch. Repeating the rule in an unchanged
// state does nothing, because putting on and taking off each check the record first.
void UserController::applyLandscapeRule() {
    const bool landscape = features::on(features::landscape);
    for (const auto& item : {entries_.settings, entries_.sound}) {
        if (!item) continue;
        if (landscape)
            putOnToolbar(item);
        else
            takeOffToolbar(item);
    }
}

void UserController::addNewsToToolbar() {
    // The desktop switch is read once here; a later change of it neither adds nor removes the
    // entry.
    if (entries_.news || !features::on(features::desktop)) return;
    entries_.news = std::make_shared<ToolbarItem>();
    entries_.news->setWidth(kNewsWidth);
    entries_.news->setIconHorizonalCenter(1);
    setUpEntry(entries_.news, "NewsTitleLogo", {}, ToolbarSlotPosition::NEWS, "toolbarNews", kToolbarBundle,
               "blogTooltip", &UserController::newsClicked);
    putOnToolbar(entries_.news);
}

// --- the own compact profile and its level

void UserController::withOwnBaseProfile(std::function<void(const std::shared_ptr<IBaseProfileInfo>&)> fn) {
    // Hands the own profile to fn in one of three ways: directly from the cache, later with the
    // answer to a fetch, or after sign-on by running this method again. If no cache is available
    // or the fetch fails, fn is not called, so callers must cope with silence.
    if (ownProfileId() <= 1) {
        // Nobody is signed on yet: the cache would never fetch this id.
        awaitingSignOn_.push_back([this, fn = std::move(fn)]() mutable { withOwnBaseProfile(std::move(fn)); });
        return;
    }
    // The controller's own cache is preferred, with the shared profile manager as the fallback.
    auto cache = profileCache_ ? profileCache_ : Contexts::available(contexts::ProfileManager);
    if (!cache) return;
    // A failed fetch leaves the entry off the toolbar.
    readOrRetry(
        [&] {
            // A profile that comes back null is passed over, so fn may dereference its argument
            // unchecked.
            if (auto profile = IProfileHost::Stub(cache).getBaseProfileInfo(ownProfileId())) fn(profile);
        },
        [fn](const Value& answer) {
            // The answer may be wrapped in a ResultEvent or be the profile itself; both are
            // unpacked here. Anything that is not a base profile is dropped.
            auto event = answer.as<ResultEvent>();
            auto profile = std::dynamic_pointer_cast<IBaseProfileInfo>((event ? event->result : answer).asObject());
            if (profile) fn(profile);
        });
}

// Each entry has its own slot, so ending one entry's subscription leaves the others listening.
void UserController::followLevel(Subscription& slot, const std::shared_ptr<IBaseProfileInfo>& profile,
                                 void (UserController::*onLevel)(int32_t)) {
    // A profile that sends no events is not followed, and the entry keeps the state given by the
    // first level.
    auto events = std::dynamic_pointer_cast<WireEventSource>(profile);
    if (!events) return;
    // The listener refers to the profile weakly, as the profile is also the source that the
    // listener is attached to.
    slot = events->addEventListener(
        Text(ProfileHost::HAS_LEVEL_CHANGED),
        weakly(&UserController::levelChanged, std::weak_ptr<IBaseProfileInfo>(profile), onLevel));
}

// The level is read from the profile and not from the event, so the handler sees the value in
// force when it runs.
void UserController::levelChanged(const std::weak_ptr<IBaseProfileInfo>& profile,
                                  void (UserController::*onLevel)(int32_t)) {
    if (auto own = profile.lock()) (this->*onLevel)(levelOf(*own));
}

// --- clicks

void UserController::track(std::string_view path) {
    // Tracking is skipped while analytics is not available; the click goes on regardless.
    if (auto analytics = Contexts::available(contexts::Analytics)) analytics->as<IAnalytics>().trackPage(Text(path));
}

void UserController::searchClicked(MouseEvent&) {
    track("/Client/toolbar/userSearch/Open");
    resolveContext(contexts::Friends, [](CallProxy& p) { p.as<IFriends>().openSearch(); });
}

void UserController::achievementsClicked(MouseEvent&) {
    // The pop-up member goes in by reference together with the method that fills it, so that it is
    // built on the first click and reused afterwards.
    showPopup(entries_.achievements, achievementsPopup_, &UserController::makeAchievementsPopup);
}

void UserController::eventsClicked(MouseEvent&) {
    track("/Client/toolbar/event/Open");
    resolveContext(contexts::Events, [](CallProxy& p) { p.as<IEvents>().openEvents(); });
}

void UserController::groupsClicked(MouseEvent&) {
    resolveContext(contexts::GroupsController, [](CallProxy& p) { p.as<IGroupsController>().openOwnView(); });
}

void UserController::shopsClicked(MouseEvent&) {
    showPopup(entries_.shops, shopsPopup_, &UserController::makeShopsPopup);
}

void UserController::userRoomClicked(MouseEvent&) {
    track("/Client/toolbar/stageview/Open");
    // The id is read at the time of the click and copied into the callback, which therefore does
    // not need the controller when it runs.
    const int32_t own = ownProfileId();
    resolveContext(contexts::StageView, [own](CallProxy& p) { p.as<IStageView>().openStageView(own); });
}

void UserController::avatarClicked(MouseEvent&) {
    track("/Client/toolbar/avatar/Open");
    // Takes the route that opens the shop on the inventory, unlike the avatar entry of the shop
    // pop-up, which opens it plainly. Both routes share isLoadingShop_.
    openAvatarShopOnInventory();
}

void UserController::settingsClicked(MouseEvent&) {
    // The world bus hands it to the profile controller: profile 0 is the own one.
    if (auto bus = Contexts::available(contexts::WorldBus))
        bus->call("showProfile", {Value(0), Value::null(), Value::null(), Value(Text("openSettings"))});
}

void UserController::soundClicked(MouseEvent&) {
    auto sound = Contexts::available(contexts::SoundManager);
    if (!sound) return;
    auto manager = sound->as<ISoundManager>();
    auto volume = manager.ambientSoundVolumeObject();
    // A toggle between 0 and 1: a volume of 0.4 goes to 0, and the next click sets 1, not 0.4
    // again. The new picture follows through the volume listener.
    manager.setAmbientVolume(volume && volume->volume() <= 0 ? 1 : 0, true);
}

void UserController::newsClicked(MouseEvent&) {
    auto bridge = FirebaseBridge::instance();
    if (!bridge) return;
    // The address is looked up among the texts at each click, so it follows a change of language.
    bridge->openUrl(texts::resources().getString(Text(kToolbarBundle), Text("blogLink")));
    bridge->show(DynamicFirebaseWebDimensions::NEWS_DESKTOP());
}

void UserController::highscoreClicked(MouseEvent&) {
    // The pop-up is told to go before the view is resolved, so it does not wait for a view that
    // takes time to load.
    closePopups();
    track("/Client/toolbar/highscore/Open");
    resolveContext(contexts::Highscore, [](CallProxy& p) { p.as<IHighscore>().openHighscore(); });
}

void UserController::badgesClicked(MouseEvent&) {
    closePopups();
    track("/Client/toolbar/badges/Open");
    resolveContext(contexts::UserTaskManager, [](CallProxy& p) { p.as<ITasksUi>().showBadges(); });
}

void UserController::tasksClicked(MouseEvent&) {
    closePopups();
    track("/Client/toolbar/tasks/Open");
    resolveContext(contexts::UserTaskManager, [](CallProxy& p) { p.as<ITasksUi>().showOpenTasks(); });
}

void UserController::roomShopClicked(MouseEvent& click) {
    // The last argument selects the shop: 0 is the room shop, 1 the furniture shop and 2 the
    // avatar shop. openShopFromPopup branches on these numbers, so they must be changed together.
    openShopFromPopup("/Client/toolbar/shop/roomStore/Open", click, 0);
}

void UserController::furnitureShopClicked(MouseEvent& click) {
    openShopFromPopup("/Client/toolbar/shop/furnitureShop/Open", click, 1);
}

void UserController::avatarShopClicked(MouseEvent& click) {
    openShopFromPopup("/Client/toolbar/shop/avatarShop/Open", click, 2);
}

// Needs shift and ctrl held during the click, a signed-on user and both privileges. If one is
// missing, the ordinary shop opens without any notice.
bool UserController::editorMode(const MouseEvent& click) const {
    return click.shiftKey && click.ctrlKey && authUser_ &&
           authUser_->hasPrivilege(Text(InteractionSender::EDIT_OBJECTS)) &&
           authUser_->hasPrivilege(Text(kShowDebugInfo));
}

// Closing the pop-up and tracking come before the loading check, so a click that is then ignored
// still does both.
void UserController::openShopFromPopup(std::string_view page, MouseEvent& click, int which) {
    closePopups();
    track(page);
    // One shop at a time: a click while another is being opened is ignored.
    if (isLoadingShop_) return;
    // Set before the context is resolved, because the callback may run at once and clear it. Set
    // afterwards, the mark would stay and block later clicks.
    isLoadingShop_ = true;
    // The keys are read now, since the callback may run long after the click when they have been
    // released.
    const bool editor = editorMode(click);
    auto done = weakly(&UserController::shopLoaded);
    // Room and furniture shop share one opener context; the avatar shop has its own. The same name
    // is used for resolving and for the watch at the end.
    const std::string_view shop = which == 2 ? contexts::AvatarShop : contexts::ShopOpener;
    if (which == 2) {
        // done runs before the shop is opened, so the loading mark is gone even if opening throws.
        resolveContext(shop, [done, editor](CallProxy& p) mutable {
            done();
            if (editor)
                p.as<IShopContentEditor>().openShopAsContentEditor();
            else
                p.as<IShop>().openShop();
        });
    } else {
        // The callback captures no pointer to the controller; the mark is cleared through the
        // weakly bound done.
        resolveContext(shop, [done, editor, which](CallProxy& p) mutable {
            done();
            auto opener = p.as<IShopOpener>();
            if (which == 0)
                editor ? opener.shopOpenerOpenRoomShopForContentEditor() : opener.shopOpenerOpenRoomShop();
            else
                editor ? opener.shopOpenerOpenFurnitureShopForContentEditor() : opener.shopOpenerOpenFurnitureShop();
        });
    }
    // A shop that cannot be brought up never calls back: a later click tries again.
    if (isLoadingShop_)
        Contexts::watch(
            shop, [](const EventPtr&) {}, weakly(&UserController::shopLoaded));
}

// Serves both as the sign that the context has arrived and as the failure handler of the watch.
void UserController::shopLoaded() {
    isLoadingShop_ = false;
}

// --- the avatar shop on the inventory

void UserController::openAvatarShopOnInventory() {
    // Shares the loading mark with the shop pop-up, so the two ways of opening a shop exclude each
    // other while one is loading.
    if (isLoadingShop_) return;
    auto facade = this->facade();
    if (!facade) return;
    isLoadingShop_ = true;
    const Text name(contexts::AvatarShop);
    // Three cases: a context that does not exist is created and, if that reports success, used at
    // once; one already initialised is used at once; otherwise the method falls through and waits
    // for the initialisation.
    if (!facade->contextExists(name)) {
        if (facade->instantiateContext(name)) {
            openAvatarShopNow();
            return;
        }
    } else if (facade->contextExistsInitialized(name)) {
        openAvatarShopNow();
        return;
    }
    // Shown only when there is something to wait for. Both outcomes of the watch,
    // openAvatarShopNow and avatarShopFailed, hide it again.
    if (entries_.avatar) entries_.avatar->showLoader();
    facade->watchContextInitialization(name, weakly(&UserController::openAvatarShopNow),
                                       weakly(&UserController::avatarShopFailed));
}

// The end of both the direct and the waiting path. Mark and loader are cleared first, so neither
// survives the early return or an exception below.
void UserController::openAvatarShopNow() {
    isLoadingShop_ = false;
    if (entries_.avatar) entries_.avatar->hideLoader();
    auto shop = Contexts::available(contexts::AvatarShop);
    if (!shop) return;
    auto inventory = shop->as<IShopWithInventory>();
    // The flag is how the shop learns that it is to open on the inventory, so it must be set
    // before openShop and surround just that call.
    inventory.setOpenInventoryFlag(true);
    // The flag goes back even when opening throws, so a later plain open is not an inventory one.
    try {
        shop->as<IShop>().openShop();
    } catch (...) {
        inventory.setOpenInventoryFlag(false);
        throw;
    }
    inventory.setOpenInventoryFlag(false);
}

void UserController::avatarShopFailed() {
    // A later click tries again.
    isLoadingShop_ = false;
    if (entries_.avatar) entries_.avatar->hideLoader();
}

// --- pop-ups

std::shared_ptr<ToolbarItem> UserController::popupEntry(std::string_view pictureName, std::string_view automationName,
                                                        std::string_view key, EntryClick click) {
    // The returned item must be stored by the caller, as the bookkeeping in setUpEntry does not
    // keep it alive. It has no slot of its own, since its place is in the pop-up.
    auto item = std::make_shared<ToolbarItem>();
    setUpEntry(item, pictureName, {}, ToolbarSlotPosition::NONE, automationName, kToolbarBundle, key, click);
    return item;
}

// Must fill achievementsPopup_ itself, because showPopup uses that member right after calling
// this.
void UserController::makeAchievementsPopup() {
    achievementsPopup_ = std::make_shared<ToolbarItemPopup>();
    achievementsPopup_->setWidth(kPopupWidth);
    achievementsPopup_->addToolbarItem(
        popupEntry("ToolbarIconHighscore", "ToolbarHighscore", "highscoreMenu", &UserController::highscoreClicked));
    achievementsPopup_->addToolbarItem(
        popupEntry("ToolbarIconBadges", "ToolbarBadges", "badgeMenu", &UserController::badgesClicked));
    // Read once when the pop-up is built. The pop-up is kept, so a later change of the switch
    // affects neither its entries nor its height.
    const bool tasks = features::on(features::tasksView);
    if (tasks)
        achievementsPopup_->addToolbarItem(
            popupEntry("ToolbarIconUserTasks", "ToolbarTasks", "tasksMenu", &UserController::tasksClicked));
    // Three entries get a height of 143, two get 103.
    achievementsPopup_->setHeight(tasks ? kPopupHeight : kPopupHeightWithoutTasks);
}

void UserController::makeShopsPopup() {
    shopsPopup_ = std::make_shared<ToolbarItemPopup>();
    shopsPopup_->setWidth(kPopupWidth);
    // The number of entries is fixed at three here, so the full height always fits.
    shopsPopup_->setHeight(kPopupHeight);
    shopsPopup_->addToolbarItem(
        popupEntry("ToolbarIconRoomShop", "toolbarRoomShop", "roomShop", &UserController::roomShopClicked));
    shopsPopup_->addToolbarItem(
        popupEntry("ToolbarIconWorldShop", "toolbarWorldShop", "furnitureShop", &UserController::furnitureShopClicked));
    shopsPopup_->addToolbarItem(
        popupEntry("ToolbarIconAvatarShop", "toolbarAvatarShop", "avatarShop", &UserController::avatarShopClicked));
}

// popup refers to the very member that make fills. Pairing it with the wrong make method would
// leave it null when it is used two lines further on.
void UserController::showPopup(const std::shared_ptr<ToolbarItem>& entry, std::shared_ptr<ToolbarItemPopup>& popup,
                               void (UserController::*make)()) {
    if (!entry) return;
    if (!popup) (this->*make)();
    // Stops a removal that closePopups may have started, so returning to the entry keeps the
    // pop-up open. This has to come before the check for a parent, which returns early.
    popup->clearPopupTimeout();
    // Shown already: it stays, in its holder.
    if (popup->parent()) return;
    if (auto bubbles = Contexts::available(contexts::BubbleManager)) {
        // The offset belongs to the overlay that holds the pop-up, not to the pop-up, and is set
        // only if that overlay is a UI component.
        auto overlay = bubbles->as<IBubbleManager>().addSelfPositioningPopup(entry, popup);
        if (auto component = std::dynamic_pointer_cast<platform::UIComponent>(overlay))
            component->setStyle(Text("offsetY"), Value(kPopupOffsetY));
    }
    // One slot serves both pop-ups, so this replaces the listener of the entry opened before.
    popupRollOut_ = entry->addEventListener(Text(MouseEvent::ROLL_OUT), weakly(&UserController::closePopups));
    entry->destroyToolTip();
}

// Goes through both pop-ups whichever is open; one not built yet is null and is skipped. The
// removal goes by timeout, which showPopup can still call off.
void UserController::closePopups() {
    for (const auto& popup : {achievementsPopup_, shopsPopup_})
        if (popup) popup->removeOnTimeout();
}

// --- the search task's arrow

void UserController::registerSearchArrow() {
    // Starts following at once if the task manager is up, otherwise when it arrives. Either way
    // followSearchTask does the work.
    if (Contexts::available(contexts::UserTaskManager)) {
        followSearchTask();
        return;
    }
    Contexts::watch(contexts::UserTaskManager, weakly(&UserController::followSearchTask));
}

void UserController::followSearchTask() {
    auto tasks = available<IUserTaskManager>(contexts::UserTaskManager);
    // The call may come late from the watch, when the controller has already been disposed of.
    if (disposed_ || !tasks) return;
    try {
        auto dispatcher = tasks->dispatcher();
        if (!dispatcher) return;
        openTaskChanged_ =
            dispatcher->addEventListener(Text("openTaskChanged"), weakly(&UserController::checkSearchArrow));
    } catch (const std::exception& e) {
        // The failure is passed on with the step named in front, so the message tells which part
        // went wrong.
        throw Error(std::string("registering for the task changes failed: ") + e.what());
    }
    // The listener reports only changes from now on, so a search task that is already open has to
    // be looked for here.
    checkSearchArrow();
}

// Rebuilds instead of comparing: an arrow already shown is removed, then a new one is made if the
// search task is the current one. It can thus be called at any time, and at most one arrow is
// kept.
void UserController::checkSearchArrow() {
    auto bubbles = Contexts::available(contexts::BubbleManager);
    try {
        if (searchArrow_) {
            // The member is emptied before the removal is attempted, so a removal that throws does
            // not leave the old arrow to be removed a second time.
            auto arrow = std::dynamic_pointer_cast<IMoveableCanvas>(std::move(searchArrow_));
            searchArrow_ = nullptr;
            if (bubbles && arrow) bubbles->as<IBubbleManager>().removePointingArrow(arrow);
        }
    } catch (const std::exception& e) {
        throw Error(std::string("removing the search arrow failed: ") + e.what());
    }
    auto tasks = Contexts::available(contexts::UserTaskManager);
    // Without a task manager, bubble manager or search entry there is no arrow for now. Adding the
    // entry or a change of the open task runs this check again.
    if (!tasks || !bubbles || !entries_.search) return;
    try {
        if (tasks->as<IUserTaskManager>().currentTaskTrigger() != UserTaskTrigger::TRIGGER_SEARCH_USER) return;
        // Kept as a plain Object and cast back to IMoveableCanvas for the removal above.
        searchArrow_ = std::dynamic_pointer_cast<Object>(bubbles->as<IBubbleManager>().createPointingArrow(
            entries_.search, std::make_shared<ClassObject>(YellowArrow::classInfoStatic()), kArrowRotation));
    } catch (const std::exception& e) {
        throw Error(std::string("showing the search arrow failed: ") + e.what());
    }
}

// --- the end

void UserController::disposeToolbar() {
    // The subscriptions go before the entries are taken off, so no late change of level, landscape
    // or volume can touch the toolbar again.
    landscapeChanged_.reset();
    volumeChanged_.reset();
    toolbarLocale_.reset();
    eventsLevel_.reset();
    groupsLevel_.reset();
    avatarLevel_.reset();
    popupRollOut_.reset();
    openTaskChanged_.reset();
    // The waiting callbacks hold a bare pointer to this controller, so they must be dropped with
    // it and not run by a later sign-on.
    awaitingSignOn_.clear();
    // These two leave the toolbar with the session; the others stay where they are.
    takeOffToolbar(entries_.userRoom);
    // Taking off an entry that was not made or is not on the toolbar does nothing, so no check is
    // needed here.
    takeOffToolbar(entries_.shops);
}

}  // namespace kalvo
