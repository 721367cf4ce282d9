/*
 * Plays the event store behind the world's remote calls: handlers read and change events, guest
 * lists and recorded invitations, and the public methods let a test seed and inspect the same
 * data. One mutex guards all of that. Handlers and public methods take it first and then call
 * helpers such as find, eventValue, nameOf, domainOf, now, inviteLocked and checkForm, which rely
 * on it being held and don't lock. Event forms pass through checkForm before they touch an event,
 * and their pictures go on to the repository.
 */
#include "support/world/services/EventService.h"

#include <algorithm>
#include <chrono>

#include "platform/value/ArrayCollection.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"
#include "support/world/services/RepositoryService.h"

namespace kalvo::testing {

namespace {

// Takes a status either as plain text or as the record that statusValue builds, whose text is in
// "val".
std::string statusOf(const Value& v) {
    if (v.isText()) return v.asText().str();
    return textOf(memberOf(v, "val"));
}

Value statusValue(const std::string& status) {
    return typedObject("com.kalvo.domain.EventGuestStatus", {{"val", Value(Text(status))}});
}

// Pads the id to nine digits and cuts it from the right, so 42 becomes "000/000/042". A ten-digit
// id keeps its extra digit in the first group: 1234567890 becomes "1234/567/890". The unsigned
// cast keeps a minus sign out of the path.
std::string groups(int32_t id) {
    std::string digits = std::to_string(static_cast<uint32_t>(id));
    if (digits.size() < 9) digits.insert(0, 9 - digits.size(), '0');
    return digits.substr(0, digits.size() - 6) + "/" + digits.substr(digits.size() - 6, 3) + "/" +
           digits.substr(digits.size() - 3);
}

int32_t intArg(const WorldCall& call, std::size_t i) {
    return i < call.arguments.size() ? platform::toInt32(call.arguments[i]) : 0;
}

}  // namespace

// The handlers capture this object, so it must outlive the calls the world passes to them. The
// room check runs while the mutex is held and must not call back into a locking method here, as
// the mutex is not recursive.
EventService::EventService(TestWorld& world, std::function<bool(const std::string&)> roomKnown,
                           RepositoryService* repository)
    : world_(world), roomKnown_(std::move(roomKnown)), repository_(repository) {
    install();
    installForms();
}

std::string EventService::pictureFolder(int32_t eventId) {
    return "/Event/" + groups(eventId) + "/Images/";
}

int32_t EventService::addEvent(Event event) {
    std::lock_guard lock(mutex_);
    if (event.id == 0) event.id = nextId_;
    // Keeps the counter above the ids stored here, so a later creation can't reuse one: adding id
    // 7 moves it to 8, and adding id 3 afterwards leaves it at 8. An explicit id that is already
    // stored replaces that event, while its guest list stays.
    nextId_ = std::max(nextId_, event.id + 1);
    const int32_t id = event.id;
    events_[id] = std::move(event);
    return id;
}

// Replaces the whole list, earlier answers included, and does not ask whether the event exists.
void EventService::setGuests(int32_t eventId, std::vector<Guest> guests) {
    std::lock_guard lock(mutex_);
    guests_[eventId] = std::move(guests);
}

void EventService::setDomain(int32_t profileId, int32_t domainId) {
    std::lock_guard lock(mutex_);
    domains_[profileId] = domainId;
}

void EventService::setNow(double ms) {
    std::lock_guard lock(mutex_);
    now_ = ms;
}

std::vector<EventService::Event> EventService::events() const {
    std::lock_guard lock(mutex_);
    std::vector<Event> out;
    for (const auto& [id, e] : events_) out.push_back(e);
    return out;
}

std::vector<EventService::Guest> EventService::guests(int32_t eventId) const {
    std::lock_guard lock(mutex_);
    auto it = guests_.find(eventId);
    return it == guests_.end() ? std::vector<Guest>{} : it->second;
}

std::vector<EventService::Invitation> EventService::invitations() const {
    std::lock_guard lock(mutex_);
    return invitations_;
}

std::vector<EventService::Commit> EventService::commits() const {
    std::lock_guard lock(mutex_);
    return commits_;
}

// Reads now_ without locking, so the caller must hold the mutex. A negative value means that no
// time was set, which is why 0 still counts as a fixed time.
double EventService::now() const {
    if (now_ >= 0) return now_;
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

void EventService::invite(int32_t eventId, const std::vector<int32_t>& profileIds) {
    std::lock_guard lock(mutex_);
    inviteLocked(eventId, profileIds);
}

// The caller holds the mutex and has checked the event if that matters; invite does not check it.
// The record lists the ids as given, repeats included, while the guest list gains a profile once.
void EventService::inviteLocked(int32_t eventId, const std::vector<int32_t>& profileIds) {
    Invitation invitation{"inviteUserIds", eventId, {}};
    auto& list = guests_[eventId];
    for (const int32_t id : profileIds) {
        invitation.invitees.push_back(std::to_string(id));
        // A member already on the list keeps the answer given before, so a second invitation does
        // not reset "YES" to "UNKNOWN". An id named twice in one call is found here the second
        // time.
        const bool known = std::any_of(list.begin(), list.end(), [&](const Guest& g) { return g.profileId == id; });
        if (!known) list.push_back(Guest{id, nameOf(id), "UNKNOWN"});
    }
    invitations_.push_back(std::move(invitation));
}

void EventService::setMemberName(int32_t profileId, std::string name) {
    std::lock_guard lock(mutex_);
    names_[profileId] = std::move(name);
}

// The name is copied into the guest when the guest is added, so a name set later does not change
// guests already listed.
std::string EventService::nameOf(int32_t profileId) const {
    const auto it = names_.find(profileId);
    return it == names_.end() ? std::to_string(profileId) : it->second;
}

int32_t EventService::domainOf(int32_t profileId) const {
    auto it = domains_.find(profileId);
    return it == domains_.end() ? 0 : it->second;
}

// The pointer leads into the map: it survives the insertion of other events but not the erasure of
// its own, and it must not be used after the mutex is released.
EventService::Event* EventService::find(int32_t id) {
    auto it = events_.find(id);
    return it == events_.end() ? nullptr : &it->second;
}

// The accept and maybe counts are not stored but counted from the guest list each time, so they
// follow each answer at once. Adding a comparison adds 1 when it holds: guests with YES, YES,
// MAYBE and NO give 2 and 1.
Value EventService::eventValue(const Event& e, const char* alias) const {
    int32_t yes = 0, maybe = 0;
    if (auto it = guests_.find(e.id); it != guests_.end())
        for (const auto& g : it->second) {
            yes += g.status == "YES";
            maybe += g.status == "MAYBE";
        }
    return typedObject(alias, {{"id", Value(e.id)},
                               {"domainId", Value(e.domainId)},
                               {"startTime", Value(e.startTime)},
                               {"endTime", Value(e.endTime)},
                               {"isrn", Value(Text(e.isrn))},
                               {"name", Value(Text(e.name))},
                               {"pictureVersion", Value(e.pictureVersion)},
                               {"description", Value(Text(e.description))},
                               {"ownerProfileId", Value(e.ownerProfileId)},
                               {"acceptCount", Value(yes)},
                               {"maybeCount", Value(maybe)},
                               {"topEvent", Value(e.topEvent)}});
}

void EventService::install() {
    world_.setHandler(destination, "getDetailedEventInfo", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const Event* e = find(intArg(call, 0));
        if (!e) return WorldReply::failure(kEventNotFound, "Event not found");
        Value detailed = eventValue(*e, "com.kalvo.domain.DetailedEventInfo");
        // A caller who is not on the guest list is told the same status as a guest who has not
        // answered.
        std::string own = "UNKNOWN";
        for (const auto& g : guests_[e->id])
            if (g.profileId == call.caller()) own = g.status;
        detailed.asObject()->members().append(Text("guestStatus"), statusValue(own));
        return WorldReply::ok(detailed);
    });
    world_.setHandler(destination, "getMyEvents", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        auto list = std::make_shared<platform::ArrayCollection>();
        for (const auto& [id, e] : events_)
            if (e.ownerProfileId == call.caller()) list->addItem(eventValue(e, "com.kalvo.domain.EventInfo"));
        return WorldReply::ok(Value(list));
    });
    world_.setHandler(destination, "getEvents", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        // Negative paging values become 0, so the conversion to an unsigned index below can't turn
        // them into a huge position.
        const int32_t offset = std::max(0, intArg(call, 0));
        const int32_t count = std::max(0, intArg(call, 1));
        std::vector<const Event*> open;
        const int32_t domain = domainOf(call.caller());
        for (const auto& [id, e] : events_)
            if (e.domainId == domain && e.endTime > now()) open.push_back(&e);
        // The map yields events by ascending id and the sort is stable, so events with the same
        // start time stay in id order and pages don't shuffle between calls.
        std::stable_sort(open.begin(), open.end(),
                         [](const Event* a, const Event* b) { return a->startTime < b->startTime; });
        auto items = std::make_shared<platform::ArrayCollection>();
        // With 7 open events, offset 5 and count 5, the loop takes positions 5 and 6 and stops at
        // the end of the list. An offset past the end gives an empty page.
        for (std::size_t i = static_cast<std::size_t>(offset); i < open.size() && i < std::size_t(offset + count); ++i)
            items->addItem(eventValue(*open[i], "com.kalvo.domain.EventInfo"));
        // The size is the count asked for, not the number of items returned, and the total counts
        // the open events before paging: the example above answers size 5, two items and total 7.
        return WorldReply::ok(typedObject("com.kalvo.domain.Page", {{"size", Value(count)},
                                                                    {"offset", Value(offset)},
                                                                    {"items", Value(items)},
                                                                    {"total", Value(int32_t(open.size()))}}));
    });
    world_.setHandler(destination, "getInvitations", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const int32_t eventId = intArg(call, 0);
        if (!find(eventId)) return WorldReply::failure(kEventNotFound, "Event not found");
        const std::string status = call.arguments.size() > 1 ? statusOf(call.arguments[1]) : std::string();
        const int32_t offset = std::max(0, intArg(call, 2));
        const int32_t count = std::max(0, intArg(call, 3));
        auto list = std::make_shared<platform::ArrayCollection>();
        // Counts matching guests, not positions in the whole list, so the offset applies after the
        // status filter. Offset 1 and count 2 over four matches A, B, C and D give B and C.
        int32_t at = 0;
        for (const auto& g : guests_[eventId]) {
            if (g.status != status) continue;
            if (at >= offset && at < offset + count)
                list->addItem(typedObject("com.kalvo.domain.EventInvitation", {{"eventId", Value(eventId)},
                                                                               {"profileId", Value(g.profileId)},
                                                                               {"name", Value(Text(g.name))},
                                                                               {"status", statusValue(g.status)}}));
            ++at;
        }
        return WorldReply::ok(Value(list));
    });
    world_.setHandler(destination, "participate", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const int32_t eventId = intArg(call, 0);
        if (!find(eventId)) return WorldReply::failure(kEventNotFound, "Event not found");
        // The answer is the caller's own, whatever profile id the call names.
        const int32_t profileId = call.caller() != 0 ? call.caller() : intArg(call, 1);
        const std::string status = call.arguments.size() > 2 ? statusOf(call.arguments[2]) : std::string("UNKNOWN");
        auto& list = guests_[eventId];
        auto guest = std::find_if(list.begin(), list.end(), [&](const Guest& g) { return g.profileId == profileId; });
        // A caller who was not invited joins the list here. The iterator must be taken from
        // insert, because growing the vector can invalidate the old one.
        if (guest == list.end()) guest = list.insert(list.end(), Guest{profileId, nameOf(profileId), ""});
        guest->status = status;
        return WorldReply::ok();
    });
    world_.setHandler(destination, "cancelEvent", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const Event* e = find(intArg(call, 0));
        if (!e) return WorldReply::failure(kEventNotFound, "Event not found");
        // A call without a signed-on profile has caller 0 and passes the organiser test; the
        // invite operations below follow the same rule.
        if (e->ownerProfileId != call.caller() && call.caller() != 0)
            return WorldReply::failure("IllegalState.NotOwner", "Only the organiser may cancel an event");
        // The guests go first because the pointer into the event map dangles once the event is
        // erased. Removing them also keeps an event added later under the same id from inheriting
        // them.
        guests_.erase(e->id);
        events_.erase(e->id);
        return WorldReply::ok();
    });
    for (const char* op : {"inviteUserIds", "inviteExternPeople", "inviteFriends"})
        world_.setHandler(destination, op, [this, op](const WorldCall& call) {
            std::lock_guard lock(mutex_);
            const int32_t eventId = intArg(call, 0);
            const Event* e = find(eventId);
            if (!e) return WorldReply::failure(kEventNotFound, "Event not found");
            if (e->ownerProfileId != call.caller() && call.caller() != 0)
                return WorldReply::failure("IllegalState.NotOwner", "Only the organiser may invite");
            // Compares the text, not the pointers. Only this operation adds guests; the other two
            // leave a record and nothing else, as their invitees may have no profile id.
            if (std::string_view(op) == "inviteUserIds") {
                std::vector<int32_t> ids;
                if (call.arguments.size() > 1)
                    for (const Value& v : itemsOf(call.arguments[1])) ids.push_back(platform::toInt32(v));
                inviteLocked(eventId, ids);
                return WorldReply::ok();
            }
            Invitation invitation{op, eventId, {}};
            // Text entries are kept as they came, and other entries are turned into a number and
            // written as text, so both forms fit one list.
            if (call.arguments.size() > 1)
                for (const Value& v : itemsOf(call.arguments[1]))
                    invitation.invitees.push_back(v.isText() ? v.asText().str() : std::to_string(platform::toInt32(v)));
            invitations_.push_back(std::move(invitation));
            return WorldReply::ok();
        });
}

// Answers an empty text when the form may be stored, else the fault code. The first failed check
// wins, in the order title, room, description, event limit, so a form with several mistakes
// reports the earliest. It changes nothing.
std::string EventService::checkForm(const Value& form, bool creation, int32_t owner) const {
    const std::string name = textOf(memberOf(form, "name"));
    const bool blank = name.find_first_not_of(" \t\r\n") == std::string::npos;
    // Length is counted in UTF-16 units, not in the bytes of the std::string, so 50 accented
    // letters of one unit each pass although they take more bytes. A title of 50 units passes and
    // one of 51 is refused.
    if (blank || platform::coerceText(memberOf(form, "name")).utf16Length() > 50) return "IllegalArgument.InvalidTitle";
    const std::string isrn = textOf(memberOf(form, "isrn"));
    if (isrn.empty() || (roomKnown_ && !roomKnown_(isrn))) return kRoomNotFound;
    if (platform::coerceText(memberOf(form, "description")).utf16Length() > 1000)
        return "IllegalArgument.DescriptionTooLong";
    if (creation) {
        int open = 0;
        // Events that have ended don't count, and an update skips this test. With four open events
        // a fifth may be created; with five the next is refused.
        for (const auto& [id, e] : events_) open += e.ownerProfileId == owner && e.endTime > now();
        if (open >= kEventLimit) return kEventLimitExceeded;
    }
    return {};
}

void EventService::installForms() {
    for (const bool creation : {true, false})
        world_.setHandler(
            destination, creation ? "createEvent" : "updateEvent", [this, creation](const WorldCall& call) {
                std::lock_guard lock(mutex_);
                const Value form = call.arguments.empty() ? Value() : call.arguments[0];
                Commit commit{creation ? "createEvent" : "updateEvent", {}, 0, false};
                for (const Value& n : itemsOf(memberOf(form, "changedProperties")))
                    commit.changedProperties.push_back(textOf(n));
                commit.ownerProfileId = platform::toInt32(memberOf(form, "ownerProfileId"));
                const auto large = memberOf(form, "pictureL").as<ByteArray>();
                const auto medium = memberOf(form, "pictureM").as<ByteArray>();
                const auto small = memberOf(form, "pictureS").as<ByteArray>();
                commit.hasPictures = large || medium || small;
                // Recorded before any check, so a test also sees the forms that are refused below.
                // The picture flag is set by a single picture, although storing needs all three.
                commits_.push_back(commit);
                // The signed-on profile takes precedence over the owner named in the form, which
                // counts only when the caller is 0.
                const int32_t owner = call.caller() != 0 ? call.caller() : commit.ownerProfileId;
                Event* target = nullptr;
                if (!creation) {
                    target = find(platform::toInt32(memberOf(form, "id")));
                    if (!target) return WorldReply::failure(kEventNotFound, "Event not found");
                    if (target->ownerProfileId != owner)
                        return WorldReply::failure("IllegalState.NotOwner", "Only the organiser may change an event");
                }
                // Comes after the lookup and the owner test, so an update by someone else reports
                // the ownership fault even if its title is blank. It comes before the creation, so
                // a refused form uses up no id.
                if (const std::string fault = checkForm(form, creation, owner); !fault.empty())
                    return WorldReply::failure(fault, fault);
                if (creation) {
                    Event e;
                    e.id = nextId_++;
                    e.ownerProfileId = owner;
                    e.domainId = domainOf(owner);
                    // The pointer to the stored copy stays valid, as map elements don't move, and
                    // lets creation and update share the assignments below. These copy the fields
                    // whatever the list of changed properties says.
                    target = &(events_[e.id] = e);
                }
                target->name = textOf(memberOf(form, "name"));
                target->isrn = textOf(memberOf(form, "isrn"));
                target->description = textOf(memberOf(form, "description"));
                target->startTime = platform::toNumber(memberOf(form, "startTime"));
                target->endTime = platform::toNumber(memberOf(form, "endTime"));
                // The form's flag is ignored on creation, so a new event starts with false.
                if (!creation) target->topEvent = platform::toBoolean(memberOf(form, "topEvent"));
                // An incomplete set leaves both the version and the stored files alone. A full set
                // raises the version even without a repository, from 0 to 1 the first time. The
                // folder needs the final id, so this follows the creation: id 42 stores
                // "resource:/Event/000/000/042/Images/large.jpg".
                if (large && medium && small) {
                    target->pictureVersion += 1;
                    if (repository_) {
                        const std::string folder = "resource:" + pictureFolder(target->id);
                        repository_->put(folder + "large.jpg",
                                         std::string(large->bytes().begin(), large->bytes().end()));
                        repository_->put(folder + "medium.jpg",
                                         std::string(medium->bytes().begin(), medium->bytes().end()));
                        repository_->put(folder + "small.jpg",
                                         std::string(small->bytes().begin(), small->bytes().end()));
                    }
                }
                return WorldReply::ok(creation ? Value(target->id) : Value::null());
            });
}

}  // namespace kalvo::testing
