/*
 * Holds features back until their conditions are met, opens them, and deletes its own context once
 * none is left. initialize() starts a chain of waits: for the own base profile, for the task
 * manager's context, and for its tasks to be loaded. Only then does testConditions() run for the
 * first time on that path. Later changes of level or room and completed tasks run it again, and
 * each pass shrinks waitForArray_. disposed_ stops callbacks that arrive after dispose().
 */
#include "module/fte/FTEMediator.h"

#include <exception>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/profile/ProfileHost.h"
#include "core/profile/UserProfileData.h"
#include "core/user/UserDataEventTypes.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/IMyProfileInfoExtended.h"
#include "domain/support/WireEventSource.h"
#include "module/fte/FTEInterestList.h"
#include "module/fte/FTEInterestObject.h"
#include "platform/events/Event.h"
#include "platform/log/Log.h"
#include "platform/value/Error.h"
#include "platform/value/Pending.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

// A missing user or a profile of another kind gives null, and null is also the fallback of the
// read itself, so callers have a single case to check.
std::shared_ptr<IBaseProfileInfo> ownBaseProfile(const std::shared_ptr<IUserData>& user) {
    auto extended = user ? std::dynamic_pointer_cast<IMyProfileInfoExtended>(user->profile()) : nullptr;
    return extended ? platform::readOr([&] { return extended->baseProfileInfo(); }, nullptr) : nullptr;
}

}  // namespace

FTEMediator::FTEMediator() = default;
FTEMediator::~FTEMediator() = default;

// This also undoes dispose(): the flag is cleared and the waiting list is filled afresh from a new
// FTEInterestList.
void FTEMediator::initialize() {
    disposed_ = false;
    fteList_ = std::make_shared<FTEInterestList>();
    waitForArray_.clear();
    for (const Value& v : fteList_->getInterests()->items())
        if (auto interest = v.as<FTEInterestObject>()) waitForArray_.push_back(interest);
    if (auto host = available<IUserHost>(contexts::User)) authUser_ = host->authUser();
    if (hasBaseProfileInfo()) {
        findTaskManager();
        return;
    }
    // The user data hands out a read-only view of the own profile, which passes its events on.
    auto profile = authUser_ ? std::dynamic_pointer_cast<platform::EventDispatcher>(authUser_->profile()) : nullptr;
    if (!profile) {
        log().warn("No own profile to wait for: the features wait for the next completed task");
        return;
    }
    baseProfileListener_ = profile->addEventListener(Text(UserProfileData::BASE_PROFILE_INFO_CHANGED),
                                                     weakly(&FTEMediator::onBaseProfileInfo));
}

void FTEMediator::dispose() {
    // The flag is set before anything is torn down, so a callback that comes in meanwhile finds it
    // and returns.
    disposed_ = true;
    roomListener_.reset();
    levelListener_.reset();
    baseProfileListener_.reset();
    tasksLoadedListener_.reset();
    authUser_.reset();
    waitForArray_.clear();
    fteList_.reset();
}

bool FTEMediator::hasBaseProfileInfo() const {
    return ownBaseProfile(authUser_) != nullptr;
}

// The event alone does not prove that the profile is there, so the listener stays until it can be
// read. It is then dropped, so later changes of the profile do not start the chain again.
void FTEMediator::onBaseProfileInfo() {
    if (!hasBaseProfileInfo()) return;
    baseProfileListener_.reset();
    findTaskManager();
}

void FTEMediator::findTaskManager() {
    // The watch set below is not kept in a member, so dispose() cannot cancel it; a late call ends
    // here.
    if (disposed_) return;
    if (available(contexts::UserTaskManager)) {
        withTaskManager();
        return;
    }
    auto f = facade();
    if (!f) return;
    f->watchContextInitialization(
        Text(contexts::UserTaskManager),
        [again = weakly(&FTEMediator::findTaskManager)](const EventPtr&) mutable { again(); }, nullptr);
}

// Tasks that are loaded already are tested at once, since waiting for "tasksLoaded" could then
// wait for an event that has passed. The try block spans testConditions() too, so a standard
// exception thrown while a feature is opened is also rethrown with the class name added.
void FTEMediator::withTaskManager() {
    try {
        auto tasks = context<IUserTaskManager>(contexts::UserTaskManager);
        if (tasks.areTasksLoaded()) {
            testConditions();
            return;
        }
        auto dispatcher = tasks.dispatcher();
        if (!dispatcher) return;
        tasksLoadedListener_ = dispatcher->addEventListener(Text("tasksLoaded"), weakly(&FTEMediator::onTasksLoaded));
    } catch (const std::exception& e) {
        throw Error(Text(std::string(e.what()) + " " + std::string(classInfo().qualifiedName()) + " fte mediator"));
    }
}

void FTEMediator::onTasksLoaded() {
    tasksLoadedListener_.reset();
    testConditions();
}

void FTEMediator::handleCompletedTask() {
    if (!hasBaseProfileInfo()) return;
    testConditions();
}

// Without a profile the level counts as 0, which is below the 2 that the side bar asks for.
int32_t FTEMediator::ownLevel() const {
    auto base = ownBaseProfile(authUser_);
    return base ? base->level() : 0;
}

bool FTEMediator::inPublicRoom() const {
    if (!authUser_) return false;
    const Text room = authUser_->currentRoom();
    if (room.isNull()) return false;
    const std::string_view id = room.view();
    // Only the part before the first dash counts: "1-204" is a public room, "12-7" is not. An id
    // without a dash is compared whole, so "1" alone passes as well.
    return !id.empty() && id.substr(0, id.find('-')) == "1";
}

void FTEMediator::listenToLevel() {
    // testConditions() calls this on each pass that misses the level, so an active listener is
    // kept instead of adding another. If the profile sends no events nothing is stored, and the
    // next pass tries again.
    if (levelListener_.active()) return;
    auto events = std::dynamic_pointer_cast<WireEventSource>(ownBaseProfile(authUser_));
    if (!events) return;
    levelListener_ =
        events->addEventListener(Text(ProfileHost::HAS_LEVEL_CHANGED), weakly(&FTEMediator::testConditions));
}

void FTEMediator::listenToRoom() {
    if (roomListener_.active() || !authUser_) return;
    roomListener_ = authUser_->addEventListener(Text(UserDataEventTypes::CURRENTROOM_CHANGED),
                                                weakly(&FTEMediator::testConditions));
}

// Each waiting interest ends up in met or in remaining. Its conditions are tried in the order
// level, room, tasks, and the first that holds settles it; a missed level or room is listened to,
// so that its change brings the next pass. At level 1 in room "1-204" the side bar misses its
// level, starts the level listener, and is then met by the room.
void FTEMediator::testConditions() {
    if (disposed_ || !fteList_) return;
    std::vector<std::shared_ptr<FTEInterestObject>> remaining;
    std::vector<std::shared_ptr<FTEInterestObject>> met;
    std::shared_ptr<IUserTaskManager::Stub> tasks;
    if (auto proxy = available(contexts::UserTaskManager)) tasks = std::make_shared<IUserTaskManager::Stub>(proxy);
    for (const auto& interest : waitForArray_) {
        if (interest->levelResolves) {
            if (ownLevel() >= interest->level) {
                met.push_back(interest);
                continue;
            }
            listenToLevel();
        }
        if (interest->changeToPublicRoomResolves) {
            if (inPublicRoom()) {
                met.push_back(interest);
                continue;
            }
            listenToRoom();
        }
        if (interest->tasksResolves) {
            // One open task is enough to hold the interest back, while an empty list of keys holds
            // nothing back.
            bool anyOpen = false;
            for (const Text& key : interest->tasks)
                if (tasks && tasks->taskExist(key)) anyOpen = true;
            if (!anyOpen) {
                met.push_back(interest);
                continue;
            }
        }
        // An interest with no flag set lands here on each pass and so keeps the context from being
        // deleted.
        remaining.push_back(interest);
    }
    // Opening may call back into this member; the list is kept alive meanwhile.
    auto list = fteList_;
    for (const auto& interest : met) list->openFeature(interest);
    // Opening a feature may have led to dispose(), which emptied waitForArray_; without this check
    // the line below would fill it again.
    if (disposed_) return;
    waitForArray_ = std::move(remaining);
    if (!waitForArray_.empty()) return;
    platform::trace(Text("facade deleted"));
    // This comes last because deleting the context can end this mediator as well, so no member is
    // touched after it.
    if (auto f = facade()) f->deleteContext();
}

}  // namespace kalvo
