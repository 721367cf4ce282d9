/*
 * Draws a block in place of an avatar and keeps it at the avatar's screen position. initialize()
 * builds the block and subscribes to position changes, place() follows them, and dispose() undoes
 * both. setContainer() needs initialize() to have run, since before that there is no block to add.
 */
#include "module/world2/room/controller/AvatarStandInMediator.h"

#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {
namespace {

Value point(double x, double y) {
    auto p = std::make_shared<P2D>();
    p->setX(x);
    p->setY(y);
    return Value(std::static_pointer_cast<Object>(p));
}

}  // namespace

// Class info written by hand: it is named by its CLASS_NAME constant, which its code uses too.
const ClassInfo& AvatarStandInMediator::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = CLASS_NAME, .base = &Object::classInfoStatic(), .factory = [] {
                                     return std::static_pointer_cast<Object>(std::make_shared<AvatarStandInMediator>());
                                 }});
    return info;
}

void AvatarStandInMediator::initialize() {
    avatar_ = std::dynamic_pointer_cast<WorldBaseAvatar>(facade()->retrieveProxy(Text("Model")));
    clip_ = std::make_shared<Clip>();
    clip_->graphics().beginFill(COLOR);
    // The sprite's origin is the middle of the bottom edge: the block spans x -20 to 20 and y -90
    // to 0, so place() can use the avatar's position unchanged.
    clip_->graphics().drawRect(-WIDTH / 2, -HEIGHT, WIDTH, HEIGHT);
    clip_->graphics().endFill();
    viewComponent_ = Value(std::static_pointer_cast<Object>(clip_));
    // Without an avatar the block still serves as the view, but has no depth host and is not
    // moved.
    if (!avatar_) return;
    avatar_->setFrontier(std::make_shared<ArrayCollection>(ValueList{point(-WIDTH / 2, 5), point(WIDTH / 2, 5)}));
    clip_->setHost(std::dynamic_pointer_cast<IDepthSortable>(avatar_));
    moved_ = avatar_->addEventListener(Text("screenPositionChanged"), [this](Event&) { place(); });
    place();
}

void AvatarStandInMediator::place() {
    const auto& at = avatar_ ? avatar_->screenPosition() : nullptr;
    if (!clip_ || !at) return;
    clip_->setX(at->x());
    clip_->setY(at->y());
}

void AvatarStandInMediator::setContainer(const std::shared_ptr<platform::DisplayObjectContainer>& layer) {
    if (clip_ && layer) layer->addChild(clip_);
}

void AvatarStandInMediator::dispose() {
    // The callback holds a bare this pointer, so the subscription ends before the block and the
    // avatar go.
    moved_.reset();
    if (clip_)
        if (auto parent = clip_->parent()) parent->removeChild(clip_);
    clip_.reset();
    avatar_.reset();
    viewComponent_ = Value();
}

}  // namespace kalvo
