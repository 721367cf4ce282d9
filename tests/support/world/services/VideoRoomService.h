#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The destination "VideoRoomService" (room-bound: "VideoRoomService(<room id>)"), one model per
// screen id, the caller being the profile its session signed on as:
//
// - "getSubTopic" (screen): "video." and the screen id; "getVideoScreenConfig" (screen): the
//   screen's VideoScreenConfig (mode and allowed kinds as set, MANUAL and YOUTUBE by default,
//   with the playlist and guide last stored); "storeVideoScreenConfig" keeps it (all of it:
//   stored gives it back) and pushes "onConfigStored".
// - "getVideoPlaylistEntry" (kind, {youTubeId, title, duration}): the entry of a YouTube video
//   ("IllegalState.IllegalVideoType" for another kind, "IllegalArgument" without an id); other
//   faults are scripted through the world.
// - "roomConnect" (screen) joins the caller; a late joiner gets the current video's
//   "onVideoSet" and, once it runs, "play" [id, now - start]. "roomDisconnect" leaves.
// - "enqueueVideo" / "requestTemplateVideo" (screen, kind, parameters): first in, first out;
//   answers the place (0: it plays now, pushed as "onVideoSet" to the screen's subtopic). The
//   video's requester is the caller, with the nick set by setNick. "requestVideo" (a webcam)
//   and "requestTemplateVideo" of kind WEBCAM play at once. "dequeueVideo" withdraws the
//   caller's queued video. While the screen is locked, the requests of anyone but the holder
//   are refused with "IllegalState.ServiceAccess".
// - "readyToPlay" (screen, id): once every joined client is ready, "play" [id, 0].
// - "done", "stop", "stopTemplate" (screen, id) end the current video ("onVideoUnset" [id,
//   false]) and start the next; "reset" clears the screen.
// - "lockVideoRoom" / "lockTemplateVideoRoom" push "onVideoRoomLocked" /
//   "onVideoTemplateRoomLocked" [1, caller, nick]; the unlocks push "onVideoRoomUnlocked" /
//   "onVideoTemplateRoomUnlocked" when the caller holds the lock. "reloadEpg" answers null.
//
// Messages go to "serviceMessagingDestination" under the screen's subtopic, typed
// "com.kalvo.service.videoroom.VideoRoomMessage" with {messageName, messageParams}.
class VideoRoomService {
public:
    static constexpr const char* destination = "VideoRoomService";
    static constexpr const char* messageType = "com.kalvo.service.videoroom.VideoRoomMessage";
    static constexpr const char* roomDestination = "serviceMessagingDestination";
    static constexpr const char* kServiceAccess = "IllegalState.ServiceAccess";

    struct Video {
        double id = 0;
        std::string type;
        std::string youTubeId;
        std::string streamUrl;
        std::string title;
        double duration = -1;
        int32_t requesterId = 0;
        std::string requesterNick;
    };

    explicit VideoRoomService(TestWorld& world);

    // The screen's configuration: mode ("MANUAL", "PLAYLIST", "EPG") and allowed kinds.
    void setScreen(const std::string& screenId, std::vector<std::string> allowedTypes, std::string mode = "MANUAL");
    void setNick(int32_t profileId, std::string nick);
    // The world's clock for play positions, in milliseconds (the steady clock by default).
    void setClock(std::function<int64_t()> nowMs);

    static std::string subtopicOf(const std::string& screenId) { return "video." + screenId; }
    std::optional<Video> current(const std::string& screenId) const;
    std::vector<Video> queue(const std::string& screenId) const;
    std::set<int32_t> joined(const std::string& screenId) const;
    // The configuration last stored for the screen, as it arrived; null before any.
    Value stored(const std::string& screenId) const;

private:
    struct Screen {
        std::vector<std::string> allowedTypes{"YOUTUBE"};
        std::string mode = "MANUAL";
        std::set<int32_t> joined;
        std::set<int32_t> ready;
        std::optional<Video> current;
        std::optional<int64_t> startedAt;
        std::deque<Video> queue;
        int32_t lockHolder = 0;
        bool templateLock = false;
        Value stored;
    };

    Screen& screen(const std::string& screenId);
    Video videoFrom(const WorldCall& call, const std::string& kind, const Value& parameters);
    WorldReply enqueue(const WorldCall& call);
    WorldReply playAtOnce(const WorldCall& call);
    std::optional<WorldReply> refusedWhileLocked(const Screen& s, const WorldCall& call) const;
    void setNext(const std::string& screenId, Screen& s);
    void end(const std::string& screenId, Screen& s, double id);
    void push(const std::string& screenId, const char* name, ValueList params) const;
    void pushTo(int32_t profileId, const std::string& screenId, const char* name, ValueList params) const;
    Value description(const Video& v) const;
    Value config(const std::string& screenId, const Screen& s) const;
    std::string nickOf(int32_t profileId) const;
    int64_t now() const;

    TestWorld& world_;
    mutable std::mutex mutex_;
    std::map<std::string, Screen> screens_;
    std::map<int32_t, std::string> nicks_;
    std::function<int64_t()> clock_;
    double nextVideoId_ = 1;
};

}  // namespace kalvo::testing
