#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "domain/catalogue/Appearance.gen.h"
#include "domain/catalogue/AvatarConfigDelegate.h"
#include "domain/catalogue/InventoryTag.h"
#include "domain/support/IValidationHintInjector.h"

namespace kalvo {

// The client class of pet configurations: the slot, mesh and list operations with the pet's
// values. Its seven slot types and its nine worn-items lists come in different orders; each table
// below keeps its own.
class PetConfigImpl : public PetConfig, public IValidationHintInjector {
public:
    static constexpr std::string_view EXTRACTED = "extracted";

    PetConfigImpl();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Where extract(false) finds owned and default items; a new configuration has the default.
    void setDelegate(std::shared_ptr<AvatarConfigDelegate> delegate) { delegate_ = std::move(delegate); }
    // The inventory of the owned items: "pet", or "pet" and the pet's id as the pet shop sets it.
    const Text& inventoryTag() const { return inventoryTag_; }
    void setInventoryTag(Text tag) { inventoryTag_ = std::move(tag); }
    // Appends "Pet" unless the list already starts with it.
    void injectValidationHint(const std::shared_ptr<Array>& hints) override;

    std::shared_ptr<Array> getComponentTypes() override;
    std::shared_ptr<Array> getComponentCollections() override;
    void setUpCut() override;
    std::shared_ptr<ArrayCollection> getComponentByType(std::shared_ptr<AvatarComponentType> type) override;
    std::shared_ptr<ArrayCollection> getDefaultComponentByType(std::shared_ptr<AvatarComponentType> type) override;
    std::shared_ptr<ArrayCollection> getDefaultReferenceByType(std::shared_ptr<AvatarComponentType> type) override;
    Text getMeshKey(std::shared_ptr<AvatarMesh> mesh, int32_t depth) override;
    Value checkUpCut(std::shared_ptr<ILineItem> item) override;
    Text getMeshKeyAfterUpdate(std::shared_ptr<AvatarMesh> mesh, Value previous, Text property) override;
    bool checkLoadMeshAllowed(std::shared_ptr<AvatarComponent> component) override;
    // With true every worn and default list starts empty and "extracted" is dispatched before the
    // call returns; with false the delegate fills them and "extracted" follows once the seven
    // body slots are in (moves and effects keep what came for them, else start empty). A newer
    // extract makes the answers of an older one void.
    void extract(bool startEmpty) override;
    void compress() override;
    bool inventoryContainsProduct(std::shared_ptr<IProduct> product) override;
    bool configContainsSku(Text sku) override;
    int32_t getUpCut() override { return upCut_; }
    void initDefaults() override;

private:
    using Getter = const std::shared_ptr<ArrayCollection>& (PetConfig::*)() const;
    using Setter = void (PetConfig::*)(std::shared_ptr<ArrayCollection>);
    struct Slot {
        std::string_view name;  // the slot's entry in compressedSkus
        std::string_view type;  // its AvatarComponentType; empty for moves and appearance effects
        Getter worn;
        Setter setWorn;
        Getter ids;
        Setter setIds;
        Getter defaults;  // null for moves and appearance effects
        Setter setDefaults;
        Getter references;
        Setter setReferences;
    };
    struct ExtractRun;

    // The nine worn-items lists in the order of getComponentCollections.
    static const std::array<Slot, 9>& slots();
    const Slot* slotOfType(const std::shared_ptr<AvatarComponentType>& type) const;
    Text sizeText() const;
    void slotArrived(const std::shared_ptr<ExtractRun>& run, std::size_t slot, std::shared_ptr<ArrayCollection> items);
    void finishExtract(const std::shared_ptr<ExtractRun>& run);

    std::shared_ptr<AvatarConfigDelegate> delegate_;
    Text inventoryTag_{InventoryTag::PET};
    int32_t upCut_ = 0;
    uint64_t extractRuns_ = 0;
};

}  // namespace kalvo
