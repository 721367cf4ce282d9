/*
 * Takes a request to enter a room, by id or by SKU, from the first check to the entered room. A
 * request is first rewritten and tested against the present room; then room information is asked
 * for, access is checked and a controller for the target is put into rooms_. The handover has two
 * halves: initiateRoomChange disables the present room and keeps it as lastIsrn_, and
 * commitRoomChange removes it and makes nextIsrn_ the current room. Until the commit,
 * cancelRoomChange can go back to the room that was given up. roomChangeInProgress_ spans the
 * whole path, and a new request is refused while it is set.
 */
#include "module/world2/room/controller/WorldController.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/features/FeatureHost.h"
#include "core/loader/DeviceHelper.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/utils/UserTasks.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/Messages.gen.h"
#include "domain/profile/BaseProfile.api.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/PrivilegeTest.h"
#include "domain/room/RoomDescriptionNames.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "module/world2/RoomModelSupport.h"
#include "module/world2/World2.texts.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/view/BetaWelcomeScreen.h"
#include "module/world2/room/view/ConfirmAdultWarningInfoLayer.h"
#include "platform/events/Event.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/util/ParseNumber.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/Runtime.h"
#include "runtime/context/ContextManager.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/logging/IKalvoLogger.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/logging/TimeLog.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/proxy/ObjectUtil.h"
#include "texts/Shared.texts.h"

namespace kalvo {

namespace {

using roommodel::availableContext;
using roommodel::resultOf;

// The fault code on which onRoomInfoFault tries to create the user's own first room instead of
// giving up the change.
constexpr std::string_view kRoomNotFound = "IllegalState.RoomNotFound";
constexpr std::string_view kRoomEnteredType = "com.kalvo.service.notification.UserRoomEnteredMessage";
constexpr std::string_view kModuleLoaderName = "room change";
constexpr std::string_view kEnterOwnRoomTrigger = "triggerEnterOwnRoom";

// Text tells null from empty; for room ids, names and keys both count as no value.
bool isEmpty(const Text& t) {
    return t.isNull() || t.empty();
}

// A user room: the text before the first "-" is "0".
bool isUserRoom(const Text& isrn) {
    if (isrn.isNull()) return false;
    const std::string_view v = isrn.view();
    // Without a "-" find gives npos and substr keeps the whole text. So "0-77-0" and a bare "0"
    // are user rooms, while "10-5-1" is not, because its first part is "10".
    return v.substr(0, v.find('-')) == "0";
}

// Looks at the first character alone, so no "-" or number has to follow the 1.
bool isPublicRoom(const Text& isrn) {
    return !isrn.isNull() && !isrn.view().empty() && isrn.view().front() == '1';
}

// Matches a digit, then "-" and digits, count times, from pos; the end of the match, or npos.
std::size_t matchIdFrom(std::string_view s, std::size_t pos, int groups) {
    // The kind is a single digit: "12-3-4" does not match from position 0, since a "2" stands
    // where the first "-" must be. The cast keeps isdigit defined for characters with a negative
    // value.
    if (pos >= s.size() || !std::isdigit(static_cast<unsigned char>(s[pos]))) return std::string_view::npos;
    std::size_t i = pos + 1;
    for (int g = 0; g < groups; ++g) {
        if (i >= s.size() || s[i] != '-') return std::string_view::npos;
        // Steps over the "-" and marks where the number starts, so that a "-" without a digit
        // after it is told from a number. For "1-20-3" with two groups, i goes from 1 to 4 and
        // then to 6, which is returned.
        const std::size_t digits = ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        if (i == digits) return std::string_view::npos;
    }
    return i;
}

// The room id at the start of a text: a kind digit and two or three numbers, each after a
// "-"; null without one (the rest of the text is ignored).
Text leadingRoomId(const Text& text) {
    if (text.isNull()) return Text();
    const std::string_view s = text.view();
    // The three-number form must match before the four-number form can, so it decides whether
    // there is an id. "0-12-3-4x" gives "0-12-3-4"; in "0-12-3-x" the fourth number is missing and
    // the result is "0-12-3".
    const std::size_t three = matchIdFrom(s, 0, 2);
    if (three == std::string_view::npos) return Text();
    const std::size_t four = matchIdFrom(s, 0, 3);
    return Text(s.substr(0, four == std::string_view::npos ? three : four));
}

// Both texts are set or both are null, so callers need to test just one of them.
struct CloneId {
    Text templateId;
    Text instanceId;
};

// The template and instance ids of a clone instance id (four numbers joined by "-", found
// anywhere in the id); null texts for another id.
CloneId cloneInstanceOf(const Text& isrn) {
    if (isrn.isNull()) return {};
    const std::string_view s = isrn.view();
    for (std::size_t start = 0; start < s.size(); ++start) {
        const std::size_t end = matchIdFrom(s, start, 3);
        if (end == std::string_view::npos) continue;
        const std::string_view instance = s.substr(start, end - start);
        // The template id is the instance id without its last number: "1-20-3-7" gives the
        // template "1-20-3" and the instance "1-20-3-7". The leftmost match in the text wins.
        return {Text(instance.substr(0, instance.rfind('-'))), Text(instance)};
    }
    return {};
}

// The text between the first and the last "-".
std::string ownerOf(const Text& isrn) {
    // For "0-77-0" the dashes are at 1 and 4, which gives "77". With a single dash the result is
    // empty. A four-number id such as "0-77-0-3" gives "77-0", which profileIdOf then turns down
    // because it is not a plain number.
    if (isrn.isNull()) return {};
    const std::string s = isrn.str();
    const auto first = s.find('-');
    const auto last = s.rfind('-');
    if (first == std::string::npos || last <= first) return {};
    return s.substr(first + 1, last - first - 1);
}

// A room id's owner as a profile id; nothing when it is none (empty, not digits, too large).
std::optional<int32_t> profileIdOf(const std::string& owner) {
    return parseInteger<int32_t>(owner);
}

// True when every run of digits in a room id can be read as a number the server hands out. A
// longer run is damaged data: no room is entered under such an id.
bool numbersReadable(const Text& isrn) {
    // A null id has no digits to object to and passes, as does a text without digits; whether the
    // id is usable at all is decided elsewhere.
    if (isrn.isNull()) return true;
    const std::string_view s = isrn.view();
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t i = 0; i < s.size();) {
        if (!digit(s[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < s.size() && digit(s[end])) ++end;
        // The limit is a signed 64-bit number, at most 9223372036854775807. A run of twenty nines
        // does not fit and makes the whole id unreadable.
        if (!parseInteger<int64_t>(s.substr(i, end - i))) return false;
        i = end;
    }
    return true;
}

Value textValue(std::string_view s) {
    return Value(Text(s));
}

// Prefers the text of the fault; an answer that carries no fault is shown as its own display text.
Text faultTextOf(const Value& info) {
    if (auto fault = faultOf(info)) return fault->faultString;
    return platform::toDisplayText(info);
}

std::string errorText(const std::exception_ptr& error) {
    return platform::errorMessage(error).str() + "\n" + platform::errorStackTrace(error);
}

}  // namespace

// --- construction lives in WorldControllerServices.cpp

const std::shared_ptr<IKalvoLogger>& WorldController::logger() {
    // Created on the first call and shared by all instances; the language makes the initialisation
    // of a local static thread-safe.
    static const auto log = LogUtil::getLogger("com.kalvo.module.world2::WorldController");
    return log;
}

// Answers and dialogs can arrive after the controller was disposed or has lost its facade.
// Handlers that would go on with a change ask this first.
bool WorldController::worldGone() const {
    return disposed_ || !facade();
}

// Null for an id without an entry. An entry is made by registerController and stays until
// removeController is told to drop it, so a disabled room is still found here.
std::shared_ptr<IRoomController> WorldController::controllerOf(std::string_view isrn) const {
    auto it = rooms_.find(std::string(isrn));
    return it == rooms_.end() ? nullptr : it->second;
}

// Without a signed-in user this is 0, and the ids built from it become "0-0-0"; callers need no
// separate null test.
int32_t WorldController::ownProfileId() const {
    return authUser_ ? authUser_->profileId() : 0;
}

// Prefers the bus this controller holds and falls back to the one the contexts offer at the
// moment. When neither exists, busCall drops the message.
std::shared_ptr<CallProxy> WorldController::worldBus() const {
    return worldBus_ ? worldBus_ : Contexts::available(contexts::WorldBus);
}

void WorldController::busCall(std::string_view name, std::initializer_list<Value> args) const {
    if (auto bus = worldBus()) bus->call(name, args);
}

void WorldController::showRoomChooser(std::string_view key, std::shared_ptr<Array> parameters) const {
    // Without a key the chooser is called with no arguments at all. With one it gets "world", the
    // key as the reason and the parameters or null, for example "world", "levelTooLow" and a list
    // holding 12.
    if (key.empty()) {
        busCall("showRoomChooser", {});
        return;
    }
    busCall("showRoomChooser", {textValue("world"), textValue(key),
                                parameters ? Value(std::static_pointer_cast<Object>(parameters)) : Value::null()});
}

void WorldController::setRoomStatus(std::string_view status) const {
    auto gui = guiManager_ ? guiManager_ : availableContext(contexts::GuiManager);
    if (gui) gui->as<IGuiManager>().setRoomStatus(Text(status));
}

void WorldController::showErrorText(int32_t level, const Text& text) const {
    if (auto errors = availableContext(contexts::ErrorManager)) errors->as<IErrorManager>().showErrorText(level, text);
}

// --- steps of a change

void WorldController::runChangeStep(std::string_view step, const std::function<void()>& body) {
    // Catches whatever a step throws, because an exception that got out would leave
    // roomChangeInProgress_ set and checkRoomChangePrecondition would then refuse each later
    // request. The body runs before this returns, so callers may capture local variables by
    // reference.
    try {
        body();
    } catch (...) {
        logger()->error("room change to {0} failed in {1}, cancelled: {2}",
                        {Value(nextIsrn_), textValue(step), Value(Text(errorText(std::current_exception())))});
        // The flag is tested because a step can fail after the change has ended. commitEnteredRoom
        // clears it before it enables the new room, so a later failure there is logged and the
        // user stays in the room entered.
        if (roomChangeInProgress_) cancelRoomChange(nextIsrn_);
    }
}

// Result and fault both pass through answerStep and so through runChangeStep. An exception thrown
// while an answer is handled thus cancels the change in the same way as one thrown while asking.
std::shared_ptr<IResponder> WorldController::stepResponder(
    std::string_view step, std::function<void(WorldController&, const Value&)> onResult,
    std::function<void(WorldController&, const Value&)> onFault) {
    return makeResponder(weakly(&WorldController::answerStep, std::string(step), std::move(onResult)),
                         weakly(&WorldController::answerStep, std::string(step), std::move(onFault)));
}

void WorldController::answerStep(const std::string& step, const StepHandler& handler, const Value& answer) {
    if (handler) runChangeStep(step, [&] { handler(*this, answer); });
}

// --- entry operations

void WorldController::requestRoomChange(Text roomId, bool ignoreWalkLock, bool forceCycle, bool sendNoLeave,
                                        bool sendLeaveFromController, bool ignoreCachedInstance) {
    // Forgets an earlier suggestion for this room. A caller that wants one to last has to record
    // it after this call, as suggestHloHelpWithRoomChange does.
    if (auto hlo = availableContext(contexts::HLOManager)) hlo->as<IHLOManager>().clearSuggestedHloHelp(roomId);
    if (needUCT_) {
        // A later request replaces the kept one; the answer requests it with default flags.
        tempTargetIsrn_ = roomId;
        requestClientId();
        return;
    }
    enterRoomByIdOrSku(std::move(roomId), true, ignoreWalkLock, forceCycle, sendNoLeave, sendLeaveFromController,
                       ignoreCachedInstance);
}

// Has no parameter for ignoring a cached instance and passes false, so a remembered clone instance
// may take the place of the target.
void WorldController::requestRoomChangeBySku(Text roomSku, bool ignoreWalkLock, bool forceCycle, bool sendNoLeave,
                                             bool sendLeaveFromController) {
    enterRoomByIdOrSku(std::move(roomSku), false, ignoreWalkLock, forceCycle, sendNoLeave, sendLeaveFromController,
                       false);
}

void WorldController::suggestHloHelpWithRoomChange(Text objectKey, Text roomId, bool ignoreWalkLock, bool forceCycle,
                                                   bool sendNoLeave, bool sendLeaveFromController,
                                                   bool ignoreCachedInstance) {
    // The null test matters when both ids are null: they compare equal, yet the user is in no
    // room, so this still counts as a change.
    if (roomId != currentIsrn_ || currentIsrn_.isNull()) {
        requestRoomChange(roomId, ignoreWalkLock, forceCycle, sendNoLeave, sendLeaveFromController,
                          ignoreCachedInstance);
        // Must follow requestRoomChange, which begins by clearing the suggestion for this same
        // room.
        if (auto hlo = availableContext(contexts::HLOManager))
            hlo->as<IHLOManager>().pendingSuggestedHloHelp(roomId, objectKey);
        return;
    }
    // The user is in the room already, so no change is needed. A controller that is not networked
    // has no help to point at, and nothing is recorded.
    auto networked = currentNetworked();
    if (!networked) return;
    if (auto hlo = availableContext(contexts::HLOManager))
        hlo->as<IHLOManager>().pendingSuggestedHloHelp(roomId, objectKey);
    networked->suggestHelpAtHlo(roomId);
}

// Works in three stages: it holds the request back or rewrites its target, asks whether a change
// may start, and only then touches the state of the change. A refused request therefore leaves
// currentIsrn_, the status text and roomChangeInProgress_ as they were.
void WorldController::enterRoomByIdOrSku(Text target, bool isId, bool ignoreWalkLock, bool forceCycle, bool sendNoLeave,
                                         bool sendLeaveFromController, bool ignoreCachedInstance) {
    // A link without a target is only reported to the debug view.
    if (isEmpty(target)) {
        showErrorText(ErrorLevel::DEBUG, Text("this link has no target"));
        return;
    }
    // 2. Room content is held apart before any room loads; requests wait for that, the last one wins.
    if (!hasDMZ_) {
        // Holds the seven parameters in their own order, the same order that replayArgs uses
        // below. A new parameter has to be added to both lists and to replayEntry.
        afterDMZArguments_ = ValueList{Value(target),
                                       Value(isId),
                                       Value(ignoreWalkLock),
                                       Value(forceCycle),
                                       Value(sendNoLeave),
                                       Value(sendLeaveFromController),
                                       Value(ignoreCachedInstance)};
        return;
    }
    // 3. Placeholders of the property bundles.
    if (auto properties = availableContext(contexts::PropertyManager)) {
        try {
            const Text replaced = properties->as<IPropertyManager>().replace(target);
            // A null replacement keeps the target, and an exception is logged and passed over, so
            // trouble with the bundles does not stop the entry.
            if (!replaced.isNull()) target = replaced;
        } catch (const std::exception& e) {
            logger()->warn("placeholders of {0} not replaced: {1}", {Value(target), Value(Text(e.what()))});
        }
    }
    // Fixed redirects, then a recent clone instance of the room, replace the target.
    target = roomchange::fixedRedirect(target);
    // Runs after the redirect, so the clone looked up is one of the room redirected to. The time
    // handed over comes from the same timer that rememberClone stamps its entries with, which
    // makes the two comparable.
    target = roomchange::reuseCloneInstance(isrnCloneMappings_, target, ignoreCachedInstance, loop().getTimer());
    // 6. The own first room is the room the own profile names, when it names one.
    const int32_t own = ownProfileId();
    // For the profile 77 this is "0-77-0". If the profile names another room, the target becomes
    // that one before the later tests compare it with the current room.
    const std::string ownFirst = "0-" + std::to_string(own) + "-0";
    auto profile = authUser_ ? authUser_->profile() : nullptr;
    if (target.view() == ownFirst && profile && !isEmpty(profile->isrn())) target = profile->isrn();
    // 7. The notice of activity in an own room goes once the user enters it.
    if (target.view().starts_with("0-" + std::to_string(own) + "-")) {
        // The key is the prefix directly followed by the id, such as "ROOM_ACTIVITY0-77-2". The id
        // prefix tested above ends in "-", so a room of profile 770 is not taken for one of
        // profile 77.
        const Text key("ROOM_ACTIVITY" + target.str());
        Contexts::resolve({Text(contexts::Alert)}, [key](const std::vector<Value>& proxies) {
            if (auto alert = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
                alert->as<INotificationEnvelopeRemovalWatcher>().removeNotificationEnvelope(key);
        });
    }
    // A room change that may not start now is taken up again from here.
    auto replay = std::make_shared<Function>(weakly(&WorldController::replayEntry), Text("enterRoomByIdOrSku"));
    // The target has been rewritten by now, so a replay starts from the resolved id. replayEntry
    // reads these values by position, and their order must stay the same as there.
    ValueList replayArgs{Value(target),
                         Value(isId),
                         Value(ignoreWalkLock),
                         Value(forceCycle),
                         Value(sendNoLeave),
                         Value(sendLeaveFromController),
                         Value(ignoreCachedInstance)};
    // The replay is handed on just where unsaved edits stop the change. A walk lock or another
    // change under way drops the request.
    if (!checkRoomChangePrecondition(replay, std::move(replayArgs), ignoreWalkLock, forceCycle)) return;
    // Comes after the precondition, so a refused first request does not use up the one start of
    // the alert sync.
    if (firstEnter_) {
        startAlertSync();
        firstEnter_ = false;
    }
    // 10. Re-entering the current room.
    std::shared_ptr<IRoomController> leaving;
    // leaving is set just when the target is the current room. For another target the present
    // controller stays in place until the commit, so that a cancel can return to it.
    if (!currentIsrn_.isNull() && currentIsrn_ == target) {
        leaving = controllerOf(currentIsrn_);
        auto networked = std::dynamic_pointer_cast<INetworkedRoomController>(leaving);
        // Unless the editor is on or the cycle is forced, asking for the current room does
        // nothing. The exception is a networked room that was left blacklisted; it is entered
        // again with sendNoLeave set.
        if (!features::on(features::editor) && !forceCycle) {
            if (!networked || !networked->leftBlacklisted()) return;
            sendNoLeave = true;
        }
        if (sendLeaveFromController && leaving) {
            leaving->setSendNoLeave(false);
            if (networked) networked->setTargetRoom(target);
        }
        // The callback has to be in place before removeController runs below, since the removal
        // can call it at once. It leads to oldRoomLeft, which asks for the room's information.
        if (networked) {
            networked->setLeaveCallback(weakly(&WorldController::oldRoomLeft));
        }
    }
    // 11. Set before the old controller goes, which may call back at once.
    sendNoLeave_ = sendNoLeave;
    sendLeaveFromController_ = sendLeaveFromController;
    setRoomStatus(sendNoLeave ? "reconnecting" : "changing");
    // Must be set before the step runs: runChangeStep cancels a failed step, and onRoomInfo
    // accepts an answer, only while this is set.
    roomChangeInProgress_ = true;
    runChangeStep("the accepted request", [&] {
        if (leaving) {
            // The id is copied because the next line clears the member. Clearing it is needed:
            // onRoomInfo would otherwise see information for the current room and end the change
            // as already done.
            const Text isrn = currentIsrn_;
            currentIsrn_ = Text();
            // The entry is not dropped, so rooms_ keeps owning the controller while its leave is
            // still under way. registerController later overwrites the entry with the new
            // controller.
            removeController(isrn, false, true);
            // A controller without a leave callback has left once it is removed.
            if (!std::dynamic_pointer_cast<INetworkedRoomController>(leaving)) requestInfoForNewRoom(true, isrn);
            // A networked controller goes on through its leave callback; asking here as well would
            // request the information twice.
            return;
        }
        requestInfoForNewRoom(isId, target);
    });
}

// Answers whether a change may start now and changes no state of the change itself. ignoreWalkLock
// lifts just the first test and forceCycle just the second; neither gets past a change already
// under way. With no current controller the first two tests do not apply.
bool WorldController::checkRoomChangePrecondition(std::shared_ptr<Function> replay, ValueList replayArgs,
                                                  bool ignoreWalkLock, bool forceCycle, bool suppressRoomStatus,
                                                  std::shared_ptr<Function> callbackSaveStarted) {
    auto current = currentIsrn_.isNull() ? nullptr : controllerOf(currentIsrn_);
    // 1. The walk lock.
    if (current && !current->isRoomChangeAccepted() && !ignoreWalkLock) return false;
    // 2. Unsaved edits.
    if (auto networked = std::dynamic_pointer_cast<INetworkedRoomController>(current); networked && !forceCycle) {
        if (auto room = networked->room(); room && room->hasChanges()) {
            // The reminder takes the replay with its arguments, so the request can be taken up
            // again after the user's answer; for now the request counts as refused.
            room->showRoomSaveReminder(std::move(replay), std::move(replayArgs), suppressRoomStatus,
                                       std::move(callbackSaveStarted));
            return false;
        }
    }
    // 3. Another room change under way.
    return !roomChangeInProgress_;
}

// --- room information

void WorldController::requestInfoForNewRoom(bool isId, Text text) {
    if (worldGone()) {
        cancelRoomChange(text);
        return;
    }
    if (isId) {
        // A text without "-" cannot be a room id, so the room that the profile names as its target
        // is used. Without a profile the text becomes null and the change is cancelled below.
        if (isEmpty(text) || text.view().find('-') == std::string_view::npos) {
            auto profile = authUser_ ? authUser_->profile() : nullptr;
            text = profile ? profile->targetIsrn() : Text();
        }
        // Keeps the full text, while the service is asked for the leading id alone. It is set
        // before askRoomInfo, whose failure paths cancel whatever nextIsrn_ names; proceedRoomInfo
        // later replaces it with the id from the answer.
        nextIsrn_ = text;
        const Text leading = leadingRoomId(text);
        if (leading.isNull()) {
            cancelRoomChange(text);
            return;
        }
        askRoomInfo(leading);
        return;
    }
    if (isEmpty(text)) {
        cancelRoomChange(text);
        return;
    }
    // A room id is asked for as it is; anything else names a user's first room.
    Text leading = leadingRoomId(text);
    if (!leading.isNull()) {
        nextIsrn_ = text;
    } else {
        // "77" becomes "0-77-0" and is asked for. A name such as "anna" becomes "0-anna-0", in
        // which no id is found, so the change is cancelled below.
        nextIsrn_ = Text("0-" + text.str() + "-0");
        leading = leadingRoomId(nextIsrn_);
    }
    if (leading.isNull()) {
        cancelRoomChange(nextIsrn_);
        return;
    }
    askRoomInfo(leading);
}

void WorldController::askRoomInfo(const Text& leadingId) {
    auto rpc = rpcManager_ ? rpcManager_ : availableContext(contexts::RPCManager);
    auto service = rpc ? std::dynamic_pointer_cast<RoomManagementService>(
                             rpc->as<IRPCManager>().getRemoteService(Text(RoomManagementService::NAME)))
                       : nullptr;
    // Also reached when the manager returns a service of another type, because the cast then gives
    // null. Without the cancel the change would wait for an answer that cannot come.
    if (!service) {
        logger()->error("no RoomManagementService to ask for room {0}", {Value(leadingId)});
        cancelRoomChange(nextIsrn_);
        return;
    }
    service->getRoomInfo(
        stepResponder(
            "the room information", [](WorldController& self, const Value& answer) { self.onRoomInfo(answer); },
            [](WorldController& self, const Value& info) { self.onRoomInfoFault(info); }),
        leadingId);
}

void WorldController::onRoomInfo(const Value& answer) {
    // The change may have been cancelled while the question was out; a late answer must not start
    // it again.
    if (!roomChangeInProgress_ || worldGone()) return;
    auto info = resultOf(answer).as<RoomInfo>();
    if (!info) {
        logger()->warn("room information for {0} is no room information", {Value(nextIsrn_)});
        cancelRoomChange(nextIsrn_);
        return;
    }
    // Tested before the id is stored or gets a controller, so a damaged id leaves no trace in
    // rooms_ or the history.
    if (!numbersReadable(info->isrn())) {
        logger()->warn("room information for {0} names the room {1}, whose numbers cannot be read",
                       {Value(nextIsrn_), Value(info->isrn())});
        cancelRoomChange(nextIsrn_);
        return;
    }
    // Information for the room the user is in ends the change.
    if (!currentIsrn_.isNull() && info->isrn() == currentIsrn_) {
        // The room named is the one the user is in. The last argument keeps its controller from
        // being removed, and the second keeps the chooser closed.
        cancelRoomChange(currentIsrn_, true, true);
        return;
    }
    // Someone else's adult room shows its notice first.
    if (info->adultContent() && info->owner() != ownProfileId()) {
        // The change stays open while the notice is shown; its confirm or cancel handler carries
        // it on or ends it.
        showAdultLayer(info);
        return;
    }
    proceedRoomInfo(info);
}

void WorldController::onRoomInfoFault(const Value& info) {
    if (worldGone()) return;
    showErrorText(ErrorLevel::DEBUG, Text("SHOW_DEBUG_INFO\n" + faultTextOf(info).str()));
    // Copied because the handlers below run later, when nextIsrn_ may name another room.
    const Text target = nextIsrn_;
    const std::string ownFirst = "0-" + std::to_string(ownProfileId()) + "-0";
    // A missing own first room is created and then asked for again, within the same change. For
    // another room, or for another fault, the change ends.
    if (faultCodeOf(info) == kRoomNotFound && target.view() == ownFirst) {
        auto responder = stepResponder(
            "the own first room's creation",
            [target](WorldController& self, const Value&) {
                if (!self.worldGone()) self.askRoomInfo(target);
            },
            // The change ends as any other failed entry does.
            [target](WorldController& self, const Value&) { self.cancelRoomChange(target); });
        auto creation = roomCreation();
        if (!creation) {
            // Sending the fault through the responder reuses its cancel path, guarded like an
            // answer from the service.
            responder->fault(Value());
            return;
        }
        creation->createInitialUserRoom(responder, 0);
        return;
    }
    cancelRoomChange(target);
    // After the cancel the user is offered something in place of the room: the chooser for a
    // public room, otherwise the stage view of the owner. For "0-77-2" that is the stage view of
    // 77.
    if (isPublicRoom(target)) {
        showRoomChooser();
        return;
    }
    if (auto hlo = availableContext(contexts::HLOManager)) hlo->as<IHLOManager>().clearSuggestedHloHelp(target);
    // A room id whose owner is no profile id has no stage view to open.
    const auto ownerId = profileIdOf(ownerOf(target));
    if (!ownerId) return;
    Contexts::resolve({Text(contexts::StageView)}, [owner = *ownerId](const std::vector<Value>& proxies) {
        if (auto stage = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
            stage->as<IStageView>().openStageView(owner);
    });
}

// --- adult content

void WorldController::showAdultLayer(std::shared_ptr<RoomInfo> info) {
    // Takes away an earlier notice first, so that adultLayer_ and its listeners belong to one
    // dialog.
    closeAdultLayer();
    auto layer = std::make_shared<ConfirmAdultWarningInfoLayer>();
    layer->setInfoType(Text(ConfirmAdultWarningInfoLayer::INFO_TYPE_CONFIRM));
    layer->setRoomInfo(info);
    layer->setIsrn(info->isrn());
    adultLayer_ = layer;
    adultLayerListeners_.push_back(layer->addEventListener(Text(ConfirmAdultWarningInfoLayer::CLICK_EVENT_CONFIRM),
                                                           weakly(&WorldController::adultWarningConfirmed)));
    adultLayerListeners_.push_back(layer->addEventListener(Text(ConfirmAdultWarningInfoLayer::CLICK_EVENT_CANCEL),
                                                           weakly(&WorldController::adultWarningCancelled)));
    auto gui = guiManager_ ? guiManager_ : availableContext(contexts::GuiManager);
    if (gui) gui->as<IGuiManager>().addModalDialog(layer);
}

void WorldController::adultWarningConfirmed() {
    if (!adultLayer_) return;
    runChangeStep("the adult warning's confirmation", [&] {
        // Read before closeAdultLayer, which empties adultLayer_. If the change has ended
        // meanwhile, the confirmation just closes the dialog.
        auto confirmed = adultLayer_->roomInfo();
        closeAdultLayer();
        if (roomChangeInProgress_ && !worldGone() && confirmed) proceedRoomInfo(confirmed);
    });
}

void WorldController::adultWarningCancelled() {
    if (!adultLayer_) return;
    runChangeStep("the adult warning's cancel", [&] {
        closeAdultLayer();
        // Names the current room but forbids the removal of its controller, so the user stays
        // where they are. With no room to stay in, the chooser opens.
        cancelRoomChange(currentIsrn_, false, true);
    });
}

void WorldController::closeAdultLayer() {
    adultLayerListeners_.clear();
    // The layer is taken out of the member before the dialog is removed. A call that comes back
    // here during the removal finds no layer and returns.
    auto layer = std::move(adultLayer_);
    adultLayer_.reset();
    if (!layer) return;
    auto gui = guiManager_ ? guiManager_ : availableContext(contexts::GuiManager);
    if (gui) gui->as<IGuiManager>().removeModalDialog(layer);
}

// This warning stands apart from a room change: it reads and sets none of the change's state.
// Several can be open at once, each kept in adultConfirmLayers_ together with its own listeners.
// onConfirm may be null; the answer then just closes the layer.
void WorldController::addAdultWarningLayer(std::shared_ptr<Function> onConfirm) {
    auto layer = std::make_shared<ConfirmAdultWarningInfoLayer>();
    layer->setInfoType(Text(ConfirmAdultWarningInfoLayer::INFO_TYPE_CONFIRM_BEFORE_START));
    std::vector<Subscription> subs;
    subs.push_back(
        layer->addEventListener(Text(ConfirmAdultWarningInfoLayer::CLICK_EVENT_CONFIRM), [onConfirm](Event& event) {
            if (!onConfirm) return;
            // The argument list points at this local value, so it holds for the length of the call
            // and no longer.
            const Value arg(event.shared_from_this());
            onConfirm->call(Args(&arg, 1));
        }));
    // The layer goes once answered: declined, nothing starts; confirmed, it goes even when the
    // caller is gone meanwhile and cannot remove it.
    for (const char* answer :
         {ConfirmAdultWarningInfoLayer::CLICK_EVENT_CONFIRM, ConfirmAdultWarningInfoLayer::CLICK_EVENT_CANCEL})
        subs.push_back(layer->addEventListener(Text(answer),
                                               weakly(&WorldController::closeAdultWarningLayer,
                                                      static_cast<const ConfirmAdultWarningInfoLayer*>(layer.get()))));
    adultConfirmLayers_.emplace_back(layer, std::move(subs));
    auto gui = guiManager_ ? guiManager_ : availableContext(contexts::GuiManager);
    if (gui) gui->as<IGuiManager>().addModalDialog(layer);
}

// The pointer serves for comparison and is not dereferenced, so an answer for a layer that is
// already gone simply finds no match.
void WorldController::closeAdultWarningLayer(const ConfirmAdultWarningInfoLayer* layer) {
    for (const auto& [shown, subs] : adultConfirmLayers_)
        if (shown.get() == layer) {
            // The callee takes its pointer by value. That copy keeps the layer alive while the
            // entry that shown refers to is erased, and the loop must end here because the erase
            // invalidates it.
            removeAdultWarningLayer(shown);
            return;
        }
}

void WorldController::removeAdultWarningLayer(std::shared_ptr<platform::IFlexDisplayObject> layer) {
    for (auto it = adultConfirmLayers_.begin(); it != adultConfirmLayers_.end(); ++it) {
        // Converted to the interface type before comparing, since a base part of an object can
        // have another address than the object itself.
        if (static_cast<platform::IFlexDisplayObject*>(it->first.get()) != layer.get()) continue;
        adultConfirmLayers_.erase(it);
        break;
    }
    auto gui = guiManager_ ? guiManager_ : availableContext(contexts::GuiManager);
    // Reached even when the list had no entry, so a caller can have a layer's dialog removed
    // whether or not it was still listed.
    if (gui && layer) gui->as<IGuiManager>().removeModalDialog(layer);
}

// --- access checks

bool WorldController::holdsPrivilege(const RoomInfo& info, std::string_view name) const {
    // A right counts when the room grants it or when the user holds it personally; either is
    // enough.
    if (PrivilegeTest::listHolds(info.privileges().get(), name)) return true;
    return authUser_ && authUser_->hasIntristicPrivilege(Text(name));
}

bool WorldController::hasPrivilegeInCurrentRoom(Text privilege) {
    // Without a current room, its controller or its information the answer is false.
    auto current = currentIsrn_.isNull() ? nullptr : controllerOf(currentIsrn_);
    auto info = current ? current->roomInfo() : nullptr;
    return info && holdsPrivilege(*info, privilege.view());
}

void WorldController::applyRoomName(RoomInfo& info) {
    std::shared_ptr<BaseRoomDescription> description;
    if (auto cache = availableContext(contexts::ProfileManager)) {
        // The description is a convenience: if it cannot be read, the entry goes on without it and
        // just the room information gets the name.
        try {
            auto host = cache->as<IProfileHost>();
            if (host.hasBaseRoomDescription(info.isrn())) description = host.getBaseRoomDescription(info.isrn());
        } catch (const std::exception& e) {
            logger()->debug("no room description for {0}: {1}", {Value(info.isrn()), Value(Text(e.what()))});
        }
    }
    if (description) description->setTemplateName(info.templateName());
    const CloneId clone = cloneInstanceOf(info.isrn());
    if (clone.instanceId.isNull()) {
        if (description) description->setName(info.name());
        return;
    }
    // A clone without a template name keeps the name the server sent, as a room that is no clone
    // does.
    if (isEmpty(info.templateName())) {
        if (description) description->setName(info.name());
        return;
    }
    std::string name = info.templateName().str();
    const Text region = texts::toolbar::roomRegion();
    // The last number of the instance id: "7" for "1-20-3-7". shownInstanceNumber turns it into
    // the number put into the name.
    const std::string instance = clone.instanceId.str().substr(clone.instanceId.str().rfind('-') + 1);
    const std::string number = RoomDescriptionNames::shownInstanceNumber(instance);
    auto replaceAll = [&name](const std::string& from, const std::string& to) {
        // The search goes on behind the inserted text. If a region name contained the placeholder
        // itself, starting again at pos would replace it without end.
        for (auto pos = name.find(from); pos != std::string::npos; pos = name.find(from, pos + to.size()))
            name.replace(pos, from.size(), to);
    };
    replaceAll("%1$s", region.isNull() ? std::string() : region.str());
    replaceAll("%2$s", number);
    // The information gets the finished name too, so later readers of it, such as the history, see
    // no placeholders.
    info.setName(Text(name));
    if (description) description->setName(Text(name));
}

// Decides whether the user may enter, after the adult notice if there was one. Each refusal ends
// the change through cancelRoomChange and returns; if nothing refuses, a controller is created and
// the change stays open for initiateRoomChange and commitRoomChange.
void WorldController::proceedRoomInfo(std::shared_ptr<RoomInfo> info) {
    // The cached room description takes the room's name, and its id becomes the room being entered.
    applyRoomName(*info);
    nextIsrn_ = info->isrn();
    const Text isrn = info->isrn();
    // 3. A level not known yet does not keep the user out.
    if (info->requiredLevel() > 0) {
        std::shared_ptr<IBaseProfileInfo> own;
        if (auto cache = availableContext(contexts::ProfileManager)) {
            own = readOr([&] { return cache->as<IProfileHost>().getBaseProfileInfo(ownProfileId()); }, nullptr);
        }
        if (own && static_cast<int64_t>(info->requiredLevel()) > own->level()) {
            // With a required level of 12 and a level of 9 the chooser opens with "levelTooLow"
            // and 12; a level of 12 gets in. The cancel below is told not to open the chooser,
            // which would otherwise come up a second time without the reason.
            showRoomChooser("levelTooLow", makeArray({Value::fromUint(info->requiredLevel())}));
            cancelRoomChange(isrn, true);
            return;
        }
    }
    // Marked before the controller is made, because the history step and registerController ask
    // isLocal to treat this room apart.
    if (isrn == LOCAL_ROOM) info->setIsLocal(true);
    // The room the user is in is not entered again.
    if (!currentIsrn_.isNull() && isrn == currentIsrn_ && !features::on(features::isAir)) {
        cancelRoomChange(isrn, true, true);
        return;
    }
    // With no room yet, the world becomes the room's world.
    if (authUser_ && isEmpty(authUser_->currentRoom())) busCall("changeWorld", {Value::fromUint(info->worldId())});
    // 8. Age.
    if (!holdsPrivilege(*info, "OVERRIDE_BARRIERS") && !holdsPrivilege(*info, "OVERRIDE_AGE_RESTRICTIONS")) {
        auto profile = authUser_ ? authUser_->profile() : nullptr;
        // An unknown age counts as 0, so a room with a minimum age refuses it, while a maximum age
        // does not.
        const uint32_t age = profile ? profile->age() : 0;
        // A limit of 0 means no limit, and the limits themselves are allowed. With a minimum of
        // 16, age 15 gives "toYoung" and 16 passes; with a maximum of 18, age 19 gives "toOld".
        const char* key = nullptr;
        if (info->minAge() > 0 && age < info->minAge())
            key = "toYoung";
        else if (info->maxAge() > 0 && age > info->maxAge())
            key = "toOld";
        if (key) {
            showRoomChooser(key);
            cancelRoomChange(isrn, true);
            return;
        }
    }
    // 9. The first required right the user lacks decides.
    if (!holdsPrivilege(*info, "OVERRIDE_BARRIERS") && info->requiredPrivileges()) {
        for (const Value& entry : info->requiredPrivileges()->items()) {
            const Text name = platform::coerceText(entry);
            // Blank entries are skipped instead of being taken for a right that nobody holds.
            if (isEmpty(name) || holdsPrivilege(*info, name.view())) continue;
            if (name == "USE_VIP_CONTENT") {
                // The cancel comes first and is kept from opening the chooser, so that it opens
                // once, with the reason.
                cancelRoomChange(isrn, true);
                showRoomChooser("RoomRestrictionVIP");
            } else if (name == "USEPREMIUMCONTENT") {
                // The current room is bound here, before the cancel below can restore another one.
                // billingClosed uses it to tell whether the user had a room when the change was
                // refused.
                if (features::on(features::billing)) {
                    Contexts::resolve({Text(contexts::Billing)},
                                      weakly(&WorldController::billingResolved, isrn, currentIsrn_));
                }
                cancelRoomChange(isrn, true);
            } else {
                Text text = texts::world::privilegesMissing();
                // Falls back to the English wording, so that the warning is not shown blank when
                // the translation is missing.
                if (isEmpty(text)) text = Text(texts::world::privilegesMissing.english);
                showErrorText(ErrorLevel::WARNING, text);
                cancelRoomChange(isrn);
            }
            return;
        }
    }
    // A local room and a room of this world each have their own controller.
    if (isrn == LOCAL_ROOM) {
        createLocalController(info);
        return;
    }
    if (info->isWorld2()) {
        createWorld2RoomController(info);
        return;
    }
    // 12. No controller enters such a room: the change ends instead of staying open for good.
    logger()->warn("room {0} cannot be entered by this client", {Value(isrn)});
    cancelRoomChange(isrn);
}

void WorldController::billingResolved(const Text& isrn, const Text& fromIsrn, const std::vector<Value>& proxies) {
    auto billing = proxies.empty() ? nullptr : proxies.front().as<CallProxy>();
    if (billing && !worldGone()) handleBillingResolved(billing, isrn, fromIsrn);
}

void WorldController::handleBillingResolved(const std::shared_ptr<CallProxy>& billing, Text isrn, Text fromIsrn) {
    auto onCharge = std::make_shared<Function>(weakly(&WorldController::chargedForRoom, isrn));
    auto onClose = std::make_shared<Function>(weakly(&WorldController::billingClosed, fromIsrn));
    billing->as<IBilling>().showBillingScreen(onCharge, onClose);
}

Value WorldController::chargedForRoom(const Text& isrn) {
    // A paid entry starts as a new request with default flags; the information is fetched again
    // and the rights are checked afresh.
    if (!worldGone()) requestRoomChange(isrn);
    return Value();
}

Value WorldController::billingClosed(const Text& fromIsrn) {
    // A user who came from a room is still there and needs nothing more. One who had no room gets
    // the chooser when the billing screen closes.
    if (!worldGone() && fromIsrn.isNull()) showRoomChooser();
    return Value();
}

// The second half of entering the current room again: the request waited until the old controller
// reported that it had left.
void WorldController::oldRoomLeft(bool byId, Text isrn) {
    runChangeStep("the old room's leave", [&] { requestInfoForNewRoom(byId, isrn); });
}

Value WorldController::replayEntry(Args args) {
    // The seven values are read by position in the order enterRoomByIdOrSku wrote them; a shorter
    // list is ignored. The replay passes through the precondition again, since the state may have
    // changed while it waited.
    if (worldGone() || args.size() < 7) return Value();
    enterRoomByIdOrSku(platform::coerceText(args[0]), platform::toBoolean(args[1]), platform::toBoolean(args[2]),
                       platform::toBoolean(args[3]), platform::toBoolean(args[4]), platform::toBoolean(args[5]),
                       platform::toBoolean(args[6]));
    return Value();
}

// --- per-room controllers

std::shared_ptr<IRoomController> WorldController::createLocalController(std::shared_ptr<RoomInfo> roomInfo) {
    return registerController(false, std::move(roomInfo));
}

std::shared_ptr<IRoomController> WorldController::createWorld2RoomController(std::shared_ptr<RoomInfo> roomInfo) {
    return registerController(true, std::move(roomInfo));
}

// Makes the controller, enters it in rooms_ and registers it with the facade. If one of these
// fails, the change is cancelled and null is returned, so a caller that gets a controller knows it
// is registered.
std::shared_ptr<IRoomController> WorldController::registerController(bool networked, std::shared_ptr<RoomInfo> info) {
    if (!info) return nullptr;
    const Text isrn = info->isrn();
    // The room being left, unless it is a local one.
    Text fromIsrn;
    if (auto current = currentIsrn_.isNull() ? nullptr : controllerOf(currentIsrn_)) {
        auto currentInfo = current->roomInfo();
        if (currentInfo && !currentInfo->isLocal()) fromIsrn = currentIsrn_;
    }
    auto controller = makeController(networked, info, fromIsrn);
    auto member = std::dynamic_pointer_cast<IControllerMediator>(controller);
    if (!controller || !member) {
        logger()->error("no room controller for {0}", {Value(isrn)});
        cancelRoomChange(isrn);
        return nullptr;
    }
    // Entered before the registration, so that controllerOf finds the controller while
    // registerMediator is still running.
    rooms_[isrn.str()] = controller;
    try {
        facade()->registerMediator(member);
    } catch (const std::exception& e) {
        logger()->error("room controller for {0} not registered: {1}", {Value(isrn), Value(Text(e.what()))});
        // Dropped before the cancel. endCancelledChange then finds no controller under this id and
        // does not try to remove a mediator that was not registered.
        rooms_.erase(isrn.str());
        cancelRoomChange(isrn);
        return nullptr;
    }
    return controller;
}

void WorldController::removeController(const Text& isrn, bool dropEntry, bool logErrors) {
    auto facade = this->facade();
    const Text name(std::string(CONTROLLER_PREFIX) + isrn.str());
    if (facade) {
        try {
            // Looks the mediator up first, so removing a controller that is already gone is no
            // error.
            if (facade->retrieveMediator(name)) facade->removeMediator(name);
        } catch (...) {
            if (logErrors)
                logger()->error("removing {0} failed: {1}",
                                {Value(name), Value(Text(errorText(std::current_exception())))});
        }
    }
    // Runs even if the removal threw, so a controller that fails on its way out does not stay in
    // rooms_.
    if (dropEntry) rooms_.erase(isrn.str());
}

// --- the change's end

void WorldController::initiateRoomChange() {
    runChangeStep("the target room's start", [this] { giveUpCurrentRoom(); });
}

void WorldController::giveUpCurrentRoom() {
    if (!isEmpty(currentIsrn_)) {
        // Must be sent while currentIsrn_ still names the old room. The controller is just
        // disabled and keeps its entry in rooms_, which is what lets a cancel enable it again.
        busCall("changeRoom", {Value(currentIsrn_), Value(nextIsrn_)});
        if (auto current = controllerOf(currentIsrn_)) current->disable();
    }
    // From here until the commit or a cancel, currentIsrn_ is null and lastIsrn_ names the way
    // back. In a first entry both are null.
    lastIsrn_ = currentIsrn_;
    currentIsrn_ = Text();
}

void WorldController::rememberClone(const Text& isrn) {
    const CloneId clone = cloneInstanceOf(isrn);
    if (clone.instanceId.isNull()) return;
    // Entering "1-20-3-7" stores it under "1-20-3" with the present time, in place of an earlier
    // instance. Ids that are no clone instance leave the map alone.
    isrnCloneMappings_[clone.templateId.str()] = {clone.instanceId, loop().getTimer()};
}

void WorldController::commitRoomChange() {
    runChangeStep("the room's entry", [this] { commitEnteredRoom(); });
}

// Runs under runChangeStep. A failure before roomChangeInProgress_ is cleared cancels the change;
// a later one leaves the user in the new room.
void WorldController::commitEnteredRoom() {
    if (worldGone()) return;
    auto gui = guiManager_ ? guiManager_ : availableContext(contexts::GuiManager);
    if (gui) gui->as<IGuiManager>().closeWrappedExternalClips();
    // The room left is remembered as a clone instance.
    rememberClone(lastIsrn_);
    // The last room's controller leaves its room and goes.
    if (auto last = lastIsrn_.isNull() ? nullptr : controllerOf(lastIsrn_)) {
        // The leave has to come before the removal, because it needs the controller. When the
        // current room is entered again, lastIsrn_ is null and this is skipped, as the old
        // controller was removed at the start.
        last->leaveRoom(nextIsrn_, sendNoLeave_, true);
        removeController(lastIsrn_, true, true);
    }
    // The room entered becomes the current one and hands on the messages held meanwhile.
    currentIsrn_ = nextIsrn_;
    // Cleared before enable, so a room change that the new room asks for while it is being enabled
    // is not refused as a second one.
    roomChangeInProgress_ = false;
    auto current = controllerOf(currentIsrn_);
    if (current) current->enable();
    // 5. History: newest first, one entry per room id.
    auto info = current ? current->roomInfo() : nullptr;
    // The copy is a snapshot for the notice sent at the end, while the history takes the original.
    // If copying throws or yields another type, the original serves for both.
    std::shared_ptr<RoomInfo> copy = info;
    if (info) {
        try {
            copy = ObjectUtil::getInstance().copyObject(Value(std::static_pointer_cast<Object>(info))).as<RoomInfo>();
            if (!copy) copy = info;
        } catch (const std::exception& e) {
            logger()->warn("room information of {0} not copied: {1}", {Value(currentIsrn_), Value(Text(e.what()))});
        }
        auto& items = historyData_->items();
        // Runs from the end because removeItemAt shifts the entries behind it; the indexes still
        // to come stay valid. With three entries i is 2, 1, 0, and an empty list is not entered.
        for (std::size_t i = items.size(); i-- > 0;) {
            auto entry = items[i].as<RoomInfo>();
            if (entry && entry->isrn() == info->isrn()) historyData_->removeItemAt(i);
        }
        historyData_->addItemAt(Value(std::static_pointer_cast<Object>(info)), 0);
    }
    // The room status says the room was entered, unless it shows a fix.
    if (gui) {
        auto guiStub = gui->as<IGuiManager>();
        if (guiStub.getRoomStatus() != "fixing") guiStub.setRoomStatus(Text("roomEntered"));
    }
    // 7. The first room that is not local.
    if (!firstRoomEntered_ && info && !info->isLocal()) {
        if (gui) gui->as<IGuiManager>().showModuleLoader(Text(kModuleLoaderName));
        // Set before the event goes out, so a listener that leads to another commit does not run
        // the first-entry steps twice.
        firstRoomEntered_ = true;
        facade()->dispatchEvent(std::make_shared<Event>(Text("firstRoomEnter")));
        const Text showEvent = facade()->getParameter(Text("showEvent"));
        if (!isEmpty(showEvent)) {
            const int32_t eventId = platform::toInt32(Value(showEvent));
            Contexts::resolve({Text(contexts::Events)}, [eventId](const std::vector<Value>& proxies) {
                if (auto events = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
                    events->as<IEvents>().openEventDetails(eventId);
            });
        }
        // Uses the name the loader was shown under; the two calls must keep the same name to
        // belong together.
        if (gui) gui->as<IGuiManager>().hideModuleLoaderWhenComplete(Text(kModuleLoaderName));
        if (features::on(features::mobile) && DeviceHelper::isIphone()) showBetaWelcome();
    }
    // The change is done; the room entered is remembered as a clone instance.
    lastIsrn_ = Text();
    rememberClone(nextIsrn_);
    // 9. A failing task manager must not keep the entry from completing: it is logged.
    if (currentIsrn_.view() == "0-" + std::to_string(ownProfileId()) + "-0") {
        if (Contexts::has(contexts::UserTaskManager))
            reportUserTask(kEnterOwnRoomTrigger, "WorldController", TaskFailure::log);
    }
    // There is no copy when the room has no controller or no information, and then no notice is
    // sent.
    if (copy) sendRoomEnteredNotice(*copy);
    // The time log notes how long the entry took.
    char seconds[32];
    // The timer counts milliseconds: a start at 3000 and an entry at 15500 give "12.5". snprintf
    // cuts a longer text to the buffer instead of overrunning it.
    std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(loop().getTimer() - inited_) / 1000.0);
    TimeLog::log(std::string("room enter complete after ") + seconds);
}

void WorldController::sendRoomEnteredNotice(const RoomInfo& info) {
    // Tells an absent owner that someone is in their room: it goes on just for a user room whose
    // information counts no users.
    if (!isUserRoom(currentIsrn_) || info.totalUserCount() != 0) return;
    const auto ownerId = profileIdOf(ownerOf(currentIsrn_));
    // The user's own room needs no notice, and an owner that is no profile id cannot be written
    // to. For "0-77-2" the notice goes to 77, unless that is the user.
    if (!ownerId || *ownerId == ownProfileId()) return;
    const int32_t owner = *ownerId;
    auto notice = std::make_shared<UserRoomEnteredMessage>();
    notice->setSenderId(ownProfileId());
    notice->setName(authUser_ ? authUser_->name() : Text());
    notice->setIsrn(currentIsrn_);
    auto message = std::make_shared<platform::AsyncMessage>();
    message->body = Value(std::static_pointer_cast<Object>(notice));
    message->setHeader("KalvoType", textValue(kRoomEnteredType));
    auto rpc = rpcManager_ ? rpcManager_ : availableContext(contexts::RPCManager);
    if (rpc) rpc->as<IMessagingManager>().sendToUser(owner, message, std::make_shared<FireAndForgetResponder>());
}

// Ends the change even if undoing it throws. The id is taken by value because callers pass members
// such as currentIsrn_, which the undoing itself rewrites.
void WorldController::cancelRoomChange(Text nonavailableRoom, bool doNotShowChooser, bool noTrgDestruction) {
    try {
        endCancelledChange(nonavailableRoom, doNotShowChooser, noTrgDestruction);
    } catch (...) {
        // A neighbour that fails while it is told must not keep the change open.
        lastIsrn_ = Text();
        roomChangeInProgress_ = false;
        logger()->error("cancelling the room change to {0} failed, the change is ended: {1}",
                        {Value(nonavailableRoom), Value(Text(errorText(std::current_exception())))});
    }
}

void WorldController::endCancelledChange(const Text& nonavailableRoom, bool doNotShowChooser, bool noTrgDestruction) {
    // 1. A clone instance that cannot be entered is not led to again.
    const CloneId clone = cloneInstanceOf(nonavailableRoom);
    if (!clone.templateId.isNull()) isrnCloneMappings_.erase(clone.templateId.str());
    // 2. Back to the room that was given up.
    if (currentIsrn_.isNull()) {
        // Applies when the current room was given up already. A change cancelled earlier still has
        // its currentIsrn_ and skips this block, since its controller was not disabled.
        if (auto last = lastIsrn_.isNull() ? nullptr : controllerOf(lastIsrn_)) last->disable();
        currentIsrn_ = lastIsrn_;
        // Without a room to return to, the user gets the chooser, unless the caller has shown one
        // or offers something else.
        if (currentIsrn_.isNull() && !doNotShowChooser) showRoomChooser();
        if (auto restored = currentIsrn_.isNull() ? nullptr : controllerOf(currentIsrn_)) restored->enable();
    }
    // The room that could not be entered loses its controller, unless told otherwise.
    if (!nonavailableRoom.isNull() && !noTrgDestruction && controllerOf(nonavailableRoom.view()))
        removeController(nonavailableRoom, true, true);
    // The change ends; the world bus hears that it was cancelled.
    lastIsrn_ = Text();
    // Cleared before the bus is told, so a listener may ask for another room straight from the
    // message.
    roomChangeInProgress_ = false;
    busCall("roomChangeCanceled", {Value(nonavailableRoom)});
    // Replaces the "changing" or "reconnecting" that the request set, also when the user ends up
    // in no room.
    setRoomStatus("roomEntered");
}

}  // namespace kalvo
