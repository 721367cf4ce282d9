#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "module/world2/room/controller/PetTricks.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class BasePetProfile;
class IKalvoLogger;
class PetProfile;
class World2PetAvatar;
class World2PetAvatarImplImpl;

// The member "PetController" of "com.kalvo.world2::PetController", one per client. It knows the
// pets that this client's room views show (registered), the ones the server lets this client run
// (controlled) and the signed-on user's own pets by name. It drives the controlled pets with a
// tick, turns the server's pet commands into events on the pets' contexts, acknowledges them and
// tells the room what changed; every other client only shows the pet.
//
// What users ask of pets (tricks, feeding, stroking, chat commands) its PetTricks handles.
//
// A pet id is the owner's profile id, "-" and the pet's line item id.
class PetController : public ControllerMediator, public IPetController, public IPetTrickHost {
public:
    static constexpr std::string_view NAME = "PetController";
    static constexpr std::string_view CONTEXT_NAME = contexts::PetController;
    static constexpr int64_t TICK_INTERVAL_MS = 5000;
    static constexpr double GREET_PROBABILITY = 0.8;

    // The pet messages of the room channel, by their "KalvoType". The first three only the
    // servers send.
    static constexpr std::string_view controllerAssignedType =
        "com.kalvo.service.room.message.ControllerAssignedMessage";
    static constexpr std::string_view controllerUpdateType = "com.kalvo.service.room.message.ControllerUpdateMessage";
    static constexpr std::string_view controllerReleasedType =
        "com.kalvo.service.room.message.ControllerReleasedMessage";
    static constexpr std::string_view strokeMessageType = "com.kalvo.service.room.message.StrokeMessage";
    static constexpr std::string_view petUpdateBroadcastType = "com.kalvo.service.room.message.PetUpdateBroadcast";
    static constexpr std::string_view petPlaySoundType = "com.kalvo.service.room.message.PetPlaySoundMessage";
    static constexpr std::string_view petActionType = "com.kalvo.service.chat.PetActionMessage";
    static constexpr std::string_view basePetProfileChangedType =
        "com.kalvo.service.room.message.BasePetProfileChangedMessage";
    // The one pet display action that clients send each other.
    static constexpr std::string_view SHOW_FEED = "showFeed";

    PetController();
    ~PetController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IPetController::desc}; }
    void initialize() override;
    void dispose() override;

    // --- IPetController
    void feed(Text petId, std::shared_ptr<IProduct> food, std::shared_ptr<IResponder> responder) override;
    bool stroke(Text petId, std::shared_ptr<IResponder> responder) override;
    void playTrick(Text petId, int32_t trickId) override;
    void registerPet(std::shared_ptr<World2PetAvatar> pet) override;
    void unregisterPet(std::shared_ptr<World2PetAvatar> pet) override;
    void watchPet(Text petId, std::shared_ptr<Function> callback) override;
    void unwatchPet(Text petId, std::shared_ptr<Function> callback) override;
    bool isPetRegistered(Text petId) override;
    bool isTrickAllowed(int32_t trickId, Text petId) override;
    int32_t getRequiredLevelForTrick(int32_t trickId) override;
    void updateLocalStrokeCount(std::shared_ptr<PetProfile> profile) override;
    void releasePets(Text roomId, std::shared_ptr<Array> petIds) override;

    // --- IPetTrickHost
    bool running() const override { return running_; }
    int32_t authUserId() const override { return authUserId_; }
    std::shared_ptr<RoomService> roomService(const Text& roomId) const override;
    std::shared_ptr<World2PetAvatarImplImpl> registeredPet(const Text& petId) const override;
    std::shared_ptr<World2PetAvatarImplImpl> controlledPet(const Text& petId) const override;
    std::vector<std::string> ownPetNames() const override { return ownPetNames_; }
    std::vector<std::shared_ptr<World2PetAvatarImplImpl>> ownRegisteredPets(std::string_view name) const override;
    std::shared_ptr<PetProfile> cachedPetProfile(const Text& petId) const override;
    void handleUpdate(const Text& roomId, const std::shared_ptr<Object>& update, bool suppressCommand) override;

    const std::shared_ptr<PetTricks>& tricks() const { return tricks_; }

    // The owner's profile id: the number before the first "-".
    static int32_t ownerOf(std::string_view petId);
    // The id of the pet's room, or empty while it has none.
    static std::string roomOf(const World2PetAvatar& pet);
    // Whether a pet's look directory lies in the owner's own pet files (or is a shared template).
    static bool isValidPetAvatarDir(std::string_view dir, int32_t ownerId);

private:
    Value receiveEvent(Args args);
    void ownPetProfileCame(const std::shared_ptr<World2PetAvatar>& pet, const Value& answer);
    void ownPetNameChanged(const std::weak_ptr<BasePetProfile>& profile, Event& e);
    void petProfileCame(const std::string& petId, const Value& answer);
    void registerGenericTypes();
    std::shared_ptr<World2PetAvatar> registered(std::string_view petId) const;
    std::shared_ptr<World2PetAvatar> controlled(std::string_view petId) const;
    std::shared_ptr<PetProfile> cached(std::string_view petId) const;
    void applyUpdate(const std::shared_ptr<Object>& update, const std::string& roomId, bool suppressCommand = false);
    void receive(const std::shared_ptr<platform::AsyncMessage>& message);
    void handleAssignment(const ValueList& updates, const std::string& roomId);
    void handleRelease(const ValueList& petIds, const std::string& roomId);
    void handleStrokeMessage(const std::shared_ptr<Object>& body);
    void handleBroadcast(const std::shared_ptr<Object>& body);
    void handleSound(const std::shared_ptr<Object>& body);
    void handlePetAction(const std::shared_ptr<Object>& body);
    void tick();

    void applyTransients(const std::shared_ptr<World2PetAvatar>& pet, const std::shared_ptr<PetProfile>& profile,
                         const std::shared_ptr<Object>& update, bool controlled);
    void reportLevelUp(const std::shared_ptr<World2PetAvatar>& pet, int32_t level);
    void broadcastState(const World2PetAvatar& pet, const std::shared_ptr<Object>& update);
    void sendPetMessage(const std::string& roomId, std::string_view type, const std::shared_ptr<Object>& body);
    // The full profile the updates change: the cached one, else the profile cache's; none while
    // that is on its way (it is cached when it arrives).
    std::shared_ptr<PetProfile> profileForUpdate(const std::string& petId);

    void callWatchers(const std::string& petId, bool registered);
    void takeOwnPetName(const std::shared_ptr<World2PetAvatar>& pet, const std::shared_ptr<BasePetProfile>& profile);
    void addOwnPet(const std::shared_ptr<World2PetAvatar>& pet, const std::shared_ptr<BasePetProfile>& profile,
                   const std::string& name);
    void removeOwnPet(const std::shared_ptr<World2PetAvatar>& pet, const std::string& name);
    void ownPetRenamed(const std::shared_ptr<BasePetProfile>& profile, const Value& oldName, const Value& newName);
    void checkPetAvatarDir(const std::shared_ptr<BasePetProfile>& profile);

    std::shared_ptr<IKalvoLogger> log_;
    std::shared_ptr<PetTricks> tricks_;
    bool running_ = false;
    int32_t authUserId_ = 0;
    PendingTimer tickTimer_{};
    std::shared_ptr<Object> handlers_;
    std::map<std::string, std::shared_ptr<World2PetAvatar>> currentRegisteredPets_;
    std::map<std::string, std::shared_ptr<World2PetAvatar>> currentControlledPets_;
    // Key: pet id + "_" + room id. The first entry is an assignment message, the rest updates.
    std::map<std::string, std::vector<Value>> petsWaitingForInitialization_;
    std::map<std::string, std::shared_ptr<PetProfile>> cachedPetProfile_;
    std::map<std::string, std::vector<std::shared_ptr<World2PetAvatar>>> ownRegisteredPets_;
    std::vector<std::string> ownPetNames_;
    std::map<std::string, std::vector<std::shared_ptr<Function>>> watchesByPet_;
    // The "nameChanged" listeners of the own pets' compact profiles, by pet id.
    std::map<std::string, Subscription> nameListeners_;
};

}  // namespace kalvo
