#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

class ProfileService;
class RoomService;

// The pets of the world's rooms and the pet operations of "RoomService" and "ProfileService".
// A pet added here stands in its room as a player (so every client in the room shows it) and
// has its profiles in the profile service.
//
// - assign(room): each pet of the room goes to the first client there (the first player that is a
//   user): a "com.kalvo.service.room.message.ControllerAssignedMessage" with the pets' states
//   ("com.kalvo.domain.PetUpdate") on "room." + the room, to that client alone.
// - "playTrick" (pet id, trick id), "feed" (pet id, sku), "stroke" (pet id): the pet's next command
//   ("com.kalvo.domain.PetTrickCommand" {sequenceId, trickId}, "PetFeedCommand" {sequenceId},
//   "PetStrokeCommand" {sequenceId, totalStrokes}) goes, in the pet's new state, to the client that
//   controls it as a "com.kalvo.service.room.message.ControllerUpdateMessage" (unless that client
//   asked: its answer carries it); the caller gets "com.kalvo.domain.PetUpdateResult" {status true,
//   update}. A refused operation (refuse) answers {status false, update without command} and
//   sends nothing. Feeding raises the energy by 25 and a stroke the happiness by 10 (at most 100).
// - "getCurrentFeedLimit" (pet id), on the unbound "RoomService": the minutes until the pet may eat
//   again (setFeedLimit; 0 by default); while they are more than 0, "feed" is refused with
//   "IllegalState.FeedLimitExceeded" and the extended data {minutesRemaining}.
// - "acknowledgeCommand" (pet id, sequence id), "changePet" (pet id, changes) and
//   "releaseController": recorded with their caller, answered without a result.
// - "setPetBaseUri" (pet id, directory) of "ProfileService": recorded; answers the directory.
class PetService {
public:
    static constexpr const char* kAssigned = "com.kalvo.service.room.message.ControllerAssignedMessage";
    static constexpr const char* kUpdate = "com.kalvo.service.room.message.ControllerUpdateMessage";

    struct Pet {
        std::string id = {};  // the owner's profile id, "-" and the line item id
        std::string name = {};
        std::string room = {};
        std::string petClass = {};  // empty: the declared pet context "com.kalvo.world2::Pet"
        int32_t level = 1;
        int32_t energy = 50;
        int32_t happiness = 50;
        int32_t xp = 0;
        int32_t totalStrokes = 0;
        int32_t nextCommand = 1;  // the sequence id of the pet's next command
        // Where it stands in the room (x, y); none: at the room's default place.
        std::optional<std::pair<double, double>> place = std::nullopt;
    };

    PetService(TestWorld& world, RoomService& rooms, ProfileService& profiles);

    void addPet(Pet pet);
    // The operation ("playTrick", "feed" or "stroke") is refused for the pet from now on.
    void refuse(const std::string& petId, const std::string& operation);
    // The minutes until the pet may be fed again, from now on.
    void setFeedLimit(const std::string& petId, int32_t minutes);
    // The pet reaches the level and experience: its next state carries them (its profiles in the
    // profile service stay as they were, as a client's cached copy would).
    void setProgress(const std::string& petId, int32_t level, int32_t xp);
    // Sets the pet's level and experience and tells its room at once (a ControllerUpdateMessage
    // without a command), as the server does when the pet levels up between commands.
    void pushProgress(const std::string& petId, int32_t level, int32_t xp);
    // Sends the room's pets to the first user there; that user controls them from now on. False
    // when the room has no user or no pets.
    bool assign(const std::string& room);
    // The profile id of the client that controls the pet, 0 for none.
    int32_t controllerOf(const std::string& petId) const;

    struct Call {
        std::string operation;
        std::string room;
        int32_t caller = 0;
        std::vector<std::string> arguments;  // texts, numbers in decimal
    };
    // Every pet call (the setPetBaseUri ones included), in order of arrival.
    std::vector<Call> calls() const;
    std::vector<Call> calls(const std::string& operation) const;

private:
    struct State {
        mutable std::mutex mutex;
        std::map<std::string, Pet> pets;
        std::map<std::string, int32_t> controllers;  // pet id -> profile id
        std::map<std::string, std::vector<std::string>> refused;
        std::map<std::string, int32_t> feedLimits;  // pet id -> minutes
        std::vector<Call> calls;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    TestWorld& world_;
    RoomService& rooms_;
    ProfileService& profiles_;
};

}  // namespace kalvo::testing
