/*
 * Lets a test check the order of a session's effects across several contexts, since the members it
 * builds on one Log append to that same vector as they are called. RecordingMember carries the
 * reference to the log and the mediator name; the derived classes add the interface and the text
 * of the lines. Where the session needs an answer, it comes from a fixed result or from public
 * fields that the test fills beforehand. Responders are not answered here: the one for a connect
 * is kept for the test to use, the others are dropped. Messages going the other way, into a
 * handler, are built by pushed.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "domain/Messages.gen.h"
#include "domain/Shared.gen.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/value/Coerce.h"
#include "runtime/mvc/ControllerMediator.h"

// The contexts the user session reaches, each recording what it was asked as one line of a
// shared log; the operations a member does not answer itself are recorded in a call log of its own.
namespace kalvo::sessiontest {

using Log = std::vector<std::string>;

// The simple class name of a value's object, "none" without one.
inline std::string classOf(const std::shared_ptr<Object>& o) {
    // The null check lets callers pass a failed cast or a missing content straight in and still
    // get a readable line.
    return o ? std::string(o->classInfo().simpleName()) : std::string("none");
}

// Base of the members below. It holds the log by reference and the name as a bare pointer, so both
// must outlive the member; the derived classes pass string literals as names.
class RecordingMember : public ControllerMediator {
public:
    RecordingMember(Log& log, const char* name) : log_(log), name_(name) {}
    Text getMediatorName() const override { return Text(name_); }
    // Empty, so starting or disposing a member adds no line to the log and tests see only what the
    // session asked.
    void initialize() override {}
    void dispose() override {}

protected:
    Log& log_;
    const char* name_;
};

// "com.kalvo::Alert": envelopes are made here and filed as "notice <content class>".
class PostOffice : public RecordingMember, public Recording<IMessagingPostOffice>, public IActivityEnvelopHandler {
public:
    explicit PostOffice(Log& log) : RecordingMember(log, "MessagingMediator") {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        // One object implements both interfaces, so both are listed.
        return {&IMessagingPostOffice::desc, &IActivityEnvelopHandler::desc};
    }
    // Making an envelope leaves no line; only filing it does. The content is cast from its
    // interface to Object because that is what a Value holds here.
    std::shared_ptr<NotificationEnvelope> createNotificationEnvelope(std::shared_ptr<IMessage> content) override {
        auto envelope = std::make_shared<NotificationEnvelope>();
        envelope->setContent(Value(std::dynamic_pointer_cast<Object>(content)));
        return envelope;
    }
    // A null envelope is kept in filed too and logged as "notice none", the same line as an
    // envelope without an object as content. The flag is not recorded.
    void addNotificationEnvelope(std::shared_ptr<NotificationEnvelope> envelope, bool) override {
        filed.push_back(envelope);
        log_.push_back("notice " + classOf(envelope ? envelope->content().asObject() : nullptr));
    }
    void addActivityEnvelop(std::shared_ptr<ActivityEnvelope> entry) override {
        // Logs the entry's id, not its class; a null entry gives "activity none".
        log_.push_back("activity " + (entry ? entry->id().str() : std::string("none")));
    }
    std::vector<std::shared_ptr<NotificationEnvelope>> filed;
};

// "com.kalvo::UserTaskManager".
class TaskManager : public RecordingMember, public Recording<IUserTaskManager> {
public:
    explicit TaskManager(Log& log) : RecordingMember(log, "UserTaskManager") {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IUserTaskManager::desc}; }
    // Logs the argument, which hides the field of the same name: the open task's trigger stays as
    // the test set it, so completing a task does not close it here.
    void taskCompleted(Text trigger) override { log_.push_back("taskCompleted " + trigger.str()); }
    void taskCompletedByServer(std::shared_ptr<TaskCompletedMessage> m) override {
        // A null message leaves the bare name and a trailing space, the same line as a message
        // with an empty trigger.
        log_.push_back("taskCompletedByServer " + (m ? m->trigger().str() : std::string()));
    }
    void handleFameChange(std::shared_ptr<FamePointsChangedMessage> m) override {
        log_.push_back("handleFameChange " + (m ? platform::toDisplayText(Value(m->famePoints())).str() : ""));
    }
    void handleSocialPointsChange(std::shared_ptr<SocialPointsChangedMessage> m) override {
        // Null can be told from zero: no message ends the line after the space, while zero points
        // give "handleSocialPointsChange 0".
        log_.push_back("handleSocialPointsChange " + (m ? std::to_string(m->socialPoints()) : std::string()));
    }
    void handleHelpsChange(int32_t before, int32_t after) override {
        // Old value first: a change from 2 to 3 reads "handleHelpsChange 2 3".
        log_.push_back("handleHelpsChange " + std::to_string(before) + " " + std::to_string(after));
    }
    void handleMaxHelpsChange(int32_t before, int32_t after) override {
        log_.push_back("handleMaxHelpsChange " + std::to_string(before) + " " + std::to_string(after));
    }
    // Hands out the shared dispatcher itself, so an event the test raises on events reaches
    // listeners the session added through this call.
    std::shared_ptr<EventDispatcher> dispatcher() override { return events; }
    Text currentTaskTrigger() override { return trigger; }
    // Where "openTaskChanged" is raised; the trigger of the open task (none: no task).
    std::shared_ptr<EventDispatcher> events = std::make_shared<EventDispatcher>();
    Text trigger;
};

// "com.kalvo.hlo::FunctionalItemInventoryController".
class FunctionalItems : public RecordingMember, public Recording<IFunctionalItemInventoryController> {
public:
    explicit FunctionalItems(Log& log) : RecordingMember(log, "FunctionalItemInventoryController") {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IFunctionalItemInventoryController::desc};
    }
    void incrementFunctionalItemAmount(Text sku, uint32_t amount) override {
        log_.push_back("increment " + sku.str() + " " + std::to_string(amount));
    }
    bool decrementFunctionalItemAmount(Text sku, uint32_t amount) override {
        log_.push_back("decrement " + sku.str() + " " + std::to_string(amount));
        // No stock is kept, so taking items succeeds whatever the amount and whatever was added
        // before.
        return true;
    }
};

// "com.kalvo::ErrorManager".
class ErrorManager : public RecordingMember, public Recording<IErrorManager> {
public:
    explicit ErrorManager(Log& log) : RecordingMember(log, "ErrorManagerMediator") {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IErrorManager::desc}; }
    // Only the level and the first text reach the log. The other arguments are dropped and the
    // function is not called, so nothing that waits for it goes on.
    void showErrorText(int32_t level, Text text, Text, bool, Text, Text, std::shared_ptr<Function>) override {
        log_.push_back("showErrorText " + std::to_string(level) + " " + text.str());
    }
    void showErrorCode(int32_t level, int32_t code, Value, bool) override {
        log_.push_back("showErrorCode " + std::to_string(level) + " " + std::to_string(code));
    }
};

// "com.kalvo::AvatarContest".
class AvatarContest : public RecordingMember, public IAvatarContestController {
public:
    // Unlike its neighbours this class has no Recording base: it implements the interface
    // directly, and its one operation writes to the shared log.
    explicit AvatarContest(Log& log) : RecordingMember(log, "AvatarContestController") {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IAvatarContestController::desc};
    }
    void setContestResult(std::shared_ptr<ContestResult> result) override {
        log_.push_back("setContestResult " + classOf(std::static_pointer_cast<Object>(result)));
    }
};

// A message as the messaging manager hands it to a handler: its body and its type header.
inline std::shared_ptr<platform::AsyncMessage> pushed(std::string_view type, Value body) {
    auto message = std::make_shared<platform::AsyncMessage>();
    message->body = std::move(body);
    // The type travels in the header, not in the body; Messaging::sendToUser reads the same key
    // for its line.
    message->headers->set(Text("KalvoType"), Value(Text(type)));
    return message;
}

}  // namespace kalvo::sessiontest

namespace kalvo::sessiontest {

// The messaging manager of "com.kalvo::RPCManager": connects only when told, records what is
// sent to other users as "sendToUser <receiver> <type> <body class>".
class Messaging : public RecordingMember, public Recording<IMessagingManager> {
public:
    explicit Messaging(Log& log) : RecordingMember(log, "MessagingManager") {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IMessagingManager::desc}; }
    void connectUser(std::shared_ptr<IResponder> responder) override {
        log_.push_back("connectUser");
        // Kept unanswered, so the connection stays pending until the test answers it. A second
        // connect replaces the first responder, and disconnectUser leaves it in place.
        connect = std::move(responder);
    }
    void disconnectUser(bool) override { log_.push_back("disconnectUser"); }
    void addUserHandlers(std::shared_ptr<Object>, bool) override { log_.push_back("addUserHandlers"); }
    // Overridden to do nothing, so removing handlers leaves no trace in the log.
    void removeUserHandlers(std::shared_ptr<Object>, bool) override {}
    // The message must not be null, as its header and body are read for the line. It is also kept
    // in sent, so a test can look at the body's fields and not just its class. The responder is
    // dropped unanswered.
    void sendToUser(int32_t receiver, std::shared_ptr<platform::AbstractMessage> message,
                    std::shared_ptr<IResponder>) override {
        sent.push_back(message);
        log_.push_back("sendToUser " + std::to_string(receiver) + " " +
                       platform::toDisplayText(message->header("KalvoType")).str() + " " +
                       classOf(message->body.asObject()));
    }
    void callOnUserServer(Text method, std::shared_ptr<IResponder>, Args) override {
        // Only the method name is logged; the arguments and the responder are dropped.
        log_.push_back("callOnUserServer " + method.str());
    }
    std::shared_ptr<IResponder> connect;
    std::vector<std::shared_ptr<platform::AbstractMessage>> sent;
};

// The profile cache of "com.kalvo::ProfileManager": what the test put in it; stores are
// recorded as "updateBaseProfileInfo <id> <keepBlocking>" and "updateExternalProfileInfo <id>".
class ProfileCache : public RecordingMember, public Recording<IProfileHost> {
public:
    explicit ProfileCache(Log& log) : RecordingMember(log, "ProfileHost") {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IProfileHost::desc}; }
    bool hasBaseProfileInfo(int32_t id) override { return base.count(id) > 0; }
    // Answers at once from the map, or null for an id the test did not put in. The two flags are
    // ignored, so a miss starts no loading.
    std::shared_ptr<IBaseProfileInfo> getBaseProfileInfo(int32_t id, bool, bool) override {
        auto it = base.find(id);
        return it == base.end() ? nullptr : it->second;
    }
    // Logs without touching base: a later getBaseProfileInfo still answers what the test put
    // there. The profile must not be null. Id 7 without blocking kept gives "updateBaseProfileInfo
    // 7 false".
    void updateBaseProfileInfo(std::shared_ptr<IBaseProfileInfo> p, bool keepBlocking) override {
        log_.push_back("updateBaseProfileInfo " + std::to_string(p->profileId()) + " " +
                       (keepBlocking ? "true" : "false"));
    }
    bool hasExternalProfileInfo(int32_t id) override { return external.count(id) > 0; }
    std::shared_ptr<IExternalProfileInfo> getExternalProfileInfo(int32_t id, bool, bool) override {
        auto it = external.find(id);
        return it == external.end() ? nullptr : it->second;
    }
    // As with the base profiles, external is left unchanged and a null profile is not allowed.
    void updateExternalProfileInfo(std::shared_ptr<IExternalProfileInfo> p) override {
        log_.push_back("updateExternalProfileInfo " + std::to_string(p->profileId()));
    }
    void updateOnlineStatus(std::shared_ptr<IOnlineStatus> status, bool) override {
        // Records whose status came in, not what it was, and alters no cached profile.
        log_.push_back("updateOnlineStatus " + std::to_string(status->profileId()));
    }
    // Lookups go by the key alone, so the test must file a profile under the id the session will
    // ask for; the profile's own id is not compared.
    std::map<int32_t, std::shared_ptr<BaseProfileInfo>> base;
    std::map<int32_t, std::shared_ptr<ExternalProfileInfo>> external;
};

}  // namespace kalvo::sessiontest
