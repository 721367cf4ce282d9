/*
 * Keeps a bed's sitter drawn in the right place: the bed model raises "sitterChanged", and the
 * handler chooses between the sleep part and the sit part by the animation the sitter's clip shows
 * at that moment. A lying placement also alters the sitter's shadow and overlay, so the last
 * sleeper and a lying flag are remembered to undo exactly that once. The interactive variant adds
 * clicks and hover on the bed's view; its click only sends the avatar on its way, and the
 * placement follows when the model reports the sitter.
 */
#include "module/world2/objects/composites/BedMediator.h"

#include "callproxy/interfaces/world/World.gen.h"
#include "domain/room/Avatars.gen.h"
#include "module/world2/WorldModelMember.h"
#include "module/world2/objects/RoomDisplayInterfaces.h"
#include "module/world2/objects/World2AvatarContainerPartImpl.h"
#include "module/world2/objects/World2AvatarSleepContainerPartImpl.h"
#include "module/world2/objects/World2BedObjectImpl.h"
#include "module/world2/objects/composites/SeatMediator.h"
#include "module/world2/objects/controller/World2ObjectMediator.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MouseEvent.h"
#include "runtime/logging/Trazer.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

// Null when the avatar has no context or its context has no such overlay member; callers then skip
// both the shadow and the shift.
std::shared_ptr<IWorld2OverlayMediator> overlayOf(const IWorldBaseAvatar& avatar) {
    auto context = seating::contextOf(dynamic_cast<const Object*>(&avatar));
    return context
               ? std::dynamic_pointer_cast<IWorld2OverlayMediator>(context->retrieveMediator(Text("OverlayMediator")))
               : nullptr;
}

// A negative dy lifts the overlay: at y 100, a shift of -20 gives 80 and the later +20 gives 100
// again. The shift is relative, so the two calls must stay paired.
void shiftOverlay(IWorld2OverlayMediator& overlay, double dy) {
    if (auto ui = overlay.overlayUI()) ui->setY(ui->y() + dy);
}

}  // namespace

void BedMediator::initialize() {
    auto context = facade();
    bed_ = std::dynamic_pointer_cast<World2BedObjectImpl>(
        context ? context->retrieveProxy(Text(WorldModelMember::MODEL_NAME)) : nullptr);
    if (!bed_) {
        Trazer::traze(Value(Text(NO_BED_TRACE)));
        return;
    }
    sitterEvents_ = bed_->addEventListener(Text("sitterChanged"), weakly(&BedMediator::chillerChanged));
    // A sitter already on the bed when this member joins has no change left to report, so it is
    // placed here.
    if (bed_->sitter()) chillerChanged();
}

void BedMediator::dispose() {
    sitterEvents_ = {};
    standUpEvents_ = {};
    partEvents_ = {};
    bed_ = nullptr;
}

// Also serves as the handler for the sleep part's "addSitter", so it reads everything from the bed
// afresh and may run repeatedly for the same sitter.
void BedMediator::chillerChanged() {
    if (!bed_) return;
    const auto sitter = bed_->sitter();
    if (!sitter) {
        restoreLastSleeper();
        return;
    }
    // Placed anew while already lying: the shadow and overlay were changed then.
    const bool wasLying = lastSleeperLying_ && lastSleeper_ == sitter;
    // The comparison above needs the previous sleeper and flag, so they are overwritten only now.
    lastSleeper_ = sitter;
    lastSleeperLying_ = false;
    auto sleep = bed_->getAvatarSleepContainerPart();
    if (!sleep || !seating::hasPosition(sleep->sleepPosition(), *bed_, "sleepPosition")) return;
    if (!sleep->viewComponent()) {
        // The part has no display yet to hold the clip. The whole placement is run again on
        // "addSitter", and the subscription is dropped once a display is found.
        partEvents_ = sleep->addEventListener(Text("addSitter"), weakly(&BedMediator::chillerChanged));
        return;
    }
    partEvents_ = {};
    auto clip = seating::sitterClip(*sitter);
    // A clip that has no parent is not on display yet, so there is nothing to move.
    if (!clip || !clip->parent()) return;
    auto* shown = dynamic_cast<IShownAnimation*>(clip.get());
    // A clip that does not implement IShownAnimation counts as not lying and takes the sitting
    // route below.
    if (shown && shown->animationFile() == LIE_ANIMATION) {
        seating::moveInto(clip, sleep->viewComponent());
        if (bed_->hasAdopterPart())
            facade()->dispatchEvent(std::make_shared<Event>(Text(SeatMediator::OCCUPY_ADOPTER)));
        // Subscribed only after a lying placement, so the next "sitterChanged" tells the adopted
        // clips that the bed is free. Assigning replaces the subscription of an earlier placement.
        standUpEvents_ = bed_->addEventListener(Text("sitterChanged"), weakly(&BedMediator::onStandUp));
        seating::placeSitter(*sitter, sleep->viewComponent(), *bed_, *sleep->sleepPosition());
        // Skipped for a repeated placement of the same sleeper: an overlay moved from 100 to 80
        // would otherwise go on to 60, while standing up gives back only 20.
        if (auto overlay = wasLying ? nullptr : overlayOf(*sitter)) {
            overlay->setShadowVisible(false);
            shiftOverlay(*overlay, -kOverlayShift);
        }
        lastSleeperLying_ = true;
        return;
    }
    // Shown sitting again after lying: what the lying placement changed goes back.
    if (wasLying) {
        // The flag was cleared near the top, and restoreLastSleeper does nothing without it, so it
        // is raised again for this one call.
        lastSleeperLying_ = true;
        restoreLastSleeper();
    }
    auto sit = bed_->getAvatarSitContainerPart();
    if (!sit || !sit->viewComponent() || !seating::hasPosition(sit->sitPosition(), *bed_, "sitPosition")) return;
    seating::moveInto(clip, sit->viewComponent());
    seating::placeSitter(*sitter, sit->viewComponent(), *bed_, *sit->sitPosition());
}

void BedMediator::onStandUp() {
    // Works once per lying placement: the subscription ends here and the next lying placement
    // makes a new one.
    standUpEvents_ = {};
    if (bed_ && bed_->hasAdopterPart())
        facade()->dispatchEvent(std::make_shared<Event>(Text(SeatMediator::AFTER_OCCUPY_ADOPTER)));
}

void BedMediator::restoreLastSleeper() {
    // Only what a lying placement changed is put back: a sitter placed sitting kept its shadow
    // and overlay, and moving its overlay down would leave it 20 pixels too low.
    if (!lastSleeper_ || !lastSleeperLying_) return;
    // Cleared before the overlay is looked up, so a second call cannot shift the overlay again.
    lastSleeperLying_ = false;
    auto overlay = overlayOf(*lastSleeper_);
    if (!overlay) return;
    // A hidden avatar keeps its shadow off, but its overlay still moves back.
    if (!lastSleeper_->isHidden()) overlay->setShadowVisible(true);
    shiftOverlay(*overlay, kOverlayShift);
}

void InteractiveBedMediator::initialize() {
    // Must run first, because bed() is empty until the base has looked up the model.
    BedMediator::initialize();
    if (!bed()) {
        Trazer::traze(Value(Text(SeatMediator::NO_SEAT_TRACE)));
        return;
    }
    // A bed was found, so the base had a context; that is why it is used without a null test.
    auto context = facade();
    auto mediator = std::dynamic_pointer_cast<World2ObjectMediator>(context->retrieveMediator(Text("Mediator")));
    objectView_ = mediator ? mediator->view() : nullptr;
    if (!objectView_) return;
    viewEvents_.push_back(
        objectView_->addEventListener(Text(MouseEvent::CLICK), weakly(&InteractiveBedMediator::makeAvatarLieDown)));
    viewEvents_.push_back(
        objectView_->addEventListener(Text(MouseEvent::ROLL_OVER), weakly(&InteractiveBedMediator::highlight, true)));
    viewEvents_.push_back(
        objectView_->addEventListener(Text(MouseEvent::ROLL_OUT), weakly(&InteractiveBedMediator::highlight, false)));
}

void InteractiveBedMediator::highlight(bool over) {
    seating::tint(objectView_.get(), over);
}

void InteractiveBedMediator::dispose() {
    // The view's listeners go before the bed is released.
    viewEvents_.clear();
    objectView_ = nullptr;
    BedMediator::dispose();
}

void InteractiveBedMediator::makeAvatarLieDown(Event& click) {
    // Done before any check, so the room gets no floor click even when the bed turns out to be
    // unusable.
    click.stopImmediatePropagation();
    auto part = bed() ? bed()->getAvatarSitContainerPart() : nullptr;
    if (!part || !objectView_) return;
    // A bed that cannot take a lying sitter is left alone, as a seat without its sit position is.
    auto sleep = bed()->getAvatarSleepContainerPart();
    if (!seating::hasPosition(part->standPosition(), *bed(), "standPosition") ||
        (sleep && !seating::hasPosition(sleep->sleepPosition(), *bed(), "sleepPosition")))
        return;
    auto container = bed()->parent();
    auto room = container ? container->parent() : nullptr;
    auto roomContext = seating::contextOf(room.get());
    auto mover = roomContext
                     ? std::dynamic_pointer_cast<IOwnAvatarController>(roomContext->retrieveMediator(Text("Mediator")))
                     : nullptr;
    // The avatar walks to the stand position of the sit part, even though it will lie on the sleep
    // part.
    auto destination = seating::standPoint(*part, *bed(), *objectView_);
    if (!mover || !destination) return;
    mover->makeAvatarMove(destination, part, false, true);
}

}  // namespace kalvo
