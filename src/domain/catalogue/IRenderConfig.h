/*
 * Declares what code may ask of a figure's appearance without knowing the class behind it, in
 * layers from general to pet-specific. The first layer works by slot type and covers mesh keys,
 * cut depth and product lookups; the next opens the lists of each slot by name; the last two add
 * the hat and the pet's own data. A slot such as the head appears in up to four forms: stored item
 * ids, worn items, default items and the references for those defaults. The stored ids are what
 * extract has to work from when it fills the client-only lists.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "domain/catalogue/IProduct.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Object.h"
#include "platform/value/Value.h"

namespace kalvo {

// Forward declarations are enough because these types appear only inside shared pointers; code
// that looks into one must include its definition. IProductImpl is a base class below and so needs
// the full include above.
class AvatarComponent;
class AvatarComponentType;
class AvatarMesh;
class AvatarSex;
class AvatarType;
class ILineItem;
class PetSize;

// The appearance configuration of a figure (an avatar or a pet) as the renderer and the shops use
// it. The lists it hands out are the configuration's own observable lists; the arrays are plain.
class IRenderConfig {
public:
    // Getters of this kind return a reference, so an implementation must hold the value in storage
    // that outlives the call and cannot return a temporary. A caller that needs the old value
    // after the setter has run must copy it first.
    virtual const Text& avatarBaseUri() const = 0;
    virtual void setAvatarBaseUri(Text value) = 0;
    virtual const std::shared_ptr<Object>& compressedSkus() const = 0;
    virtual void setCompressedSkus(std::shared_ptr<Object> value) = 0;
    virtual const std::shared_ptr<AvatarType>& type() const = 0;
    virtual void setType(std::shared_ptr<AvatarType> value) = 0;
    virtual const std::shared_ptr<AvatarSex>& sex() const = 0;
    virtual void setSex(std::shared_ptr<AvatarSex> value) = 0;

    // The slot types, in a fixed order.
    virtual std::shared_ptr<Array> getComponentTypes() = 0;
    // The worn-items lists, in a fixed order (not that of getComponentTypes).
    virtual std::shared_ptr<Array> getComponentCollections() = 0;
    virtual void setUpCut() = 0;
    // Null for a type the configuration has no slot for.
    virtual std::shared_ptr<ArrayCollection> getComponentByType(std::shared_ptr<AvatarComponentType> type) = 0;
    // The accessor interfaces below declare default lists for the head, hair, torso, trouser,
    // feet, extra and hat slots, but none for animations or appearance effects. Code that walks
    // over the slot types should therefore allow for a type without defaults.
    virtual std::shared_ptr<ArrayCollection> getDefaultComponentByType(std::shared_ptr<AvatarComponentType> type) = 0;
    virtual std::shared_ptr<ArrayCollection> getDefaultReferenceByType(std::shared_ptr<AvatarComponentType> type) = 0;
    // The first candidate key for the cut depth (0: the current one) that the mesh holds; null for none.
    virtual Text getMeshKey(std::shared_ptr<AvatarMesh> mesh, int32_t depth) = 0;
    // The answer is a generic Value, not a bool or a number, so callers must test or convert it
    // before use.
    virtual Value checkUpCut(std::shared_ptr<ILineItem> item) = 0;
    virtual Text getMeshKeyAfterUpdate(std::shared_ptr<AvatarMesh> mesh, Value previous, Text property) = 0;
    virtual bool checkLoadMeshAllowed(std::shared_ptr<AvatarComponent> component) = 0;
    // Fills the client-only lists, then dispatches "extracted".
    virtual void extract(bool startEmpty) = 0;
    virtual void compress() = 0;
    virtual bool inventoryContainsProduct(std::shared_ptr<IProduct> product) = 0;
    virtual bool configContainsSku(Text sku) = 0;
    // Not const, like the other methods from getComponentTypes on, so none of them can be called
    // through a const reference to the configuration.
    virtual int32_t getUpCut() = 0;

protected:
    // Protected and not virtual: the configuration cannot be deleted through this interface. Its
    // lifetime belongs to the implementing object, and a shared pointer to the interface has to be
    // made from a pointer to that object.
    ~IRenderConfig() = default;
};

// The lists of a configuration: stored owned-item ids, worn items, default items and the
// references the defaults are built from, one list per slot.
class IBaseAvatarComponentsAccessor : public virtual IRenderConfig {
public:
    // The const covers the pointer and not the list, so a caller can add or remove entries without
    // going through the setter. The setter replaces the whole list, and whoever observes the old
    // one does not see changes to the new one.
    virtual const std::shared_ptr<ArrayCollection>& headLineItemIds() const = 0;
    virtual void setHeadLineItemIds(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& hairLineItemIds() const = 0;
    virtual void setHairLineItemIds(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& torsoLineItemIds() const = 0;
    virtual void setTorsoLineItemIds(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& trouserLineItemIds() const = 0;
    virtual void setTrouserLineItemIds(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& feetLineItemIds() const = 0;
    virtual void setFeetLineItemIds(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& extraLineItemIds() const = 0;
    virtual void setExtraLineItemIds(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& animationLineItemIds() const = 0;
    virtual void setAnimationLineItemIds(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& appearanceEffectLineItemIds() const = 0;
    virtual void setAppearanceEffectLineItemIds(std::shared_ptr<ArrayCollection> value) = 0;
    // From here on come the worn items themselves, not their ids. The two sets are separate lists,
    // and nothing in this interface keeps them in step, so code that changes one must not assume
    // the other has followed.
    virtual const std::shared_ptr<ArrayCollection>& head() const = 0;
    virtual void setHead(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& hair() const = 0;
    virtual void setHair(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& torso() const = 0;
    virtual void setTorso(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& trouser() const = 0;
    virtual void setTrouser(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& feet() const = 0;
    virtual void setFeet(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& extra() const = 0;
    virtual void setExtra(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& animation() const = 0;
    virtual void setAnimation(std::shared_ptr<ArrayCollection> value) = 0;
    // Animations and appearance effects end here: they have stored ids and worn items, but no
    // default list and no references below.
    virtual const std::shared_ptr<ArrayCollection>& appearanceEffect() const = 0;
    virtual void setAppearanceEffect(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& defaultHead() const = 0;
    virtual void setDefaultHead(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& defaultHair() const = 0;
    virtual void setDefaultHair(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& defaultTorso() const = 0;
    virtual void setDefaultTorso(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& defaultTrouser() const = 0;
    virtual void setDefaultTrouser(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& defaultFeet() const = 0;
    virtual void setDefaultFeet(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& defaultExtra() const = 0;
    virtual void setDefaultExtra(std::shared_ptr<ArrayCollection> value) = 0;
    // These lists are the source of the defaults above, slot by slot: defaultHeadReferences
    // belongs to defaultHead. A new slot with defaults needs a pair of accessors in both groups.
    virtual const std::shared_ptr<ArrayCollection>& defaultHeadReferences() const = 0;
    virtual void setDefaultHeadReferences(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& defaultHairReferences() const = 0;
    virtual void setDefaultHairReferences(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& defaultTorsoReferences() const = 0;
    virtual void setDefaultTorsoReferences(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& defaultTrouserReferences() const = 0;
    virtual void setDefaultTrouserReferences(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& defaultFeetReferences() const = 0;
    virtual void setDefaultFeetReferences(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& defaultExtraReferences() const = 0;
    virtual void setDefaultExtraReferences(std::shared_ptr<ArrayCollection> value) = 0;
    // The stored hat ids sit in this general interface although the worn hat is declared only for
    // pets. Each implementation must therefore provide them, and code that holds just this
    // interface can reach the ids but not the hat list.
    virtual const std::shared_ptr<ArrayCollection>& hatLineItemIds() const = 0;
    virtual void setHatLineItemIds(std::shared_ptr<ArrayCollection> value) = 0;

protected:
    ~IBaseAvatarComponentsAccessor() = default;
};

// The pet's own slot, the hat.
class IPetAvatarComponentsAccessor : public virtual IBaseAvatarComponentsAccessor {
public:
    // Completes the hat slot with the same three forms as the other slots with defaults; its
    // stored ids are inherited. The inheritance is virtual, so a class that reaches the base
    // interface by several paths still has one copy of it.
    virtual const std::shared_ptr<ArrayCollection>& hat() const = 0;
    virtual void setHat(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& defaultHat() const = 0;
    virtual void setDefaultHat(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& defaultHatReferences() const = 0;
    virtual void setDefaultHatReferences(std::shared_ptr<ArrayCollection> value) = 0;

protected:
    ~IPetAvatarComponentsAccessor() = default;
};

// A pet's appearance configuration; also the implementation object of a pet product.
class IPetConfig : public virtual IPetAvatarComponentsAccessor, public IProductImpl {
public:
    // A plain text, separate from the AvatarType object that type returns; setting one does not
    // imply a change of the other.
    virtual const Text& petType() const = 0;
    virtual void setPetType(Text value) = 0;
    virtual const std::shared_ptr<PetSize>& size() const = 0;
    virtual void setSize(std::shared_ptr<PetSize> value) = 0;

protected:
    // Virtual despite the missing keyword, because IProductImpl has a virtual destructor. A pet
    // configuration can thus be deleted through IProductImpl, but not through this interface,
    // where the destructor is protected.
    ~IPetConfig() = default;
};

}  // namespace kalvo
