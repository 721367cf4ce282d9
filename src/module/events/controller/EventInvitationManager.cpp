/*
 * Sends up to three invitation calls for one event and folds their answers into a single result
 * event. Each part raises the number of expected answers before its call goes out, and each answer
 * raises the received number and, on a fault, notes the part's failure key. Once received reaches
 * expected, the keys are dispatched. The counters and the key list belong to the current run, and
 * a new run resets them.
 */
#include "module/events/controller/EventInvitationManager.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ErrorLevel.h"
#include "uikit/model/ExternPersonData.h"

namespace kalvo {

namespace {

Text faultMessage(const Value& fault) {
    if (auto event = fault.as<platform::FaultEvent>(); event && event->fault) return event->fault->faultString;
    return platform::toDisplayText(fault);
}

}  // namespace

// Starts a new run, so answers still due from an earlier one no longer count. If run 1 sent two
// calls and this is called again, run_ becomes 2 and both late answers fail the s.run_ == run
// test, leaving the fresh counters untouched.
void EventInvitationManager::invite(double eventId, bool inviteAllFriends,
                                    const std::vector<std::shared_ptr<IBaseProfileInfo>>& members,
                                    const std::vector<std::shared_ptr<ExternPersonData>>& externUsers) {
    eventId_ = platform::toInt32(Value(eventId));
    expected_ = 0;
    received_ = 0;
    failed_.clear();
    const uint64_t run = ++run_;
    auto self = platform::weakOf(this);
    // Each answer counts only for the run that sent its call.
    auto responder = [&](const char* key) {
        return makeResponder(platform::weaklyGuarded(
                                 self, [run](EventInvitationManager& s) { return s.run_ == run; },
                                 [](EventInvitationManager* m, const Value&) { m->answered(nullptr, Value()); }),
                             platform::weaklyGuarded(
                                 self, [run](EventInvitationManager& s) { return s.run_ == run; },
                                 [key](EventInvitationManager* m, const Value& fault) { m->answered(key, fault); }));
    };
    if (!externUsers.empty()) {
        ++expected_;
        // Null entries are skipped, yet the part still counts as one expected answer, because the
        // test above looks at the size of the vector and not at what ends up in the list.
        auto people = std::make_shared<ArrayCollection>();
        // Sent as they are: the server splits at the first "|" of the e-mail side.
        for (const auto& person : externUsers)
            if (person) people->addItem(Value(person->getStringForService()));
        if (service_) service_->inviteExternPeople(responder(EXTERN_FAILED), eventId_, people);
    }
    if (!members.empty()) {
        auto ids = std::make_shared<ArrayCollection>();
        for (const auto& member : members)
            if (member) ids->addItem(Value(static_cast<int32_t>(member->profileId())));
        ++expected_;
        if (service_) service_->inviteUserIds(responder(INTERN_FAILED), eventId_, ids);
    }
    if (inviteAllFriends) {
        ++expected_;
        if (service_) service_->inviteFriends(responder(FRIENDS_FAILED), eventId_);
    }
    // Without the service no part can be sent: each counts as failed.
    if (!service_) {
        // No call will ever answer here, so received_ is set level with expected_ by hand. With
        // members and friends requested, both become 2 and two keys are listed, in the fixed order
        // of the parts.
        received_ = expected_;
        if (!externUsers.empty()) failed_.emplace_back(EXTERN_FAILED);
        if (!members.empty()) failed_.emplace_back(INTERN_FAILED);
        if (inviteAllFriends) failed_.emplace_back(FRIENDS_FAILED);
    }
    // Nothing sent, or nothing could be: the caller hears at once.
    if (expected_ == 0 || !service_) reportWhenDone();
}

// A null failureKey means success and only raises the count. The key is compared by content
// through string_view, since comparing two char pointers would compare addresses. Only the outside
// people's fault text is shown, at debug level.
void EventInvitationManager::answered(const char* failureKey, const Value& fault) {
    ++received_;
    if (failureKey) {
        failed_.emplace_back(failureKey);
        if (failureKey == std::string_view(EXTERN_FAILED))
            if (auto errors = Contexts::available(contexts::ErrorManager))
                errors->as<IErrorManager>().showErrorText(ErrorLevel::DEBUG,
                                                          Text("inviteExternFault") + faultMessage(fault));
    }
    reportWhenDone();
}

void EventInvitationManager::reportWhenDone() {
    if (received_ < expected_) return;
    auto failed = std::make_shared<ArrayCollection>();
    for (const auto& key : failed_) failed->addItem(Value(key));
    // Held until the dispatch returns: a listener may release the last outside reference to this
    // manager, as EventMediator::invitationResults does.
    auto self = platform::weakOf(this).lock();
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(INVITATION_RESULTS), Value(failed)));
}

}  // namespace kalvo
