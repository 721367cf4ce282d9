/*
 * Keeps the user's open tasks in step with the server and applies changes of fame, social points
 * and helps. Tasks are loaded first, then the text bundles their actions refer to, and only then
 * is the list filled and the launch parameters followed. Completions that arrive before that wait
 * in a queue, which also holds repeats of a trigger whose completion is still being answered.
 * Answers and server messages update the task list and are passed on to the tasks UI. Point
 * messages carry new totals; they update the own profile and, on a level change, the cached base
 * profile and the friend entry too. initialize has to succeed first, because later calls use the
 * task list without checking it.
 */
#include "module/tasks/controller/UserTaskManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/features/FeatureHost.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/utils/Action.h"
#include "core/utils/ActionUtil.h"
#include "domain/Messages.gen.h"
#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/CounterNames.h"
#include "domain/profile/FameLevelTable.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/PrestigeTable.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "domain/profile/UserTask.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/Services.gen.h"
#include "domain/support/WireEventSource.h"
#include "module/tasks/Tasks.texts.h"
#include "module/tasks/controller/OpenUserTasks.h"
#include "module/tasks/controller/PropertyBundleLoader.h"
#include "module/tasks/controller/TaskLog.h"
#include "module/tasks/controller/TasksContext.h"
#include "platform/events/Event.h"
#include "platform/log/Log.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Pending.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "texts/Shared.texts.h"

namespace kalvo {

namespace {

constexpr const char* kFullscreenTrigger = "triggerFullscreen";
constexpr const char* kUnpackBoxes = "TRIGGER_UNPACK_BOXES";

bool wordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The length of the run of word characters at the start of text.
std::size_t wordRun(std::string_view text) {
    // Digits and the underscore count as word characters, a hyphen does not: "shop_1.name" gives 6
    // and "a-b" gives 1. The result is 0 when the text is empty or starts with another character.
    std::size_t n = 0;
    while (n < text.size() && wordChar(text[n])) ++n;
    return n;
}

std::vector<std::shared_ptr<OpenUserTask>> tasksOf(const Value& result) {
    // The answer may hold its list in either of two container types. Any other value, null
    // included, gives no tasks, and entries of another type are dropped without stopping the rest.
    ValueList items;
    if (auto list = result.as<ArrayCollection>())
        items = list->items();
    else if (auto array = result.as<Array>())
        items = array->items();
    std::vector<std::shared_ptr<OpenUserTask>> tasks;
    for (const auto& item : items)
        if (auto task = item.as<OpenUserTask>()) tasks.push_back(task);
    return tasks;
}

// The parts of an action link after "action://", split at "/".
std::vector<std::string> actionParts(std::string_view action) {
    std::vector<std::string> parts;
    // The prefix has 9 characters and is cut off by length, not compared. An action that is no
    // longer than the prefix gives no parts, so callers test for an empty list before reading
    // parts[0].
    if (action.size() <= 9) return parts;
    std::string_view rest = action.substr(9);
    std::size_t at = 0;
    while (true) {
        const std::size_t end = rest.find('/', at);
        parts.emplace_back(rest.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return parts;
}

Text parameter(const std::shared_ptr<IContextFacade>& facade, const char* name) {
    return facade ? facade->getParameter(Text(name)) : Text();
}

std::string errorText(const std::exception& e) {
    // An Error brings its own stack trace, which is put before the message; other exceptions have
    // only their text.
    if (const auto* error = dynamic_cast<const Error*>(&e)) return error->stackTrace() + " " + error->what();
    return e.what();
}

}  // namespace

// What differs between fame and social points in texts, codes and sound. With it, applyPoints
// holds the order of steps once for both; the flag picks the accessors.
struct UserTaskManager::PointsKind {
    bool fame;
    const char* missingMessage;
    const char* missingCode;
    const char* errorSuffix;
    const char* sound;
};

UserTaskManager::UserTaskManager() : dispatcher_(std::make_shared<EventDispatcher>()) {}

void UserTaskManager::initialize() {
    if (auto f = facade())
        openTasks_ = std::dynamic_pointer_cast<OpenUserTasks>(f->retrieveProxy(Text(OpenUserTasks::NAME)));
    // A missing list stops the start here with a clear message rather than failing later at the
    // first use of openTasks_.
    if (!openTasks_) throw Error(Text("UserTaskManager needs the member OpenUserTasks"));
    loadOpenTasks();
}

void UserTaskManager::dispose() {
    // Drops a load that is still waiting for its next try.
    retry_.reset();
}

std::shared_ptr<ITasksUi> UserTaskManager::tasksUi() const {
    return TasksContext::tasksUi(facade());
}

std::shared_ptr<IUserData> UserTaskManager::ownUser() const {
    auto users = available<IUserHost>(contexts::User);
    return users ? users->authUser() : nullptr;
}

// --- loading

void UserTaskManager::loadOpenTasks() {
    auto service = remote<UserTaskService>();
    if (!service) return;
    service->getOpenTasks(responder(&UserTaskManager::tasksArrived, &UserTaskManager::tasksFailed));
}

void UserTaskManager::tasksFailed(const Value&) {
    // The load is tried again a few times, each wait twice the last; then the session goes on
    // without tasks and the triggers keep queuing (the newest only).
    if (const auto wait = retries_.nextWait())
        retry_ = loop().setTimeout(*wait, weakly(&UserTaskManager::loadOpenTasks));
}

std::optional<UserTaskManager::Placeholder> UserTaskManager::firstPlaceholder(std::string_view action) {
    // Finds the first well-formed "%{bundle.property}": "%{a.b}" gives a and b. A start that does
    // not fit, such as "%{a b}" or "%{.b}", is skipped and the search goes on behind it, so a
    // broken placeholder does not hide a good one later in the text.
    for (std::size_t at = action.find("%{"); at != std::string_view::npos; at = action.find("%{", at + 1)) {
        const std::string_view rest = action.substr(at + 2);
        const std::size_t bundle = wordRun(rest);
        // The length is compared before the character is read, since the run of word characters
        // may reach the end of the text. The same holds for the closing brace below.
        if (bundle == 0 || bundle >= rest.size() || rest[bundle] != '.') continue;
        const std::string_view after = rest.substr(bundle + 1);
        const std::size_t property = wordRun(after);
        if (property == 0 || property >= after.size() || after[property] != '}') continue;
        return Placeholder{std::string(rest.substr(0, bundle)), std::string(after.substr(0, property))};
    }
    return std::nullopt;
}

bool UserTaskManager::safeParameter(std::string_view value) {
    // all_of is true for an empty range, so the empty value has to be refused separately.
    if (value.empty()) return false;
    // Slash, percent sign and braces are not in the list, so a value that passes can neither add a
    // further part to an action link nor bring in a placeholder.
    return std::all_of(value.begin(), value.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.' || c == ':';
    });
}

void UserTaskManager::tasksArrived(const Value& answer) {
    // A successful load gives later failures the full series of waits again.
    retries_.reset();
    auto tasks = tasksOf(resultOf(answer));
    std::vector<std::string> bundles;
    for (const auto& task : tasks) {
        if (task->action().isNull() || task->action().empty()) continue;
        // Only the first placeholder of an action is looked at, as joinRoomFirst does later, so
        // the bundle it will ask for is among those loaded.
        if (auto placeholder = firstPlaceholder(task->action().view())) bundles.push_back(placeholder->bundle);
    }
    if (bundles.empty()) {
        bundlesLoaded(tasks);
        return;
    }
    // The tasks travel with the callback until the bundles are there. The weak binding makes the
    // callback do nothing if the manager is gone by then.
    auto done = weakly(&UserTaskManager::bundlesLoaded, tasks);
    PropertyBundleLoader::load(std::move(bundles), [done]() mutable { done(); });
}

// In the first session, moves the task that leads to the user's target room to the front. The room
// in the task's action is a placeholder, so it can be compared only after its bundle has been
// loaded.
void UserTaskManager::joinRoomFirst(const std::vector<std::shared_ptr<OpenUserTask>>& tasks,
                                    const IMyProfileInfo& profile) {
    const Text& target = profile.targetIsrn();
    if (profile.sessionCount() != 1 || target.isNull() || target.empty()) return;
    const std::string_view isrn = target.view();
    // The part before the first hyphen has to be exactly "1": "1-20" passes, "12-20" does not.
    // Without a hyphen the whole text is compared.
    if (isrn.substr(0, isrn.find('-')) != "1") return;
    auto properties = available<IPropertyManager>(contexts::PropertyManager);
    if (!properties) return;
    for (const auto& task : tasks) {
        const std::string_view action = task->action().isNull() ? std::string_view() : task->action().view();
        const auto parts = actionParts(action);
        if (parts.empty() || parts[0] != Action::JOIN_ROOM) continue;
        auto placeholder = firstPlaceholder(action);
        if (!placeholder) continue;
        const Text value = properties->getBundleProp(Text(placeholder->bundle), Text(placeholder->property));
        if (value.isNull() || value != target) continue;
        // All orders move up by one, then the found task takes 0. Orders 0, 1 and 2 with the last
        // one found become 1, 2 and 0, so whatever had 0 before does not share the first place.
        for (const auto& other : tasks) other->setOrder(other->order() + 1);
        task->setOrder(0);
        return;
    }
}

// Decides for each loaded task whether it is hidden, whether it is taken and where it stands, then
// announces the list. The visibility changes come before the teaser check at the end of the loop,
// which relies on their result.
void UserTaskManager::takeTasks(const std::vector<std::shared_ptr<OpenUserTask>>& tasks, const IMyProfileInfo* profile,
                                int32_t profileId) {
    const bool seesAll = profileId >= kProfileIdThreshold;
    const Text target = profile ? profile->targetIsrn() : Text();
    const bool fullscreen = parameter(facade(), "allowfs") == "true";
    const FeatureHost& switches = features::host();
    bool openDialog = false;
    for (const auto& task : tasks) {
        const std::string_view action = task->action().isNull() ? std::string_view() : task->action().view();
        const auto parts = actionParts(action);
        // An action that names the target room directly makes its task visible. Actions with a
        // placeholder are not resolved here.
        if (!target.isNull() && !target.empty() && parts.size() > 1 && parts[0] == Action::JOIN_ROOM &&
            parts[1] == target.view())
            task->setHidden(false);
        const Text trigger = task->completionTrigger();
        // Without the launch parameter that allows fullscreen, the task could not be completed, so
        // it is left out of the list.
        if (trigger == kFullscreenTrigger && !fullscreen) continue;
        if (seesAll &&
            (trigger == kUnpackBoxes || trigger == "TRIGGER_WATER_PLANTS_HLO" || trigger == "TRIGGER_FIX_CLOCK"))
            task->setHidden(false);
        // The trigger is also the name of a feature switch: a task without a trigger, or whose
        // trigger is not switched on, is not added.
        if (!trigger.isNull() && switches.haveFeature(trigger.view())) {
            // Orders below 100 are fixed places. From 100 on a random amount is added, so those
            // tasks mix among each other but stay behind the fixed ones. This has to happen before
            // add, so that the list receives the final order.
            if (task->order() >= 100)
                task->setOrder(task->order() + static_cast<int32_t>(loop().random().intRange(0, 99)));
            // A second task of a trigger already held is left out: the list keeps one per trigger.
            if (openTasks_->add(task)) openDialog = openDialog || task->openDialog();
        }
        if (task->hidden()) task->setShowTaskTeaser(false);
    }
    // Set before the event and before the UI is called, so a listener that asks taskExist already
    // gets an answer from the filled list. An empty answer from the server counts as loaded as
    // well.
    tasksLoaded_ = true;
    dispatcher_->dispatchEvent(std::make_shared<Event>(Text("tasksLoaded")));
    if (auto ui = tasksUi()) {
        // One added task that asks for the dialog is enough to open it, with the first task's
        // details; otherwise only the teasers appear.
        if (openDialog)
            ui->showOpenTasks(true);
        else
            ui->showTaskTeasers();
    }
}

void UserTaskManager::bundlesLoaded(const std::vector<std::shared_ptr<OpenUserTask>>& tasks) {
    auto user = ownUser();
    auto profile = user ? user->profile() : nullptr;
    // Must come before takeTasks, which passes the order on to the list and mixes the orders from
    // 100 on.
    if (profile) joinRoomFirst(tasks, *profile);
    takeTasks(tasks, profile.get(), user ? user->profileId() : 0);
    // The triggers that came before the load, in order.
    std::deque<Text> waiting;
    // The queue is emptied into a local first, because taskCompleted may put a trigger back. If
    // the same trigger waited twice, the first is sent and the second returns to queued_ until the
    // answer is there; walking queued_ itself would break on that.
    waiting.swap(queued_);
    for (const auto& trigger : waiting) taskCompleted(trigger);
    followLaunchParameters();
}

void UserTaskManager::followLaunchParameters() {
    // Both come from the page address: only plain names go into a purchase or an executed link.
    const Text buyNow = parameter(facade(), "buyNow");
    // An absent parameter is ignored silently, one with other characters is logged and ignored.
    // Neither stops the shop parameter below from being handled.
    if (!buyNow.isNull() && !buyNow.empty()) {
        if (!safeParameter(buyNow.view())) {
            log().warn("buyNow {0} is no product name and is ignored", {Value(buyNow)});
        } else if (auto inventory = available<IGenericBuyDialog>(contexts::Inventory)) {
            inventory->buySku(buyNow);
        }
    }
    const Text openShop = parameter(facade(), "openShop");
    if (openShop.isNull() || openShop.empty()) return;
    // Unescaped before the check, so the check sees the very text that goes into the link. A
    // character that was escaped in the address is judged by what it stands for.
    const std::string shop = ActionUtil::unescape(openShop.view());
    if (!safeParameter(shop)) {
        log().warn("openShop {0} is no shop name and is ignored", {Value(openShop)});
        return;
    }
    // The action helper may still be loading at this point, so the link is executed once it is
    // there. Only the shop name is captured, which leaves the callback independent of this
    // manager's lifetime.
    Contexts::resolve({Text(contexts::ActionUtil)}, [shop](const std::vector<Value>& proxies) {
        auto proxy = proxies.empty() ? nullptr : proxies[0].as<CallProxy>();
        if (proxy) proxy->as<IActionUtil>().executeAction(Text("action://" + std::string(Action::SHOP) + "/" + shop));
    });
}

// --- completions

void UserTaskManager::queue(const Text& trigger) {
    // Serves two waits: triggers before the first load, and repeats while a completion is under
    // way. Beyond the limit the oldest is dropped, so the queue cannot grow without end when
    // loading fails for good.
    queued_.push_back(trigger);
    while (queued_.size() > kMaxQueuedTriggers) queued_.pop_front();
}

void UserTaskManager::taskCompleted(Text trigger) {
    try {
        if (trigger == kUnpackBoxes)
            if (auto analytics = available<IGoogleAnalytics>(contexts::Analytics))
                analytics->logEvent(Text("fte"), Text("resolve_task"), Text("unpack"));
        if (!tasksLoaded_) {
            queue(trigger);
            return;
        }
        // A trigger without an open task is dropped: it may belong to no task, or its task may
        // already be finished.
        if (!openTasks_->taskByTrigger(trigger)) return;
        // Only one request per trigger is under way at a time. The repeat waits because the answer
        // decides whether repetitions are left; completionArrived then sends it.
        if (std::find(pending_.begin(), pending_.end(), trigger) != pending_.end()) {
            queue(trigger);
            return;
        }
        sendCompletion(trigger);
    } catch (const std::exception& e) {
        throw Error(Text(std::string(e.what()) + " " + toString().str() + " error while taskManager.taskCompleted"));
    }
}

void UserTaskManager::sendCompletion(const Text& trigger) {
    auto task = openTasks_->taskByTrigger(trigger);
    if (!task) return;
    auto service = remote<UserTaskService>();
    if (!service) return;
    // Marked before the call goes out, so the mark is in place even if an answer or a second
    // trigger comes at once. It is not set when the service is missing, as no answer would ever
    // take it away.
    pending_.push_back(trigger);
    service->taskCompleted(responder(&UserTaskManager::completionArrived, &UserTaskManager::completionFailed, task),
                           Value(task->id()));
}

void UserTaskManager::completionArrived(const std::shared_ptr<OpenUserTask>& task, const Value& answer) {
    const Text trigger = task->completionTrigger();
    // The mark has to go before the repeat is handed to taskCompleted below, or the repeat would
    // only be queued again.
    std::erase(pending_, trigger);
    auto result = resultOf(answer).as<UserTaskCompletionResult>();
    // An answer without a result is read as no repetitions left and no level-up, so the task
    // counts as finished and leaves the list.
    applyCompletion(task, result ? result->remainingRepetitions() : 0, result ? result->rku() : Text(),
                    result && result->levelUpTriggered());
    auto repeat = std::find(queued_.begin(), queued_.end(), trigger);
    if (repeat == queued_.end()) return;
    // One waiting repeat is taken per answer. With three in the queue they are sent one after the
    // other; if the task was removed meanwhile, taskCompleted finds none and the repeat ends
    // there.
    queued_.erase(repeat);
    taskCompleted(trigger);
}

void UserTaskManager::completionFailed(const std::shared_ptr<OpenUserTask>& task, const Value&) {
    // The trigger is free again, so a later completion is sent; the repeats that waited are dropped.
    const Text trigger = task->completionTrigger();
    std::erase(pending_, trigger);
    std::erase(queued_, trigger);
}

void UserTaskManager::applyCompletion(const std::shared_ptr<OpenUserTask>& task, int32_t remaining, const Text& rku,
                                      bool levelUp) {
    // The server reports what is left, the task counts what is done: 5 repeats with 3 remaining
    // give 2. At 0 remaining the task leaves the list, but the shared pointer keeps it alive for
    // the UI call below.
    task->setCompletionCounter(task->repeats() - remaining);
    if (remaining == 0) openTasks_->remove(task);
    if (!facade()) return;
    if (auto ui = tasksUi()) ui->handleTaskCompleted(task, rku, levelUp);
}

void UserTaskManager::taskCompletedByServer(std::shared_ptr<TaskCompletedMessage> message) {
    if (!message) return;
    log().debug("taskCompletedByServer {0} {1}", {Value(message->trigger()), Value(message->remainingRepetitions())});
    // Before the load there is no task to update. Unlike a local trigger the message is not
    // queued.
    if (!tasksLoaded_) return;
    auto task = openTasks_->taskByTrigger(message->trigger());
    if (!task) return;
    // The server has already counted this completion, so it is applied directly, without a request
    // and without the pending mark.
    applyCompletion(task, message->remainingRepetitions(), message->rku(), message->levelUpTriggered());
}

void UserTaskManager::dispatchTaskEvent(std::shared_ptr<UserTask> task) {
    // The trigger is stored before the event, so listeners that read it see the new one. A null
    // task clears it.
    currentTaskTrigger_ = task ? task->completionTrigger() : Text();
    dispatcher_->dispatchEvent(std::make_shared<Event>(Text("openTaskChanged")));
}

bool UserTaskManager::taskExist(Text trigger) {
    // Also false while the tasks are still loading, so a false answer does not prove that the user
    // lacks the task.
    return tasksLoaded_ && openTasks_->taskByTrigger(trigger) != nullptr;
}

void UserTaskManager::showGroupsInfo(std::shared_ptr<platform::DisplayObjectContainer> anchor) {
    if (auto ui = tasksUi()) ui->showGroupsInfo(std::move(anchor));
}

// --- points

namespace {

const UserTaskManager::PointsKind kFame{true, "Famepoint counter mapping missing",
                                        "IllegalState.FamepointCounter.MappingMissing",
                                        "; error while applying famepoint change. Step: ", "fame_points_received"};
const UserTaskManager::PointsKind kSocial{
    false, "SocialPoint counter mapping missing", "IllegalState.SocialPointCounter.MappingMissing",
    "; error while applying socialpoint change. Step: ", "social_points_received"};

}  // namespace

void UserTaskManager::handleFameChange(std::shared_ptr<FamePointsChangedMessage> message) {
    if (!message) {
        step("famePointChangeMessage == null");
        return;
    }
    // Points and counter value are new totals, not amounts to add. The message itself is bound to
    // the retry, so a later try works with the same numbers.
    const PointChange change{message->famePoints(), message->famePointCounter(), message->famePointCounterValue(),
                             message->force()};
    applyPoints(kFame, change, weakly(&UserTaskManager::handleFameChange, message));
}

void UserTaskManager::handleSocialPointsChange(std::shared_ptr<SocialPointsChangedMessage> message) {
    if (!message) {
        step("socialPointsChangedMessage == null");
        return;
    }
    // Social points are whole numbers in the message and are widened to double, so that one
    // applyPoints serves both kinds.
    const PointChange change{static_cast<double>(message->socialPoints()), message->socialPointCounter(),
                             static_cast<double>(message->socialPointCounterValue()), message->force()};
    applyPoints(kSocial, change, weakly(&UserTaskManager::handleSocialPointsChange, message));
}

// Brings one message into the profile: first the detail counter, then the total, then level or
// prestige. Each step is noted, and an exception is rethrown with the last one in its text, so the
// notes have to stay in the order of the work.
void UserTaskManager::applyPoints(const PointsKind& kind, const PointChange& change,
                                  const std::function<void()>& again) {
    const std::string field =
        CounterNames::fieldName(change.counter.isNull() ? std::string_view() : change.counter.view());
    auto user = ownUser();
    auto profile = user ? user->profile() : nullptr;
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    std::shared_ptr<IBaseProfileInfo> base;
    // While the own compact profile is on its way, the same message is applied again once it is here.
    if (user && cache &&
        !readOrRetry([&] { base = cache->getBaseProfileInfo(user->profileId()); }, [again](const Value&) { again(); }))
        return;
    try {
        step("Check for Counter Success");
        if (!user) step("authUser == null");
        if (!profile) step("authUser.profile == null");
        if (!base) step("baseProfile == null");
        if (!profile || !base) return;
        auto details = kind.fame ? std::static_pointer_cast<Object>(profile->fameDetails())
                                 : std::static_pointer_cast<Object>(profile->socialDetails());
        // A counter without a field of its own is reported, and the message is given up as a
        // whole: the total and the level stay unchanged too.
        if (!details || !CounterNames::has(*details, field)) {
            step("try to send error log");
            TaskLog::send(kind.missingMessage, toString().view(), "counter: " + change.counter.str(), kind.missingCode);
            step("error log sended");
            return;
        }
        const int32_t current = kind.fame ? base->level() : base->prestige();
        const double before = kind.fame ? profile->famePoints() : static_cast<double>(profile->socialPoints());
        // Worked out from the old total before setFamePoints or setSocialPoints replaces it
        // further down.
        const int32_t next = kind.fame ? FameLevelTable::levelAfterChange(current, before, change.points)
                                       : PrestigeTable::prestigeAfterChange(current, before, change.points);
        step(kind.fame ? "level calculated" : "prestige calculated");
        const double counter = toNumber(CounterNames::read(*details, field).value_or(Value()));
        step(kind.fame ? "counterFamePoints retrieved" : "counterSocialPoints retrieved");
        // A counter only rises unless the message forces it. With 40 held, a message with 30
        // changes nothing, one with 50 or a forced 30 is written. A value that is no number counts
        // as not set yet; the explicit test is needed because every comparison with NaN is false.
        if (std::isnan(counter) || counter < change.counterValue || change.force) {
            CounterNames::write(*details, field, Value(change.counterValue));
            step(kind.fame ? "set userdata famedetails" : "set userdata socialDetails");
        }
        step(kind.fame ? "userFamePoints retrieved" : "userSocialPoints retrieved");
        // An older or repeated message ends here: with 500 points held, 450 or 500 is ignored
        // unless forced. The counter above has been dealt with by then, as it follows its own
        // comparison.
        if (!(before < change.points) && !change.force) return;
        auto ui = tasksUi();
        if (ui) {
            if (kind.fame)
                ui->animateFamePoints(before, change.points);
            else
                ui->animateSocialPoints(static_cast<uint32_t>(std::max(0.0, before)),
                                        static_cast<uint32_t>(std::max(0.0, change.points)));
        }
        step(kind.fame ? "animateFamePoints" : "animateSocialPoints");
        if (kind.fame)
            profile->setFamePoints(change.points);
        else
            profile->setSocialPoints(static_cast<int32_t>(change.points));
        step(kind.fame ? "set userdata famepoints" : "set userdata socialPoints");
        // With no change of level or prestige the points sound is all that remains. The base
        // profile and the friend entry already hold the right value and are left alone.
        if (next == current) {
            if (auto sounds = available<ISoundEffect>(contexts::SoundEffect)) sounds->playSound(Text(kind.sound));
            return;
        }
        if (next > current) {
            step(kind.fame ? "old level retrieved" : "old prestige retrieved");
            // Written before the event and the bubble, so that whoever reacts to them reads the
            // new value from the base profile.
            if (kind.fame)
                base->setLevel(next);
            else
                base->setPrestige(next);
            step(kind.fame ? "set base profile level" : "set base profile prestige");
            // The interface has no dispatch of its own, hence the cast. A profile object that is
            // no event source still gets its new level, only without the notice.
            if (auto* events = dynamic_cast<WireEventSource*>(base.get()))
                events->dispatchEvent(
                    std::make_shared<Event>(Text(kind.fame ? "hasLevelChanged" : "hasPrestigeChanged")));
            step(kind.fame ? "dispatch level changed" : "dispatch prestige changed");
            if (ui) {
                if (kind.fame)
                    ui->showLevelUpBubble(next, current);
                else
                    ui->showPrestigeUpBubble(next, current);
            }
            step(kind.fame ? "showLevelUpBubble" : "showPrestigeUpBubble");
            if (kind.fame) postPartnerActivity(next);
        } else {
            // A drop, for example after a forced correction, is stored quietly: no event, no
            // bubble and no partner post.
            if (kind.fame)
                base->setLevel(next);
            else
                base->setPrestige(next);
            step(kind.fame ? "level down" : "prestige down");
        }
        step("get auth user");
        auto friendInfo = profile->mySocialNetworkFriendInfo();
        step("ownSocialNetworkFriendInfo retrieved");
        // The friend entry holds its own copy of level and prestige, so it has to be set along
        // with the base profile. It may be absent.
        if (friendInfo) {
            if (kind.fame)
                friendInfo->setLevel(next);
            else
                friendInfo->setPrestige(next);
        }
        step(kind.fame ? "ownSocialNetworkFriendInfo set level" : "ownSocialNetworkFriendInfo set prestige");
    } catch (const std::exception& e) {
        throw Error(Text(errorText(e) + kind.errorSuffix + lastStep_));
    }
}

// Partner sites of "dorvas" hear of the levels 5, 8 and of every level from 10 on.
void UserTaskManager::postPartnerActivity(int32_t level) {
    // Judges only the level just reached: 6, 7 and 9 return here, 10 and 11 go on.
    if (level != 5 && level != 8 && level < 10) return;
    auto resources = available<IKalvoResourceManager>(contexts::ResourceManager);
    const Text affiliate = resources ? resources->affiliate() : Text();
    // Compared by its beginning, so affiliates with something added to the name are included.
    if (affiliate.isNull() || !affiliate.view().starts_with("dorvas")) return;
    auto profiles = remote<ProfileService>();
    if (!profiles) return;
    const auto& texts = texts::resources();
    const Text rewardKey("rewardLevel" + std::to_string(level));
    const Text reward = texts.getString(Text(texts::tasks::BUNDLE), rewardKey);
    const Value params[] = {Value(level), Value(reward)};
    // No answer is waited for; the level-up is complete whether or not the post succeeds.
    profiles->postDorvasActivity(
        std::make_shared<FireAndForgetResponder>(),
        texts.getString(Text(texts::toolbar::BUNDLE), Text(texts::toolbar::keys::dorvasActivityLevelUpTitle)),
        texts.getString(Text(texts::toolbar::BUNDLE), Text(texts::toolbar::keys::dorvasActivityLevelUp), params));
}

// --- helps

void UserTaskManager::handleHelpsChange(int32_t oldValue, int32_t newValue) {
    auto user = ownUser();
    auto profile = user ? user->profile() : nullptr;
    auto help = profile ? profile->helpInfo() : nullptr;
    auto ui = tasksUi();
    if (!ui) return;
    // Old and new count come from the message, the maximum from the profile, or 0 without help
    // info. Negative numbers are raised to 0 first, because -1 cast to unsigned would be shown as
    // 4294967295.
    ui->animateHelps(static_cast<uint32_t>(std::max(0, oldValue)), static_cast<uint32_t>(std::max(0, newValue)),
                     static_cast<uint32_t>(std::max(0, help ? help->maxCount() : 0)));
}

void UserTaskManager::handleMaxHelpsChange(int32_t oldValue, int32_t newValue) {
    auto user = ownUser();
    auto profile = user ? user->profile() : nullptr;
    auto help = profile ? profile->helpInfo() : nullptr;
    auto ui = tasksUi();
    if (!ui) return;
    // The mirror case: here the maximum moves from old to new, and the current count is the fixed
    // third value.
    ui->animateMaxHelps(static_cast<uint32_t>(std::max(0, oldValue)), static_cast<uint32_t>(std::max(0, newValue)),
                        static_cast<uint32_t>(std::max(0, help ? help->clientCount() : 0)));
}

}  // namespace kalvo
