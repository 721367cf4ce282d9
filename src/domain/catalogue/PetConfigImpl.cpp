/*
 * Runs the pet's worn, default, reference and id lists through one table of slots, whose rows hold
 * getter and setter pointers, so most methods loop over rows instead of naming lists.
 * extract(false) opens a numbered round, the delegate answers slot by slot through slotArrived,
 * and finishExtract fills the defaults and dispatches the event. compress goes the other way and
 * writes the worn lists into compressedSkus. Mesh keys depend on the size and on upCut_, which
 * stays 0 until setUpCut works it out from the torso lists.
 */
#include "domain/catalogue/PetConfigImpl.h"

#include <string>

#include "domain/catalogue/AppearanceRules.h"
#include "domain/catalogue/Catalogue.api.h"
#include "domain/catalogue/IProduct.h"
#include "domain/support/WireConvert.h"
#include "platform/events/Event.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"

namespace kalvo {

namespace {

// Makes a new list on each call, so no two slots end up sharing one.
std::shared_ptr<ArrayCollection> emptyList() {
    return std::make_shared<ArrayCollection>();
}

// The items of a list value, plain or observable; none for anything else.
const ValueList* itemsOf(const Value& v) {
    // The pointer returned below refers into the list itself, so it is good only while the value's
    // object lives.
    if (!v.isObject() || !v.asObject()) return nullptr;
    if (const auto* c = dynamic_cast<const ArrayCollection*>(v.asObject().get())) return &c->items();
    if (const auto* a = dynamic_cast<const Array*>(v.asObject().get())) return &a->items();
    return nullptr;
}

}  // namespace

// The state of one extract round, shared by its nine callbacks. id is compared with extractRuns_
// to spot an outdated round, arrived is indexed like slots(), and finished keeps the round from
// ending twice.
struct PetConfigImpl::ExtractRun {
    uint64_t id = 0;
    std::array<bool, 9> arrived{};
    bool finished = false;
};

PetConfigImpl::PetConfigImpl() : delegate_(AvatarConfigDelegate::createDefault()) {}

void PetConfigImpl::injectValidationHint(const std::shared_ptr<Array>& hints) {
    if (!hints) return;
    const auto& items = hints->items();
    if (!items.empty() && items.front().isText() && items.front().asText() == "Pet") return;
    hints->push(Value(Text("Pet")));
}

const std::array<PetConfigImpl::Slot, 9>& PetConfigImpl::slots() {
    using P = PetConfig;
    // A row's position matters outside this table: ExtractRun::arrived, the delivery callbacks and
    // the order list in compress all use it as an index, so moving a row means changing that list
    // too. A null defaults getter marks the last two rows, and loops must test it before using any
    // of the four default and reference pointers.
    static const std::array<Slot, 9> kSlots = {{
        {"head", "PET_HEAD", &P::head, &P::setHead, &P::headLineItemIds, &P::setHeadLineItemIds, &P::defaultHead,
         &P::setDefaultHead, &P::defaultHeadReferences, &P::setDefaultHeadReferences},
        {"hair", "PET_HAIR", &P::hair, &P::setHair, &P::hairLineItemIds, &P::setHairLineItemIds, &P::defaultHair,
         &P::setDefaultHair, &P::defaultHairReferences, &P::setDefaultHairReferences},
        {"hat", "PET_HAT", &P::hat, &P::setHat, &P::hatLineItemIds, &P::setHatLineItemIds, &P::defaultHat,
         &P::setDefaultHat, &P::defaultHatReferences, &P::setDefaultHatReferences},
        {"torso", "PET_TORSO", &P::torso, &P::setTorso, &P::torsoLineItemIds, &P::setTorsoLineItemIds, &P::defaultTorso,
         &P::setDefaultTorso, &P::defaultTorsoReferences, &P::setDefaultTorsoReferences},
        {"trouser", "PET_TROUSER", &P::trouser, &P::setTrouser, &P::trouserLineItemIds, &P::setTrouserLineItemIds,
         &P::defaultTrouser, &P::setDefaultTrouser, &P::defaultTrouserReferences, &P::setDefaultTrouserReferences},
        {"feet", "PET_FEET", &P::feet, &P::setFeet, &P::feetLineItemIds, &P::setFeetLineItemIds, &P::defaultFeet,
         &P::setDefaultFeet, &P::defaultFeetReferences, &P::setDefaultFeetReferences},
        {"extra", "PET_EXTRA", &P::extra, &P::setExtra, &P::extraLineItemIds, &P::setExtraLineItemIds, &P::defaultExtra,
         &P::setDefaultExtra, &P::defaultExtraReferences, &P::setDefaultExtraReferences},
        {"animation", "", &P::animation, &P::setAnimation, &P::animationLineItemIds, &P::setAnimationLineItemIds,
         nullptr, nullptr, nullptr, nullptr},
        {"appearanceEffect", "", &P::appearanceEffect, &P::setAppearanceEffect, &P::appearanceEffectLineItemIds,
         &P::setAppearanceEffectLineItemIds, nullptr, nullptr, nullptr, nullptr},
    }};
    return kSlots;
}

// Gives null for a missing, empty or unknown type, and the by-type getters pass that null on. Rows
// with an empty type are skipped, so moves and appearance effects cannot be reached by type.
const PetConfigImpl::Slot* PetConfigImpl::slotOfType(const std::shared_ptr<AvatarComponentType>& type) const {
    const Text t = AppearanceRules::enumText(type);
    if (t.isNull() || t.empty()) return nullptr;
    for (const Slot& s : slots())
        if (!s.type.empty() && t == s.type) return &s;
    return nullptr;
}

Text PetConfigImpl::sizeText() const {
    const Text t = AppearanceRules::enumText(size());
    // An unset size still gives a text, so getMeshKey can always build its prefix.
    return t.isNull() ? Text(WireEnum::UNSET) : t;
}

std::shared_ptr<Array> PetConfigImpl::getComponentTypes() {
    // The slot types' own order, which is not that of the lists.
    return makeArray({wireValue(AvatarComponentType::PET_HAIR), wireValue(AvatarComponentType::PET_HEAD),
                      wireValue(AvatarComponentType::PET_HAT), wireValue(AvatarComponentType::PET_TROUSER),
                      wireValue(AvatarComponentType::PET_TORSO), wireValue(AvatarComponentType::PET_FEET),
                      wireValue(AvatarComponentType::PET_EXTRA)});
}

std::shared_ptr<Array> PetConfigImpl::getComponentCollections() {
    auto out = makeArray();
    for (const Slot& s : slots()) out->push(wireValue((this->*s.worn)()));
    return out;
}

// Looks at the first item of the worn torso list, then at that of the default one, and takes the
// depth of the first that has a component. With no worn torso and a default of depth 2, upCut_
// becomes 2; with neither it stays at the 1 set here.
void PetConfigImpl::setUpCut() {
    upCut_ = 1;
    for (Getter list : {&PetConfig::torso, &PetConfig::defaultTorso}) {
        const auto& items = (this->*list)();
        if (!items || items->length() == 0) continue;
        if (auto component = AppearanceRules::componentOf(items->items().front())) {
            upCut_ = component->upcutDepth();
            return;
        }
    }
}

std::shared_ptr<ArrayCollection> PetConfigImpl::getComponentByType(std::shared_ptr<AvatarComponentType> type) {
    const Slot* s = slotOfType(type);
    return s ? (this->*s->worn)() : nullptr;
}

std::shared_ptr<ArrayCollection> PetConfigImpl::getDefaultComponentByType(std::shared_ptr<AvatarComponentType> type) {
    const Slot* s = slotOfType(type);
    return s ? (this->*s->defaults)() : nullptr;
}

std::shared_ptr<ArrayCollection> PetConfigImpl::getDefaultReferenceByType(std::shared_ptr<AvatarComponentType> type) {
    const Slot* s = slotOfType(type);
    return s ? (this->*s->references)() : nullptr;
}

// A depth of 0 stands for the one setUpCut found; any other value is used as given.
Text PetConfigImpl::getMeshKey(std::shared_ptr<AvatarMesh> mesh, int32_t depth) {
    const std::string prefix = "PET_" + sizeText().str();
    return AppearanceRules::firstMeshKey(mesh.get(),
                                         AppearanceRules::meshKeyCandidates(prefix, depth == 0 ? upCut_ : depth));
}

Value PetConfigImpl::checkUpCut(std::shared_ptr<ILineItem>) {
    return Value(nullptr);  // a pet's cut depth never changes by what it wears
}

// Answers only for a change of size, and builds the key from the size before the change: a
// previous size text of "X" with upCut_ 2 gives "PET_X_UPCUT2". A previous value without text uses
// the unset name instead.
Text PetConfigImpl::getMeshKeyAfterUpdate(std::shared_ptr<AvatarMesh> mesh, Value previous, Text property) {
    if (!(property == "size")) return Text();
    const Text old = AppearanceRules::enumText(previous);
    const std::string key =
        "PET_" + (old.isNull() ? std::string(WireEnum::UNSET) : old.str()) + "_UPCUT" + std::to_string(upCut_);
    return AppearanceRules::meshUri(mesh.get(), key);
}

bool PetConfigImpl::checkLoadMeshAllowed(std::shared_ptr<AvatarComponent> component) {
    return component && AppearanceRules::enumText(component->type()) == "PET_EXTRA";
}

void PetConfigImpl::extract(bool startEmpty) {
    // Counted up before the branch, so an empty start also voids pending answers: if round 1 still
    // waits, extract(true) makes the counter 2 and slotArrived drops whatever comes for 1.
    const uint64_t id = ++extractRuns_;
    if (startEmpty) {
        for (const Slot& s : slots()) {
            (this->*s.setWorn)(emptyList());
            if (!s.defaults) continue;
            (this->*s.setDefaults)(emptyList());
            // References already present are kept, since a later extract(false) builds the default
            // items from them.
            if (!(this->*s.references)()) (this->*s.setReferences)(emptyList());
        }
        dispatchEvent(std::make_shared<Event>(Text(EXTRACTED)));
        return;
    }
    if (!delegate_) throw Error("PetConfigImpl.extract: no delegate to look up the owned items");
    auto run = std::make_shared<ExtractRun>();
    run->id = id;
    const auto& all = slots();
    // The callbacks hold this configuration weakly, so a pending answer does not keep it alive.
    // Each one carries its row index, which tells slotArrived the list to fill.
    auto weak = weakOf(this);
    AvatarConfigDelegate::Deliveries deliveries;
    for (std::size_t i = 0; i < all.size(); ++i)
        deliveries.emplace_back(Text(all[i].name), weakly(weak, &PetConfigImpl::slotArrived, run, i));
    auto delegate = delegate_;  // kept for the whole round, whatever setDelegate does meanwhile
    // Stored skus take precedence: the id lists are used only when there is no sku map.
    if (compressedSkus()) {
        delegate->extractLineItemsFromSkus(inventoryTag_, compressedSkus(), deliveries);
        return;
    }
    AvatarConfigDelegate::IdLists ids;
    for (const Slot& s : all) {
        // A missing id list is replaced and stored, so the delegate gets a list for each of the
        // nine slots.
        if (!(this->*s.ids)()) (this->*s.setIds)(emptyList());
        ids.emplace_back(Text(s.name), (this->*s.ids)());
    }
    delegate->extractLineItems(inventoryTag_, ids, deliveries);
}

void PetConfigImpl::slotArrived(const std::shared_ptr<ExtractRun>& run, std::size_t slot,
                                std::shared_ptr<ArrayCollection> items) {
    // An older round's answers, and a second answer for one slot, change nothing.
    if (run->id != extractRuns_ || run->arrived[slot]) return;
    run->arrived[slot] = true;
    const auto& all = slots();
    (this->*all[slot].setWorn)(items ? std::move(items) : emptyList());
    // An answer for a move or effect may come after the round has ended. It is still stored above,
    // but brings no second event.
    if (run->finished) return;
    // Only rows with defaults hold the round open. Once rows 0 to 6 are in, it ends even if 7 and
    // 8 are still out.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].defaults && !run->arrived[i]) return;
    finishExtract(run);
}

void PetConfigImpl::finishExtract(const std::shared_ptr<ExtractRun>& run) {
    // Set before the event goes out: a move or effect answer that arrives meanwhile would
    // otherwise find all seven body slots in and finish the round again.
    run->finished = true;
    const auto& all = slots();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Slot& s = all[i];
        if (!s.defaults) {
            // What the pet wears there is kept, so that compress stores it again.
            if (!run->arrived[i]) (this->*s.setWorn)(emptyList());
            continue;
        }
        if (!(this->*s.references)()) (this->*s.setReferences)(emptyList());
        // This reads the current delegate, not the one extract kept, so a delegate set during the
        // round makes the defaults. Without one, or when it returns null, the slot's defaults
        // become an empty list.
        auto defaults = delegate_ ? delegate_->createDefaultLineItems((this->*s.references)(), Text(s.type)) : nullptr;
        (this->*s.setDefaults)(defaults ? defaults : emptyList());
    }
    // Dispatched last, so listeners find the worn and default lists of every slot filled in.
    dispatchEvent(std::make_shared<Event>(Text(EXTRACTED)));
}

void PetConfigImpl::compress() {
    // Checked before anything changes, so a throw leaves the stored skus and ids as they were.
    if (!delegate_) throw Error("PetConfigImpl.compress: no delegate to write the skus");
    // The entries in their stored order: hair before head.
    static constexpr std::array<std::size_t, 9> kOrder = {1, 0, 2, 3, 4, 5, 6, 7, 8};
    const auto& all = slots();
    // Starting from a new map drops the earlier entries; the loop then hands it to the delegate
    // once per slot. As the map is now set, the next extract(false) reads skus, not ids.
    setCompressedSkus(makeObject());
    for (std::size_t i : kOrder) {
        const Slot& s = all[i];
        if (!(this->*s.worn)()) (this->*s.setWorn)(emptyList());
        delegate_->compressLineItemIds((this->*s.worn)(), Text(s.name), compressedSkus());
    }
    // The hat, move and appearance-effect ids stay as they are.
    for (Setter clear :
         {&PetConfig::setHeadLineItemIds, &PetConfig::setHairLineItemIds, &PetConfig::setTorsoLineItemIds,
          &PetConfig::setTrouserLineItemIds, &PetConfig::setFeetLineItemIds, &PetConfig::setExtraLineItemIds})
        (this->*clear)(nullptr);
}

// Searches the worn lists only and compares product ids, so a different object for the same
// product also matches. Values that are not line items, and items without a product, are passed
// over.
bool PetConfigImpl::inventoryContainsProduct(std::shared_ptr<IProduct> product) {
    if (!product) return false;
    for (const Slot& s : slots()) {
        const auto& list = (this->*s.worn)();
        if (!list) continue;
        for (const Value& v : list->items()) {
            const auto* item = v.isObject() ? dynamic_cast<const ILineItem*>(v.asObject().get()) : nullptr;
            if (item && item->product() && item->product()->id() == product->id()) return true;
        }
    }
    return false;
}

// Reads the stored sku map, not the worn lists, so a change of worn items shows here only after
// compress. Entries that are not lists and values that are not text are skipped.
bool PetConfigImpl::configContainsSku(Text sku) {
    const auto& map = compressedSkus();
    if (!map) return false;
    for (const auto& [slot, entry] : map->members().entries()) {
        const ValueList* list = itemsOf(entry);
        if (!list) continue;
        for (const Value& v : *list)
            if (v.isText() && v.asText() == sku) return true;
    }
    return false;
}

// Prepares references and type only; the worn and default lists are left for extract to fill.
void PetConfigImpl::initDefaults() {
    // The hat's references stay: extract makes them when missing.
    setDefaultExtraReferences(emptyList());
    setDefaultFeetReferences(emptyList());
    setDefaultHairReferences(emptyList());
    setDefaultHeadReferences(emptyList());
    setDefaultTorsoReferences(emptyList());
    setDefaultTrouserReferences(emptyList());
    setType(AvatarType::PET);
}

}  // namespace kalvo
