/*
 * Builds the room's layer stack in createChildren and keeps each layer in a map by id, through
 * which the other methods find it. State icons go into two sprites, one of which bobs in an
 * endless tween for as long as it holds icons; adding and removing icons starts and stops that
 * tween. Drags that carry the right format are accepted, and a drop is handed to the room model at
 * the container's own coordinates. Before the layers exist the methods for bubbles and icons do
 * nothing, and dispose takes the layers down again.
 */
#include "module/world2/room/view/World2RoomContainer.h"

#include "core/features/FeatureHost.h"
#include "core/or/ObjectRefImpl.h"
#include "domain/catalogue/Catalogue.api.h"
#include "domain/room/Geometry.gen.h"
#include "module/world2/pathfinding/depthsorting/ISapSorter.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/ui/DragEvent.h"
#include "platform/ui/managers/DragManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

std::shared_ptr<World2RoomLayer> plainLayer() {
    return std::make_shared<World2RoomLayer>();
}

// A layer as large as the one that holds it.
template <class T = World2RoomLayer>
std::shared_ptr<T> fillingLayer() {
    auto layer = std::make_shared<T>();
    layer->setPercentWidth(100);
    layer->setPercentHeight(100);
    return layer;
}

// A layer that leaves the mouse to what it holds.
template <class T>
std::shared_ptr<T> mouseThrough(std::shared_ptr<T> layer) {
    layer->setMouseEnabled(false);
    return layer;
}

}  // namespace

World2RoomContainer::World2RoomContainer() {
    setName(Text(AUTOMATION_NAME));
    setPercentWidth(100);
    setPercentHeight(100);
}

World2RoomContainer::~World2RoomContainer() {
    // The tween repeats without end, so it has to be killed here rather than left to finish.
    stopBobbing();
}

std::shared_ptr<UIComponent> World2RoomContainer::layer(std::string_view id) const {
    auto it = layers_.find(id);
    return it == layers_.end() ? nullptr : it->second;
}

std::shared_ptr<RoomBackground> World2RoomContainer::roomBackground() const {
    return std::dynamic_pointer_cast<RoomBackground>(layer(ROOM_BACKGROUND));
}

std::shared_ptr<UIComponent> World2RoomContainer::roomContent() const {
    return layer(ROOM_CONTENT);
}

std::shared_ptr<platform::DisplayObjectContainer> World2RoomContainer::validation() const {
    return layer(VALIDATION);
}

std::shared_ptr<platform::DisplayObjectContainer> World2RoomContainer::avatarBackground() const {
    return layer(AVATAR_BACKGROUND);
}

// The map's key is a view and copies no characters, so an id must outlive the container's entry,
// as the static constants do. The order of calls matters too: a later child of the same parent is
// drawn above an earlier one.
void World2RoomContainer::addLayer(UIComponent& parent, std::string_view id, std::shared_ptr<UIComponent> layer) {
    layer->setName(Text(id));
    parent.addChild(layer);
    layers_[id] = std::move(layer);
}

void World2RoomContainer::createChildren() {
    // The group is added first, so it lies beneath everything later added to the container itself.
    auto group = fillingLayer();
    addLayer(*this, MASKED_CONTENTS, group);
    addLayer(*group, ROOM_BACKGROUND, fillingLayer<RoomBackground>());
    addLayer(*group, VALIDATION, plainLayer());
    addLayer(*group, SHADOWS, plainLayer());
    addLayer(*group, AVATAR_BACKGROUND, plainLayer());
    addLayer(*group, ROOM_CONTENT, makeSapSortingLayer());
    auto pending = plainLayer();
    pending->setAlpha(0.5);
    addLayer(*group, PENDING_CONTAINER, pending);
    addLayer(*group, ROOM_OVERLAY, plainLayer());
    auto chat = mouseThrough(plainLayer());
    // A fixed size, independent of the room's; being left out of layout, it does not swell the
    // measured size of the group to 5000 by 5000.
    chat->setWidth(5000);
    chat->setHeight(5000);
    chat->setIncludeInLayout(false);
    addLayer(*group, BUBBLE_CHAT, chat);
    addLayer(*group, BOUNDARIES, plainLayer());
    auto frames = mouseThrough(fillingLayer());
    frames->setIncludeInLayout(false);
    addLayer(*group, IFRAME_CONTAINER, frames);

    // From here on the layers are children of the container, not of the group, so a picture drawn
    // from the group leaves them out.
    auto interactions = mouseThrough(plainLayer());
    // mouseThrough alone would still let the layer's contents receive the mouse; with this,
    // neither the layer nor anything in it does.
    interactions->setMouseChildren(false);
    addLayer(*this, INTERACTIONS, interactions);
    auto animated = fillingLayer();
    addLayer(*this, HLO_STATE_ICON_CONTAINER, animated);
    auto still = fillingLayer();
    addLayer(*this, HLO_STATE_ICONS_NO_ANI_CONTAINER, still);
    addLayer(*this, BUBBLES, mouseThrough(fillingLayer()));

    // Drawn as one cached picture, so the bobbing moves one picture instead of every icon.
    animatedStateIcons_ = std::make_shared<Sprite>();
    animatedStateIcons_->setName(Text("animatedStateIcons"));
    animatedStateIcons_->setCacheAsBitmap(true);
    animated->addChild(animatedStateIcons_);
    stillStateIcons_ = std::make_shared<Sprite>();
    stillStateIcons_->setName(Text("stillStateIcons"));
    still->addChild(stillStateIcons_);

    // The subscriptions are kept in dragEvents_, which dispose clears, so no drag is handled once
    // the layers are gone.
    dragEvents_.push_back(
        addEventListener(Text(platform::DragEvent::DRAG_ENTER),
                         platform::weakly(this, &World2RoomContainer::dragged, &World2RoomContainer::dragEnter)));
    dragEvents_.push_back(
        addEventListener(Text(platform::DragEvent::DRAG_DROP),
                         platform::weakly(this, &World2RoomContainer::dragged, &World2RoomContainer::dragDrop)));
}

// Both drag listeners arrive here with the step to run; an event that is not a DragEvent is
// ignored.
void World2RoomContainer::dragged(DragStep step, Event& e) {
    if (auto* drag = dynamic_cast<platform::DragEvent*>(&e)) (this->*step)(*drag);
}

void World2RoomContainer::addBubble(const UIComponentPtr& component) {
    if (auto bubbles = layer(BUBBLES); bubbles && component) bubbles->addChild(component);
}

void World2RoomContainer::removeBubble(const UIComponentPtr& component) {
    auto bubbles = layer(BUBBLES);
    // A component that has meanwhile moved to another parent is left there; only children of this
    // layer are removed.
    if (bubbles && component && component->parentRaw() == bubbles.get()) bubbles->removeChild(component);
}

bool World2RoomContainer::containerIsVisible() const {
    auto bubbles = layer(BUBBLES);
    return bubbles && bubbles->visible();
}

void World2RoomContainer::addHLOStateIcon(const DisplayObjectPtr& display) {
    if (!animatedStateIcons_ || !display) return;
    animatedStateIcons_->addChild(display);
    // The first icon starts the bobbing; further ones join the sprite that is already moving.
    evaluateBobbing();
}

void World2RoomContainer::removeHLOStateIcon(const DisplayObjectPtr& display) {
    // The parent check keeps an icon that sits in the still sprite, or elsewhere, from being
    // removed by the wrong method.
    if (!animatedStateIcons_ || !display || display->parentRaw() != animatedStateIcons_.get()) return;
    animatedStateIcons_->removeChild(display);
    evaluateBobbing();
}

void World2RoomContainer::addHLOStateIconNoAni(const DisplayObjectPtr& display) {
    if (stillStateIcons_ && display) stillStateIcons_->addChild(display);
}

void World2RoomContainer::removeHLOStateIconNoAni(const DisplayObjectPtr& display) {
    if (stillStateIcons_ && display && display->parentRaw() == stillStateIcons_.get())
        stillStateIcons_->removeChild(display);
}

void World2RoomContainer::removeAllHLOStateIcons() {
    if (animatedStateIcons_) {
        animatedStateIcons_->removeChildren();
        evaluateBobbing();
    }
    if (stillStateIcons_) stillStateIcons_->removeChildren();
}

// Matches the tween to the icon count and can be called after every change: a running tween is
// kept while icons remain, so a second one is never stacked on it. With reducedAnimations on,
// nothing is started.
void World2RoomContainer::evaluateBobbing() {
    if (!animatedStateIcons_ || features::on(features::reducedAnimations)) return;
    const bool hasIcons = animatedStateIcons_->numChildren() > 0;
    if (hasIcons && !bobbing_) {
        // A killed tween can leave the sprite part of the way up, say at -3, and the next one
        // would then swing between -3 and -6. From 0 it rises to -6 in 0.4 seconds and returns in
        // another 0.4.
        animatedStateIcons_->setY(0);
        bobbing_ = Tweens::current().to(animatedStateIcons_, kBobSeconds, {{.name = Text("y"), .to = kBobHeight}},
                                        {.repeat = -1, .yoyo = true});
    } else if (!hasIcons && bobbing_) {
        stopBobbing();
    }
}

void World2RoomContainer::stopBobbing() {
    if (!bobbing_) return;
    bobbing_->kill();
    // An empty pointer is what evaluateBobbing takes as leave to start a new tween.
    bobbing_.reset();
}

void World2RoomContainer::setRewardAnimationsActive(bool active) {
    if (active == areRewardAnimationsActive_) return;
    areRewardAnimationsActive_ = active;
    if (!active) {
        stopBobbing();
        return;
    }
    evaluateBobbing();
    // Has the bubble layer measured again once the animations are back on.
    if (auto bubbles = layer(BUBBLES)) bubbles->invalidateSize();
}

void World2RoomContainer::setIsShopPreview(bool value) {
    if (value == isShopPreview_) return;
    isShopPreview_ = value;
    // The flag has two values and an unchanged one returned above, so the old value is simply the
    // opposite of the new.
    dispatchPropertyChange(Text("isShopPreview"), Value(!value), Value(value));
}

void World2RoomContainer::dispose() {
    // Also makes a second call harmless, because the map is emptied below.
    if (!layersCreated()) return;
    if (auto content = std::dynamic_pointer_cast<ISapSortingLayer>(roomContent())) content->dispose();
    stopBobbing();
    // Only direct children are removed here: the group takes the ten layers inside it along. This
    // has to come before the map is cleared, since layer() looks the ids up in it.
    for (const auto& id : LAYER_IDS)
        if (auto l = layer(id); l && l->parentRaw() == this) removeChild(l);
    layers_.clear();
    dragEvents_.clear();
}

void World2RoomContainer::dragEnter(platform::DragEvent& e) {
    // A drag without the format is not accepted, so the container does not offer itself as its
    // target.
    if (e.dragSource && e.dragSource->hasFormat(DRAG_FORMAT))
        DragManager::getInstance().acceptDragDrop(std::static_pointer_cast<InteractiveObject>(shared_from_this()));
}

void World2RoomContainer::dragDrop(platform::DragEvent& e) {
    if (!e.dragSource) return;
    // The room is held weakly and may be gone by the time of the drop, which is then dropped
    // silently.
    auto room = room_.lock();
    if (!room) return;
    const Value data = e.dragSource->dataForFormat(DRAG_FORMAT);
    // Stage coordinates are turned into the container's own, which undoes panning and zoom. With
    // the container at (100, 50) on the stage and scaled by 2, a drop at (300, 250) lands at (100,
    // 100).
    const platform::Point local = globalToLocal({e.stageX, e.stageY});
    auto point = std::make_shared<P2D>();
    point->setX(local.x);
    point->setY(local.y);
    // A reference to an existing object is added from the repository, a product as a product; data
    // of another kind is ignored.
    if (auto ref = data.as<ObjectRefImpl>()) {
        room->addFromRepo(ref, true, point);
        return;
    }
    if (std::dynamic_pointer_cast<IProduct>(data.asObject())) room->addProduct(data, true, point);
}

}  // namespace kalvo
