#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "module/world2/room/controller/PetCommandMatcher.h"
#include "platform/util/Subscription.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Responder.h"
#include "platform/value/Value.h"

namespace kalvo {

namespace platform {
class Function;
}
using platform::Function;
class CallProxy;
class IProduct;
class PetProfile;
class RoomService;
class World2PetAvatarImplImpl;

// What the pet tricks use of the pet controller that owns them: its maps of registered,
// controlled and own pets, its cached full profiles and its handling of a pet's update.
class IPetTrickHost {
public:
    virtual ~IPetTrickHost() = default;
    virtual int32_t authUserId() const = 0;
    // False once the controller has stopped.
    virtual bool running() const = 0;
    virtual std::shared_ptr<World2PetAvatarImplImpl> registeredPet(const Text& petId) const = 0;
    virtual std::shared_ptr<World2PetAvatarImplImpl> controlledPet(const Text& petId) const = 0;
    // The lower-cased names of the signed-in user's registered pets, in the order first added,
    // and the registered models under one such name, in list order.
    virtual std::vector<std::string> ownPetNames() const = 0;
    virtual std::vector<std::shared_ptr<World2PetAvatarImplImpl>> ownRegisteredPets(std::string_view name) const = 0;
    // The full profile the controller keeps for the pet, or null.
    virtual std::shared_ptr<PetProfile> cachedPetProfile(const Text& petId) const = 0;
    // The service of the pets' room: the controller makes the calls; null without a room or a connection.
    virtual std::shared_ptr<RoomService> roomService(const Text& roomId) const = 0;
    // A PetUpdate of the room, handled as one of a ControllerUpdateMessage; with suppressCommand
    // only its transient values are applied.
    virtual void handleUpdate(const Text& roomId, const std::shared_ptr<Object>& update, bool suppressCommand) = 0;
    // "refuseTrick" and the like on the pet's context; raisePetEvent unless the host knows better.
    virtual void dispatchPetEvent(const std::shared_ptr<World2PetAvatarImplImpl>& pet, std::string_view type);
};

// The pet controller's share that handles what users ask of pets: tricks (by chat line for own
// pets, with the level each needs, and the follow mode), feeding and stroking. Requests go to the
// room service of the pet's room; the server forwards the command to the controlling client.
// Made with std::make_shared by the controller, which outlives it; start it once the host can answer.
class PetTricks : public std::enable_shared_from_this<PetTricks> {
public:
    static constexpr std::string_view CHAT = contexts::Chat;
    static constexpr std::string_view USER = contexts::User;
    static constexpr std::string_view TRICK_KEY = "trick_";
    static constexpr std::string_view REFUSE_TRICK = "refuseTrick";
    // The fault code of a feed or stroke asked for a pet that no room view shows.
    static constexpr std::string_view PET_NOT_FOUND = "IllegalArgument.petNotRegistered";

    explicit PetTricks(IPetTrickHost& host);
    ~PetTricks();
    PetTricks(const PetTricks&) = delete;
    PetTricks& operator=(const PetTricks&) = delete;

    // Reads the trick names, follows locale changes and takes the chat (now, or once its context
    // is initialized). stop lets go of all of it; later answers change nothing.
    void start();
    void stop();

    // The controller calls it after each change of its own-pet names: the matcher takes the new
    // names, and the chat listener is attached while there are any.
    void ownPetNamesChanged();
    // Reads "trick_0", "trick_1", ... of the "world" bundle up to the first missing key (empty
    // texts are skipped) and rebuilds the matcher.
    void loadTrickNames();
    // A chat line that the signed-in user sends: a command to own pets plays its trick on each.
    void chatLine(std::string_view text);

    void playTrick(const Text& petId, int32_t trickId);
    bool isTrickAllowed(int32_t trickId, const Text& petId);
    static int32_t getRequiredLevelForTrick(int32_t trickId);
    // The server's answer goes to the responder unchanged; a pet without a registered model gets
    // a fault with PET_NOT_FOUND at once.
    void feed(const Text& petId, const std::shared_ptr<IProduct>& food, const std::shared_ptr<IResponder>& responder);
    // True when the request went out. The responder gets the pet model on an answer (refusals
    // included, and also once the model left or the tricks stopped) and the fault on a failure;
    // without a registered model the PET_NOT_FOUND fault.
    bool stroke(const Text& petId, const std::shared_ptr<IResponder>& responder);

    // The strokes the signed-in user made on the pet since start (0 for none), and whether any.
    int32_t strokeCount(const Text& petId) const;
    bool hasStrokes(const Text& petId) const;

    // The trick names (lower-cased) and ids, in the order of the ids.
    const std::vector<std::pair<std::string, int32_t>>& commandMatchList() const { return commandMatchList_; }
    // The id of a lower-cased trick name (the higher id of two equal names), or -1.
    int32_t commandId(std::string_view name) const;
    const PetCommandMatcher& matcher() const { return matcher_; }
    bool chatAttached() const { return chatAttached_; }

private:
    void followMode(const Text& petId, int32_t trickId);
    // followMode again once a pet's name arrived, while the host runs.
    void followModeAgain(const Text& petId, int32_t trickId);
    void chatAppeared();
    void trickAnswered(const std::weak_ptr<World2PetAvatarImplImpl>& asked, const Text& petId, const Text& room,
                       const Value& answer);
    void trickFaulted(const Text& petId);
    // What a stroke's answer changes while the tricks run; the caller is answered beside it.
    void strokeAnswered(const std::shared_ptr<World2PetAvatarImplImpl>& pet, const Text& petId, const Text& room,
                        const Value& answer);
    // Bound as platform::weakly binds, and doing nothing once the tricks are stopped.
    template <class Method, class... Bound>
    auto live(Method method, Bound&&... bound) {
        return platform::weaklyGuarded(
            weakOf(this), [](PetTricks& self) { return self.running_; }, method, std::forward<Bound>(bound)...);
    }
    void takeChat(const std::shared_ptr<CallProxy>& chat);
    void attachChat();
    void detachChat();
    void rebuildMatcher();
    std::shared_ptr<RoomService> roomService(const Text& roomId) const;
    void changePet(const Text& roomId, const Text& petId, bool following);
    void updateOnlineState();

    IPetTrickHost& host_;
    bool running_ = false;
    std::vector<std::pair<std::string, int32_t>> commandMatchList_;
    std::unordered_map<std::string, int32_t> commandIdDict_;
    PetCommandMatcher matcher_;
    std::unordered_map<std::string, int32_t> strokeCache_;
    std::shared_ptr<CallProxy> chat_;
    std::shared_ptr<Function> chatListener_;
    bool chatAttached_ = false;
    Subscription localeChange_;
    Subscription chatWait_;
};

}  // namespace kalvo
