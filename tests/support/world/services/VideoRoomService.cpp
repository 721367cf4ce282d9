/*
 * Runs a shared video screen per screen id: clients join, request videos, report that they are
 * ready, and get pushed messages about what is set, played and unset. A request puts a video in
 * the queue, setNext makes it current, and play follows once the joined users are ready; done or
 * stop ends it and moves to the next. All screens, nicknames and the clock share one mutex, which
 * the handlers and public methods take, while the private helpers expect it to be held already.
 */
#include "support/world/services/VideoRoomService.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/remoting/AsyncMessage.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

namespace {

std::string screenOf(const WorldCall& call) {
    return call.arguments.empty() ? std::string() : textOf(call.arguments[0]);
}

// An index past the end gives a default Value, so handlers can read optional arguments without
// checking the count.
Value argument(const WorldCall& call, std::size_t at) {
    return at < call.arguments.size() ? call.arguments[at] : Value();
}

// Accepts an enum object as well as plain text: an object whose val is "YOUTUBE" and the bare text
// "YOUTUBE" both give "YOUTUBE".
std::string kindOf(const Value& type) {
    const Value val = memberOf(type, "val");
    return val.isText() ? textOf(val) : textOf(type);
}

Value enumValue(const char* alias, const std::string& val) {
    return typedObject(alias, {{"val", Value(Text(val))}});
}

}  // namespace

// The default clock counts milliseconds from an arbitrary start, which is enough because only
// differences between two readings are used. The handlers that keep state capture this, so the
// service must exist for as long as the world can call them.
VideoRoomService::VideoRoomService(TestWorld& world)
    : world_(world), clock_([] {
          return std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now().time_since_epoch())
              .count();
      }) {
    world.setRoomAddresses(true);
    // Needs no lock, as the answer is computed from the screen id alone.
    world.setHandler(destination, "getSubTopic",
                     [](const WorldCall& call) { return WorldReply::ok(Value(Text(subtopicOf(screenOf(call))))); });
    world.setHandler(destination, "getVideoScreenConfig", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const std::string id = screenOf(call);
        // Asking for an unknown screen creates it with default settings, so this call does not
        // fail for a new id.
        return WorldReply::ok(config(id, screen(id)));
    });
    world.setHandler(destination, "storeVideoScreenConfig", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const Value stored = argument(call, 0);
        const std::string id = textOf(memberOf(stored, "screenId"));
        Screen& s = screen(id);
        s.mode = kindOf(memberOf(stored, "mode"));
        // Cleared first, so the stored list replaces the allowed types instead of adding to them.
        s.allowedTypes.clear();
        for (const Value& type : itemsOf(memberOf(stored, "allowedVideoTypes"))) s.allowedTypes.push_back(kindOf(type));
        // The whole object is kept because config() later takes the playlist and epgConfig from
        // it, and stored() hands it to the test.
        s.stored = stored;
        push(id, "onConfigStored", {});
        return WorldReply::ok();
    });
    // The entry is built only from the parameters the caller sent; nothing is looked up or
    // remembered.
    world.setHandler(destination, "getVideoPlaylistEntry", [](const WorldCall& call) {
        const Value parameters = argument(call, 1);
        if (kindOf(argument(call, 0)) != "YOUTUBE") return WorldReply::failure("IllegalState.IllegalVideoType", "");
        const std::string id = textOf(memberOf(parameters, "youTubeId"));
        if (id.empty()) return WorldReply::failure("IllegalArgument", "no video id");
        const std::string duration = textOf(memberOf(parameters, "duration"));
        return WorldReply::ok(typedObject("com.kalvo.domain.VideoPlaylistEntry",
                                          {{"title", memberOf(parameters, "title")},
                                           {"length", Value(std::strtod(duration.c_str(), nullptr))},
                                           {"url", Value(Text("https://www.youtube.com/watch?v=" + id))}}));
    });
    world.setHandler(destination, "roomConnect", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const std::string id = screenOf(call);
        Screen& s = screen(id);
        const int32_t caller = call.caller();
        s.joined.insert(caller);
        // A late joiner sees what runs, and from where.
        if (s.current) {
            pushTo(caller, id, "onVideoSet", {description(*s.current)});
            // The offset is the time since the start: a video started at 1000 and joined at 6000
            // is played from 5000. If it has not started, the joiner gets only onVideoSet and now
            // counts among those who must report ready.
            if (s.startedAt) pushTo(caller, id, "play", {Value(s.current->id), Value(double(now() - *s.startedAt))});
        }
        return WorldReply::ok();
    });
    world.setHandler(destination, "roomDisconnect", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        Screen& s = screen(screenOf(call));
        s.joined.erase(call.caller());
        // Forgotten here too, so a user who comes back before the start has to report ready again.
        s.ready.erase(call.caller());
        return WorldReply::ok();
    });
    world.setHandler(destination, "enqueueVideo", [this](const WorldCall& call) { return enqueue(call); });
    // A webcam or stream goes on at once, in place of what runs; other kinds queue.
    world.setHandler(destination, "requestTemplateVideo", [this](const WorldCall& call) {
        return kindOf(argument(call, 1)) == "WEBCAM" ? playAtOnce(call) : enqueue(call);
    });
    world.setHandler(destination, "requestVideo", [this](const WorldCall& call) { return playAtOnce(call); });
    world.setHandler(destination, "dequeueVideo", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        auto& queue = screen(screenOf(call)).queue;
        const int32_t caller = call.caller();
        // Removes every waiting video of the caller and keeps the order of the others. The current
        // video is not in the queue, so it plays on.
        queue.erase(
            std::remove_if(queue.begin(), queue.end(), [caller](const Video& v) { return v.requesterId == caller; }),
            queue.end());
        return WorldReply::ok();
    });
    world.setHandler(destination, "readyToPlay", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const std::string id = screenOf(call);
        Screen& s = screen(id);
        const double video = platform::toNumber(argument(call, 1));
        // Reports for a video that is no longer current, or that already runs, are ignored;
        // otherwise a late report would restart playback for everyone.
        if (!s.current || s.current->id != video || s.startedAt) return WorldReply::ok();
        s.ready.insert(call.caller());
        // With users 1 and 2 joined, a report from 1 alone changes nothing and the one from 2
        // starts the video. When nobody has joined, the condition holds at once and any report
        // starts it.
        const bool all = std::all_of(s.joined.begin(), s.joined.end(), [&s](int32_t p) { return s.ready.count(p); });
        if (all) {
            s.startedAt = now();
            push(id, "play", {Value(video), Value(0.0)});
        }
        return WorldReply::ok();
    });
    // Shared by done, stop and stopTemplate. Several clients may report the end of the same video:
    // the first report ends it and sets the next, which has a new id, so the remaining reports no
    // longer match and do not skip it.
    const auto ending = [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const std::string id = screenOf(call);
        Screen& s = screen(id);
        const double video = platform::toNumber(argument(call, 1));
        if (s.current && s.current->id == video) {
            end(id, s, video);
            setNext(id, s);
        }
        return WorldReply::ok();
    };
    world.setHandler(destination, "done", ending);
    world.setHandler(destination, "stop", ending);
    world.setHandler(destination, "stopTemplate", ending);
    world.setHandler(destination, "reset", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const std::string id = screenOf(call);
        Screen& s = screen(id);
        s.queue.clear();
        // The queue is already empty and setNext is not called, so the screen stays idle until the
        // next request. A lock on the screen remains.
        if (s.current) end(id, s, s.current->id);
        return WorldReply::ok();
    });
    world.setHandler(destination, "reloadEpg", [](const WorldCall&) { return WorldReply::ok(); });
    // Builds the handler for either kind of lock. The flag is captured by value because the
    // returned handler outlives this call.
    const auto locking = [this](bool templateLock) {
        return [this, templateLock](const WorldCall& call) {
            std::lock_guard lock(mutex_);
            const std::string id = screenOf(call);
            Screen& s = screen(id);
            s.lockHolder = call.caller();
            s.templateLock = templateLock;
            push(id, templateLock ? "onVideoTemplateRoomLocked" : "onVideoRoomLocked",
                 {Value(1), Value(s.lockHolder), Value(Text(nickOf(s.lockHolder)))});
            return WorldReply::ok();
        };
    };
    world.setHandler(destination, "lockVideoRoom", locking(false));
    world.setHandler(destination, "lockTemplateVideoRoom", locking(true));
    const auto unlocking = [this](bool templateLock) {
        return [this, templateLock](const WorldCall& call) {
            std::lock_guard lock(mutex_);
            const std::string id = screenOf(call);
            Screen& s = screen(id);
            // A holder of 0 means unlocked. A call from anyone but the holder succeeds without
            // effect and pushes nothing.
            if (s.lockHolder == 0 || s.lockHolder != call.caller()) return WorldReply::ok();
            s.lockHolder = 0;
            push(id, templateLock ? "onVideoTemplateRoomUnlocked" : "onVideoRoomUnlocked", {});
            return WorldReply::ok();
        };
    };
    world.setHandler(destination, "unlockVideoRoom", unlocking(false));
    world.setHandler(destination, "unlockTemplateVideoRoom", unlocking(true));
}

// Creates the screen on first mention. The caller must hold mutex_ for as long as it uses the
// reference.
VideoRoomService::Screen& VideoRoomService::screen(const std::string& screenId) {
    return screens_[screenId];
}

// Each call uses up a new id, which lets readyToPlay and the ending handlers tell two requests for
// the same clip apart. The nickname is fixed here, so a later setNick does not change videos
// already requested.
VideoRoomService::Video VideoRoomService::videoFrom(const WorldCall& call, const std::string& kind,
                                                    const Value& parameters) {
    Video v;
    v.id = nextVideoId_++;
    v.type = kind;
    v.youTubeId = textOf(memberOf(parameters, "youTubeId"));
    v.streamUrl = textOf(memberOf(parameters, "streamUrl"));
    v.title = textOf(memberOf(parameters, "title"));
    const Value duration = memberOf(parameters, "duration");
    // The duration is taken only when it arrives as text; otherwise the Video's default stays.
    if (duration.isText()) v.duration = platform::toNumber(duration);
    v.requesterId = call.caller();
    v.requesterNick = nickOf(v.requesterId);
    return v;
}

// An empty result means the request may go on; the lock holder is never refused.
std::optional<WorldReply> VideoRoomService::refusedWhileLocked(const Screen& s, const WorldCall& call) const {
    if (s.lockHolder == 0 || s.lockHolder == call.caller()) return std::nullopt;
    return WorldReply::failure(kServiceAccess, "the screen is controlled by " + nickOf(s.lockHolder));
}

WorldReply VideoRoomService::playAtOnce(const WorldCall& call) {
    std::lock_guard lock(mutex_);
    const std::string id = screenOf(call);
    Screen& s = screen(id);
    if (auto refused = refusedWhileLocked(s, call)) return *refused;
    // The running video must end first, since setNext does nothing while one is current. With A
    // running and B waiting, a request for C unsets A, plays C and leaves B next; A is not queued
    // again.
    if (s.current) end(id, s, s.current->id);
    s.queue.push_front(videoFrom(call, kindOf(argument(call, 1)), argument(call, 2)));
    setNext(id, s);
    return WorldReply::ok();
}

WorldReply VideoRoomService::enqueue(const WorldCall& call) {
    std::lock_guard lock(mutex_);
    const std::string id = screenOf(call);
    Screen& s = screen(id);
    if (auto refused = refusedWhileLocked(s, call)) return *refused;
    s.queue.push_back(videoFrom(call, kindOf(argument(call, 1)), argument(call, 2)));
    // The place is worked out before setNext takes the video off the queue: 0 when it goes on at
    // once, and 2 when a video runs and one was already waiting.
    const auto place = static_cast<int32_t>(s.current ? s.queue.size() : 0);
    if (!s.current) setNext(id, s);
    return WorldReply::ok(Value(place));
}

// Does nothing while a video runs or the queue is empty, so callers need not check. Ready reports
// and start time are cleared because the new video must wait for its own reports; play comes
// later, from readyToPlay.
void VideoRoomService::setNext(const std::string& screenId, Screen& s) {
    if (s.current || s.queue.empty()) return;
    s.current = s.queue.front();
    s.queue.pop_front();
    s.ready.clear();
    s.startedAt.reset();
    push(screenId, "onVideoSet", {description(*s.current)});
}

// The id is passed by value because callers hand in the current video's own id, which the reset
// destroys. It does not advance the queue; callers that want the next video call setNext
// afterwards.
void VideoRoomService::end(const std::string& screenId, Screen& s, double id) {
    s.current.reset();
    s.startedAt.reset();
    s.ready.clear();
    push(screenId, "onVideoUnset", {Value(id), Value(false)});
}

Value VideoRoomService::description(const Video& v) const {
    auto o = makeObject();
    o->set(Text("videoId"), Value(v.id));
    o->set(Text("type"), enumValue("com.kalvo.domain.VideoType", v.type));
    o->set(Text("streamUrl"), Value(Text(v.streamUrl)));
    o->set(Text("duration"), Value(v.duration));
    o->set(Text("title"), Value(Text(v.title)));
    o->set(Text("requesterNick"), Value(Text(v.requesterNick)));
    o->set(Text("requesterId"), Value(v.requesterId));
    // Other kinds of video lack this member altogether instead of carrying an empty one.
    if (!v.youTubeId.empty()) o->set(Text("youTubeId"), Value(Text(v.youTubeId)));
    return Value(o);
}

// Mode and allowed types come from the screen's own fields, which setScreen may have changed since
// the last store. Playlist and epgConfig come from the stored object and are null until one has
// been stored.
Value VideoRoomService::config(const std::string& screenId, const Screen& s) const {
    auto types = std::make_shared<platform::ArrayCollection>();
    for (const auto& type : s.allowedTypes) types->addItem(enumValue("com.kalvo.domain.VideoType", type));
    return typedObject("com.kalvo.domain.VideoScreenConfig",
                       {{"screenId", Value(Text(screenId))},
                        {"mode", enumValue("com.kalvo.domain.VideoScreenMode", s.mode)},
                        {"playlist", s.stored.isObject() ? memberOf(s.stored, "playlist") : Value::null()},
                        {"epgConfig", s.stored.isObject() ? memberOf(s.stored, "epgConfig") : Value::null()},
                        {"allowedVideoTypes", Value(types)}});
}

namespace {

// Wraps a call by name with positional parameters, so the order of params at each push is part of
// the message.
Value videoMessage(const char* name, ValueList params) {
    auto body = makeObject();
    body->set(Text("messageName"), Value(Text(name)));
    body->set(Text("messageParams"), Value(makeArray(std::move(params))));
    auto m = std::make_shared<platform::AsyncMessage>();
    m->setHeader("KalvoType", Value(Text(VideoRoomService::messageType)));
    m->body = Value(body);
    return Value(m);
}

}  // namespace

// Goes to the screen's subtopic as a whole, whereas pushTo reaches one profile, as needed to bring
// a late joiner up to date.
void VideoRoomService::push(const std::string& screenId, const char* name, ValueList params) const {
    world_.push(roomDestination, subtopicOf(screenId), videoMessage(name, std::move(params)));
}

void VideoRoomService::pushTo(int32_t profileId, const std::string& screenId, const char* name,
                              ValueList params) const {
    world_.pushTo(profileId, roomDestination, subtopicOf(screenId), videoMessage(name, std::move(params)));
}

std::string VideoRoomService::nickOf(int32_t profileId) const {
    auto it = nicks_.find(profileId);
    // Without a nickname the id stands in, so profile 42 appears as "42".
    return it == nicks_.end() ? std::to_string(profileId) : it->second;
}

// Called with mutex_ held, because setClock can replace the function.
int64_t VideoRoomService::now() const {
    return clock_();
}

// Changes the settings silently: no onConfigStored is pushed, and stored() still returns the last
// object a client sent.
void VideoRoomService::setScreen(const std::string& screenId, std::vector<std::string> allowedTypes, std::string mode) {
    std::lock_guard lock(mutex_);
    Screen& s = screen(screenId);
    s.allowedTypes = std::move(allowedTypes);
    s.mode = std::move(mode);
}

void VideoRoomService::setNick(int32_t profileId, std::string nick) {
    std::lock_guard lock(mutex_);
    nicks_[profileId] = std::move(nick);
}

// Start times already taken are not converted, so a clock swapped in during playback yields
// offsets that mix two time bases. Set it before a video starts.
void VideoRoomService::setClock(std::function<int64_t()> nowMs) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(nowMs);
}

std::optional<VideoRoomService::Video> VideoRoomService::current(const std::string& screenId) const {
    std::lock_guard lock(mutex_);
    auto it = screens_.find(screenId);
    // Looks up without creating, so asking about an unknown screen leaves no entry behind.
    return it == screens_.end() ? std::nullopt : it->second.current;
}

std::vector<VideoRoomService::Video> VideoRoomService::queue(const std::string& screenId) const {
    std::lock_guard lock(mutex_);
    auto it = screens_.find(screenId);
    if (it == screens_.end()) return {};
    // A copy of the waiting videos, next one first; the running video is reported by current()
    // instead.
    return {it->second.queue.begin(), it->second.queue.end()};
}

Value VideoRoomService::stored(const std::string& screenId) const {
    std::lock_guard lock(mutex_);
    const auto it = screens_.find(screenId);
    return it == screens_.end() ? Value() : it->second.stored;
}

std::set<int32_t> VideoRoomService::joined(const std::string& screenId) const {
    std::lock_guard lock(mutex_);
    auto it = screens_.find(screenId);
    return it == screens_.end() ? std::set<int32_t>() : it->second.joined;
}

}  // namespace kalvo::testing
