/*
 * Carries a record's fetch from the wait to its end. responderFor() opens the wait and numbers it,
 * a result goes to the record's setter, and a fault parks the record in failed_ until the next
 * poll lets reads ask again.
 */
#include "core/profile/ProfileBundle.h"

#include <algorithm>

#include "core/profile/ProfileHost.h"
#include "platform/events/Event.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"
#include "runtime/logging/Trazer.h"

namespace kalvo {

void ProfileBundle::setAvatarScreenPosition(std::shared_ptr<P2D> position) {
    if (position == avatarScreenPosition_) return;
    avatarScreenPosition_ = std::move(position);
    dispatchEvent(std::make_shared<Event>(Text(AVATAR_SCREEN_POSITION_CHANGED)));
}

void ProfileBundle::requireWaiting(const RecordState& record, const char* text) {
    if (!record.waiting) throw Error(Text(text));
}

std::shared_ptr<Object> ProfileBundle::recordOf(const Value& answer) {
    if (auto event = answer.as<ResultEvent>()) return event->result.asObject();
    return answer.asObject();
}

std::shared_ptr<IResponder> ProfileBundle::responderFor(RecordState& record, Deliver deliver) {
    record.waiting = true;
    record.failed = false;
    // Each fetch gets its own number: if attempt 1 fails and a read after the poll starts attempt
    // 2, a late answer to attempt 1 no longer matches and is dropped.
    const uint64_t attempt = ++record.attempt;
    // The record lives inside this bundle: it is reached only while the bundle does.
    RecordState* state = &record;
    auto weak = weakOf(this);
    auto current = [weak, state, attempt]() -> std::shared_ptr<ProfileBundle> {
        auto self = weak.lock();
        if (!self || state->attempt != attempt || !state->waiting) return nullptr;
        return self;
    };
    return makeResponder(
        [current, state, deliver = std::move(deliver)](const Value& answer) {
            auto self = current();
            if (!self) return;
            // Delivered while waiting is still true, because the setter's requireWaiting() throws
            // otherwise.
            deliver(*self, recordOf(answer));
            state->waiting = false;
        },
        [current, state](const Value&) {
            if (auto self = current()) self->fetchFailed(*state);
        });
}

void ProfileBundle::fetchFailed(RecordState& record) {
    Trazer::traze(Value(shared_from_this()), {Value(Text("profileDataFault"))});
    // The waiting flag stays set, so reads until the poll return null without asking the cache
    // again.
    record.failed = true;
    if (std::find(failed_.begin(), failed_.end(), &record) == failed_.end()) failed_.push_back(&record);
    // One subscription serves all the failed records of this bundle.
    if (pollSubscription_.active()) return;
    pollSubscription_ = ProfileHost::getInstance()->addEventListener(Text(ProfileHost::POLL_NOTIFICATION),
                                                                     weakly(this, &ProfileBundle::pollArrived));
}

void ProfileBundle::pollArrived() {
    // Only the poll after the fault: the next read asks the cache again.
    pollSubscription_.reset();
    // Clearing waiting only permits a new fetch; the request itself is made by the next read
    // through lazyRead().
    for (RecordState* record : std::exchange(failed_, {})) {
        if (!record->failed) continue;
        record->failed = false;
        record->waiting = false;
    }
}

}  // namespace kalvo
