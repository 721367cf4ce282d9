/*
 * Collects names to be resolved and sends them to the repository together, keeping one map entry
 * per name. An entry starts as Waiting with its responders, and succeed or fail turns it into
 * Resolved or Failed and answers them. Names move from resolve into resolveList_, from there with
 * the next frame into a batch, and the reply or fault handler settles every name of that batch
 * that still waits. Settled entries stay in the map and answer later requests until they are
 * invalidated.
 */
#include "core/or/ReferenceResolver.h"

#include <unordered_set>

#include "core/rpc/KalvoSecurityUtil.h"
#include "domain/content/ReferenceInterfaces.h"
#include "domain/content/References.api.h"
#include "domain/services/AccountingServices.gen.h"
#include "platform/log/Log.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Error.h"
#include "platform/value/Object.h"

namespace kalvo {

namespace {

Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.core.or.ReferenceResolver");
}

}  // namespace

ReferenceResolver::ReferenceResolver(EventLoop& loop, RepositoryProvider repository, ProfileIdProvider profileId)
    : loop_(loop), repository_(std::move(repository)), profileId_(std::move(profileId)) {}

// Returns true when the answer is already known, though the responder is still called later and
// not from within this call. False means that the name waits for the server.
bool ReferenceResolver::resolve(const Text& uri, std::shared_ptr<IResponder> responder) {
    auto it = publicUrlByUri_.find(uri);
    if (it != publicUrlByUri_.end()) {
        Entry& entry = it->second;
        if (entry.state != State::Waiting) {
            answerLater(std::move(responder), entry);
            return true;
        }
        // The name is already listed or on its way, so the responder joins the wait and no second
        // request is made.
        entry.waiting.push_back(std::move(responder));
        return false;
    }
    Entry entry;
    entry.waiting.push_back(std::move(responder));
    publicUrlByUri_.emplace(uri, std::move(entry));
    const bool wasEmpty = resolveList_.empty();
    resolveList_.push_back(uri);
    // Only the first name of a batch subscribes to the frame. Three new names in one frame give
    // one subscription and one getRefs with three paths.
    if (wasEmpty) {
        frame_ = loop_.onFrame(weakly(this, &ReferenceResolver::sendBatch));
    }
    return false;
}

void ReferenceResolver::invalidate(const Text& uri) {
    auto it = publicUrlByUri_.find(uri);
    // A waiting entry is left alone: erasing it would lose its responders, and the reply would
    // find nobody to answer.
    if (it == publicUrlByUri_.end() || it->second.state == State::Waiting) return;
    publicUrlByUri_.erase(it);
}

bool ReferenceResolver::isWaiting(const Text& uri) const {
    auto it = publicUrlByUri_.find(uri);
    return it != publicUrlByUri_.end() && it->second.state == State::Waiting;
}

// State and URL are copied into the timer, because the entry may be invalidated before it fires.
// answers_ holds the timer until then.
void ReferenceResolver::answerLater(std::shared_ptr<IResponder> responder, const Entry& entry) {
    const bool ok = entry.state == State::Resolved;
    Text url = entry.publicUrl;
    answers_.add(loop_.setTimeout(mapAnswerDelayMs, [responder = std::move(responder), ok, url] {
        if (ok)
            responder->result(Value(url));
        else
            responder->fault(Value());
    }));
}

void ReferenceResolver::sendBatch() {
    // Ends the frame subscription, so this runs once per batch; the next first name subscribes
    // anew.
    frame_ = Subscription();
    std::vector<Text> batch;
    // The list is emptied before the call goes out, so names asked for from now on form a new
    // batch.
    batch.swap(resolveList_);
    if (batch.empty()) return;

    auto paths = std::make_shared<Array>();
    for (const Text& uri : batch) paths->push(Value(uri));
    // Both handlers carry the batch, since a fault names no paths and a reply may leave some out.
    auto responder = makeResponder(weakly(this, &ReferenceResolver::onReply, batch),
                                   weakly(this, &ReferenceResolver::onFault, batch));

    std::shared_ptr<ObjectRepository> repository = repository_ ? repository_() : nullptr;
    if (!repository) {
        logger().error("ReferenceResolver: no ObjectRepository to resolve names");
        onFault(batch);
        return;
    }
    try {
        repository->getRefs(responder, paths);
    } catch (const Error& e) {
        // A call refused on the spot fails its names instead of leaving them waiting for good.
        logger().error("ReferenceResolver: getRefs failed: {0}", {Value(Text(e.what()))});
        onFault(batch);
    }
}

// Settles a batch from the reply. If a, b and c were asked and the reply holds a with content and
// a URL and b without content, a succeeds, b fails in the loop, and c fails in the closing
// onFault.
void ReferenceResolver::onReply(const std::vector<Text>& batch, const Value& answer) {
    // Remote calls answer with a result event; the list is its result.
    const auto event = answer.as<ResultEvent>();
    const Value reply = event ? event->result : answer;
    const std::unordered_set<Text> asked(batch.begin(), batch.end());
    ValueList items;
    // The list may come as a plain array or as a collection; any other reply leaves items empty,
    // and the whole batch fails.
    if (auto list = reply.as<Array>()) items = list->items();
    if (auto collection = reply.as<ArrayCollection>()) items = ValueList(collection->items());
    {
        for (const Value& item : items) {
            auto ref = item.as<IRepositoryRef>();
            if (!ref) continue;
            const Text uri = ref->uri();
            // Ignores names this batch did not ask for and names already settled, so the first of
            // two items for one name counts.
            if (!asked.count(uri) || !isWaiting(uri)) continue;
            const Text url = ref->publicUrl();
            if (ref->hasContent() && url.empty()) {
                const int32_t profileId = profileId_ ? profileId_() : 0;
                logger().error(
                    "ObjectRepository.getRefs() returned ref.hasContent==true with ref.publicUrl==null / profileId: " +
                    std::to_string(profileId) + " / uri: " + uri.str());
            }
            // Success needs both content and a URL. Content without a URL is logged above and
            // fails like a missing object.
            if (ref->hasContent() && !url.empty()) {
                // Comes before succeed, so the check has run before any responder receives the
                // URL.
                KalvoSecurityUtil::getInstance().checkURLPolicy(url.view());
                succeed(uri, url);
            } else {
                fail(uri);
            }
        }
    }
    // A name the reply leaves out would otherwise wait forever: fail it.
    onFault(batch);
}

// Fails only what still waits, which is why onReply can call it for the full batch after settling
// some of its names.
void ReferenceResolver::onFault(const std::vector<Text>& batch) {
    for (const Text& uri : batch)
        if (isWaiting(uri)) fail(uri);
}

void ReferenceResolver::succeed(const Text& uri, const Text& url) {
    Entry& entry = publicUrlByUri_[uri];
    // The responders are moved out and the state is set before any of them is called. One that
    // asks for the same name again then gets the known answer instead of growing the list being
    // walked, and one that invalidates the name cannot pull the list away, as entry is not used
    // after that.
    std::vector<std::shared_ptr<IResponder>> waiting;
    waiting.swap(entry.waiting);
    entry.state = State::Resolved;
    entry.publicUrl = url;
    for (auto& responder : waiting) responder->result(Value(url));
}

void ReferenceResolver::fail(const Text& uri) {
    Entry& entry = publicUrlByUri_[uri];
    std::vector<std::shared_ptr<IResponder>> waiting;
    waiting.swap(entry.waiting);
    // The failure is remembered too: later requests for this name get a fault without a new server
    // call until it is invalidated.
    entry.state = State::Failed;
    entry.publicUrl = Text{};
    for (auto& responder : waiting) responder->fault(Value());
}

}  // namespace kalvo
