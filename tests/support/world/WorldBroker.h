#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/value/Runtime.h"
#include "platform/value/Value.h"
#include "support/world/WorldReply.h"
#include "support/world/WorldSync.h"

namespace httplib {
class Request;
class Response;
}  // namespace httplib

namespace kalvo::platform {
class AbstractMessage;
}

namespace kalvo::testing {

struct WorldListener;
struct WorldSession;
class WorldSubscriptions;

// The message broker's envelope and commands: a request's envelope read and answered through the
// world's runtime, the session cookie, ping, login and logout, the subscription commands (kept by
// WorldSubscriptions), publish with the sender stamp, and the calls of remote destinations,
// answered by their handler or a script (a result, a fault, a hold until release, piggy-backed
// messages, or a dropped connection). Runs on the listeners' threads with the world's lock held;
// the setters take the lock themselves.
class WorldBroker {
public:
    struct Recorded {
        std::string listener;
        std::string destination;
        std::string operation;
        std::string arguments;  // the argument list as the codec's dump prints it
        int number = 0;
        std::string flexClientId;
        std::string cookie;
    };
    struct Publication {
        std::string destination, subtopic, message;
    };

    WorldBroker(WorldSync& sync, Runtime& runtime, WorldSubscriptions& subscriptions);

    // Answers a POST to the broker or polling path of listener l.
    void handlePost(WorldListener& l, const httplib::Request& req, httplib::Response& res);

    void setHandler(const std::string& destination, const std::string& operation, WorldHandler handler);
    void replaceHandler(const std::string& destination, const std::string& operation, WorldHandler handler);
    void script(const std::string& destination, const std::string& operation, int number, WorldReply reply);
    // Marks key released (now and from now on) and wakes what waits; true held replies go.
    void release(const std::string& key);
    bool released(const std::string& key) const;
    int waitingCount(const std::string& key) const;
    void addAccount(const std::string& user, const std::string& password);
    void setDuplicateSessionDetection(bool on);

    // To the subscribers (of onlyProfile's clients alone when it is not 0); held polls answer.
    void push(const std::string& destination, const std::string& subtopic, const Value& message,
              int32_t onlyProfile = 0);

    std::vector<Recorded> calls() const;
    std::vector<Publication> published() const;

    // The broker's own clock, in ms since 1970: the machine's real time moved by an offset, so a
    // world can run ahead of or behind its clients' device clocks. Every answer and every pushed
    // message carries it in its timestamp, as a broker stamps what it sends.
    double clockMs() const;
    // From now on the clock reads nowMs and runs on in real time from there.
    void setClock(double nowMs);

private:
    struct Outcome;
    Outcome handleMessage(WorldListener& l, WorldSession& session, const std::shared_ptr<platform::AbstractMessage>& m,
                          const std::string& boundRoom, std::unique_lock<std::recursive_mutex>& lock);
    Outcome handleCommand(WorldListener& l, WorldSession& session, const std::shared_ptr<platform::AbstractMessage>& m,
                          std::unique_lock<std::recursive_mutex>& lock);
    WorldReply handleCall(const WorldCall& call);
    WorldReply usualReply(const WorldCall& call);
    std::string newId();

    WorldSync& sync_;
    Runtime& runtime_;
    WorldSubscriptions& subscriptions_;
    std::map<std::pair<std::string, std::string>, WorldHandler> handlers_;
    std::map<std::pair<std::string, std::string>, std::map<int, WorldReply>> scripts_;
    std::map<std::pair<std::string, std::string>, int> counts_;
    std::set<std::string> released_;
    std::map<std::string, int> waiting_;
    std::map<std::string, std::string> accounts_;
    bool detectDuplicateSessions_ = false;
    std::vector<Recorded> recorded_;
    std::vector<Publication> published_;
    std::set<std::string> flexClients_;
    uint64_t nextId_ = 1;
    double clockOffsetMs_ = 0;
};

}  // namespace kalvo::testing
