#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "domain/catalogue/Appearance.gen.h"
#include "domain/catalogue/AvatarConfigDelegate.h"

namespace kalvo {

class ProductTag;

// The client class of avatar configurations: what decoding yields for them unless the client
// runs on a mobile device. It turns the stored SKU lists (or older owned-item id lists) into line
// items per slot through its line-item lookup, picks mesh keys for the avatar's sex, sizes and
// torso cut, and writes the SKU lists back for storing.
class AvatarConfigImpl : public AvatarConfig {
public:
    static constexpr std::string_view EXTRACTED = "extracted";
    static constexpr std::string_view DANCE_MOVE_DEPRECATED = "Deprecated, use 'animation' collection instead!";

    AvatarConfigImpl();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    std::shared_ptr<Array> getComponentTypes() override;
    // Built once and shared until a slot list is replaced; callers leave it unchanged.
    std::shared_ptr<Array> getComponentCollections() override;
    void setUpCut() override;
    std::shared_ptr<ArrayCollection> getComponentByType(std::shared_ptr<AvatarComponentType> type) override;
    std::shared_ptr<ArrayCollection> getDefaultComponentByType(std::shared_ptr<AvatarComponentType> type) override;
    std::shared_ptr<ArrayCollection> getDefaultReferenceByType(std::shared_ptr<AvatarComponentType> type) override;
    // The first of the eleven candidate keys the mesh holds with a value; depth 0 is the torso's.
    Text getMeshKey(std::shared_ptr<AvatarMesh> mesh, int32_t depth) override;
    // A torso of another cut depth takes the depth and answers {component: trouser,
    // defaultComponent: defaultTrouser}, the meshes to reload; anything else answers null.
    Value checkUpCut(std::shared_ptr<ILineItem> item) override;
    // The file of the mesh as it was before size or chestSize became something else.
    Text getMeshKeyAfterUpdate(std::shared_ptr<AvatarMesh> mesh, Value previous, Text property) override;
    bool checkLoadMeshAllowed(std::shared_ptr<AvatarComponent> component) override;
    // With true every slot list and default list starts empty; with false the lookup fills
    // them. Either way "extracted" follows once all eight slots are in. A newer extract makes the
    // answers of an older one void.
    void extract(bool startEmpty) override;
    void compress() override;
    bool inventoryContainsProduct(std::shared_ptr<IProduct> product) override;
    bool configContainsSku(Text sku) override;
    int32_t getUpCut() override { return torsoUpCut_; }
    void initDefaults() override;
    // With a list, whether an item there carries a tag of the same identifier; without, the
    // same over the seven slots of getComponentCollections.
    bool containsTag(const ProductTag& tag, const std::shared_ptr<ArrayCollection>& list = nullptr) const;

    // The slot setters drop the shared component list (and filter on mobile devices).
    void setHead(std::shared_ptr<ArrayCollection> value) override { storeSlot(0, std::move(value)); }
    void setHair(std::shared_ptr<ArrayCollection> value) override { storeSlot(1, std::move(value)); }
    void setTorso(std::shared_ptr<ArrayCollection> value) override { storeSlot(2, std::move(value)); }
    void setTrouser(std::shared_ptr<ArrayCollection> value) override { storeSlot(3, std::move(value)); }
    void setFeet(std::shared_ptr<ArrayCollection> value) override { storeSlot(4, std::move(value)); }
    void setExtra(std::shared_ptr<ArrayCollection> value) override { storeSlot(5, std::move(value)); }
    void setAnimation(std::shared_ptr<ArrayCollection> value) override { storeSlot(6, std::move(value)); }
    void setAppearanceEffect(std::shared_ptr<ArrayCollection> value) override { storeSlot(7, std::move(value)); }
    // Blanks leave every entry; "danceMove" folds into "animation"; both moves and effects get a
    // list. The map is changed in place.
    void setCompressedSkus(std::shared_ptr<Object> value) override;
    // Reading fails with DANCE_MOVE_DEPRECATED; setting appends to animation when both exist.
    const std::shared_ptr<ILineItem>& danceMove() const override;
    void setDanceMove(std::shared_ptr<ILineItem> value) override;
    // What the class info reads: never sent.
    std::shared_ptr<ILineItem> storedDanceMove() const { return nullptr; }

    // Framework-private: a line-item lookup of the caller's own (another user's avatar).
    struct kalvo_internal {
        static void setDelegate(AvatarConfigImpl& config, std::shared_ptr<AvatarConfigDelegate> delegate) {
            config.delegate_ = std::move(delegate);
        }
    };

protected:
    // Called before a slot list is stored; the mobile variant filters here.
    virtual void filterSlot(std::size_t, const std::shared_ptr<ArrayCollection>&) {}

private:
    struct ExtractRun;

    void storeSlot(std::size_t slot, std::shared_ptr<ArrayCollection> value);
    void slotArrived(const std::shared_ptr<ExtractRun>& run, std::size_t slot, std::shared_ptr<ArrayCollection> items);
    void finishExtract();
    std::array<Text, 3> sexSizeChest() const;

    uint32_t torsoUpCut_ = 0;
    std::shared_ptr<AvatarConfigDelegate> delegate_;
    std::shared_ptr<Array> componentCollections_;
    uint64_t extractRuns_ = 0;
};

}  // namespace kalvo
