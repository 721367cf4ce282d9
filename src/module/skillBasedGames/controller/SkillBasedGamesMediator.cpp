/*
 * Runs a skill game from request to result. A request stores the game id and the context and event
 * to answer, then either shows the entry window and loads the score lists, or starts the game at
 * once. Starting offers the page a callback before asking it to run the game. That callback, or
 * the window's finish event, leads to finishGame(), which answers the waiting context and, for
 * games opened through the window, updates scores and may open the wheel. finishedCallback_
 * doubles as the mark of a running game. initialize() must come before either request, as both use
 * view_.
 */
#include "module/skillBasedGames/controller/SkillBasedGamesMediator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/external/HostingPage.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "domain/Shared.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "module/skillBasedGames/SkillBasedGames.texts.h"
#include "module/skillBasedGames/controller/WheelOfFortuneMediator.h"
#include "module/skillBasedGames/events/SkillBasedGameEvent.h"
#include "module/skillBasedGames/view/FBHooksDialogSBG.h"
#include "module/skillBasedGames/view/SkillBasedGamesView.h"
#include "module/skillBasedGames/view/UserScoreList.h"
#include "platform/host/Security.h"
#include "platform/log/Log.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/Trazer.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

bool given(const Text& text) {
    return !text.isNull() && !text.view().empty();
}

std::shared_ptr<UserScore> scoreOf(const Value& v) {
    return v.as<UserScore>();
}

// Both fields must be 0, as in the entries padToPages() adds; a real player with a score of 0
// still has a profile id and does not match.
bool isPlaceholder(const Value& v) {
    auto entry = scoreOf(v);
    return entry && entry->profileId() == 0 && entry->score() == 0;
}

// A list as the lists are kept here: a collection, also when the server sent an array.
std::shared_ptr<ArrayCollection> collectionOf(const Value& v) {
    // The result is never null: a null or foreign value gives an empty collection, so
    // showHighScore() can dereference what it gets back.
    if (auto collection = v.as<ArrayCollection>()) return collection;
    if (auto array = v.as<Array>()) return std::make_shared<ArrayCollection>(array->items());
    return std::make_shared<ArrayCollection>();
}

}  // namespace

SkillBasedGamesMediator::SkillBasedGamesMediator() = default;

SkillBasedGamesMediator::~SkillBasedGamesMediator() = default;

void SkillBasedGamesMediator::initialize() {
    // The view gets a weak reference back, because the mediator owns the view and two strong ones
    // would keep each other alive.
    view_ = std::make_shared<SkillBasedGamesView>(platform::weakOf(this));
    viewComponent_ = Value(std::static_pointer_cast<Object>(view_));
    // All five window events go to onWindowEvent(), which tells them apart by type. The
    // subscriptions stay in listening_ until dispose() clears them.
    for (const char* type :
         {SkillBasedGameEvent::START_CLICK, SkillBasedGameEvent::CANCEL_CLICK, SkillBasedGameEvent::FINISH_CLICK,
          SkillBasedGameEvent::MOCK_HIGHSCORE, SkillBasedGameEvent::CHANGE_POINTS_REQUIRED})
        listening_.push_back(view_->addEventListener(Text(type), weakly(&SkillBasedGamesMediator::onWindowEvent)));
}

void SkillBasedGamesMediator::dispose() {
    hasWheelOfFortune_ = false;
    // The page can no longer reach a member that is gone.
    finishedCallback_ = {};
    mockTimer_ = {};
    listening_.clear();
    // Only a view with a parent was added as a window; games started through
    // startGameContextCallback() never add it.
    if (view_ && view_->parent())
        if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeWindow(view_, true);
    highScore_ = nullptr;
    wheel_ = nullptr;
    facebookHook_ = nullptr;
}

std::shared_ptr<IUserData> SkillBasedGamesMediator::ownUser() const {
    auto users = available<IUserHost>(contexts::User);
    return users ? users->authUser() : nullptr;
}

std::optional<IBubbleManager::Stub> SkillBasedGamesMediator::bubbleManager() const {
    return available<IBubbleManager>(contexts::BubbleManager);
}

// The lambda captures nothing, so it works even if the mediator is gone by the time the share
// context is resolved.
void SkillBasedGamesMediator::inviteFriends() {
    Contexts::resolve({Text(contexts::Share)}, [](const std::vector<Value>& proxies) {
        if (auto share = proxies.empty() ? nullptr : proxies[0].as<CallProxy>())
            share->as<IIncentivation>().openInvitation();
    });
}

void SkillBasedGamesMediator::showProfile(int32_t profileId) {
    // Through the world bus by name, as the world answers it.
    if (auto bus = Contexts::available(contexts::WorldBus)) {
        const Value id(profileId);
        bus->call("showProfile", Args(&id, 1));
    }
}

// The key is prefix plus id, so "gameWidth_" and a game "abc" read "gameWidth_abc". Cutting goes
// towards zero, 2.9 to 2 and -2.9 to -2, and NaN or infinity becomes 0.
double SkillBasedGamesMediator::bundleNumber(std::string_view prefix, const Text& gameId) {
    const Text key(std::string(prefix) + gameId.str());
    const double n = platform::toNumber(texts::resources().getObject(Text(texts::skillBasedGames::BUNDLE), key));
    return std::isfinite(n) ? std::trunc(n) : 0;
}

bool SkillBasedGamesMediator::facebookHookAvailable() {
    // The feature is tested first, so the page is not called at all while it is off. After that
    // only the presence of an answer counts, not its content.
    if (!features::on(features::facebookIntegration)) return false;
    return HostingPage::callForAnswer("fb_connectStatus", {}).has_value();
}

// The first condition fills an empty list, whose length 0 would already pass as a multiple of the
// page. With pages of 10, 0 entries would become 10, 10 would stay and 23 would become 30.
void SkillBasedGamesMediator::padToPages(ArrayCollection& entries) {
    const std::size_t page = UserScoreList::PAGE_ITEMS;
    while (entries.length() < page || entries.length() % page != 0)
        entries.addItem(Value(std::make_shared<UserScore>()));
}

void SkillBasedGamesMediator::openSkillBasedGame(Text gameId, Text contextName, Text eventName) {
    gameId_ = gameId;
    view_->setGameId(gameId);
    contextName_ = contextName;
    eventName_ = eventName;
    // Marks a game opened through the window: only then does finishGame() go on to scores, badge
    // and wheel.
    hasWheelOfFortune_ = true;
    pointsRequired_ = platform::toInt32(bundleNumber("pointsRequired_", gameId));
    view_->setPointsRequired(pointsRequired_);
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) {
        // A second request while the window is open raises the same window instead of adding it
        // twice.
        if (view_->parent()) {
            gui->bringWindowToFront(view_);
        } else {
            gui->addWindow(view_);
            gui->moveWindowIfCloseButtonHidden(view_);
        }
    }
    loadHighScore();
}

// Starts without the entry window or its score lists. The required points are 0, so any result
// that is not negative counts as a success, even one without a score.
void SkillBasedGamesMediator::startGameContextCallback(Text gameId, Text contextName, Text eventName, Text taskId) {
    gameId_ = gameId;
    view_->setGameId(gameId);
    taskId_ = taskId;
    contextName_ = contextName;
    eventName_ = eventName;
    pointsRequired_ = 0;
    hasWheelOfFortune_ = false;
    startGame();
}

void SkillBasedGamesMediator::loadHighScore() {
    view_->setIsLoadingHighScore(true);
    auto service = remote<GamingService>();
    // With no service neither answer handler would ever run, so the loading state has to be taken
    // back here.
    if (!service) {
        view_->setIsLoadingHighScore(false);
        return;
    }
    service->getHighScore(
        responder(&SkillBasedGamesMediator::highScoreArrived, &SkillBasedGamesMediator::highScoreFailed), gameId_);
}

void SkillBasedGamesMediator::highScoreArrived(const Value& answer) {
    view_->setIsLoadingHighScore(false);
    showHighScore(platform::resultOf(answer).as<HighScore>());
}

void SkillBasedGamesMediator::highScoreFailed(const Value&) {
    // The window keeps the lists it had; the remote-call manager has reported the fault.
    view_->setIsLoadingHighScore(false);
}

void SkillBasedGamesMediator::showHighScore(std::shared_ptr<HighScore> score) {
    // An answer without a high score leaves the previous lists in place, both in highScore_ and in
    // the window.
    if (!score) return;
    // Lists are made collections before padding, since padToPages() needs an object to append to;
    // a missing list thus ends up as one page of placeholders.
    score->setDailyUserScores(collectionOf(Value(std::static_pointer_cast<Object>(score->dailyUserScores()))));
    score->setWeeklyUserScores(collectionOf(Value(std::static_pointer_cast<Object>(score->weeklyUserScores()))));
    padToPages(*score->dailyUserScores());
    padToPages(*score->weeklyUserScores());
    highScore_ = score;
    view_->setHighScore(highScore_);
}

void SkillBasedGamesMediator::startGame() {
    Trazer::traze(Value(Text("SBGStart")));
    auto info = std::make_shared<GameInfo>();
    info->setTitle(gameId_);
    info->setOpponent(0);
    if (auto bus = Contexts::available(contexts::WorldBus)) bus->as<IRoomControllerImpl>().setGameInfo(info);
    auto page = HostingPage::current();
    // No page means nobody would ever call back, so the game ends at once with status 0 and no
    // result. The waiting context still gets its event, and the game info set above is cleared
    // again.
    if (!page) {
        completeTask();
        finishGame(0, Value());
        return;
    }
    const uint32_t width = platform::toUint32(Value(bundleNumber("gameWidth_", gameId_)));
    const uint32_t height = platform::toUint32(Value(bundleNumber("gameHeight_", gameId_)));
    // The page's own hosts may script the client; plain-http ones only where the settings allow.
    auto& security = Security::instance();
    for (const auto& host : Mapping::getInstance().allowedDomains) {
        security.allowDomain(host);
        security.allowInsecureDomain(host);
    }
    // One offer at a time: the old one goes before the new one is made.
    finishedCallback_ = {};
    // Offered before the page is asked to start, so that a page answering during that very call
    // already finds it. The guard reads gameRunning(), which is true only while this subscription
    // is active.
    finishedCallback_ =
        // Honoured once per start: a second call after the finish finds nothing running.
        page->addCallback(
            Text(FINISHED_CALLBACK),
            platform::weaklyGuarded(
                weakSelf<SkillBasedGamesMediator>(), [](SkillBasedGamesMediator& self) { return self.gameRunning(); },
                [](SkillBasedGamesMediator* self, Args a) {
                    // Missing arguments are tolerated: no status counts as 0, and no result stays
                    // undefined, which finishGame() reads as no points.
                    self->finishGame(a.size() > 0 ? platform::toInt32(a[0]) : 0, a.size() > 1 ? a[1] : Value());
                    return Value();
                }));
    // The fallback when the resource manager is absent or has no current locale.
    Text locale("en_US");
    if (auto resources = available<IKalvoResourceManager>(contexts::ResourceManager))
        if (const Text current = resources->currentLocale(); given(current)) locale = current;
    const Value args[] = {Value(gameId_), Value(static_cast<double>(width)), Value(static_cast<double>(height)),
                          Value(locale)};
    try {
        page->call(START_FUNCTION, Args(args, 4));
    } catch (const std::exception& e) {
        log().error("{0} failed: {1}", {Value(Text(START_FUNCTION)), Value(Text(e.what()))});
    }
}

void SkillBasedGamesMediator::completeTask() {
    if (!given(taskId_)) return;
    // The id is taken out of the member first, so a repeated call reports nothing. The lambda
    // holds copies and no pointer to the mediator, so it may run later.
    const Text taskId = taskId_;
    taskId_ = Text();
    const Text member = classInfo().qualifiedName();
    Contexts::resolve({Text(contexts::UserTaskManager)}, [taskId, member](const std::vector<Value>& proxies) {
        auto tasks = proxies.empty() ? nullptr : proxies[0].as<CallProxy>();
        if (!tasks) return;
        try {
            tasks->as<IUserTaskManager>().taskCompleted(taskId);
        } catch (...) {
            // Throws again with the class name and task id added, so the error tells which task
            // failed.
            throw Error(Text(platform::errorMessage(std::current_exception()).str() + member.str() +
                             "error while taskCompleted " + taskId.str()));
        }
    });
}

void SkillBasedGamesMediator::finishGame(int32_t status, const Value& result) {
    // Reset first, so a result that is no object cannot leave the points of the previous game
    // standing.
    pointsGained_ = 0;
    if (auto object = result.as<Object>()) {
        const double score = platform::toNumber(object->get("score"));
        // A fraction is cut before the comparison below: with 100 required, 99.7 becomes 99 and
        // fails. A score that is missing or not a number gives 0.
        pointsGained_ = std::isfinite(score) ? platform::toInt32(std::trunc(score)) : 0;
    }
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->unsetSilentMode();
    // From here on gameRunning() is false.
    finishedCallback_ = {};
    if (auto bus = Contexts::available(contexts::WorldBus)) bus->as<IRoomControllerImpl>().setGameInfo(nullptr);
    const bool success = pointsGained_ >= pointsRequired_;
    // The answer goes out before the wheel check and for every status, so a context that started
    // the game itself also hears of a failed one. It needs both a context and an event name.
    if (given(contextName_) && given(eventName_)) {
        if (auto target = Contexts::available(contextName_.view())) {
            auto data = makeObject();
            data->set(Text("success"), Value(success));
            data->set(Text("status"), Value(status));
            // An undefined result is handed on as null, so "data" is set in either case.
            data->set(Text("data"), result.isUndefined() ? Value::null() : result);
            target->dispatchEvent(std::make_shared<KalvoVMDataEvent>(eventName_, Value(data)));
        }
    }
    if (!hasWheelOfFortune_) return;
    // A negative score counts as none: taken as unsigned it would become a huge best score.
    const bool newBest = updateOwnHighScore(static_cast<uint32_t>(std::max(0, pointsGained_)));
    // The page is asked about its hook only after a new best score, as && stops at the first
    // false.
    const bool hookDue = newBest && facebookHookAvailable();
    // Scores above are entered for any status, but the badge, the hook dialog and the wheel need
    // status 1.
    if (status != 1) return;
    if (auto profiles = Contexts::available(contexts::ProfileController))
        profiles->as<IProfile2Controller>().incrementBadge(gameId_);
    if (hookDue) {
        facebookHook_ = std::make_shared<FBHooksDialogSBG>();
        facebookHook_->setGameId(gameId_);
    }
    openWheel(hookDue);
}

// Enters the points in the day and week lists and returns whether they beat the user's own best.
// Without loaded lists or a user nothing changes and the answer is false.
bool SkillBasedGamesMediator::updateOwnHighScore(uint32_t points) {
    if (!highScore_) return false;
    auto users = Contexts::available(contexts::User);
    auto user = users ? users->as<IUserHost>().authUser() : nullptr;
    if (!user) return false;
    const auto own = static_cast<uint32_t>(user->profileId());
    for (const auto& list : {highScore_->dailyUserScores(), highScore_->weeklyUserScores()}) {
        if (!list) continue;
        std::shared_ptr<UserScore> entry;
        for (const auto& item : list->items())
            if (auto score = scoreOf(item); score && score->profileId() == own) {
                entry = score;
                break;
            }
        if (!entry) {
            // The score to beat for a user not yet listed: 0 while the list is short, else that of
            // the 50th entry. If that entry has 120 points, 120 does not get in and 121 does. Zero
            // points never do.
            uint32_t bar = 0;
            if (list->length() >= MAX_HIGHSCORE_ENTRIES)
                if (auto at = scoreOf(list->getItemAt(MAX_HIGHSCORE_ENTRIES - 1))) bar = at->score();
            if (points > bar) {
                // A placeholder at the end gives up its place, so the length stays a whole number
                // of pages.
                if (list->length() > 0 && isPlaceholder(list->getItemAt(list->length() - 1)))
                    list->removeItemAt(list->length() - 1);
                entry = std::make_shared<UserScore>();
                entry->setProfileId(own);
                list->addItem(Value(std::static_pointer_cast<Object>(entry)));
            }
        }
        // Serves old and new entries alike, a new one starting at 0. A lower or equal result
        // leaves the entry and the order untouched.
        if (entry && entry->score() < points) {
            entry->setScore(points);
            UserScoreList::sortEntries(*list);
        }
    }
    bool newBest = false;
    // Judged apart from the lists, by the stored own best: with 80 stored, 80 again is no new
    // best, 81 is, and only that is posted as an activity.
    if (highScore_->myScore() < points) {
        highScore_->setMyScore(points);
        view_->myScorePoints()->setText(Text(std::to_string(points)));
        if (auto notifications = remote<NotificationService>())
            notifications->postHighscoreActivity(std::make_shared<FireAndForgetResponder>(), gameId_,
                                                 user->currentRoom());
        newBest = true;
    }
    view_->scrollToOwnUser();
    return newBest;
}

void SkillBasedGamesMediator::openWheel(bool addBelow) {
    // A wheel still open from the game before gives way to the new one.
    removeWheel();
    auto context = facade();
    if (!context) return;
    // The wheel refers back weakly and reads points and game id through ISkillBasedGamesMediator,
    // so those must be set before it is registered.
    wheel_ = std::make_shared<WheelOfFortuneMediator>(weakSelf<SkillBasedGamesMediator>(), addBelow);
    context->registerMediator(wheel_);
}

void SkillBasedGamesMediator::removeWheel() {
    if (!wheel_) return;
    // Cleared before the member is removed, so a nested call during the removal returns at once.
    wheel_ = nullptr;
    if (auto context = facade()) context->removeMediator(Text(WheelOfFortuneMediator::NAME));
}

void SkillBasedGamesMediator::closeWheelOfFortune() {
    removeWheel();
}

// Nothing else is reset: the game id, required points and the context to answer carry over to the
// new round.
void SkillBasedGamesMediator::restartGame() {
    removeWheel();
    startGame();
}

void SkillBasedGamesMediator::mockHighscore() {
    view_->setIsLoadingHighScore(true);
    mockTimer_ = loop().setTimeout(
        MOCK_DELAY_MS, platform::weakly(weakSelf<SkillBasedGamesMediator>(), [](SkillBasedGamesMediator* self) {
            auto& random = self->loop().random();
            // One number serves as the first score of both lists and as the own best, so the three
            // agree.
            const auto r = static_cast<uint32_t>(random.intRange(0, 999));
            // Builds a fresh list of ten entries at each call, one fixed first profile and nine
            // from the other two, so the day and week lists share no entry objects.
            auto list = [&] {
                auto entries = std::make_shared<ArrayCollection>();
                auto first = std::make_shared<UserScore>();
                first->setProfileId(MOCK_FIRST_PROFILE);
                first->setScore(r);
                entries->addItem(Value(std::static_pointer_cast<Object>(first)));
                for (int i = 0; i < 9; ++i) {
                    auto entry = std::make_shared<UserScore>();
                    entry->setProfileId(MOCK_OTHER_PROFILES[random.intRange(0, 1)]);
                    entry->setScore(static_cast<uint32_t>(random.intRange(1, 1000)));
                    entries->addItem(Value(std::static_pointer_cast<Object>(entry)));
                }
                return entries;
            };
            auto score = std::make_shared<HighScore>();
            score->setDailyUserScores(list());
            score->setWeeklyUserScores(list());
            score->setMyScore(r);
            // Ends the loading state and then takes the same way as a server answer, padding
            // included.
            self->view_->setIsLoadingHighScore(false);
            self->showHighScore(score);
        }));
}

void SkillBasedGamesMediator::onWindowEvent(platform::Event& e) {
    const std::string_view type = e.type().view();
    if (type == SkillBasedGameEvent::START_CLICK) {
        startGame();
    } else if (type == SkillBasedGameEvent::CANCEL_CLICK) {
        // May end this mediator along with its context, so no member is used after this call.
        if (auto context = facade()) context->deleteContext();
    } else if (type == SkillBasedGameEvent::FINISH_CLICK) {
        auto* event = dynamic_cast<SkillBasedGameEvent*>(&e);
        // Wraps the event's score as the page would, so finishGame() has one form of result to
        // read.
        auto result = makeObject();
        result->set(Text("score"), Value(event ? event->score : 0));
        finishGame(event ? event->status : 0, Value(result));
    } else if (type == SkillBasedGameEvent::MOCK_HIGHSCORE) {
        mockHighscore();
    } else if (type == SkillBasedGameEvent::CHANGE_POINTS_REQUIRED) {
        // Keeps the mediator's copy in step with the window's, as finishGame() compares against
        // the copy.
        pointsRequired_ = view_->pointsRequired();
    }
}

}  // namespace kalvo
