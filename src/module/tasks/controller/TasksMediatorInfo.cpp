// The tasks' part of the top bar and the information bubbles that open from it.
#include <algorithm>
#include <cstdio>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/FameLevelTable.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/PrestigeTable.h"
#include "module/tasks/Tasks.texts.h"
#include "module/tasks/controller/TasksMediator.h"
#include "module/tasks/view/LevelInfo.h"
#include "module/tasks/view/TasksTopbarUI.h"
#include "platform/display/TextEvent.h"
#include "platform/events/Event.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Pending.h"
#include "runtime/context/Contexts.h"
#include "texts/Shared.texts.h"
#include "texts/Texts.gen.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/view/controls/AmountText.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo {

namespace {

// Of the two styles, only the level bubble switches between them, by orientation; the group,
// prestige and help bubbles use the first one in either layout.
constexpr const char* kBubbleTopRightLeft = "bubbleTopRightLeftBlack";
constexpr const char* kBubbleTopLeftRight = "bubbleTopLeftRightBlack";
constexpr const char* kRewardColor = "#FFDD44";

// A text no bundle has shows as nothing.
Text orEmpty(const Text& text) {
    // A null text is turned into an empty one because the callers join the result with other
    // strings through str().
    return text.isNull() ? Text("") : text;
}

// The label, a blank and the reward in its colour; empty when the step has no reward text.
std::string rewardLine(const Text& label, const std::string& rewardKey) {
    // The key is built from a level or prestige number, for example "rewardLevel7", so a step
    // without such a text is a normal case. The whole line is then left out, label included, so
    // that no label stands there without a reward behind it.
    const Text reward = findText(texts::tasks::BUNDLE, rewardKey);
    if (reward.empty()) return {};
    return orEmpty(label).str() + " <font color='" + kRewardColor + "'>" + reward.str() + "</font>";
}

template <class Users>
std::shared_ptr<IMyProfileInfo> ownProfile(Users&& users) {
    // Each link may be missing: the user host, the signed-in user and the profile. A gap anywhere
    // gives null, and the bubbles then count with 0 points or 0 helps.
    auto user = users ? users->authUser() : nullptr;
    return user ? user->profile() : nullptr;
}

platform::Rectangle boundsOf(const std::shared_ptr<platform::UIComponent>& icon,
                             const std::shared_ptr<platform::DisplayObject>& target) {
    // Without an icon, that is before initializeTopbar, the caller gets an empty rectangle rather
    // than an error. Otherwise the bounds are in the coordinates of the target that was passed in.
    return icon ? icon->getBounds(target.get()) : platform::Rectangle{};
}

}  // namespace

// Builds the component, connects its three info requests and hands it to the top bar. The points
// and help views already exist as members and are shared with the component, so they have to be
// created before this runs.
void TasksMediator::initializeTopbar() {
    topbar_ = std::make_shared<TasksTopbarUI>(famePoints_, socialPoints_, helps_);
    // The user host may not be there yet; the component then starts without user data.
    if (auto users = available<IUserHost>(contexts::User)) topbar_->setUserData(users->authUser());
    topbarListeners_.push_back(
        topbar_->addEventListener(Text(TasksTopbarUI::SHOW_LEVEL_INFO), weakly(&TasksMediator::requestLevelInfo)));
    topbarListeners_.push_back(topbar_->addEventListener(Text(TasksTopbarUI::SHOW_PRESTIGE_INFO),
                                                         weakly(&TasksMediator::requestPrestigeInfo)));
    topbarListeners_.push_back(
        topbar_->addEventListener(Text(TasksTopbarUI::SHOW_HELP_INFO),
                                  [help = weakly(&TasksMediator::requestHelpInfo)](platform::Event& event) mutable {
                                      // The request goes no further than this mediator.
                                      event.stopPropagation();
                                      help();
                                  }));
    // The top bar may still be loading: it takes the component once it is there.
    Contexts::resolve({Text(contexts::TopBar)},
                      platform::weakly(std::weak_ptr<TasksTopbarUI>(topbar_),
                                       [](TasksTopbarUI* bar, const std::vector<Value>& proxies) {
                                           // The component is held weakly while the top bar loads,
                                           // so this body does not run once the component is gone.
                                           // An empty list or a value that is no proxy leaves it
                                           // unattached.
                                           auto proxy = proxies.empty() ? nullptr : proxies[0].as<CallProxy>();
                                           if (proxy)
                                               proxy->as<ITopBar>().addTaskInterface(
                                                   std::static_pointer_cast<TasksTopbarUI>(bar->shared_from_this()));
                                       }));
    // The level bubble picks its style by orientation at the moment it opens. A turn of the layout
    // therefore closes the open bubble instead of leaving it with a style chosen for the other
    // orientation.
    landscapeChanged_ =
        features::host().addEventListener(Text("landscapeChanged"), weakly(&TasksMediator::closeInfoBubble));
}

void TasksMediator::disposeTopbar() {
    // The bubble goes first, while its listeners and the top bar it is anchored to are still in
    // place. After that the subscriptions are dropped and the component lets go of the user.
    closeInfoBubble();
    landscapeChanged_.reset();
    topbarListeners_.clear();
    if (topbar_) topbar_->setUserData(nullptr);
}

// --- bounds

platform::Rectangle TasksMediator::getFamepointBounds(std::shared_ptr<platform::DisplayObject> target) {
    return boundsOf(topbar_ ? topbar_->star() : nullptr, target);
}

platform::Rectangle TasksMediator::getSocialpointBounds(std::shared_ptr<platform::DisplayObject> target) {
    return boundsOf(topbar_ ? topbar_->pUi() : nullptr, target);
}

platform::Rectangle TasksMediator::getHelpBounds(std::shared_ptr<platform::DisplayObject> target) {
    return boundsOf(topbar_ ? topbar_->buoy() : nullptr, target);
}

// --- the bubbles

Text TasksMediator::helpIntervalText(int32_t seconds) {
    // Whole minutes stand alone and a rest is added with two digits: 300 gives "5", 90 gives
    // "1:30", 65 gives "1:05" and 45 gives "0:45". A negative interval counts as 0 and gives "0".
    seconds = std::max(0, seconds);
    std::string text = std::to_string(seconds / 60);
    if (const int32_t rest = seconds % 60; rest != 0) {
        // The rest lies between 1 and 59, so two digits and the closing zero fit.
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02d", rest);
        text += std::string(":") + digits;
    }
    return Text(text);
}

// Shared entry of the level, prestige and help bubbles. It reads the signed-in user's base profile
// and passes it to the given show method. When the profile has to be fetched, the whole request is
// repeated with the same method, so user and cache are looked up afresh and a user change in
// between is respected.
void TasksMediator::withOwnProfile(void (TasksMediator::*show)(const IBaseProfileInfo&)) {
    auto users = available<IUserHost>(contexts::User);
    auto user = users ? users->authUser() : nullptr;
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    if (!user || !cache) return;
    std::shared_ptr<IBaseProfileInfo> own;
    // Not cached yet: the same request runs again once the profile is there; a fault drops it.
    if (!readOrRetry([&] { own = cache->getBaseProfileInfo(user->profileId()); },
                     [again = weakly(&TasksMediator::withOwnProfile, show)](const Value&) mutable { again(); }))
        return;
    // A read that succeeds can still yield no profile; then no bubble opens and one that is
    // already open stays.
    if (own) (this->*show)(*own);
}

void TasksMediator::requestLevelInfo() {
    withOwnProfile(&TasksMediator::showLevelInfo);
}

void TasksMediator::requestPrestigeInfo() {
    withOwnProfile(&TasksMediator::showPrestigeInfo);
}

void TasksMediator::requestHelpInfo() {
    withOwnProfile(&TasksMediator::showHelpInfo);
}

// Needs no profile, since the text is fixed, and therefore skips withOwnProfile. The anchor comes
// from the caller rather than from the top bar.
void TasksMediator::showGroupsInfo(std::shared_ptr<platform::DisplayObjectContainer> owner) {
    closeInfoBubble();
    auto info = std::make_shared<LevelInfo>(LevelInfo::TYPE_GROUP);
    info->setLevelInfoText(orEmpty(texts::tasks::Group_CoinsToolTipInTopBar()));
    showInfoBubble(info, owner, kBubbleTopRightLeft);
}

// The level comes from the base profile that was passed in, the points from the user's own
// profile. The text names what is missing to the next level, or says that the top is reached when
// the level is at the maximum or the table has no entry for the next one.
void TasksMediator::showLevelInfo(const IBaseProfileInfo& own) {
    closeInfoBubble();
    auto profile = ownProfile(available<IUserHost>(contexts::User));
    const int32_t level = own.level();
    auto info = std::make_shared<LevelInfo>(LevelInfo::TYPE_FAME);
    const auto next = FameLevelTable::entry(level + 1);
    if (level >= FameLevelTable::maxLevel || !next) {
        info->setLevelInfoText(orEmpty(texts::tasks::levelInfoTopLevel()));
    } else {
        // A profile that already counts more points than the next level asks for none, not for less.
        const double missing = std::max(0.0, *next - (profile ? profile->famePoints() : 0));
        const Value params[] = {Value(AmountText::famepoints(missing)), Value(level + 1)};
        info->setLevelInfoText(
            Text(orEmpty(texts::tasks::levelInfoDescription(params[0], params[1])).str() + "<br />" +
                 rewardLine(texts::tasks::levelReward(), "rewardLevel" + std::to_string(level + 1))));
    }
    const bool landscape = features::on(features::landscape);
    showInfoBubble(info, topbar_ ? topbar_->star() : nullptr, landscape ? kBubbleTopRightLeft : kBubbleTopLeftRight);
    // showInfoBubble sets infoContent_ only when a bubble really opened. Without this check a
    // listener would be kept for a bubble that is not on screen, and closeInfoBubble would not
    // clear it, as it returns early when there is no bubble.
    if (!infoContent_) return;
    infoListeners_.push_back(
        info->addEventListener(Text(LevelInfo::SHOW_MORE_TASKS), weakly(&TasksMediator::moreTasksRequested)));
}

// Works like showLevelInfo with the prestige table, but adds a fixed explanation and has no way
// into the tasks window: a click on the link in the text only closes the bubble.
void TasksMediator::showPrestigeInfo(const IBaseProfileInfo& own) {
    closeInfoBubble();
    auto profile = ownProfile(available<IUserHost>(contexts::User));
    const int32_t prestige = own.prestige();
    auto info = std::make_shared<LevelInfo>(LevelInfo::TYPE_SOCIAL);
    info->setMoreInfoText(orEmpty(texts::world::prestigeExplanation()));
    const auto next = PrestigeTable::entry(prestige + 1);
    if (prestige >= PrestigeTable::maxLevel || !next) {
        info->setLevelInfoText(orEmpty(texts::tasks::prestigeInfoTopLevel()));
    } else {
        // The social points are widened to double before the subtraction, so the clamp at 0 works
        // as it does for fame.
        const double points = profile ? static_cast<double>(profile->socialPoints()) : 0;
        const Value params[] = {Value(AmountText::socialpoints(std::max(0.0, *next - points))), Value(prestige + 1)};
        info->setLevelInfoText(
            Text(orEmpty(texts::tasks::prestigeInfoDescription(params[0], params[1])).str() + "<br />" +
                 rewardLine(texts::tasks::rewardPrestige(), "rewardPrestige" + std::to_string(prestige + 1))));
    }
    showInfoBubble(info, topbar_ ? topbar_->pUi() : nullptr, kBubbleTopRightLeft);
    if (!infoContent_) return;
    infoListeners_.push_back(info->addEventListener(Text(TextEvent::LINK), weakly(&TasksMediator::closeInfoBubble)));
}

void TasksMediator::showHelpInfo(const IBaseProfileInfo& own) {
    closeInfoBubble();
    auto profile = ownProfile(available<IUserHost>(contexts::User));
    auto helps = profile ? profile->helpInfo() : nullptr;
    const int32_t count = helps ? helps->clientCount() : 0;
    const int32_t maximum = helps ? helps->maxCount() : 0;
    const int32_t perUpdate = helps ? helps->addPerUpdate() : 0;
    // The interval is the configured one, not a countdown to the next help.
    const Text interval = helpIntervalText(HelpConfig::INCREMENT_INTERVAL);
    // The counts as numbers, for the short texts; the explanations give amounts with their unit.
    const Value plain[] = {Value(count), Value(maximum), Value(perUpdate), Value(interval),
                           Value(HelpConfig::MIN_LEVEL)};
    const Value amounts[] = {Value(count), Value(AmountText::helps(maximum)), Value(AmountText::helps(perUpdate)),
                             Value(interval), Value(HelpConfig::MIN_LEVEL)};
    auto info = std::make_shared<LevelInfo>(LevelInfo::TYPE_HELP);
    // The limit itself is enough: a user exactly at MIN_LEVEL gets the normal explanation, one
    // level below gets the text for a level that is too low.
    if (own.level() < HelpConfig::MIN_LEVEL) {
        info->setLevelInfoText(
            orEmpty(texts::tasks::helpInfoLevelToLow(plain[0], plain[1], plain[2], plain[3], plain[4])));
        info->setMoreInfoText(orEmpty(
            texts::world::helpExplanationLevelToLow(amounts[0], amounts[1], amounts[2], amounts[3], amounts[4])));
    } else {
        info->setMoreInfoText(
            orEmpty(texts::world::helpExplanation(amounts[0], amounts[1], amounts[2], amounts[3], amounts[4])));
        info->setLevelInfoText(
            count >= maximum ? orEmpty(texts::tasks::helpInfoTopLevel(plain[0], plain[1], plain[2], plain[3], plain[4]))
                             : orEmpty(texts::tasks::helpInfoDescription(amounts[0], amounts[1], amounts[2], amounts[3],
                                                                         amounts[4])));
    }
    showInfoBubble(info, topbar_ ? topbar_->buoy() : nullptr, kBubbleTopRightLeft);
    if (!infoContent_) return;
    infoListeners_.push_back(info->addEventListener(Text(TextEvent::LINK), weakly(&TasksMediator::closeInfoBubble)));
}

// Opens the bubble and remembers it together with its content. Callers close the previous bubble
// first, because the members are simply overwritten here. If the manager, the anchor or the bubble
// is missing, the members stay empty, and callers read infoContent_ to learn that.
void TasksMediator::showInfoBubble(const std::shared_ptr<LevelInfo>& info,
                                   const std::shared_ptr<platform::DisplayObjectContainer>& anchor, const char* style) {
    auto bubbles = available<IBubbleManager>(contexts::BubbleManager);
    if (!bubbles || !anchor) return;
    auto bubble =
        bubbles->createBubble(anchor, Text(style), Value(std::static_pointer_cast<Object>(info)), Value::null(), true);
    if (!bubble) return;
    infoBubble_ = bubble;
    infoContent_ = info;
    // The bubble interface by itself promises no events. When this object does dispatch them, its
    // close notice clears the members, so a bubble closed from outside is not removed a second
    // time.
    if (auto* events = dynamic_cast<EventDispatcher*>(bubble.get()))
        infoListeners_.push_back(
            events->addEventListener(Text("bubbleClosed"), weakly(&TasksMediator::infoBubbleClosed)));
}

void TasksMediator::closeInfoBubble() {
    if (!infoBubble_) return;
    // The listeners go first: the manager's own close notice must not come back here.
    infoListeners_.clear();
    // The bubble is moved into a local and the members are emptied before the manager is called.
    // Should the removal lead back into closeInfoBubble, that call finds no bubble and returns at
    // once.
    auto bubble = std::move(infoBubble_);
    infoBubble_.reset();
    infoContent_.reset();
    if (auto bubbles = available<IBubbleManager>(contexts::BubbleManager)) bubbles->removeBubble(bubble);
}

// The bubble is already closed when this runs, so only the references are dropped; calling
// removeBubble here would ask for the same removal again.
void TasksMediator::infoBubbleClosed() {
    infoListeners_.clear();
    infoBubble_.reset();
    infoContent_.reset();
}

void TasksMediator::moreTasksRequested() {
    // The bubble is closed before the window opens, so the two are not on screen together. The
    // false opens the task list rather than the details of the first task.
    closeInfoBubble();
    showOpenTasks(false, nullptr);
}

}  // namespace kalvo
