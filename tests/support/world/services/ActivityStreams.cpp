/*
 * Serves activity streams from memory, one list per owner with the newest entry first. The test
 * fills streams and arms faults through ActivityStreams, while the world's handlers work on the
 * same State, held by shared pointer so that it outlives the ActivityStreams object if need be.
 * One mutex guards everything that changes in State. A posted comment goes into the stream under
 * the lock and is pushed to the owner after it, before the caller gets the reply.
 */
#include "support/world/services/ActivityStreams.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

#include "platform/remoting/AsyncMessage.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

namespace {

// Decides by the alias of the content object, so content that is not such an object is never a
// comment and is dropped from comments-only pages.
bool isComment(const Value& content) {
    auto object = content.as<UnknownAliasObject>();
    if (!object) return false;
    const std::string alias = object->alias().str();
    return alias == ActivityStreams::commentAlias || alias == "com.kalvo.domain.HelpCompletedActivity";
}

}  // namespace

struct ActivityStreams::State {
    explicit State(TestWorld& world) : world_(world) {}
    WorldReply page(int32_t owner, const Value& anchor, const Value& count, const Value& commentsOnly) const;
    WorldReply postComment(const WorldCall& call);
    WorldReply publish(const WorldCall& call);
    WorldReply remove(const WorldCall& call);
    WorldReply markRead();
    static Value envelopeOf(const Entry& entry);

    // A plain reference: sharing State does not keep the world alive, and postComment pushes
    // through it.
    TestWorld& world_;
    mutable std::mutex mutex_;
    std::map<int32_t, std::vector<Entry>> streams_;
    std::vector<Comment> comments_;
    std::optional<std::string> commentFault_;
    bool markReadFails_ = false;
    int markReads_ = 0;
    int posted_ = 0;
    // Time of the last posted comment. It starts at readTime, which puts posted comments above
    // those from addComments, all dated earlier.
    double clock_ = readTime;
};

ActivityStreams::ActivityStreams(TestWorld& world) : state_(std::make_shared<State>(world)) {
    world.setHandler(destination, "getOwnActivityStream", [state = state_](const WorldCall& call) {
        // Arguments the client left out are passed on as default Values. The owner is the caller
        // here; in getActivityStream it is the first argument, so the others sit one place later.
        const auto& a = call.arguments;
        return state->page(call.caller(), a.size() > 0 ? a[0] : Value(), a.size() > 1 ? a[1] : Value(),
                           a.size() > 2 ? a[2] : Value());
    });
    world.setHandler(destination, "getActivityStream", [state = state_](const WorldCall& call) {
        const auto& a = call.arguments;
        return state->page(a.empty() ? 0 : platform::toInt32(a[0]), a.size() > 1 ? a[1] : Value(),
                           a.size() > 2 ? a[2] : Value(), a.size() > 3 ? a[3] : Value());
    });
    world.setHandler(destination, "postComment",
                     [state = state_](const WorldCall& call) { return state->postComment(call); });
    world.setHandler(destination, "publishActivity",
                     [state = state_](const WorldCall& call) { return state->publish(call); });
    world.setHandler(destination, "deleteActivity",
                     [state = state_](const WorldCall& call) { return state->remove(call); });
    world.setHandler(destination, "markActivityStreamRead",
                     [state = state_](const WorldCall&) { return state->markRead(); });
}

Value ActivityStreams::commentActivity(const std::string& id, int32_t author, const std::string& message) {
    return typedObject(commentAlias,
                       {{"activityId", Value(Text(id))}, {"user", Value(author)}, {"message", Value(Text(message))}});
}

void ActivityStreams::add(int32_t owner, Entry entry) {
    std::lock_guard lock(state_->mutex_);
    auto& stream = state_->streams_[owner];
    stream.push_back(std::move(entry));
    // The sort is stable, so among equal timestamps the entry added first stays in front.
    std::stable_sort(stream.begin(), stream.end(),
                     [](const Entry& a, const Entry& b) { return a.timestamp > b.timestamp; });
}

void ActivityStreams::addComments(int32_t owner, int32_t author, int n, const std::string& prefix) {
    for (int i = 1; i <= n; ++i) {
        const std::string id = prefix + std::to_string(i);
        // Entry i is i seconds before readTime, so "a1" is newer than "a2". add() takes the lock
        // for each entry, so it must not be held here.
        add(owner, {id, readTime - 1000.0 * i, commentActivity(id, author, "comment " + std::to_string(i)), true});
    }
}

std::vector<ActivityStreams::Entry> ActivityStreams::stream(int32_t owner) const {
    std::lock_guard lock(state_->mutex_);
    auto it = state_->streams_.find(owner);
    // Uses find rather than the index operator, so that asking does not create a stream; page()
    // treats an owner without one differently from an owner whose stream was emptied.
    return it == state_->streams_.end() ? std::vector<Entry>{} : it->second;
}

std::vector<ActivityStreams::Comment> ActivityStreams::comments() const {
    std::lock_guard lock(state_->mutex_);
    return state_->comments_;
}

void ActivityStreams::failComments(std::string code) {
    std::lock_guard lock(state_->mutex_);
    // An empty code disarms the fault.
    state_->commentFault_ = code.empty() ? std::nullopt : std::optional(std::move(code));
}

void ActivityStreams::failMarkRead(bool fail) {
    std::lock_guard lock(state_->mutex_);
    state_->markReadFails_ = fail;
}

int ActivityStreams::markReadCount() const {
    std::lock_guard lock(state_->mutex_);
    return state_->markReads_;
}

Value ActivityStreams::State::envelopeOf(const Entry& entry) {
    return typedObject("com.kalvo.domain.ActivityEnvelope", {{"id", Value(Text(entry.id))},
                                                             {"isPublished", Value(entry.published)},
                                                             {"content", entry.content},
                                                             {"timestamp", Value(entry.timestamp)}});
}

// Walks the stream from the newest entry, skips up to and including the anchor, then collects
// until the count is reached. For a1, a2, a3, a4 with anchor "a1" and count 2 it answers a2 and
// a3.
WorldReply ActivityStreams::State::page(int32_t owner, const Value& anchor, const Value& count,
                                        const Value& commentsOnly) const {
    std::lock_guard lock(mutex_);
    const int32_t wanted = std::max(0, platform::toInt32(count));
    const bool onlyComments = platform::toBoolean(commentsOnly);
    const std::string after = anchor.isText() ? anchor.asText().str() : std::string();
    auto list = std::make_shared<platform::ArrayCollection>();
    auto it = streams_.find(owner);
    // An owner who never had an entry gets an empty page even when an anchor is given, since this
    // comes before the anchor check.
    if (it == streams_.end()) return WorldReply::ok(Value(list));
    bool passed = after.empty();
    for (const Entry& entry : it->second) {
        if (!passed) {
            // The anchor itself is left out. It is matched before the comments-only filter, so an
            // entry that is no comment can still serve as anchor.
            passed = entry.id == after;
            continue;
        }
        if (onlyComments && !isComment(entry.content)) continue;
        // Only entries that passed the filter count, so a comments-only page can reach further
        // down the stream. A count of 0 or less gives an empty page.
        if (static_cast<int32_t>(list->length()) >= wanted) break;
        list->addItem(envelopeOf(entry));
    }
    // An anchor on the oldest entry is found and gives an empty page; only an id absent from the
    // stream fails.
    if (!passed) return WorldReply::failure("IllegalState.UnknownActivity", "no activity " + after);
    return WorldReply::ok(Value(list));
}

WorldReply ActivityStreams::State::postComment(const WorldCall& call) {
    Entry entry;
    int32_t owner = 0;
    {
        std::lock_guard lock(mutex_);
        // A refused comment is not recorded, uses up no id and pushes nothing.
        if (commentFault_) return WorldReply::failure(*commentFault_, "comment refused");
        const auto& a = call.arguments;
        owner = a.empty() ? 0 : platform::toInt32(a[0]);
        Comment comment{call.caller(), owner, a.size() > 1 ? textOf(a[1]) : std::string(),
                        a.size() > 2 ? textOf(a[2]) : std::string()};
        comments_.push_back(comment);
        // The counter runs across all owners, so the ids "posted1", "posted2" and so on do not
        // repeat between streams.
        entry.id = "posted" + std::to_string(++posted_);
        clock_ += 1000;
        entry.timestamp = clock_;
        entry.content = typedObject(commentAlias,
                                    {{"activityId", Value(Text(entry.id))},
                                     {"user", Value(comment.author)},
                                     {"message", Value(Text(comment.message))},
                                     {"emotigramSku", comment.sku.empty() ? Value::null() : Value(Text(comment.sku))}});
        auto& stream = streams_[owner];
        // Put in front without sorting, which relies on clock_ being later than the timestamps
        // already in the stream.
        stream.insert(stream.begin(), entry);
    }
    auto message = std::make_shared<platform::AsyncMessage>();
    message->setHeader("KalvoType", Value(envelopeType));
    message->body = envelopeOf(entry);
    // Pushed with the lock released, so a handler or test reading this state in response does not
    // block. The local entry is used because the one in the stream may have changed by now.
    world_.push(userDestination, "user." + std::to_string(owner), Value(std::move(message)));
    return WorldReply::ok(typedObject("com.kalvo.domain.PostCommentResult", {{"activityId", Value(Text(entry.id))}}));
}

// Looks through all owners in ascending id and changes the first match in place, keeping its
// position and timestamp. The old id is gone afterwards: publishing "a1" twice fails the second
// time, as the entry is now "published-a1".
WorldReply ActivityStreams::State::publish(const WorldCall& call) {
    std::lock_guard lock(mutex_);
    const std::string id = call.arguments.empty() ? std::string() : textOf(call.arguments[0]);
    for (auto& [owner, stream] : streams_)
        for (Entry& entry : stream)
            if (entry.id == id) {
                entry.id = "published-" + id;
                entry.published = true;
                return WorldReply::ok(Value(Text(entry.id)));
            }
    return WorldReply::failure("IllegalState.UnknownActivity", "no activity " + id);
}

WorldReply ActivityStreams::State::remove(const WorldCall& call) {
    std::lock_guard lock(mutex_);
    const std::string id = call.arguments.empty() ? std::string() : textOf(call.arguments[0]);
    // Stops at the first owner whose stream held the id. Duplicates within that stream all go,
    // while the same id in a later owner's stream stays.
    for (auto& [owner, stream] : streams_)
        if (std::erase_if(stream, [&](const Entry& e) { return e.id == id; })) return WorldReply::ok();
    return WorldReply::failure("IllegalState.UnknownActivity", "no activity " + id);
}

WorldReply ActivityStreams::State::markRead() {
    std::lock_guard lock(mutex_);
    // Counted before the fault check, so markReadCount() includes the calls that failed.
    ++markReads_;
    if (markReadFails_) return WorldReply::failure("Server.Processing", "mark read failed");
    return WorldReply::ok(Value(readTime));
}

}  // namespace kalvo::testing
