/*
 * Seats an avatar on the chair or bed whose stand point matches its action's position, and gets it
 * up when the next action leads elsewhere. takeSeat finds the seat, shows the pose and makes the
 * avatar its sitter; seat_ remembers the seat until dispose. dispose compares this action with the
 * model's current one, so the model must already hold the next action by then.
 */
#include "module/world2/avatar/actions/AvatarActionSeat.h"

#include <cmath>

#include "domain/room/AvatarInterfaces.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/WorldModelMember.h"
#include "module/world2/avatar/controller/BaseAvatarMediator.h"
#include "module/world2/avatar/view/BaseAvatarMC.h"
#include "module/world2/objects/IWorld2ObjectMediator.h"
#include "module/world2/objects/World2AvatarContainerPartImpl.h"
#include "module/world2/objects/World2BedObjectImpl.h"
#include "module/world2/objects/World2ChairObjectImpl.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

// The types that may follow one another without the avatar getting up. No action, or one without a
// type, counts as leaving the seat.
bool isSeatAction(const IAvatarAction* action) {
    const auto& type = action ? action->type() : nullptr;
    if (!type) return false;
    const auto v = type->val();
    return v == AvatarActionType::PRESIT_VALUE || v == AvatarActionType::SIT_VALUE ||
           v == AvatarActionType::PRELIE_VALUE || v == AvatarActionType::LIE_VALUE ||
           v == AvatarActionType::PET_CHAIR_SLEEP_VALUE || v == AvatarActionType::PET_CHAIR_LIE_VALUE;
}

// A bed answers with its sitting part; an object of any other class gives null, and findSeat
// passes over it.
std::shared_ptr<World2AvatarContainerPartImpl> seatPartOf(const Object* object) {
    if (auto* chair = dynamic_cast<const World2ChairObjectImpl*>(object)) return chair->getAvatarContainerPart();
    if (auto* bed = dynamic_cast<const World2BedObjectImpl*>(object)) return bed->getAvatarSitContainerPart();
    return nullptr;
}

// The pointer is borrowed from the action and must not be kept beyond it.
const P2D* positionOf(const IAvatarAction* action) {
    const auto* positioned = dynamic_cast<const IAvatarPositionAction*>(action);
    return positioned && positioned->position() ? positioned->position().get() : nullptr;
}

}  // namespace

std::shared_ptr<World2SeatObject> AvatarSeatAction::findSeat(const WorldBaseAvatar& avatar, double x, double y) {
    auto room = avatar.parent();
    const auto& containers = room ? room->objects() : nullptr;
    if (!containers) return nullptr;
    for (const Value& c : containers->items()) {
        auto container = c.as<World2ObjectContainer>();
        const auto& objects = container ? container->objects() : nullptr;
        if (!objects) continue;
        for (const Value& o : objects->items()) {
            auto seat = o.as<World2SeatObject>();
            auto part = seat ? seatPartOf(seat.get()) : nullptr;
            auto context = seat ? contextOfModel(seat.get()) : nullptr;
            auto mediator =
                context ? std::dynamic_pointer_cast<IWorld2ObjectMediator>(context->retrieveMediator(Text("Mediator")))
                        : nullptr;
            // The stand point is worked out by the object's mediator from the part, so a seat
            // lacking either cannot be matched.
            if (!part || !mediator) continue;
            auto stand = mediator->standPoint(*part);
            // Half a pixel of play on each axis: a stand point at x 100 matches 99.5 to 100.5. The
            // first match in the room's order wins.
            if (stand && std::abs(stand->x() - x) <= 0.5 && std::abs(stand->y() - y) <= 0.5) return seat;
        }
    }
    return nullptr;
}

void AvatarSeatAction::takeSeat(std::string_view animation) {
    const P2D* at = positionOf(action().get());
    if (!avatar()) return;
    placeAtAction();
    // An action without a position looks for no seat, but its pose is still shown.
    if (at) {
        seat_ = findSeat(*avatar(), at->x(), at->y());
        // A seat someone else holds is left to them.
        if (seat_ && seat_->sitter() && seat_->sitter().get() != avatar().get()) seat_.reset();
    }
    // The pose comes before the sitter is set, because the seat places its sitter by the animation
    // shown.
    showAnimation(animation, actionViewpoint());
    stepClip();
    if (!seat_) return;
    if (seat_->sitter().get() != avatar().get()) {
        seat_->setSitter(avatar());
    } else {
        // Still seated from the previous step (PRELIE then LIE, PRESIT then SIT): the seat places
        // its sitter by the animation shown and from the screen position just reset, so it is
        // told again. A bed lays down only a sitter shown lying.
        seat_->dispatchEvent(std::make_shared<Event>(Text("sitterChanged")));
    }
}

void AvatarSeatAction::dispose() {
    // Emptied first, so that a second dispose finds no seat to clear.
    auto seat = std::move(seat_);
    seat_.reset();
    const auto& model = avatar();
    // The avatar gives up the seat only while it is still the sitter; a seat that has passed to
    // someone else is not touched.
    if (seat && model && !disposed() && seat->sitter().get() == model.get()) {
        const auto* next = model->currentAction().get();
        const P2D* here = positionOf(action().get());
        const P2D* there = positionOf(next);
        // The match is exact here, unlike in findSeat. PRESIT and SIT both at (120, 80) keep the
        // seat; a SIT at (120.4, 80) gives it up, and that action's own takeSeat has to find it
        // again. With no next action the avatar gets up too.
        const bool staysOnSeat =
            isSeatAction(next) && here && there && here->x() == there->x() && here->y() == there->y();
        if (!staysOnSeat) {
            seat->setSitter(nullptr);
            // The seat moved the clip into its own display; it goes back into the room's layer.
            auto context = contextOfModel(dynamic_cast<const Object*>(model.get()));
            auto view = context ? std::dynamic_pointer_cast<BaseAvatarMediator>(
                                      context->retrieveMediator(Text(BaseAvatarMediator::NAME)))
                                : nullptr;
            auto layer = view ? view->contentLayer() : nullptr;
            // Without the avatar's view there is no layer to return to, and the clip stays where
            // it is.
            if (layer && avatarMC()) layer->addChild(avatarMC());
            // Puts the avatar back at the stand point. This has to run before the base dispose,
            // which sets disposed_ and would turn placeAtAction into a no-op.
            placeAtAction();
        }
    }
    AbstractAvatarOrPetAction::dispose();
}

}  // namespace kalvo
