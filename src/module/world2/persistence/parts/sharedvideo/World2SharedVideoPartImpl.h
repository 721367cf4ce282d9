#pragma once

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/World2PartModel.h"

namespace kalvo {

// The shared video screen part of a room object. It persists as a "VideoScreen" under the
// container of its object; the room's video service knows it by its videoAppId. Its display is
// the screen with its controls.
class World2SharedVideoPartImpl : public World2PartModel<World2SharedVideoPart> {
public:
    static constexpr std::string_view UNPARENTED = "unparentedVideoApp";

    World2SharedVideoPartImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The room id, "_" and the lower-case MD5 digest of the container's uid followed by the
    // object's uid; "unparentedVideoApp" outside a room.
    Text videoAppId() const;

    Text getPath() override;
    Text getIsrn() override;
    std::shared_ptr<InventoryInfo> getRelatedInventoryInfo() override;
    std::shared_ptr<ArrayCollection> getAttributeHints() override;
    std::shared_ptr<ArrayCollection> getAddPropertyDeclarations() override;
    std::shared_ptr<ArrayCollection> getRemovePropertyDeclarations() override;
    // A screen has no updates.
    std::shared_ptr<ArrayCollection> getUpdatePropertyDeclarations() override;
    Text getPropertyDeclarationID() override { return videoAppId(); }
    void applyProductAttributes(std::shared_ptr<Object>) override {}
    void addEditors(std::shared_ptr<Array>) override {}
    // A screen carries no resource and needs an offset.
    std::shared_ptr<Array> validate() override;
    void initDefaults() override;

protected:
    PartDisplayKind displayKind() const override { return PartDisplayKind::VideoScreen; }

private:
    std::shared_ptr<World2ObjectContainer> container() const;
};

}  // namespace kalvo
