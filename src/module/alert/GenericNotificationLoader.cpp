/*
 * Feeds the stored notifications into the post office and tells it when the load is over. load()
 * passes result() and fault() to the service as handlers, and each of them first locks the weak
 * post office pointer, doing nothing if it is gone. While the office exists, both handlers end
 * with initialLoadEnded(), as does load() without a service.
 */
#include "module/alert/GenericNotificationLoader.h"

#include "domain/Shared.gen.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/IMyProfileInfoExtended.h"
#include "domain/services/CallerServices.gen.h"
#include "module/alert/MessagingMediator.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Responder.h"

namespace kalvo {

GenericNotificationLoader::GenericNotificationLoader(std::weak_ptr<MessagingMediator> postOffice)
    : postOffice_(std::move(postOffice)) {}

void GenericNotificationLoader::load(const std::shared_ptr<NotificationService>& service) {
    if (!service) {
        if (auto office = postOffice_.lock()) office->initialLoadEnded();
        return;
    }
    // The service holds the responder; the responder holds this loader weakly.
    std::weak_ptr<GenericNotificationLoader> self = weak_from_this();
    service->getNotifications(makeResponder(weakly(self, &GenericNotificationLoader::result),
                                            weakly(self, &GenericNotificationLoader::fault)));
}

void GenericNotificationLoader::result(const Value& answer) {
    auto office = postOffice_.lock();
    if (!office) return;
    const Value list = resultOf(answer);
    ValueList envelopes;
    // The list may come as either collection type; anything else leaves envelopes empty, and the
    // load still ends normally.
    if (auto collection = list.as<ArrayCollection>())
        envelopes = collection->items();
    else if (auto array = list.as<Array>())
        envelopes = array->items();
    for (const Value& v : envelopes) office->addNotificationEnvelope(v.as<NotificationEnvelope>(), false);
    auto profile = office->ownProfile();
    // This follows the stored envelopes because the status change is meant to clear an expiry
    // notice among them.
    if (vipStatusChangeDue(profile)) {
        auto change = std::make_shared<VipStatusChangedMessage>();
        change->setVipExpiryDelta(profile->vipExpiryDelta());
        change->setGoldVipExpiryDelta(profile->goldVipExpiryDelta());
        office->addNotificationEnvelope(office->createNotificationEnvelope(change), false);
    }
    office->initialLoadEnded();
}

void GenericNotificationLoader::fault(const Value&) {
    // Nothing is shown and nothing is tried again: the lists hold the live envelopes only.
    if (auto office = postOffice_.lock()) office->initialLoadEnded();
}

bool GenericNotificationLoader::vipStatusChangeDue(const std::shared_ptr<IMyProfileInfo>& profile) {
    auto extended = std::dynamic_pointer_cast<IMyProfileInfoExtended>(profile);
    // A null profile also fails the cast, so result() reads the deltas only from a profile that
    // exists.
    if (!extended) return false;
    auto base = extended->baseProfileInfo();
    const auto& status = base ? base->vipStatus() : nullptr;
    if (!status || status->val().view() != VipStatus::NONE_VALUE) return false;
    // The delta is negative once membership has ended. Eight days ago is -691200, below -604800,
    // so the change is due; exactly seven days is not.
    return profile->vipExpiryDelta() < -VIP_NOTICE_SECONDS;
}

}  // namespace kalvo
