/*
 * Holds the rules for alert envelopes. One group of methods decides by its return value whether an
 * arriving envelope is kept as a notice, and on the way updates the own profile, friendships or
 * other contexts; another group reports to the server that a notice was read. The own user is
 * looked up anew through the User context on each use and may be missing, which each rule answers
 * in its own way. The post office is held weakly, so copies of the rules can live on in callbacks.
 * Calls to remote services get a fire-and-forget responder, so no rule waits for their result.
 */
#include "module/alert/processors/EnvelopeRules.h"

#include <charconv>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/external/PixelQueue.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/user/UserData.h"
#include "domain/Messages.gen.h"
#include "domain/Shared.gen.h"
#include "domain/content/EnvelopeDictionaryCollection.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/IMyProfileInfoExtended.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/RoomService.gen.h"
#include "module/alert/MessagingData.h"
#include "module/alert/MessagingMediator.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Pending.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/RemoteService.h"

namespace kalvo {

namespace {

platform::Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.alert.EnvelopeRules");
}

// Null stands both for a missing envelope and for content of another type, so a rule needs to test
// only one pointer.
template <class M>
std::shared_ptr<M> contentOf(const EnvelopeRules::Envelope& envelope) {
    return envelope ? envelope->content().as<M>() : nullptr;
}

std::shared_ptr<IResponder> fireAndForget() {
    return std::make_shared<FireAndForgetResponder>();
}

bool statusIs(const std::shared_ptr<VipStatus>& status, std::string_view value) {
    // A null status equals no value.
    return status && status->val().view() == value;
}

std::shared_ptr<IBaseProfileInfo> ownBaseProfile(const std::shared_ptr<IMyProfileInfo>& profile) {
    auto extended = std::dynamic_pointer_cast<IMyProfileInfoExtended>(profile);
    // Null when the profile is not of the extended kind or its base record cannot be read now.
    // Callers then leave the VIP status alone.
    return extended ? readOr([&] { return extended->baseProfileInfo(); }, nullptr) : nullptr;
}

}  // namespace

// --- the own user

std::shared_ptr<IUserData> EnvelopeRules::ownUser() const {
    // Once the post office is gone there is no own user any more. ownProfile then gives null,
    // ownProfileId gives 0, and isBlacklisted and firstSession answer false.
    if (postOffice_.expired()) return nullptr;
    auto host = Contexts::available(contexts::User);
    return host ? IUserHost::Stub(host).authUser() : nullptr;
}

std::shared_ptr<IMyProfileInfo> EnvelopeRules::ownProfile() const {
    auto user = ownUser();
    return user ? user->profile() : nullptr;
}

int32_t EnvelopeRules::ownProfileId() const {
    auto user = ownUser();
    return user ? user->profileId() : 0;
}

bool EnvelopeRules::isBlacklisted(int32_t profileId) const {
    auto profile = ownProfile();
    const auto& blacklist = profile ? profile->blacklistedProfileIds() : nullptr;
    // With no own profile or no list, nobody counts as blacklisted, so the rules keep the notice.
    if (!blacklist) return false;
    for (const Value& id : blacklist->items())
        if (platform::toNumber(id) == static_cast<double>(profileId)) return true;
    return false;
}

bool EnvelopeRules::firstSession() const {
    auto profile = ownProfile();
    return profile && profile->sessionCount() == 1;
}

void EnvelopeRules::removeEnvelope(const Text& key) const {
    auto office = postOffice();
    if (!office) return;
    // Through the context, so that every member watching removals hears of it.
    auto facade = office->facade();
    // Without a facade or its proxy there is nothing to pass the call through, so the post office
    // removes the envelope directly.
    if (auto proxy = facade ? facade->callProxy() : nullptr)
        INotificationEnvelopeRemovalWatcher::Stub(proxy).removeNotificationEnvelope(key);
    else
        office->removeNotificationEnvelope(key);
}

void EnvelopeRules::informRoom() const {
    auto user = ownUser();
    const Text room = user ? user->currentRoom() : Text();
    // Outside a room there is nobody to inform.
    if (room.isNull() || room.empty()) return;
    // The room is part of the service's name: room "r12" is reached as "RoomService(r12)".
    if (auto service = remoteService<RoomService>("RoomService(" + room.str() + ")", &logger()))
        service->informUsersAboutVipChange(fireAndForget());
}

void EnvelopeRules::setFriendshipStatus(int32_t profileId, const std::shared_ptr<FriendshipStatus>& status,
                                        int32_t level) const {
    auto user = std::dynamic_pointer_cast<UserData>(ownUser());
    // Only the concrete UserData can have the status written. With another kind of user, or none,
    // the call does nothing.
    if (!user) return;
    UserData::kalvo_internal::setFriendshipStatus(*user, profileId, status, level);
}

// --- preprocessing

bool EnvelopeRules::friendshipOffered(const Envelope& envelope) {
    auto offer = contentOf<FriendshipOfferMessage>(envelope);
    if (!offer) return false;
    // The offer stands also when its notice is not kept.
    setFriendshipStatus(offer->profileId(), FriendshipStatus::APPLIED_BY_OTHER);
    return !isBlacklisted(offer->profileId());
}

bool EnvelopeRules::friendshipAccepted(const Envelope& envelope) {
    auto acceptance = contentOf<FriendshipOfferAcceptanceMessage>(envelope);
    if (!acceptance) return false;
    // Recorded before the check of who accepted, because the friendship holds in both cases, and
    // also for a blacklisted profile whose notice is then refused.
    setFriendshipStatus(acceptance->profileId(), FriendshipStatus::FRIENDS, acceptance->level());
    // The removal goes by this envelope's own key, so it relies on the offer and its acceptance
    // having the same key.
    if (acceptance->friendshipAcceptorId() == ownProfileId()) {
        // The own user accepted: the offer's notice has done its work.
        removeEnvelope(envelope->key());
        return false;
    }
    return !isBlacklisted(acceptance->profileId());
}

bool EnvelopeRules::friendshipCanceled(const Envelope& envelope) {
    auto canceled = contentOf<FriendshipCanceledMessage>(envelope);
    if (!canceled) return false;
    // A cancellation takes back the status and the notice stored under its key, and is itself not
    // kept.
    setFriendshipStatus(canceled->profileId(), FriendshipStatus::NONE);
    removeEnvelope(envelope->key());
    return false;
}

bool EnvelopeRules::eventNotice(const Envelope& envelope) {
    auto content = envelope ? envelope->content().asObject() : nullptr;
    if (!content) return false;
    // The id is read by field name, so this rule serves any content class that has a "profileId".
    // No event notices are kept in the own user's first session.
    return !isBlacklisted(platform::toInt32(platform::toNumber(content->get("profileId")))) && !firstSession();
}

bool EnvelopeRules::eventReminder(const Envelope&) {
    return !firstSession();
}

// The fixed answer for envelopes that are never kept; accept is its counterpart.
bool EnvelopeRules::refuse(const Envelope&) {
    return false;
}

bool EnvelopeRules::conversation(const Envelope& envelope) {
    auto content = envelope ? envelope->content().asObject() : nullptr;
    if (!content) return false;
    // The same test as in eventNotice, but the first session makes no difference here.
    return !isBlacklisted(platform::toInt32(platform::toNumber(content->get("profileId"))));
}

bool EnvelopeRules::giftReceived(const Envelope& envelope) {
    auto content = envelope ? envelope->content().asObject() : nullptr;
    if (!content) return false;
    if (isBlacklisted(platform::toInt32(platform::toNumber(content->get("senderProfileId"))))) return false;
    const double now = platform::EventLoop::of(platform::Runtime::current()).wallTimeMs();
    // A gift of exactly GIFT_ACCEPT_AGE_MS still counts as young and is kept as a notice. An older
    // one is accepted below on the user's behalf and leaves no notice.
    if (now - envelope->timestamp() <= GIFT_ACCEPT_AGE_MS) return true;
    auto gift = std::dynamic_pointer_cast<Gift>(content);
    if (!gift) return true;  // nothing to accept: kept rather than lost
    // The lambda owns the gift and refers to nothing else of this method, so it can run after the
    // method has returned.
    Contexts::resolve({Text(contexts::GiftManager)}, [gift](const std::vector<Value>& proxies) {
        if (auto proxy = proxies.empty() ? nullptr : proxies[0].as<CallProxy>())
            IPendingGiftMediator::Stub(proxy).acceptGift(gift, true);
    });
    return false;
}

bool EnvelopeRules::toppedUp(const Envelope& envelope) {
    auto topUp = contentOf<TopUpMessage>(envelope);
    if (!topUp) return false;
    // Billing is resolved with a callback, while the premium membership and analytics below are
    // told only if they are available now. None of them affects the result: the notice is kept.
    if (features::on(features::billing))
        Contexts::resolve({Text(contexts::Billing)}, [](const std::vector<Value>& proxies) {
            if (auto proxy = proxies.empty() ? nullptr : proxies[0].as<CallProxy>()) IBilling::Stub(proxy).topUp();
        });
    if (auto premium = Contexts::available(contexts::PremiumMembership))
        IPremiumMembership::Stub(premium).topUpPremium();
    const int32_t amount = topUp->toppedUpAmount();
    // The minimum itself counts. Without a web host there is no address to build, so no pixel is
    // loaded.
    if (amount >= TRACKING_PIXEL_MIN_AMOUNT) {
        const Text host = Mapping::getInstance().webHost;
        if (!host.isNull() && !host.empty())
            PixelQueue::getInstance().loadPixel("//" + host.str() + std::string(TRACKING_PIXEL_PATH));
    }
    // The amount becomes part of the page name: 500 is tracked as TOP_UP_PAGE followed by "500".
    if (auto analytics = Contexts::available(contexts::Analytics))
        IAnalytics::Stub(analytics).trackPage(Text(std::string(TOP_UP_PAGE) + std::to_string(amount)));
    return true;
}

bool EnvelopeRules::vipStatusChanged(const Envelope& envelope) {
    auto change = contentOf<VipStatusChangedMessage>(envelope);
    auto profile = ownProfile();
    // Without an own profile there is nothing to update, and the room is not informed either.
    if (!change || !profile) return false;
    profile->setVipExpiryDelta(change->vipExpiryDelta());
    profile->setGoldVipExpiryDelta(change->goldVipExpiryDelta());
    if (auto base = ownBaseProfile(profile)) {
        const auto& status = base->vipStatus();
        // Gold outranks VIP: a gold delta of 60 with a VIP delta of 300 gives GOLD_VIP, 0 with 300
        // gives VIP, and two deltas of 0 or less give NONE. A hidden status of the matching rank
        // stays as it is, since setting the plain one would overwrite the user's hidden state.
        if (change->goldVipExpiryDelta() > 0) {
            if (!statusIs(status, VipStatus::HIDDEN_GOLD_VALUE)) base->setVipStatus(VipStatus::GOLD_VIP);
        } else if (change->vipExpiryDelta() > 0) {
            if (!statusIs(status, VipStatus::HIDDEN_VALUE)) base->setVipStatus(VipStatus::VIP);
        } else {
            base->setVipStatus(VipStatus::NONE);
            removeEnvelope(Text(VIP_EXPIRED_KEY));
        }
    }
    // Comes after the profile is changed. It is sent even when the base record could not be read
    // and only the deltas were set.
    informRoom();
    return false;
}

bool EnvelopeRules::vipExpired(const Envelope&) {
    auto profile = ownProfile();
    const int32_t own = ownProfileId();
    // There is no membership to end here, but the notice is still kept.
    if (!profile) return true;
    auto cacheProxy = Contexts::available(contexts::ProfileManager);
    // May run after this method has returned, so it holds the profile and proxy by shared pointer
    // and the post office weakly, and does nothing once the office is gone. The default argument
    // lets it be called directly as well as with a value.
    auto expire = [weak = postOffice_, profile, cacheProxy, own](const Value& = Value()) {
        if (weak.expired()) return;
        profile->setVipExpiryDelta(-1);
        auto base = cacheProxy ? readOr([&] { return IProfileHost::Stub(cacheProxy).getBaseProfileInfo(own, false); },
                                        std::shared_ptr<IBaseProfileInfo>())
                               : ownBaseProfile(profile);
        // If the record cannot be read even now, the status stays, but the delta is already set
        // and the room is still informed.
        if (base) base->setVipStatus(VipStatus::NONE);
        EnvelopeRules(weak).informRoom();
    };
    // Asked at once rather than with the frame's batch; when it is still loading, the notice is
    // kept now and the membership ends when the record arrives.
    if (!cacheProxy ||
        readOrRetry([&] { (void)IProfileHost::Stub(cacheProxy).getBaseProfileInfo(own, false); }, expire))
        expire();
    // Kept in either case, whether the membership ended just now or waits for the record.
    return true;
}

bool EnvelopeRules::goldVipExpired(const Envelope&) {
    auto profile = ownProfile();
    if (!profile) return true;
    profile->setGoldVipExpiryDelta(-1);
    auto extended = std::dynamic_pointer_cast<IMyProfileInfoExtended>(profile);
    // The end of gold can leave an ordinary membership running: 30 minutes left give VIP, 0 give
    // NONE. A profile that is not of the extended kind has no base record to write to either.
    const bool vipLeft = extended && extended->getVipExpiryInMinutes() > 0;
    if (auto base = ownBaseProfile(profile)) base->setVipStatus(vipLeft ? VipStatus::VIP : VipStatus::NONE);
    informRoom();
    return true;
}

bool EnvelopeRules::reprimand(const Envelope& envelope) {
    auto message = contentOf<ReprimandInfoMessage>(envelope);
    auto info = message ? message->reprimandInfo() : nullptr;
    if (!info) return false;
    const std::string_view action = info->action().view();
    // A reprimand not triggered by the client changes the mute time and is not kept. One triggered
    // by the client changes nothing and is kept only for a mute.
    if (!message->triggeredByClient()) {
        // The server's word: the own profile then makes its own notice of a mute.
        if (auto profile = ownProfile()) {
            // Other actions leave the mute time as it is.
            if (action == "UNMUTE")
                profile->setMuteTime(0);
            else if (action == "MUTE")
                profile->setMuteTime(info->duration());
        }
        return false;
    }
    return action == "MUTE";
}

bool EnvelopeRules::helpCompleted(const Envelope& envelope) {
    auto help = contentOf<ActivityHelpCompletedMessage>(envelope);
    if (!help) return false;
    auto user = ownUser();
    const Text room = user ? user->currentRoom() : Text();
    // Help completed in the room the user is in now gives no notice. It is kept for another room
    // or when the user is in none.
    return room.isNull() || help->isrn() != room;
}

bool EnvelopeRules::accept(const Envelope&) {
    return true;
}

// --- reading

int64_t EnvelopeRules::genericNotificationNumber(const Text& key) {
    if (key.isNull()) return -1;
    const std::string_view k = key.view();
    // The number is what follows the last underscore: "news_12_345" gives 345, while "news",
    // "news_" and "news_12a" give -1.
    const std::size_t cut = k.rfind('_');
    if (cut == std::string_view::npos) return -1;
    const std::string_view digits = k.substr(cut + 1);
    int32_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // from_chars stops at the first character that is no digit without reporting an error, so the
    // end has to be checked too. It also takes a minus sign, which is refused here: "news_-5"
    // gives -1, the same as any failure. A number too large for int32 comes back as an error.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || digits[0] == '-') return -1;
    return number;
}

void EnvelopeRules::markGenericNotificationRead(const Envelope& envelope) {
    if (!envelope) return;
    const int64_t number = genericNotificationNumber(envelope->key());
    if (number < 0) {
        logger().info("no notification number in the key " + envelope->key().str() + ": its reading is not reported");
        return;
    }
    // The number was parsed as an int32, so the cast below loses nothing.
    if (auto service = remoteService<NotificationService>(NotificationService::NAME, &logger()))
        service->markGenericNotificationAsRead(fireAndForget(), static_cast<int32_t>(number));
}

void EnvelopeRules::markEventRead(const Envelope& envelope) {
    if (!envelope) return;
    // Only an update is turned into an invitation; other content stays and goes straight to the
    // report at the end.
    if (auto update = contentOf<EventUpdateMessage>(envelope)) {
        // The entry shows as the invitation from now on, with every field the two share.
        auto invitation = std::make_shared<EventInvitationMessage>();
        const ClassInfo& updateClass = update->classInfo();
        for (const PropertyInfo* property : EventInvitationMessage::classInfoStatic().allProperties()) {
            // A property is copied when the invitation can both read and write it and the update
            // has a readable one of the same name. The others keep their defaults.
            if (!property->readable() || !property->writable()) continue;
            const PropertyInfo* source = updateClass.findProperty(property->name);
            if (!source || !source->readable()) continue;
            property->setter(*invitation, source->getter(*update));
        }
        envelope->setContent(Value(std::static_pointer_cast<Object>(invitation)));
    }
    // Reads "invitationId" from the content as it stands now. After an update that is the new
    // invitation, so the id must be among the fields copied above.
    markEventCancellationRead(envelope);
}

void EnvelopeRules::markEventCancellationRead(const Envelope& envelope) {
    auto content = envelope ? envelope->content().asObject() : nullptr;
    if (!content) return;
    // The id is read by field name and passed on as the Value it is, so this works for invitations
    // and cancellations alike.
    if (auto service = remoteService<NotificationService>(NotificationService::NAME, &logger()))
        service->markEventNotificationAsRead(fireAndForget(), content->get("invitationId"));
}

void EnvelopeRules::markFunctionalGiftRead(const Envelope& envelope) {
    auto content = envelope ? envelope->content().asObject() : nullptr;
    if (!content) return;
    // Reported by "giftProjectId", the id of the gift project and not the envelope's key.
    if (auto service = remoteService<GiftService>(GiftService::NAME, &logger()))
        service->markFiGiftAsRead(fireAndForget(), content->get("giftProjectId"));
}

void EnvelopeRules::markFriendshipAcceptanceRead(const Envelope& envelope) {
    auto acceptance = contentOf<FriendshipOfferAcceptanceMessage>(envelope);
    // An acceptance by the own user is not reported; friendshipAccepted keeps no notice of it
    // either.
    if (!acceptance || acceptance->friendshipAcceptorId() == ownProfileId()) return;
    if (auto service = remoteService<NotificationService>(NotificationService::NAME, &logger()))
        service->markFriendshipNotificationAsRead(fireAndForget(), acceptance->friendshipAcceptorId());
}

void EnvelopeRules::giftReadLocally(const Envelope& envelope) {
    auto office = postOffice();
    if (!envelope || !office || !office->data()) return;
    // Read already, so no counter changes: the gift stays in the message list.
    const auto& stack = office->data()->alertStack();
    // Takes the gift off the alert stack alone. removeEnvelope would announce the removal to every
    // watcher instead.
    if (stack && stack->hasKey(envelope->key())) stack->removeByKey(envelope->key());
}

// --- blacklisting

NotificationEnvelopeProcessor::EnvelopeFunction EnvelopeRules::removeWhenBlacklisted(std::string_view field) const {
    // The returned function owns a copy of the rules and can outlive this object. The field name
    // is only a view, so its text must live as long as the function, as a literal does.
    return [rules = *this, field](const Envelope& envelope) {
        auto content = envelope ? envelope->content().asObject() : nullptr;
        if (!content) return;
        // The blacklist is read when the function runs and not when it is made, so it goes by the
        // list of that moment.
        if (rules.isBlacklisted(platform::toInt32(platform::toNumber(content->get(field)))))
            rules.removeEnvelope(envelope->key());
    };
}

}  // namespace kalvo
