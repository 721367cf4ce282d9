#pragma once

#include <memory>

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/World2ObjectModel.h"

namespace kalvo {

// A picture frame that shows a picture its owner chose. The picture is kept as a property of the
// room, never in the room file; a new one ("resource:/NEW" with its bytes) is uploaded at the
// next save.
class World2UserImageObjectImpl : public World2ObjectModel<World2UserImageObject> {
public:
    // The persistence strategy that keeps the picture.
    static constexpr std::string_view PERSISTENCE_TYPE = "UserImage";
    static constexpr std::string_view PROPERTY = "userImage";
    static constexpr std::string_view FILE_NAME = "userimage.png";

    World2UserImageObjectImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initDefaults() override;

    // Sets the picture and hands it to every constraint part, whose display shows it.
    void showUserImage(std::shared_ptr<Object> image);
    // The picture as the room's stored property state gives it: a repository name becomes a
    // reference to that name, a reference is taken as it is, anything else leaves no picture.
    void showStoredPicture(const Value& picture);
    // Marks the picture for the next save's update declaration ("userImage" listed once).
    void markUserImageUpdated();

    void initialize() override;

    // The repository name the picture is stored under.
    Text getResourceUri();
    std::shared_ptr<Array> getAttachments() override;
    void copyOnRotate(std::shared_ptr<World2Object> source) override;

    // "children." + the container's uid.
    Text getPath() override;
    Text getIsrn() override;
    std::shared_ptr<InventoryInfo> getRelatedInventoryInfo() override;
    // "children." + the container's uid + ".children." + the object's uid + ".userImage".
    Text getPropertyDeclarationID() override;
    std::shared_ptr<ArrayCollection> getAttributeHints() override;
    std::shared_ptr<ArrayCollection> getAddPropertyDeclarations() override;
    // Only while the picture is marked as updated.
    std::shared_ptr<ArrayCollection> getUpdatePropertyDeclarations() override;
    std::shared_ptr<ArrayCollection> getRemovePropertyDeclarations() override;
    void applyProductAttributes(std::shared_ptr<Object> attributes) override;
    void addEditors(std::shared_ptr<Array> editors) override;
};

}  // namespace kalvo
