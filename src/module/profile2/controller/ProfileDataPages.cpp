/*
 * Fills the profile window's pages for fame, badges, friends and blocked users with rows of text,
 * bars and buttons. initialize builds the view, finds the model, lets the page's watch subscribe
 * to its data and then calls refresh, which empties the rows and has fill write them anew. Later
 * events come back through changed or straight to refresh, so a page is rebuilt as a whole and not
 * patched. Data listeners last until dispose, while row listeners last only until the next
 * refresh.
 */
#include "module/profile2/controller/ProfileDataPages.h"

#include <algorithm>
#include <cmath>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/profile/UserProfileData.h"
#include "core/user/UserDataEventTypes.h"
#include "domain/profile/Badge.gen.h"
#include "domain/profile/BadgeProgress.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/FameLevelTable.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/profile/ReadOnlyMyProfileInfo.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/support/WireEventSource.h"
#include "module/profile2/Profile2.texts.h"
#include "module/profile2/model/ModuleMediatorMappings.h"
#include "module/profile2/model/ProfileProxy2.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/ui/collections/ListCollectionView.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Label.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Pending.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/ColorProgressBar.h"

namespace kalvo {

namespace {

// Whole numbers as the page prints them: fame entries reach beyond the 32-bit range.
std::string whole(double value) {
    // Rounds down, so 1234.9 prints as "1234". Infinity and NaN print as "0", because converting
    // them to an integer is undefined.
    return std::isfinite(value) ? std::to_string(static_cast<long long>(std::floor(value))) : "0";
}

// A count or level for a text's parameter, written as the page always wrote it.
Value number(int value) {
    // Passed on as text, so 1234 appears as "1234" with no grouping added.
    return Value(Text(std::to_string(value)));
}

// The own profile itself, whose sorted badge views and change events the page reads; modules see
// it through a read-only view.
std::shared_ptr<MyProfileInfoImpl> ownProfileOf(const std::shared_ptr<IUserData>& user) {
    // Unwraps the read-only view when there is one, and otherwise tries the profile itself. The
    // result is null without a user or for a profile of another type, and callers must test it.
    auto profile = user ? user->profile() : nullptr;
    if (auto view = std::dynamic_pointer_cast<ReadOnlyMyProfileInfo>(profile)) return view->profile();
    return std::dynamic_pointer_cast<MyProfileInfoImpl>(profile);
}

// Keeps the order of the list and leaves out entries that are not detailed badges.
std::vector<std::string> titlesOf(const ValueList& items) {
    std::vector<std::string> out;
    for (const auto& item : items)
        if (auto badge = item.as<DetailedBadge>()) out.push_back(badge->title().str());
    return out;
}

}  // namespace

// --- the page and its rows

ProfileDataPage::ProfileDataPage(std::string_view name, const texts::TextRef<0>& title)
    : ProfileModuleMediator(name, title) {}

ProfileDataPage::~ProfileDataPage() = default;

// Builds the view on the first call and returns the same one afterwards. The rows have a box of
// their own, so refresh can empty it without removing the title.
std::shared_ptr<platform::UIComponent> ProfileDataPage::getViewComponent() {
    if (page_) return page_;
    page_ = std::make_shared<platform::VBox>();
    page_->setName(getMediatorName());
    page_->setPercentWidth(100);
    auto title = std::make_shared<platform::Label>();
    title->setName(Text("title"));
    title->setText(getTabConfig()->label);
    page_->addChild(title);
    rows_ = std::make_shared<platform::VBox>();
    rows_->setName(Text("rows"));
    rows_->setPercentWidth(100);
    page_->addChild(rows_);
    return page_;
}

// The view comes first, since refresh does nothing without the rows box. watch precedes refresh so
// that the listeners stand before the first fill. Without a model the page keeps its title and
// stays empty.
void ProfileDataPage::initialize() {
    getViewComponent();
    auto context = facade();
    model_ =
        context ? std::dynamic_pointer_cast<ProfileProxy2>(context->retrieveProxy(Text(ProfileProxy2::NAME))) : nullptr;
    if (!model_) return;
    watch();
    refresh();
}

// Dropping the model also stops the page from refilling: a refresh that still arrives returns at
// its first test. The view itself is kept.
void ProfileDataPage::dispose() {
    dataListeners_.clear();
    rowListeners_.clear();
    awaitedNames_.clear();
    model_.reset();
}

// Each page can turn away events that do not affect it through concerns, which spares it a full
// rebuild.
void ProfileDataPage::changed(Event& event) {
    if (concerns(event)) refresh();
}

// The only way into fill here, so fill can rely on the rows box and the model being there and the
// box being empty.
void ProfileDataPage::refresh() {
    if (!rows_ || !model_) return;
    // The old buttons' listeners go together with their rows; otherwise they would pile up with
    // each rebuild.
    rowListeners_.clear();
    rows_->removeAllChildren();
    fill();
}

// The name identifies the kind of row, not a single one: each friend's line, for example, is
// called "friend".
std::shared_ptr<platform::Label> ProfileDataPage::addLine(const std::string& text, std::string_view name) {
    auto line = std::make_shared<platform::Label>();
    line->setName(Text(name));
    line->setText(Text(text));
    rows_->addChild(line);
    return line;
}

// Collects the text of the labels below the rows box, including those nested in a row. The page
// title stands outside that box and is not part of the result.
std::vector<std::string> ProfileDataPage::shownLines() const {
    std::vector<std::string> out;
    if (!rows_) return out;
    // Serves as a stack: the last entry is taken next.
    std::vector<std::shared_ptr<platform::DisplayObject>> open{rows_};
    // Depth first, in the order the rows stand.
    while (!open.empty()) {
        auto node = open.back();
        open.pop_back();
        if (auto label = std::dynamic_pointer_cast<platform::Label>(node)) {
            out.push_back(label->text().str());
            continue;
        }
        if (auto box = std::dynamic_pointer_cast<platform::Container>(node)) {
            // Children go onto the stack in reverse, so that the first one is taken first: A, B, C
            // are pushed as C, B, A and come off as A, B, C.
            const auto& children = box->contentChildren();
            open.insert(open.end(), children.rbegin(), children.rend());
        }
    }
    return out;
}

// A null source, or one that is neither kind, is silently passed over, so callers may hand in the
// result of a failed cast.
void ProfileDataPage::listenTo(const std::shared_ptr<Object>& source, std::string_view type) {
    // Records announce their changes as wire event sources, the rest as dispatchers.
    if (auto record = std::dynamic_pointer_cast<WireEventSource>(source))
        dataListeners_.push_back(record->addEventListener(Text(type), weakly(&ProfileDataPage::changed)));
    else if (auto dispatcher = std::dynamic_pointer_cast<EventDispatcher>(source))
        dataListeners_.push_back(dispatcher->addEventListener(Text(type), weakly(&ProfileDataPage::changed)));
}

// A change within an array collection goes straight to refresh and does not ask concerns. Any
// other list goes through listenTo and changed, where concerns is asked.
void ProfileDataPage::listenToItems(const std::shared_ptr<Object>& list) {
    if (auto collection = std::dynamic_pointer_cast<ArrayCollection>(list))
        dataListeners_.push_back(
            collectionEvents(*collection)
                .addEventListener(Text(CollectionEvent::COLLECTION_CHANGE), weakly(&ProfileDataPage::refresh)));
    else
        listenTo(list, CollectionEvent::COLLECTION_CHANGE);
}

// False when nobody is signed in or the model is gone; the page then takes the path for another
// user's profile.
bool ProfileDataPage::own() const {
    auto user = authUser();
    return user && model_ && user->profileId() == model_->profileId;
}

// Looked up on each call and not kept, so the page holds no user of its own.
std::shared_ptr<IUserData> ProfileDataPage::authUser() const {
    auto users = available<IUserHost>(contexts::User);
    return users ? users->authUser() : nullptr;
}

std::string ProfileDataPage::nameOf(int32_t profileId) {
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    // Asked without the window: the own window's context would name the own bundle.
    auto bundle = cache ? cache->getUserProfileData(profileId, nullptr) : nullptr;
    auto base = bundle ? readOr([&] { return bundle->baseProfileInfo(); }, nullptr) : nullptr;
    if (base && !base->name().isNull()) return base->name().str();
    // Fill the rows again once the name is there, listening once per user.
    if (bundle && std::find(awaitedNames_.begin(), awaitedNames_.end(), profileId) == awaitedNames_.end()) {
        // Each refill asks for the same names again, so without this record a name still missing
        // would gain another listener every time.
        awaitedNames_.push_back(profileId);
        listenTo(bundle, UserProfileData::BASE_PROFILE_INFO_CHANGED);
    }
    return "#" + std::to_string(profileId);
}

// --- fame

FameModuleMediator::FameModuleMediator()
    : ProfileDataPage(ModuleMediatorMappings::FAME_MODULE, texts::prfile::tab_fame) {}

bool FameModuleMediator::concerns(Event& event) const {
    // Of the own profile's many properties only the fame points change this page.
    auto* change = dynamic_cast<platform::PropertyChangeEvent*>(&event);
    // Events that are not property changes pass, as they come from the other source that watch may
    // listen to.
    return !change || change->property().view() == "famePoints";
}

// The own profile reports its points itself; for another user the page follows the bundle that
// carries the base profile.
void FameModuleMediator::watch() {
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    if (own()) {
        if (auto profile = ownProfileOf(authUser())) listenTo(profile, platform::PropertyChangeEvent::PROPERTY_CHANGE);
    } else if (auto bundle = cache ? cache->getUserProfileData(model_->profileId, facade()) : nullptr) {
        listenTo(bundle, UserProfileData::BASE_PROFILE_INFO_CHANGED);
    }
}

// The own page starts from the points and derives the level from them. Another user's page has
// only the level, so it shows neither a points line nor a progress bar.
void FameModuleMediator::fill() {
    // The bar belonged to the rows just removed. It is cleared before the early returns below, so
    // progress_ never points to a bar no longer on the page.
    progress_.reset();
    int level = 0;
    std::optional<double> points;
    if (own()) {
        auto profile = authUser() ? authUser()->profile() : nullptr;
        if (!profile) return;
        points = profile->famePoints();
        // The own level follows the own fame points by the fame level table.
        level = FameLevelTable::levelOf(*points);
    } else {
        auto cache = available<IProfileHost>(contexts::ProfileManager);
        auto bundle = cache ? cache->getUserProfileData(model_->profileId, facade()) : nullptr;
        auto base = bundle ? readOr([&] { return bundle->baseProfileInfo(); }, nullptr) : nullptr;
        if (!base) return;
        // Keeps a level from outside within the table, because the loop at the end reads table
        // entries around it without testing them.
        level = std::clamp(base->level(), 0, FameLevelTable::maxLevel);
    }
    addLine(texts::prfile::fame_level(number(level)).str(), "level");
    if (points) addLine(texts::prfile::fame_points(Value(Text(whole(*points)))).str(), "famePoints");

    const auto begins = FameLevelTable::entry(level);
    const auto next = FameLevelTable::entry(level + 1);
    // The bar needs the points and both ends of the level, so it is left out when any of the three
    // is missing.
    if (points && begins && next) {
        progress_ = std::make_shared<ColorProgressBar>();
        progress_->setName(Text("fameProgress"));
        progress_->setUseFormula(false);
        progress_->setPercentWidth(100);
        // The bar measures the way through the current level and not the total. If a level began
        // at 1000 and the next at 1500, 1200 points would give a maximum of 500 and a value of
        // 200.
        progress_->setMaxProgressValue(*next - *begins);
        progress_->setCurrentProgressValue(*points - *begins);
        rows_->addChild(progress_);
        addLine(texts::prfile::fame_toNextLevel(Value(Text(whole(*FameLevelTable::pointsToNextLevel(level, *points)))),
                                                number(level + 1))
                    .str(),
                "toNextLevel");
    } else if (level >= FameLevelTable::maxLevel) {
        // Depends on the level alone, so another user's page shows it too. Below the highest level
        // such a page has no line here.
        addLine(texts::prfile::fame_highestLevel().str(), "toNextLevel");
    }
    // The table's rows around the level: where it began and where the next one begins.
    for (int row = std::max(0, level - 1); row <= std::min(FameLevelTable::maxLevel, level + 1); ++row)
        addLine(texts::prfile::fame_tableRow(number(row), Value(Text(whole(*FameLevelTable::entry(row))))).str(),
                "fameTableRow");
}

// --- badges

BadgeModuleMediator::BadgeModuleMediator()
    : ProfileDataPage(ModuleMediatorMappings::BADGE_MODULE, texts::prfile::tab_badges) {}

// Listens for a whole list being put in place; changes inside a list are followed from fill, which
// knows the list it has shown. The listeners are set before the fetch is asked for, so its result
// is not missed.
void BadgeModuleMediator::watch() {
    if (own()) {
        if (auto profile = ownProfileOf(authUser())) {
            listenTo(profile, "openBadgesChanged");
            listenTo(profile, "achievedBadgesChanged");
        }
    } else if (auto cache = available<IProfileHost>(contexts::ProfileManager);
               cache && cache->hasExternalProfileInfo(model_->profileId)) {
        auto full = readOr([&] { return cache->getExternalProfileInfo(model_->profileId, false, false); }, nullptr);
        // The read may have given null, which listenTo ignores.
        listenTo(std::dynamic_pointer_cast<Object>(full), "achievedBadgesChanged");
    }
    // The controller fetches each list once and puts it where this page reads it.
    if (auto controller = available<IProfile2Controller>(contexts::ProfileController))
        controller->retrieveBadgesFromServer(model_->profileId);
}

// Open badges are gathered for the own profile only; for another user just the achieved ones are
// shown. The titles stay in achieved_ and open_, which also decide whether the line for no badges
// appears.
void BadgeModuleMediator::fill() {
    achieved_.clear();
    open_.clear();
    std::shared_ptr<Object> list, openList;
    ValueList openBadges;
    if (own()) {
        // Neither list is read until openBadges is there.
        if (auto profile = ownProfileOf(authUser()); profile && profile->openBadges()) {
            const auto& achievedView = profile->achievedBadgesView();
            const auto& openView = profile->openBadgesView();
            if (achievedView) achieved_ = titlesOf(achievedView->toArray());
            if (openView) openBadges = openView->toArray();
            open_ = titlesOf(openBadges);
            list = achievedView;
            openList = openView;
        }
    } else if (auto cache = available<IProfileHost>(contexts::ProfileManager);
               cache && cache->hasExternalProfileInfo(model_->profileId)) {
        auto full = readOr([&] { return cache->getExternalProfileInfo(model_->profileId, false, false); }, nullptr);
        if (full && full->achievedBadges()) {
            achieved_ = titlesOf(full->achievedBadges()->items());
            list = full->achievedBadges();
        }
    }
    // The achieved badges stand above the open ones, each open one with its progress.
    for (const auto& title : achieved_) addLine(title, "achievedBadge");
    // Walks the badges themselves and not the titles in open_, because each row also needs the
    // badge's progress.
    for (const auto& item : openBadges) {
        auto badge = item.as<DetailedBadge>();
        if (!badge) continue;
        auto row = std::make_shared<platform::HBox>();
        row->setName(Text("openBadge"));
        auto title = std::make_shared<platform::Label>();
        title->setText(badge->title());
        row->addChild(title);
        auto bar = std::make_shared<ColorProgressBar>();
        bar->setName(Text("badgeProgress"));
        bar->setUseFormula(false);
        bar->setMaxProgressValue(1);
        const auto progress = BadgeProgress::progress(*badge);
        // The bar runs from 0 to 1. Progress that is missing or not finite shows as 0, and other
        // values are cut to the range: 1.3 becomes 1 and -0.2 becomes 0.
        bar->setCurrentProgressValue(progress && std::isfinite(*progress) ? std::clamp(*progress, 0.0, 1.0) : 0);
        row->addChild(bar);
        rows_->addChild(row);
    }
    if (achieved_.empty() && open_.empty()) addLine(texts::prfile::badges_none().str(), "noBadges");
    // A list that changes later (a badge added or updated) fills the page again.
    if (list != watchedList_) {
        // fill runs on every refresh, so the list is compared by identity with the one already
        // followed; otherwise each refresh would add one more listener to the same list. Null is
        // remembered too.
        watchedList_ = list;
        if (list) listenToItems(list);
    }
    // The open badges are a separate list that can be replaced independently, so they are tracked
    // separately.
    if (openList != watchedOpenList_) {
        watchedOpenList_ = openList;
        if (openList) listenToItems(openList);
    }
}

// --- friends

FriendsModuleMediator::FriendsModuleMediator()
    : ProfileDataPage(ModuleMediatorMappings::FRIENDS_MODULE, texts::prfile::tab_friends) {}

// The own page follows both the list being replaced and entries changing within it.
void FriendsModuleMediator::watch() {
    if (own()) {
        if (auto profile = ownProfileOf(authUser())) {
            listenTo(profile, "socialNetworkFriendInfosChanged");
            if (profile->socialNetworkFriendInfos()) listenToItems(profile->socialNetworkFriendInfos());
        }
    } else if (auto cache = available<IProfileHost>(contexts::ProfileManager)) {
        auto full = readOr([&] { return cache->getExternalProfileInfo(model_->profileId, false, false); }, nullptr);
        // Both lines shown for another user, the count and the friendship, come from the full
        // profile, so its property changes are what matters here.
        listenTo(std::dynamic_pointer_cast<Object>(full), platform::PropertyChangeEvent::PROPERTY_CHANGE);
    }
}

// Another user's page shows only the number of friends and whether the viewer is one of them; the
// own page lists the friends one by one.
void FriendsModuleMediator::fill() {
    if (!own()) {
        auto cache = available<IProfileHost>(contexts::ProfileManager);
        auto full =
            cache ? readOr([&] { return cache->getExternalProfileInfo(model_->profileId, false, false); }, nullptr)
                  : nullptr;
        if (!full) return;
        addLine(texts::prfile::friends_count(number(full->friendsCount())).str(), "friendsCount");
        const auto& status = full->friendshipStatus();
        if (status && status->val().view() == "FRIENDS") addLine(texts::prfile::friends_withYou().str(), "friendship");
        return;
    }
    auto profile = authUser() ? authUser()->profile() : nullptr;
    // The conditional yields a pointer of its own, and binding it to a const reference keeps it,
    // and thus the list, alive to the end of the method.
    const auto& friends = profile ? profile->socialNetworkFriendInfos() : nullptr;
    // Counts the rows written, not the list's entries, so a list holding only skipped entries
    // still ends with the line for no friends.
    int shown = 0;
    for (const auto& item : friends ? friends->items() : ValueList()) {
        auto entry = item.as<SocialNetworkFriendInfo>();
        // The list's entry for inviting friends stands for nobody.
        if (!entry || !entry->isKalvoFriend() || std::dynamic_pointer_cast<InviteInfo>(entry)) continue;
        // A level the list does not know is left out.
        const Text name(nameOf(entry->profileId()));
        // The level is worked into the name first, and the result then goes into the online or
        // offline text as one parameter. A level of 0 leaves the plain name.
        const Text named =
            entry->level() > 0 ? texts::prfile::friends_withLevel(Value(name), number(entry->level())) : name;
        addLine(
            (entry->isOnline() ? texts::prfile::friends_online : texts::prfile::friends_offline)(Value(named)).str(),
            "friend");
        ++shown;
    }
    if (shown == 0) addLine(texts::prfile::friends_none().str(), "noFriends");
}

// --- blocked users

BlockedUserModuleMediator::BlockedUserModuleMediator()
    : ProfileDataPage(ModuleMediatorMappings::BLOCKED_USERS_MODULE, texts::prfile::tab_blockedUsers) {}

void BlockedUserModuleMediator::watch() {
    // The session applies each pushed entry to the list, then tells the user data.
    if (auto user = authUser()) listenTo(user, UserDataEventTypes::BLACKLISTED_PROFILE_IDS_CHANGED);
}

// Reads the signed-in user's list, whichever profile the model names. Each row pairs a name with a
// button to unblock.
void BlockedUserModuleMediator::fill() {
    auto profile = authUser() ? authUser()->profile() : nullptr;
    const auto& ids = profile ? profile->blacklistedProfileIds() : nullptr;
    int shown = 0;
    for (const auto& item : ids ? ids->items() : ValueList()) {
        // Entries that are not numbers cannot be turned into a profile id and get no row.
        if (!item.isNumber()) continue;
        const int32_t id = platform::toInt32(item);
        auto row = std::make_shared<platform::HBox>();
        // The id in the name tells the rows apart, since the buttons inside them all share one
        // name.
        row->setName(Text("blockedUser" + std::to_string(id)));
        auto name = std::make_shared<platform::Label>();
        name->setText(Text(nameOf(id)));
        row->addChild(name);
        auto button = std::make_shared<uikit::Button>();
        button->setName(Text("unblock"));
        button->setLabel(texts::prfile::blocked_unblock);
        // The id is bound to the listener, so a click needs no search for its row. The handle goes
        // into rowListeners_ because the button lasts only until the next refresh.
        rowListeners_.push_back(button->addEventListener(Text(platform::MouseEvent::CLICK),
                                                         weakly(&BlockedUserModuleMediator::unblock, id)));
        row->addChild(button);
        rows_->addChild(row);
        ++shown;
    }
    // Also reached when there is no profile or no list yet.
    if (shown == 0) addLine(texts::prfile::blocked_none().str(), "noBlockedUsers");
}

// Only sends the request and leaves the rows as they are. The row goes when the changed list is
// announced and watch's listener refills the page.
void BlockedUserModuleMediator::unblock(int32_t profileId) {
    // The pushed removal takes the row away; a refusal is shown.
    if (auto service = remote<ProfileService>())
        service->removeFromBlackList(
            makeResponder([](const Value&) {}, weakly(&BlockedUserModuleMediator::unblockFailed)), profileId);
}

// Shows the fault's text after a prefix naming the failed step. The rows need no repair, because
// unblock did not touch them.
void BlockedUserModuleMediator::unblockFailed(const Value& fault) {
    auto errors = Contexts::available(contexts::ErrorManager);
    if (!errors) return;
    errors->as<IErrorManager>().showErrorText(
        ErrorLevel::DEBUG, Text("onremoveFromBlackListFault" + platform::faultStringOf(fault).str()));
}

}  // namespace kalvo
