#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "module/world2/avatar/controller/BaseAvatarMediator.h"
#include "platform/value/Value.h"

namespace kalvo {

class ActionCreator;
class CallProxy;
class IPathMediator;
class IWorld2AvatarContainerPart;
class P2D;
class PetAvatarMc;
class PetProfileData;
class World2ChairObjectImpl;
class World2PetAvatarImplImpl;
class World2Room;

// The view member of a pet's context in a room. Its pet actions (walks, rests, poses, tricks)
// build action lists with the shared action creator and hand them to the pet model, which runs
// them and sends them to the room, so every client shows the same pet. It registers the pet with
// the pet controller, keeps the pet's compact profile on the model and the clip, publishes the
// pet's screen position in the profile cache, and sends the pet's feed notice and chat lines.
class World2PetMediator : public BaseAvatarMediator, public IPetActionProvider {
public:
    static constexpr std::string_view CLASS_NAME = "com.kalvo.world2::World2PetMediator";
    static constexpr std::string_view PET_CONTROLLER = contexts::PetController;
    static constexpr std::string_view MOVE_RANDOM_OVERRIDE = "moveRandomOverride";
    static constexpr std::string_view PET_ACTION_TYPE = "com.kalvo.service.chat.PetActionMessage";
    static constexpr std::string_view PET_CHAT_TYPE = "com.kalvo.service.chat.PetMessage";
    static constexpr std::string_view SHOW_FEED = "showFeed";
    static constexpr std::string_view BASKET_TYPE = "PetChairObject";
    static constexpr int32_t DEFAULT_DISTANCE = 80;
    // The time to wake that a pet sent to sleep reports until the server says otherwise.
    static constexpr int32_t SLEEP_TTW = 120;

    World2PetMediator() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    std::vector<const InterfaceDesc*> listNotificationInterests() const override;
    void dispose() override;

    // IPetActionProvider
    void walkToRandom(std::shared_ptr<Array> actions = nullptr, int32_t step = 0, int32_t distance = 80) override;
    void walkTo(std::shared_ptr<P2D> target, std::shared_ptr<Array> actions = nullptr) override;
    void eat() override;
    void playDead() override;
    void dance() override;
    void jump() override;
    void sit() override;
    void lie() override;
    void beg() override;
    void stand() override;
    void idle() override;
    void comeHere() override;
    void sleep() override;
    void basket() override;
    void say(Text localeBundle, Text localeKey, std::shared_ptr<Array> keyParameters) override;

    const std::shared_ptr<World2PetAvatarImplImpl>& pet() const { return pet_; }
    std::shared_ptr<PetAvatarMc> petMC() const;
    const std::shared_ptr<PetProfileData>& petProfileData() const { return petProfileData_; }
    // The context property "speed", else 1.
    double speed() const;
    // A free basket's avatar container part, chosen at random among all free ones; none without.
    std::shared_ptr<IWorld2AvatarContainerPart> findFreeBasket() const;
    // Where a pet walks to for lying in the basket part (the seat's stand point in room pixels,
    // less the basket's position, as the room's seats give it).
    std::shared_ptr<P2D> basketDestination(const std::shared_ptr<IWorld2AvatarContainerPart>& part) const;

protected:
    void createMC() override;
    void actionChange(Event* event = nullptr) override;
    void screenPositionChanged(Event* event = nullptr) override;

private:
    // Plays the action types where the pet stands; a pet in its basket first leaves it by a walk.
    void act(const std::vector<std::string_view>& types);
    void act(const std::shared_ptr<Array>& types);
    std::string_view currentType() const;
    std::shared_ptr<World2Room> room() const;
    std::shared_ptr<IContextFacade> roomContext() const;
    bool roomEditing() const;
    std::shared_ptr<P2D> position() const;
    void basePetProfileArrived(const Value& answer);
    void applyBaseProfile();
    void sendToRoom(std::string_view subtopicPrefix, std::string_view type, const std::shared_ptr<Object>& body);
    void logEatFailure(const std::string& what, int step);
    int32_t authUserId();

    std::shared_ptr<World2PetAvatarImplImpl> pet_;
    std::shared_ptr<IPathMediator> pathFinder_;
    const ActionCreator* actionCreator_ = nullptr;
    // "com.kalvo::RPCManager", taken at the first message.
    std::shared_ptr<CallProxy> messagingManager_;
    std::shared_ptr<PetProfileData> petProfileData_;
    bool registered_ = false;
    // A late compact profile is dropped once the mediator is disposed.
    bool disposed_ = false;
};

}  // namespace kalvo
