#pragma once

#include <charconv>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/value/Object.h"

namespace kalvo::testing {

// A fault the test world answers with (an error message of the broker).
struct WorldFault {
    std::string code;
    std::string string;
    std::string detail;
    Value rootCause;
    Value extendedData;
};

// How the test world answers one remote call. Values are built by the test (anonymous objects,
// arrays, texts, UnknownAliasObject for typed ones) and must not change once handed over: the
// world writes them on its own threads.
struct WorldReply {
    Value result;
    bool isFault = false;
    WorldFault fault;
    // Messages in the reply's "KalvoPiggy" header (on a result or a fault).
    ValueList piggyback;
    // Closes the connection without an answer.
    bool drop = false;
    // Waits until the test releases this key (or the world stops, which drops the connection).
    std::string holdKey;
    // Answers with the small acknowledgement form ("DSK").
    bool smallForm = false;
    // The answer of the destination's handler (or the world's own lookup), with the hold,
    // piggy-backed messages, form, dropped connection and fault (asUsualThenFailure) of this
    // script.
    bool standard = false;
    // The call signs the session's user on as this profile (0: it does not): from then on the
    // broker stamps what the session publishes with it, and the session's calls carry it.
    int32_t signsOnAs = 0;

    static WorldReply asUsual() {
        WorldReply r;
        r.standard = true;
        return r;
    }

    // The call runs as usual (its handler's effects take place), but the caller gets this fault
    // in place of the answer: a server that ran the call and then failed to answer.
    static WorldReply asUsualThenFailure(std::string code, std::string string) {
        WorldReply r = failure(std::move(code), std::move(string));
        r.standard = true;
        return r;
    }

    static WorldReply ok(Value result = Value::null()) {
        WorldReply r;
        r.result = std::move(result);
        return r;
    }
    static WorldReply failure(std::string code, std::string string, std::string detail = {}) {
        WorldReply r;
        r.isFault = true;
        r.fault = {std::move(code), std::move(string), std::move(detail), Value(), Value()};
        return r;
    }
    static WorldReply dropped() {
        WorldReply r;
        r.drop = true;
        return r;
    }
    WorldReply& held(std::string key) {
        holdKey = std::move(key);
        return *this;
    }
    WorldReply& withPiggyback(ValueList messages) {
        piggyback = std::move(messages);
        return *this;
    }
    WorldReply& signingOn(int32_t profileId) {
        signsOnAs = profileId;
        return *this;
    }
};

// One remote call as a service of the world sees it, on the world's thread.
struct WorldCall {
    std::string listener;     // host name of the listener that got it
    std::string destination;  // the bare service name
    std::string operation;
    ValueList arguments;
    int number = 0;            // 1 for the first call of this destination and operation in the world
    std::string flexClientId;  // the "DSId" it carried
    std::string loggedInUser;  // the session's login, empty without one
    int32_t profileId = 0;     // the profile the session signed on as (WorldReply::signsOnAs), else 0
    std::string boundRoom;     // the room of a room-bound destination's address, else empty

    // The profile the session signed on as, else its login read as a profile id; 0 for neither.
    int32_t caller() const {
        if (profileId != 0) return profileId;
        int32_t id = 0;
        const char* end = loggedInUser.data() + loggedInUser.size();
        const auto parsed = std::from_chars(loggedInUser.data(), end, id);
        return parsed.ec == std::errc() && parsed.ptr == end ? id : 0;
    }
};

using WorldHandler = std::function<WorldReply(const WorldCall&)>;

}  // namespace kalvo::testing
