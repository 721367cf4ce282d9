#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/profile/IAvatarPositionDispatcher.h"
#include "platform/util/Subscription.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"

namespace kalvo {

// What the two kinds of bundle share: the avatar position and the lazy fetch of records from
// the profile cache.
//
// A record is fetched on its first read. While the cache answers with its pending-data error
// the record is waiting: reads give null and ask nothing, and the answer fills it in through
// the bundle's setter, which raises the record's event. A failed fetch keeps the record waiting
// until the cache's next "pollNotification"; the first read after it asks again, so a passing
// fault does not leave the record empty for the whole run.
class ProfileBundle : public IAvatarPositionDispatcher {
public:
    const std::shared_ptr<P2D>& avatarScreenPosition() const override { return avatarScreenPosition_; }
    // Another object (also one with equal coordinates, or null after a point) is stored and
    // raises "avatarScreenPositionChanged"; the object held already changes nothing.
    void setAvatarScreenPosition(std::shared_ptr<P2D> position);

protected:
    struct RecordState {
        bool waiting = false;
        bool failed = false;   // waiting for the next poll after a failed fetch
        uint64_t attempt = 0;  // a late answer to an earlier fetch is ignored
    };
    template <class T>
    struct Record : RecordState {
        std::shared_ptr<T> value;
    };

    ProfileBundle() = default;

    // The lazy read of one record. fetch asks the cache: it returns the held record or throws
    // the cache's pending-data error. store is the record's own setter, called with the answer.
    template <class Self, class T>
    std::shared_ptr<T> lazyRead(Record<T> Self::*record, const std::function<std::shared_ptr<T>()>& fetch,
                                void (Self::*store)(std::shared_ptr<T>));

    // Throws Error(text) unless the record is waiting: records enter a bundle only by a fetch.
    static void requireWaiting(const RecordState& record, const char* text);
    // The record an answer carries: the result of a result event, or the value itself.
    static std::shared_ptr<Object> recordOf(const Value& answer);

private:
    void fetchFailed(RecordState& record);
    void pollArrived();
    using Deliver = std::function<void(ProfileBundle&, const std::shared_ptr<Object>&)>;
    // Marks the record waiting and gives the responder that ends the wait: deliver on a result,
    // the retry after the next poll on a fault.
    std::shared_ptr<IResponder> responderFor(RecordState& record, Deliver deliver);

    std::shared_ptr<P2D> avatarScreenPosition_;
    std::vector<RecordState*> failed_;
    Subscription pollSubscription_;
};

template <class Self, class T>
std::shared_ptr<T> ProfileBundle::lazyRead(Record<T> Self::*record, const std::function<std::shared_ptr<T>()>& fetch,
                                           void (Self::*store)(std::shared_ptr<T>)) {
    Record<T>& r = static_cast<Self&>(*this).*record;
    if (r.value || r.waiting) return r.value;
    try {
        r.value = fetch();
    } catch (ItemPendingError& pending) {
        pending.addResponder(responderFor(r, [store](ProfileBundle& bundle, const std::shared_ptr<Object>& answer) {
            (static_cast<Self&>(bundle).*store)(std::dynamic_pointer_cast<T>(answer));
        }));
    }
    return r.value;
}

}  // namespace kalvo
