#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "domain/room/Geometry.gen.h"
#include "module/world2/objects/IObjectContainerEditor.h"
#include "module/world2/objects/composites/IShownAnimation.h"
#include "platform/display/DisplayObject.h"
#include "platform/events/Event.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IContextFacade;
class IWorld2AvatarContainerPart;
class World2AvatarContainerPartImpl;
class IWorldBaseAvatar;
class World2BedObjectImpl;
class World2ChairObjectImpl;
class World2Object;
class World2ObjectSprite;

namespace seating {

// A roll that holds a viewpoint number (0 north-west, clockwise to 7 west) as an angle in
// radians, east being 0; any other roll gives 0.
double fixSitRoll(double roll);
// The context of a model that joined one, or null.
std::shared_ptr<IContextFacade> contextOf(const Object* model);
// The clip of the sitter, held by the member "World2AvatarMediator" of its own context.
std::shared_ptr<DisplayObject> sitterClip(const IWorldBaseAvatar& sitter);
// The part's stand position taken from the object's view into the room container (the view of
// the room context's "Mediator"), minus the object's position; null outside a room.
std::shared_ptr<P2D> standPoint(const IWorld2AvatarContainerPart& part, const World2Object& object,
                                const DisplayObject& objectView);
// Whether a seat part has the position a use of it needs. Room files are checked only when a
// room is saved, so a decoded part may lack one: that use then does nothing, and this says so
// with one warning naming the object and what it lacks.
bool hasPosition(const std::shared_ptr<P2D>& position, const World2Object& object, std::string_view what);
// Puts the clip into the part display, taking it from where it was.
void moveInto(const std::shared_ptr<DisplayObject>& clip, const std::shared_ptr<DisplayObject>& display);
// Writes the sitter's screen position A as A - O, so the clip stands at the seat inside the
// part display, and moves the display to target - A.
void placeSitter(IWorldBaseAvatar& sitter, const std::shared_ptr<DisplayObject>& partDisplay,
                 const World2Object& object, const P2D& target);
// The pointer over a seat or a bed tints its view; none is left alone.
void tint(DisplayObject* view, bool over);

}  // namespace seating

// The member "SeatComposite" of chairs and beds: it draws the sitter with the object, at the
// seat part's sit position, and stands it up when the room editor moves the object.
class SeatMediator : public Mediator, public ISeatComposite {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    static constexpr std::string_view NAME = "SeatComposite";
    static constexpr std::string_view NO_SEAT_TRACE =
        "SeatComposite did not find IWorld2SeatObject will not initialize";
    static constexpr std::string_view OCCUPY_ADOPTER = "onOccupyAdopter";
    static constexpr std::string_view AFTER_OCCUPY_ADOPTER = "onAfterOccupyAdopter";

    SeatMediator() : Mediator(Value()) {}
    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    // Stands the sitter up next to the object: the own avatar through its sent action list,
    // anyone else on this client only.
    void doStandUp() override;

protected:
    std::shared_ptr<World2Object> seatObject() const;
    // The chair's seat part, or the bed's sit part.
    std::shared_ptr<World2AvatarContainerPartImpl> seatPart() const;
    std::shared_ptr<World2ObjectSprite> mediatorView() const;

private:
    void sitterChanged();

    std::shared_ptr<World2ChairObjectImpl> chair_;
    std::shared_ptr<World2BedObjectImpl> bed_;
    Subscription sitterEvents_;
    Subscription partEvents_;
};

// The seat of a chair view: a click sends the own avatar to sit on it, the pointer brightens it.
class InteractiveSeatMediator : public SeatMediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initialize() override;
    void dispose() override;

private:
    void makeAvatarSit(Event& click);
    // The pointer over the seat tints it.
    void highlight(bool over);

    std::shared_ptr<World2ObjectSprite> objectView_;
    std::vector<Subscription> viewEvents_;
};

}  // namespace kalvo
