/*
 * Finds the room's display layers by id and gives typed access to four of them. The four accessors
 * go through layer, which reads layers_, so an absent layer shows up as null in the same way for
 * each. The two flag setters store their value and touch no layer.
 */
#include "module/world2/view/World2RoomContainer.h"

#include "module/world2/depthsorting/SapSorterComponent.h"
#include "module/world2/room/World2RoomImpl.h"

namespace kalvo {

const ClassInfo& World2RoomContainer::classInfoStatic() {
    // Built on the first call and shared from then on, so its address can serve as the base of a
    // derived class's description.
    static const ClassInfo info({.qualifiedName = "World2RoomContainer", .base = &UIComponent::classInfoStatic()});
    return info;
}

World2RoomContainer::World2RoomContainer() = default;
World2RoomContainer::~World2RoomContainer() = default;

std::shared_ptr<UIComponent> World2RoomContainer::layer(std::string_view id) const {
    auto it = layers_.find(id);
    return it == layers_.end() ? nullptr : it->second;
}
std::shared_ptr<RoomBackground> World2RoomContainer::roomBackground() const {
    // Null both when the layer is absent and when the component stored there is of another class:
    // casting a null pointer gives null, so no check is needed first.
    return std::dynamic_pointer_cast<RoomBackground>(layer(ROOM_BACKGROUND));
}
std::shared_ptr<SapSorterComponent> World2RoomContainer::roomContent() const {
    return std::dynamic_pointer_cast<SapSorterComponent>(layer(ROOM_CONTENT));
}
std::shared_ptr<platform::DisplayObjectContainer> World2RoomContainer::validation() const {
    // Handed out as the base container type, which needs no cast that could fail; null just means
    // that the layer is absent.
    return layer(VALIDATION);
}
std::shared_ptr<platform::DisplayObjectContainer> World2RoomContainer::avatarBackground() const {
    return layer(AVATAR_BACKGROUND);
}

void World2RoomContainer::addBubble(const UIComponentPtr&) {}
void World2RoomContainer::removeBubble(const UIComponentPtr&) {}
bool World2RoomContainer::containerIsVisible() const {
    return false;
}
void World2RoomContainer::addHLOStateIcon(const DisplayObjectPtr&) {}
void World2RoomContainer::removeHLOStateIcon(const DisplayObjectPtr&) {}
void World2RoomContainer::addHLOStateIconNoAni(const DisplayObjectPtr&) {}
void World2RoomContainer::removeHLOStateIconNoAni(const DisplayObjectPtr&) {}
void World2RoomContainer::removeAllHLOStateIcons() {}
void World2RoomContainer::setRewardAnimationsActive(bool active) {
    areRewardAnimationsActive_ = active;
}
void World2RoomContainer::setIsShopPreview(bool value) {
    isShopPreview_ = value;
}
void World2RoomContainer::dispose() {}
void World2RoomContainer::createChildren() {}
void World2RoomContainer::updateDisplayList(double, double) {}
void World2RoomContainer::addLayer(UIComponent&, std::string_view, std::shared_ptr<UIComponent>) {}
void World2RoomContainer::evaluateBobbing() {}
void World2RoomContainer::stopBobbing() {}
void World2RoomContainer::dragEnter(platform::DragEvent&) {}
void World2RoomContainer::dragDrop(platform::DragEvent&) {}

}  // namespace kalvo
