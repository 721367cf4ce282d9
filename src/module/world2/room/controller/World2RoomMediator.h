#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "module/world2/room/IWorld2ParentableMediator.h"
#include "module/world2/room/RoomViewMembers.h"
#include "module/world2/room/view/RoomViewInterfaces.h"
#include "platform/util/Subscription.h"
#include "platform/value/Value.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class CallProxy;
class IContextFacade;
class World2ObjectContainer;
class World2RoomContainer;
class World2RoomImpl;
class WorldBaseAvatar;
namespace platform {
class BitmapData;
class ByteArray;
class Event;
class KeyboardEvent;
class Matrix;
class UIComponent;
}  // namespace platform

// The member "Mediator" of every room context: the room's display. It makes the room container,
// fills its layers with one tile display per background tile and with the displays of the
// contexts it makes for every room object and every avatar or pet, keeps those in step with the
// room model, adds the room context's further members, plays the room's ambient sound, and
// offers the room's calls: moving and turning avatars, roulette marks, the shop, room
// animations, frontiers and pictures of the room.
//
// The room is filled once both the container has made its layers and the room context has
// completed, in whichever order the two come.
class World2RoomMediator : public Mediator,
                           public IWorld2ParentableMediator,
                           public IRoomSnapShots,
                           public IRoomAnimationHost,
                           public IWorld2RoomImpl,
                           public IOwnAvatarController,
                           public IAvatarController,
                           public IWorld2RoomShopOpener {
public:
    static constexpr std::string_view NAME = "Mediator";
    static constexpr std::string_view CLASS_NAME = "com.kalvo.world2::World2RoomMediator";
    static constexpr std::string_view SOUND_CONTEXT = contexts::SoundEffect;
    static constexpr std::string_view WORLD_BUS = contexts::WorldBus;
    static constexpr std::string_view HLO_MANAGER = contexts::HLOManager;
    static constexpr std::string_view PREVIEW_ID = "preview";
    static constexpr std::string_view PREVIEW_COMPONENT = "World2RoomPreviewComponent";
    static constexpr std::string_view EDITING = "editing";
    // The members added by class name; a class the client does not hold is skipped.
    static constexpr std::string_view AVATAR_MOVEMENT_MANAGER = "com.kalvo.world2::AvatarMovementManager";
    static constexpr std::string_view PANNING = "com.kalvo.world2::World2RoomPanningMediator";
    static constexpr std::string_view ZOOM = "com.kalvo.world2::World2RoomZoomMediator";
    static constexpr std::string_view ROOM_EDITOR = "com.kalvo.world2::World2RoomEditorMediator";
    static constexpr std::string_view ROOM_EDITOR_NAME = "RoomEditorMediator";
    static constexpr std::string_view USER_ROOM_PANEL = "com.kalvo.world2::World2UserRoomPanelMediator";
    static constexpr int32_t AMBIENT_LOOPS = 2147483647;
    // The arrow keys turn the own avatar by this much.
    static constexpr double TURN_STEP = 3.14159265358979323846 / 4;
    static constexpr uint32_t KEY_LEFT = 37;
    static constexpr uint32_t KEY_UP = 38;
    static constexpr uint32_t KEY_RIGHT = 39;
    static constexpr uint32_t KEY_DOWN = 40;
    static constexpr uint32_t SNAPSHOT_FILL = 0xFF557799;

    World2RoomMediator();
    ~World2RoomMediator() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override;
    void initialize() override;
    void dispose() override;

    // --- IWorld2ParentableMediator
    void setContainer(std::shared_ptr<platform::UIComponent> container) override;
    void enable() override {}
    void disable() override {}
    void showBoundaries() {}
    void hideBoundaries() {}
    void addIframe(const std::shared_ptr<platform::DisplayObject>& display);
    void removeIframe(const std::shared_ptr<platform::DisplayObject>& display);

    // --- IWorld2RoomImpl (relayed by the world bus)
    void addChatBubbleComponent(std::shared_ptr<platform::DisplayObject> view) override;
    void addRollOverOverlay(std::shared_ptr<platform::DisplayObject> view) override;
    void bruteSort() override;

    // --- avatars
    void makeAvatarMove(std::shared_ptr<P2D> target, std::shared_ptr<IWorld2AvatarContainerPart> seat = nullptr,
                        bool walkIn = false, bool lie = false) override;
    void makeAvatarMoveById(Text avatarId, std::shared_ptr<P2D> target,
                            std::shared_ptr<IWorld2AvatarContainerPart> seat = nullptr) override;
    std::shared_ptr<P2D> getAvatarPosition(uint32_t profileId) override;
    void playRouletteWinAnimation(std::shared_ptr<Array> profileIds) override;
    void displayRouletteBetLevels(std::shared_ptr<Object> betLevels) override;
    void clearRouletteBetLevels() override;

    // --- the shop of a user room
    void openWorldShop(std::shared_ptr<Array> tags = nullptr, bool flag = false, bool functionalItems = false) override;

    // --- room animations, frontiers, pictures
    void hostRoomAnimation(const Text& id, double x, double y) override;
    void showFrontiers();
    void hideFrontiers();
    std::shared_ptr<platform::BitmapData> takeSnapShot(double scale = THUMB_SCALE, int width = THUMB_WIDTH,
                                                       int height = THUMB_HEIGHT) override;
    std::shared_ptr<platform::ByteArray> takeSnapShotJPG(double scale = THUMB_SCALE, int width = THUMB_WIDTH,
                                                         int height = THUMB_HEIGHT) override;
    // The whole room, centred and cut to fill width x height, on a transparent picture.
    std::shared_ptr<platform::BitmapData> takeSnapShotMax(int width = THUMB_WIDTH, int height = THUMB_HEIGHT);
    // Where a shot of size pixels around centre starts in a room of roomSize pixels.
    static double findCaptureOffset(double size, double roomSize, double centre);
    // The roll after one arrow-key turn, kept within -pi to pi.
    static double turnedRoll(double roll, bool left);

    // --- state
    const std::shared_ptr<World2RoomContainer>& container() const { return container_; }
    const std::shared_ptr<World2RoomImpl>& room() const { return room_; }
    bool contextComplete() const { return contextComplete_; }
    bool roomContainerComplete() const { return roomContainerComplete_; }
    bool hasSeenUseMouseAlert() const { return hasSeenUseMouseAlert_; }
    const Text& ownAvatarKey() const { return ownAvatarKey_; }
    bool disposed() const { return disposed_; }

private:
    void containerCreationCompleted();
    void contextCompleted();
    void createChildren();
    void removeChildren();
    // Adds a member made from a class the client registered under that name; null when it has none.
    std::shared_ptr<IControllerMediator> addMemberByClass(std::string_view className);
    bool isPreview() const;
    bool hasRoomId() const;

    void backgroundsChanged(platform::Event& e);
    void objectsChanged(platform::Event& e);
    void avatarsChanged(platform::Event& e);
    void addTileDisplay(const Value& tile);
    void addObjectContainer(const std::shared_ptr<World2ObjectContainer>& container);
    void removeObjectContainer(const std::shared_ptr<World2ObjectContainer>& container);
    void containerObjectsReplaced(platform::Event& e);
    void addObject(const Value& object);
    void removeObject(const Value& object);
    void placeObject(const std::shared_ptr<IContextFacade>& context);
    bool addAvatar(const std::shared_ptr<WorldBaseAvatar>& avatar, bool alreadyPresent = false);
    void removeAvatar(const Value& avatar);
    void placeAvatar(const std::shared_ptr<IContextFacade>& context);

    void startAmbientSound();
    void ambientSoundNameChanged(platform::Event& e);
    void playAmbientSound(const Text& name);
    void registerBusInterests(bool on);

    void onKeyUp(platform::KeyboardEvent& e);
    std::shared_ptr<WorldBaseAvatar> avatarByKey(std::string_view key) const;
    std::shared_ptr<CallProxy> avatarContext(const std::shared_ptr<WorldBaseAvatar>& avatar) const;
    std::shared_ptr<platform::BitmapData> drawRoom(std::shared_ptr<platform::BitmapData> picture,
                                                   const platform::Matrix& matrix);
    void callFrontiers(bool show);
    void containerCreated(Event& e);
    void keyUp(Event& e);
    // Places the item or avatar of a context that completed after the room, unless the view is gone.
    void placeLate(void (World2RoomMediator::*place)(const std::shared_ptr<IContextFacade>&),
                   const std::weak_ptr<IContextFacade>& context);

    std::shared_ptr<World2RoomImpl> room_;
    std::shared_ptr<World2RoomContainer> container_;
    std::shared_ptr<CallProxy> soundEffectManager_;
    std::shared_ptr<IControllerMediator> panelMediator_;
    Text ownAvatarKey_;
    Text busContextName_;
    bool contextComplete_ = false;
    bool roomContainerComplete_ = false;
    bool hasSeenUseMouseAlert_ = false;
    bool disposed_ = false;
    bool busInterests_ = false;

    std::vector<Subscription> roomListeners_;
    Subscription roomCompleteListener_;
    Subscription containerCreation_;
    Subscription contextCompleteListener_;
    Subscription keyListener_;
    Subscription backgroundsListener_;
    Subscription objectsListener_;
    Subscription avatarsListener_;
    struct FollowedContainer {
        std::weak_ptr<World2ObjectContainer> container;
        Subscription objectsChanged;
    };
    std::vector<FollowedContainer> followedContainers_;
    std::vector<Subscription> lateContexts_;
};

}  // namespace kalvo
