#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/or/IReferenceResolver.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/PendingTimers.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class ObjectRepository;

// The client's one resolver. Names asked for the first time during one frame go to the server
// in one "getRefs" at the next frame; each name is asked once until it is invalidated, and
// known answers (a URL or the failed state) are given from the map after 1 ms.
class ReferenceResolver : public IReferenceResolver, public std::enable_shared_from_this<ReferenceResolver> {
public:
    // The object repository stub, taken when a batch is sent.
    using RepositoryProvider = std::function<std::shared_ptr<ObjectRepository>()>;
    // The signed-on user's profile id for the error log; 0 when nobody is signed on.
    using ProfileIdProvider = std::function<int32_t()>;

    static constexpr int64_t mapAnswerDelayMs = 1;

    ReferenceResolver(EventLoop& loop, RepositoryProvider repository, ProfileIdProvider profileId = {});
    ReferenceResolver(const ReferenceResolver&) = delete;
    ReferenceResolver& operator=(const ReferenceResolver&) = delete;

    bool resolve(const Text& uri, std::shared_ptr<IResponder> responder) override;
    void invalidate(const Text& uri) override;

    // For tests and diagnostics: the names waiting for the next frame.
    std::size_t batchSize() const { return resolveList_.size(); }
    bool isWaiting(const Text& uri) const;

private:
    enum class State { Waiting, Resolved, Failed };
    struct Entry {
        State state = State::Waiting;
        std::vector<std::shared_ptr<IResponder>> waiting;
        Text publicUrl;
    };

    void sendBatch();
    void onReply(const std::vector<Text>& batch, const Value& reply);
    void onFault(const std::vector<Text>& batch);
    // Answers and settles one waiting name.
    void succeed(const Text& uri, const Text& url);
    void fail(const Text& uri);
    void answerLater(std::shared_ptr<IResponder> responder, const Entry& entry);

    EventLoop& loop_;
    RepositoryProvider repository_;
    ProfileIdProvider profileId_;
    std::unordered_map<Text, Entry> publicUrlByUri_;
    std::vector<Text> resolveList_;
    Subscription frame_;
    platform::PendingTimers answers_;  // the known answers on their way
};

}  // namespace kalvo
