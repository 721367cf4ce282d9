#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "module/world2/pathfinding/IWorld2RoomLayers.h"
#include "module/world2/room/view/RoomBackground.h"
#include "module/world2/room/view/World2RoomLayer.h"
#include "platform/display/Sprite.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/Subscription.h"
#include "uikit/bubbles/IWorld2RoomContainer.h"

namespace kalvo {

class World2RoomImpl;

namespace platform {
class DragEvent;
}

// The whole display of one room: a stack of named layers into which the room view and the
// members of the room and of its objects and avatars put their displays. Panning and zoom move
// and scale it as a whole; bubbles of things in the room live in its top layer, so they move
// with the room. Items dragged from the shop under the format "value" can be dropped onto it.
//
// The layers come into being when the container is first added to its holder; before that,
// layer() gives null for every id.
class World2RoomContainer : public World2RoomLayer, public IWorld2RoomContainer, public IWorld2RoomLayers {
public:
    // The group that snapshots draw, holding the first ten layers.
    static constexpr std::string_view MASKED_CONTENTS = "maskedContents";
    static constexpr std::string_view ROOM_BACKGROUND = "roomBackground";
    static constexpr std::string_view VALIDATION = "validation";
    static constexpr std::string_view SHADOWS = "shadows";
    static constexpr std::string_view AVATAR_BACKGROUND = "avatarBackground";
    static constexpr std::string_view ROOM_CONTENT = "roomContent";
    static constexpr std::string_view PENDING_CONTAINER = "pendingContainer";
    static constexpr std::string_view ROOM_OVERLAY = "roomOverlay";
    static constexpr std::string_view BUBBLE_CHAT = "bubbleChat";
    static constexpr std::string_view BOUNDARIES = "boundaries";
    static constexpr std::string_view IFRAME_CONTAINER = "iframeContainer";
    static constexpr std::string_view INTERACTIONS = "interactions";
    static constexpr std::string_view HLO_STATE_ICON_CONTAINER = "hloStateIconContainer";
    static constexpr std::string_view HLO_STATE_ICONS_NO_ANI_CONTAINER = "hloStateIconsNoAniContainer";
    static constexpr std::string_view BUBBLES = "bubbles";
    // Every id, the group first, then the layers bottom to top.
    static constexpr std::array<std::string_view, 15> LAYER_IDS = {MASKED_CONTENTS,
                                                                   ROOM_BACKGROUND,
                                                                   VALIDATION,
                                                                   SHADOWS,
                                                                   AVATAR_BACKGROUND,
                                                                   ROOM_CONTENT,
                                                                   PENDING_CONTAINER,
                                                                   ROOM_OVERLAY,
                                                                   BUBBLE_CHAT,
                                                                   BOUNDARIES,
                                                                   IFRAME_CONTAINER,
                                                                   INTERACTIONS,
                                                                   HLO_STATE_ICON_CONTAINER,
                                                                   HLO_STATE_ICONS_NO_ANI_CONTAINER,
                                                                   BUBBLES};
    static constexpr std::string_view AUTOMATION_NAME = "World2RoomContainer";
    // The data format a shop drag carries its item under.
    static constexpr std::string_view DRAG_FORMAT = "value";
    // The animated state icons bob up by this much and back, each way in this time.
    static constexpr double kBobHeight = -6;
    static constexpr double kBobSeconds = 0.4;

    World2RoomContainer();
    ~World2RoomContainer() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // --- layers
    // The group or layer of that id; null before creation, after dispose and for an unknown id.
    std::shared_ptr<UIComponent> layer(std::string_view id) const;
    std::shared_ptr<RoomBackground> roomBackground() const;
    // The depth-sorting content layer (an ISapSortingLayer).
    std::shared_ptr<UIComponent> roomContent() const;
    bool layersCreated() const { return !layers_.empty(); }

    // The path mediator's two layers.
    std::shared_ptr<platform::DisplayObjectContainer> validation() const override;
    std::shared_ptr<platform::DisplayObjectContainer> avatarBackground() const override;

    // --- bubbles of things in the room, in the layer "bubbles"
    void addBubble(const UIComponentPtr& component) override;
    void removeBubble(const UIComponentPtr& component) override;
    bool containerIsVisible() const override;

    // --- state icons
    void addHLOStateIcon(const DisplayObjectPtr& display);
    void removeHLOStateIcon(const DisplayObjectPtr& display);
    void addHLOStateIconNoAni(const DisplayObjectPtr& display);
    void removeHLOStateIconNoAni(const DisplayObjectPtr& display);
    void removeAllHLOStateIcons();
    // Off while the room is being moved: the bobbing stops, and starts again when switched on
    // while icons are there.
    void setRewardAnimationsActive(bool active);
    bool areRewardAnimationsActive() const { return areRewardAnimationsActive_; }
    bool isBobbing() const { return bobbing_ && bobbing_->active(); }

    // --- flags
    bool isShopPreview() const { return isShopPreview_; }
    // Dispatches "propertyChange" for "isShopPreview" on a change.
    void setIsShopPreview(bool value);
    bool isEditing() const { return isEditing_; }
    void setIsEditing(bool value) { isEditing_ = value; }

    // Framework-internal: the room model that drops are handed to.
    // Held weakly: the room's context owns the view that owns this container.
    std::shared_ptr<World2RoomImpl> room() const { return room_.lock(); }
    void setRoom(const std::shared_ptr<World2RoomImpl>& room) { room_ = room; }

    // Disposes the depth sorter and removes every layer; before creation it does nothing.
    void dispose();

protected:
    void createChildren() override;

private:
    void addLayer(UIComponent& parent, std::string_view id, std::shared_ptr<UIComponent> layer);
    void evaluateBobbing();
    void stopBobbing();
    using DragStep = void (World2RoomContainer::*)(platform::DragEvent&);
    void dragged(DragStep step, Event& e);
    void dragEnter(platform::DragEvent& e);
    void dragDrop(platform::DragEvent& e);

    std::unordered_map<std::string_view, std::shared_ptr<UIComponent>> layers_;
    std::shared_ptr<Sprite> animatedStateIcons_;
    std::shared_ptr<Sprite> stillStateIcons_;
    TweenPtr bobbing_;
    std::weak_ptr<World2RoomImpl> room_;
    std::vector<Subscription> dragEvents_;
    bool areRewardAnimationsActive_ = true;
    bool isShopPreview_ = false;
    bool isEditing_ = false;
};

using World2RoomContainerPtr = std::shared_ptr<World2RoomContainer>;

}  // namespace kalvo
