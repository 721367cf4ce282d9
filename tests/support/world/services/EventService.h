#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

class RepositoryService;

// The events of the destination "EventService", kept in an event store:
// - "createEvent" and "updateEvent" take the event forms: the title must not be blank and holds
//   at most 50 characters, the room must not be blank and must be known (else
//   "IllegalState.RoomNotFound"), the description holds at most 1,000 characters; an organiser
//   with 5 events not yet ended gets "IllegalState.EventLimitExceeded". A creation answers the
//   new id; pictures sent are stored in the repository under "/Event/<id groups>/Images/" as
//   "large.jpg", "medium.jpg" and "small.jpg" and raise the event's picture version. Only the
//   organiser may update an event.
// - "getDetailedEventInfo" (id) answers the event with the caller's own answer; "participate",
//   "cancelEvent" and "getInvitations" (id, status, offset, count) work on it; an unknown id is
//   "IllegalState.EventNotFound".
// - "getMyEvents" answers the caller's events; "getEvents" (offset, count) a page of the events
//   of the caller's domain not yet ended, by start time.
// - "inviteUserIds", "inviteExternPeople" and "inviteFriends" are recorded; only the organiser
//   may invite ("IllegalState.NotOwner"), and members invited become guests who have not yet
//   answered ("UNKNOWN"). A guest's name is the one set for the profile, else its id.
// Holds and faults by call number go through TestWorld::script.
class EventService {
public:
    static constexpr const char* destination = "EventService";
    static constexpr const char* kEventNotFound = "IllegalState.EventNotFound";
    static constexpr const char* kRoomNotFound = "IllegalState.RoomNotFound";
    static constexpr const char* kEventLimitExceeded = "IllegalState.EventLimitExceeded";
    static constexpr int kEventLimit = 5;

    struct Event {
        int32_t id = 0;
        int32_t domainId = 0;
        double startTime = 0;
        double endTime = 0;
        std::string isrn;
        std::string name;
        std::string description;
        double pictureVersion = 0;
        int32_t ownerProfileId = 0;
        bool topEvent = false;
    };
    struct Guest {
        int32_t profileId = 0;
        std::string name;
        std::string status;  // "YES", "MAYBE", "NO" or "UNKNOWN"
    };
    struct Invitation {
        std::string operation;
        int32_t eventId = 0;
        std::vector<std::string> invitees;  // profile ids as text, or "name|e-mail"
    };
    // One committed form as it came.
    struct Commit {
        std::string operation;
        std::vector<std::string> changedProperties;
        int32_t ownerProfileId = 0;
        bool hasPictures = false;
    };

    // rooms: whether a room id is known (every room when none is given); repository: where
    // pictures go (none: they are dropped).
    EventService(TestWorld& world, std::function<bool(const std::string&)> roomKnown = {},
                 RepositoryService* repository = nullptr);

    // A stored event; an id of 0 takes the next free one. Answers the id.
    int32_t addEvent(Event event);
    void setGuests(int32_t eventId, std::vector<Guest> guests);
    // Invites members as the organiser does: recorded, and guests without an answer yet.
    void invite(int32_t eventId, const std::vector<int32_t>& profileIds);
    // The name a guest of that profile goes by.
    void setMemberName(int32_t profileId, std::string name);
    // The domain of a user's session (0 unless set).
    void setDomain(int32_t profileId, int32_t domainId);
    // The wall time the store counts as now, in milliseconds; the system clock unless set.
    void setNow(double ms);
    std::vector<Event> events() const;
    std::vector<Guest> guests(int32_t eventId) const;
    std::vector<Invitation> invitations() const;
    std::vector<Commit> commits() const;

    // The repository folder of an event's pictures: "/Event/000/000/042/Images/".
    static std::string pictureFolder(int32_t eventId);

private:
    void install();
    void installForms();
    Value eventValue(const Event& e, const char* alias) const;
    double now() const;
    int32_t domainOf(int32_t profileId) const;
    Event* find(int32_t id);
    std::string nameOf(int32_t profileId) const;
    void inviteLocked(int32_t eventId, const std::vector<int32_t>& profileIds);
    std::string checkForm(const Value& form, bool creation, int32_t owner) const;

    TestWorld& world_;
    std::function<bool(const std::string&)> roomKnown_;
    RepositoryService* repository_;
    mutable std::mutex mutex_;
    std::map<int32_t, Event> events_;
    std::map<int32_t, std::vector<Guest>> guests_;
    std::map<int32_t, int32_t> domains_;
    std::map<int32_t, std::string> names_;
    std::vector<Invitation> invitations_;
    std::vector<Commit> commits_;
    double now_ = -1;
    int32_t nextId_ = 1;
};

}  // namespace kalvo::testing
