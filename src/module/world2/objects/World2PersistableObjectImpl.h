#pragma once

#include <memory>

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/World2ObjectModel.h"

namespace kalvo {

// A room object whose state the server keeps beside the room file, through the persistence
// strategy named by its ptype. Without a strategy for its ptype every forward gives an empty
// result or does nothing.
class World2PersistableObjectImpl : public World2ObjectModel<World2PersistableObject> {
public:
    World2PersistableObjectImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initDefaults() override;

    // "children." + the container's uid.
    Text getPath() override;
    // The room id of the container's room.
    Text getIsrn() override;
    std::shared_ptr<InventoryInfo> getRelatedInventoryInfo() override;
    std::shared_ptr<ArrayCollection> getAttributeHints() override;
    std::shared_ptr<ArrayCollection> getAddPropertyDeclarations() override;
    std::shared_ptr<ArrayCollection> getUpdatePropertyDeclarations() override;
    std::shared_ptr<ArrayCollection> getRemovePropertyDeclarations() override;
    Text getPropertyDeclarationID() override;
    void applyProductAttributes(std::shared_ptr<Object> attributes) override;
    void applyAttributes(std::shared_ptr<Object> attributes) override;
    Text getAttributeKey() override { return ptype(); }
    void addEditors(std::shared_ptr<Array> editors) override;
    // The properties become a deep copy of the source object's.
    void copyOnRotate(std::shared_ptr<World2Object> source) override;
    // Appends ptype to the hints unless they hold it already.
    void injectValidationHint(Array& hints) const;
};

}  // namespace kalvo
