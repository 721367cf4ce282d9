/*
 * Adds client behaviour to the generated profile record: setters write the base class first or
 * last as their events require, then keep timers, views and counts in step. Mutes and memberships
 * each hold one timer, replaced on every write, and their notices go through post() to the alert
 * context. Both badge views are built over the open badges with static filters and comparators,
 * and the achieved list copies its view. Friend events adjust a running count or trigger a
 * recount. Timers and pending answers hold this object weakly, so they do not keep it alive.
 */
#include "domain/profile/MyProfileInfoImpl.h"

#include <cmath>
#include <limits>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "domain/Messages.gen.h"
#include "domain/Profile.gen.h"
#include "domain/profile/Badge.gen.h"
#include "domain/profile/BadgeProgress.h"
#include "domain/profile/BaseProfile.api.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

EventLoop& loop() {
    return EventLoop::current();
}
// Mute times are measured on this clock, while memberships use wallTimeMs(); values of the two
// must not be mixed.
int64_t nowMs() {
    return loop().clock().nowMs();
}

void raise(MyProfileInfoImpl& self, const char* type) {
    self.dispatchEvent(std::make_shared<Event>(Text(type)));
}

// The caller has to save the old value before it writes the new one, since this only packs the two
// into the event.
void raiseChange(MyProfileInfoImpl& self, const char* property, Value oldValue, Value newValue) {
    self.dispatchEvent(
        PropertyChangeEvent::createUpdateEvent(&self, Text(property), std::move(oldValue), std::move(newValue)));
}

// The locale manager, when its context is declared; a profile decoded without one keeps its
// own language.
std::shared_ptr<CallProxy> localeManager() {
    Runtime* runtime = Runtime::currentOrNull();
    if (!runtime || !runtime->instance<Contexts>()) return nullptr;
    return Contexts::available(MyProfileInfoImpl::kLocaleContext);
}

// A missing type or status matches no text, so a negated test such as !is(...) lets such a badge
// through.
bool is(const std::shared_ptr<BadgeType>& type, std::string_view text) {
    return type && type->val().view() == text;
}
bool is(const std::shared_ptr<BadgeStatus>& status, std::string_view text) {
    return status && status->val().view() == text;
}

// Ascending by UTF-16 code units. Equal titles compare equal, and the view's stable sort keeps
// their list order: the tie-break that makes the order a strict weak one.
int byTitle(const DetailedBadge& a, const DetailedBadge& b) {
    const int c = Text::compareUtf16(a.title(), b.title());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A progressable badge without a status counts as in progress, because only INITIAL rules it out.
bool inProgress(const DetailedBadge& b) {
    return is(b.type(), BadgeType::PROGRESSABLE_VALUE) && !is(b.status(), BadgeStatus::INITIAL_VALUE);
}

// Lower ranks sort first; a missing status and every other status share rank 3.
int statusRank(const DetailedBadge& b) {
    if (is(b.status(), BadgeStatus::GOLD_VALUE)) return 0;
    if (is(b.status(), BadgeStatus::SILVER_VALUE)) return 1;
    if (is(b.status(), BadgeStatus::BRONZE_VALUE)) return 2;
    return 3;
}

bool sameStatus(const DetailedBadge& a, const DetailedBadge& b) {
    if (!a.status() || !b.status()) return !a.status() && !b.status();
    return a.status()->val() == b.status()->val();
}

// The pointer is borrowed from the object in the Value and must not be kept beyond it.
const DetailedBadge* badgeOf(const Value& v) {
    return v.as<DetailedBadge>().get();
}

// A view sorted by a badge order; elements that are not badges go last, in list order.
std::shared_ptr<Sort> badgeSort(int (*compare)(const DetailedBadge&, const DetailedBadge&)) {
    return std::make_shared<Sort>([compare](const Value& a, const Value& b) {
        const DetailedBadge* x = badgeOf(a);
        const DetailedBadge* y = badgeOf(b);
        // A badge against a non-badge gives 0 - 1 = -1, so the badge goes first; two non-badges
        // give 0 and keep their order.
        if (!x || !y) return (x ? 0 : 1) - (y ? 0 : 1);
        return compare(*x, *y);
    });
}

ListCollectionView::FilterFunction badgeFilter(bool (*filter)(const DetailedBadge&)) {
    return [filter](const Value& v) {
        const DetailedBadge* b = badgeOf(v);
        return b && filter(*b);
    };
}

// Invitations are left out even when they also cast to a friend info, as are friends for whom
// isKalvoFriend() is false.
bool counted(const Value& v) {
    auto friendInfo = v.as<SocialNetworkFriendInfo>();
    return friendInfo && !v.as<InviteInfo>() && friendInfo->isKalvoFriend();
}

int32_t countOf(const ValueList& items) {
    int32_t n = 0;
    for (const Value& v : items) n += counted(v) ? 1 : 0;
    return n;
}

}  // namespace

MyProfileInfoImpl::MyProfileInfoImpl() {
    // The base setter is called on purpose: the override would send the language just read
    // straight back to the locale manager and raise a change.
    if (auto locales = localeManager())
        MyProfileInfo::setLanguage(IKalvoResourceManager::Stub(locales).currentLocale());
    // The own dispatcher dies with this object, so the handler may name it.
    ownFriendListEvent_ = addEventListener(Text("socialNetworkFriendInfosChanged"),
                                           [this](Event& event) { handleSocialNetworkFriendInfoChanged(event); });
}

// --- own compact profile

std::shared_ptr<IBaseProfileInfo> MyProfileInfoImpl::baseProfileInfo() {
    // A record once obtained is kept, so later reads neither ask the host nor raise the event
    // again.
    if (baseProfileInfo_) return baseProfileInfo_;
    IProfileHost* host = Runtime::current().instance<IProfileHost>();
    if (!host) throw Error(Text("ProfileHost has not been properly initialized"));
    try {
        // One request at once rather than one collected per frame.
        baseProfileInfo_ = host->getBaseProfileInfo(static_cast<int32_t>(profileId()), false);
        // A record with profile id 0 is still cached and returned, but not announced.
        if (baseProfileInfo_ && baseProfileInfo_->profileId() != 0) raise(*this, "baseProfileInfoChanged");
    } catch (ItemPendingError& pending) {
        // One completion however often it is read while pending: a completion per read would
        // grow without bound.
        if (!baseProfileInfoAwaited_) {
            baseProfileInfoAwaited_ = true;
            // The answer may come after this object is gone; the weak reference then turns the
            // handler into a no-op.
            auto self = weakOf(this);
            pending.addResponder(makeResponder(
                weakly(self,
                       [](MyProfileInfoImpl* me, const Value& result) {
                           // Cleared before the result is looked at: if it holds no
                           // IBaseProfileInfo, the cast gives null and the next read can ask again
                           // and await a new answer.
                           me->baseProfileInfoAwaited_ = false;
                           // The cache answers with a result event that carries the record.
                           auto event = result.as<ResultEvent>();
                           auto object = event ? event->result.asObject() : result.asObject();
                           me->setBaseProfileInfo(std::dynamic_pointer_cast<IBaseProfileInfo>(object));
                       }),
                // A failed fetch leaves none; the next read asks again.
                weakly(self, [](MyProfileInfoImpl* me, const Value&) { me->baseProfileInfoAwaited_ = false; })));
        }
    }
    return baseProfileInfo_;
}

void MyProfileInfoImpl::setBaseProfileInfo(std::shared_ptr<IBaseProfileInfo> value) {
    baseProfileInfo_ = std::move(value);
    raise(*this, "baseProfileInfoChanged");
}

// --- language

void MyProfileInfoImpl::setLanguage(Text value) {
    // Writing the present language again stops here, so neither the locale manager nor the
    // listeners hear of it.
    if (language() == value) return;
    // Taken before the base write, after which language() already gives the new text.
    Value old(language());
    MyProfileInfo::setLanguage(value);
    if (auto locales = localeManager()) IKalvoResourceManager::Stub(locales).selectLanguage(value);
    raiseChange(*this, "language", std::move(old), Value(language()));
}

// --- mute

int32_t MyProfileInfoImpl::muteTime() const {
    // Whole seconds, rounded down: 1999 ms left gives 1 and 999 ms gives 0. A mute that has ended,
    // or was never set, gives 0, and a very long one is capped at the int32_t maximum.
    const int64_t left = advancedMuteTime_ - nowMs();
    return left <= 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(left / 1000, std::numeric_limits<int32_t>::max()));
}

void MyProfileInfoImpl::setMuteTime(int32_t seconds) {
    // Dropping the old timer first keeps an earlier mute from announcing its end in the middle of
    // the new one.
    muteTimeout_.reset();
    // Widened before multiplying, because in 32 bits anything above 2,147,483 seconds would
    // overflow.
    advancedMuteTime_ = nowMs() + static_cast<int64_t>(seconds) * 1000;
    if (muteAlertEnabled_ && muteTime() > kMuteAlertSeconds) postMuteNotice();
    // Zero or a negative value lifts the mute: no timer is started and muteTime() reads 0 at once.
    if (seconds > 0) {
        auto self = weakOf(this);
        EventLoop& l = loop();
        // The second muteTimeChanged, at the end of the mute, tells listeners to read the time
        // again.
        muteTimeout_ = l.setTimeout(static_cast<int64_t>(seconds) * 1000,
                                    weakly(self, [](MyProfileInfoImpl* me) { raise(*me, "muteTimeChanged"); }));
    }
    raise(*this, "muteTimeChanged");
}

void MyProfileInfoImpl::enableMuteAlert() {
    muteAlertEnabled_ = true;
    // A mute written before alerts were enabled is announced now, if more than ten seconds of it
    // remain.
    if (muteTime() > kMuteAlertSeconds) postMuteNotice();
}

void MyProfileInfoImpl::postMuteNotice() {
    auto info = std::make_shared<ReprimandInfo>();
    info->setAction(Text(ReprimandAction::MUTE_VALUE));
    // The duration is what is left at this moment, which for a late enableMuteAlert() is less than
    // the mute first written.
    info->setDuration(muteTime());
    auto message = std::make_shared<ReprimandInfoMessage>();
    message->setReprimandInfo(info);
    message->setTriggeredByClient(true);
    post(message);
}

// Hands a notice to the notification centre once its context is there, loading it if needed;
// a notice whose context fails to load is dropped.
void MyProfileInfoImpl::post(std::shared_ptr<IMessage> message) {
    // The callback captures the message and not this object, so a notice already on its way does
    // not depend on the profile still existing.
    Contexts::resolve({Text(kAlertContext)}, [message](const std::vector<Value>& proxies) {
        auto proxy = proxies.empty() ? nullptr : proxies.front().as<CallProxy>();
        if (!proxy) return;
        IMessagingPostOffice::Stub postOffice(proxy);
        postOffice.addNotificationEnvelope(postOffice.createNotificationEnvelope(message));
    });
}

// --- memberships

void MyProfileInfoImpl::setVipExpiryDelta(double value) {
    MyProfileInfo::setVipExpiryDelta(value);
    restartExpiry(vip_, value, false);
}

void MyProfileInfoImpl::setGoldVipExpiryDelta(double value) {
    MyProfileInfo::setGoldVipExpiryDelta(value);
    restartExpiry(gold_, value, true);
}

void MyProfileInfoImpl::restartExpiry(Membership& membership, double delta, bool gold) {
    // A renewed membership must not be reported as expired by the timer of its previous delta.
    membership.timeout.reset();
    // Zero, negative and NaN deltas start no timer, nor does one of exactly 48 hours. A delta of
    // 60 seconds fires after 61,000 ms.
    if (delta > 0 && delta < kExpiryWindowSeconds) {
        auto self = weakOf(this);
        EventLoop& l = loop();
        // One second after the membership ends.
        const auto delay = static_cast<int64_t>(delta * 1000 + 1000);
        membership.timeout = l.setTimeout(delay, weakly(self, [gold](MyProfileInfoImpl* me) {
                                              if (gold)
                                                  me->post(std::make_shared<GoldVipStatusExpiredMessage>());
                                              else
                                                  me->post(std::make_shared<VipStatusExpiredMessage>());
                                          }));
    }
    // Recorded even when no timer runs, because minutesLeft() counts down from this moment for
    // every delta.
    membership.started = loop().wallTimeMs();
}

int32_t MyProfileInfoImpl::minutesLeft(double delta, const Membership& membership) const {
    // Zero means that no delta was ever written through the setter, so there is nothing to count
    // from.
    if (membership.started == 0) return 0;
    const double left = delta - (loop().wallTimeMs() - membership.started) / 1000;
    // Rounded up: a delta of 90 written 31 seconds ago leaves 59 seconds and gives 1. The result
    // is not clamped, so 120 seconds after the end it is -2.
    return toInt32(std::ceil(left / 60));
}

int32_t MyProfileInfoImpl::getVipExpiryInMinutes() const {
    return minutesLeft(vipExpiryDelta(), vip_);
}

int32_t MyProfileInfoImpl::getGoldVipExpiryInMinutes() const {
    return minutesLeft(goldVipExpiryDelta(), gold_);
}

// --- badges

bool MyProfileInfoImpl::filterOpenBadges(const DetailedBadge& badge) {
    // A bronze or silver badge that is not manual passes this filter and filterAchievedBadges(),
    // so it shows in both views.
    return !is(badge.type(), BadgeType::MANUAL_VALUE) && !is(badge.status(), BadgeStatus::GOLD_VALUE);
}

bool MyProfileInfoImpl::filterAchievedBadges(const DetailedBadge& badge) {
    return !is(badge.status(), BadgeStatus::INITIAL_VALUE) && !is(badge.status(), BadgeStatus::STARTED_VALUE);
}

// Badges in progress come first, the furthest ahead on top, then one-off badges, then the rest;
// ties go by title. Progress 0.8 precedes 0.5, and both precede NaN.
int MyProfileInfoImpl::compareOpenBadges(const DetailedBadge& a, const DetailedBadge& b) {
    if (&a == &b) return 0;
    const bool pa = inProgress(a);
    const bool pb = inProgress(b);
    if (pa != pb) return pa ? -1 : 1;
    if (pa) {
        // Higher progress first; a progress that is not a number comes after every number, so
        // the order stays a strict weak one.
        const double x = BadgeProgress::relativeProgress(a);
        const double y = BadgeProgress::relativeProgress(b);
        const bool nx = std::isnan(x);
        const bool ny = std::isnan(y);
        if (nx != ny) return nx ? 1 : -1;
        if (!nx && x != y) return x > y ? -1 : 1;
        return byTitle(a, b);
    }
    const bool oa = is(a.type(), BadgeType::ONEOFF_VALUE);
    const bool ob = is(b.type(), BadgeType::ONEOFF_VALUE);
    if (oa != ob) return oa ? -1 : 1;
    return byTitle(a, b);
}

int MyProfileInfoImpl::compareAchievedBadges(const DetailedBadge& a, const DetailedBadge& b) {
    if (&a == &b) return 0;
    // The array order is the sort order. Each pass either separates the two badges, settles a pair
    // that shares the type, or moves on when neither has it.
    for (std::string_view type : {BadgeType::MANUAL_VALUE, BadgeType::PROGRESSABLE_VALUE, BadgeType::ONEOFF_VALUE}) {
        const bool ta = is(a.type(), type);
        const bool tb = is(b.type(), type);
        if (ta != tb) return ta ? -1 : 1;
        if (!ta) continue;
        // Gold comes before silver and silver before bronze. Two different statuses outside these
        // three both rank 3 and fall through to the title.
        if (type == BadgeType::PROGRESSABLE_VALUE && !sameStatus(a, b)) {
            const int ra = statusRank(a);
            const int rb = statusRank(b);
            if (ra != rb) return ra < rb ? -1 : 1;
        }
        return byTitle(a, b);
    }
    // Reached only when neither badge has one of the three types.
    return byTitle(a, b);
}

void MyProfileInfoImpl::setOpenBadges(std::shared_ptr<ArrayCollection> value) {
    MyProfileInfo::setOpenBadges(value);
    if (value) {
        // An existing view is reused for a new list, so holders of it see the new badges without
        // fetching another view.
        if (!openView_) openView_ = ListCollectionView::create(value);
        openView_->setList(value);
        openView_->setFilterFunction(badgeFilter(&filterOpenBadges));
        openView_->setSort(badgeSort(&compareOpenBadges));
        // Runs after list, filter and sort are all in place, so the view is worked out from the
        // three together.
        openView_->refresh();
    } else {
        openView_.reset();
    }
    raise(*this, "achievedBadgesChanged");
}

const ListCollectionViewPtr& MyProfileInfoImpl::achievedBadgesView() {
    // Without open badges nothing is built and the result is empty; a later read tries again.
    if (!achievedView_ && openBadges()) {
        achievedView_ = ListCollectionView::create(openBadges());
        achievedView_->setFilterFunction(badgeFilter(&filterAchievedBadges));
        achievedView_->setSort(badgeSort(&compareAchievedBadges));
        achievedView_->refresh();
    }
    return achievedView_;
}

const std::shared_ptr<ArrayCollection>& MyProfileInfoImpl::achievedBadges() const {
    if (achievedList_) return achievedList_;
    // Reading builds the view on first use, as reading the view itself does.
    const auto& view = const_cast<MyProfileInfoImpl*>(this)->achievedBadgesView();
    // The empty member is returned rather than nullptr, because the return type is a reference and
    // a temporary would dangle.
    if (!view) return achievedList_;
    achievedList_ = std::make_shared<ArrayCollection>(view->toArray());
    // Every change of the view (an added, removed or updated badge) gives the list its items anew.
    achievedFollowing_ = view->addEventListener(Text(CollectionEvent::COLLECTION_CHANGE),
                                                weakly(this, &MyProfileInfoImpl::followAchievedView));
    return achievedList_;
}

void MyProfileInfoImpl::followAchievedView() const {
    // Only the source is replaced: whoever holds the list keeps the same object and sees its new
    // contents.
    if (achievedList_ && achievedView_) achievedList_->setSource(makeArray(achievedView_->toArray()));
}

// --- friends

void MyProfileInfoImpl::setSocialNetworkFriendInfos(std::shared_ptr<ArrayCollection> value) {
    // Compared before the base write, while the old list can still be read. Writing the same list
    // again keeps its subscription.
    if (value != socialNetworkFriendInfos()) {
        // The replaced list must stop changing the count, also when the new value is null.
        friendListChanges_.reset();
        if (value) {
            friendListChanges_ = collectionEvents(*value).addEventListener(
                Text(CollectionEvent::COLLECTION_CHANGE),
                weakly(this, &MyProfileInfoImpl::handleSocialNetworkFriendInfoChanged));
        }
    }
    MyProfileInfo::setSocialNetworkFriendInfos(std::move(value));
}

// Additions and removals adjust the count by the items they carry: at 5, adding three items of
// which one is an invitation gives 7. Any other event, including one that is no CollectionEvent,
// leads to a full recount.
void MyProfileInfoImpl::handleSocialNetworkFriendInfoChanged(Event& event) {
    if (auto* change = dynamic_cast<CollectionEvent*>(&event)) {
        if (change->kind() == CollectionChangeKind::Add) {
            setKalvoFriendsCount(kalvoFriendsCount_ + countOf(change->items()));
            return;
        }
        if (change->kind() == CollectionChangeKind::Remove) {
            setKalvoFriendsCount(kalvoFriendsCount_ - countOf(change->items()));
            return;
        }
    }
    countFriends();
}

void MyProfileInfoImpl::countFriends() {
    const auto& list = socialNetworkFriendInfos();
    setKalvoFriendsCount(list ? countOf(list->items()) : 0);
}

// Adjustments and recounts both end here, so a recount that finds the same number raises nothing.
void MyProfileInfoImpl::setKalvoFriendsCount(int32_t value) {
    if (value == kalvoFriendsCount_) return;
    const int32_t old = kalvoFriendsCount_;
    kalvoFriendsCount_ = value;
    raiseChange(*this, "kalvoFriendsCount", Value(old), Value(value));
}

// Taken from the list's length, invitations included, not from the record's own number; without a
// list it is 0.
uint32_t MyProfileInfoImpl::friendsCount() const {
    const auto& list = socialNetworkFriendInfos();
    return list ? static_cast<uint32_t>(list->length()) : 0;
}

void MyProfileInfoImpl::setFriendsCount(uint32_t value) {
    const uint32_t before = friendsCount();
    if (value == before) return;
    MyProfileInfo::setFriendsCount(value);
    raiseChange(*this, "friendsCount", Value(static_cast<double>(before)), Value(static_cast<double>(value)));
}

// --- dimes

int32_t MyProfileInfoImpl::dimes() const {
    // Added in 64 bits so that the sum cannot overflow. A balance of 100 with a correction of -30
    // shows 70, with -150 it shows 0.
    const int64_t sum = static_cast<int64_t>(MyProfileInfo::dimes()) + pendingDimesDelta_;
    return sum < 0 ? 0 : toInt32(static_cast<double>(sum));
}

void MyProfileInfoImpl::setPendingDimesDelta(int32_t value) {
    if (value == pendingDimesDelta_) return;
    pendingDimesDelta_ = value;
    // The shown balance depends on the correction, so its listeners are told although the record
    // itself is unchanged.
    raise(*this, "dimesBalanceChanged");
}

}  // namespace kalvo
