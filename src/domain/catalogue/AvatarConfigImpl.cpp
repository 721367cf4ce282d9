/*
 * Fills the eight slot lists of an avatar configuration from their stored SKU or id form, writes
 * them back, and answers questions about what is worn. kSlots describes each slot once and is used
 * by index, so table order, index constants and the slot setters must agree. extract asks the
 * delegate for items, slotArrived collects the answers, and finishExtract builds the defaults and
 * sends the event; compress goes the other way. storeSlot replaces worn lists, filtering them and
 * dropping the cached component list. The mesh key methods share torsoUpCut_.
 */
#include "domain/catalogue/AvatarConfigImpl.h"

#include <string>

#include "domain/catalogue/AppearanceRules.h"
#include "domain/catalogue/Catalogue.api.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/IProduct.h"
#include "domain/catalogue/InventoryTag.h"
#include "domain/catalogue/MobileAvatarConfigImpl.h"
#include "domain/catalogue/ProductRules.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/support/WireConvert.h"
#include "domain/support/WireEnum.h"
#include "platform/events/Event.h"
#include "platform/log/Log.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"

namespace kalvo {

namespace {

using Getter = const std::shared_ptr<ArrayCollection>& (AvatarConfig::*)() const;
using Store = void (*)(AvatarConfig&, std::shared_ptr<ArrayCollection>);

// One slot: its compressedSkus key, the type that names it (empty for appearance effects), the
// worn list (read, and stored past the client class's setter), the id list and, for the six body
// slots, the default list and its references.
struct AvatarSlot {
    std::string_view name;
    std::string_view type;
    Getter worn;
    // Calls the base setter by its qualified name, which bypasses virtual dispatch. Through the
    // overriding setter the call would come back to storeSlot and recurse without end.
    Store storeWorn;
    Getter ids;
    void (AvatarConfig::*setIds)(std::shared_ptr<ArrayCollection>);
    // Null from here on for animation and appearance effects, so test these pointers or stay below
    // kBodySlots before calling through them.
    Getter defaults;
    void (AvatarConfig::*setDefaults)(std::shared_ptr<ArrayCollection>);
    Getter references;
    void (AvatarConfig::*setReferences)(std::shared_ptr<ArrayCollection>);
};

using A = AvatarConfig;
// The slot lists in the order of getComponentCollections, appearance effects last.
const std::array<AvatarSlot, 8> kSlots = {{
    {"head", "HEAD", &A::head, [](A& c, std::shared_ptr<ArrayCollection> v) { c.A::setHead(std::move(v)); },
     &A::headLineItemIds, &A::setHeadLineItemIds, &A::defaultHead, &A::setDefaultHead, &A::defaultHeadReferences,
     &A::setDefaultHeadReferences},
    {"hair", "HAIR", &A::hair, [](A& c, std::shared_ptr<ArrayCollection> v) { c.A::setHair(std::move(v)); },
     &A::hairLineItemIds, &A::setHairLineItemIds, &A::defaultHair, &A::setDefaultHair, &A::defaultHairReferences,
     &A::setDefaultHairReferences},
    {"torso", "TORSO", &A::torso, [](A& c, std::shared_ptr<ArrayCollection> v) { c.A::setTorso(std::move(v)); },
     &A::torsoLineItemIds, &A::setTorsoLineItemIds, &A::defaultTorso, &A::setDefaultTorso, &A::defaultTorsoReferences,
     &A::setDefaultTorsoReferences},
    {"trouser", "TROUSER", &A::trouser, [](A& c, std::shared_ptr<ArrayCollection> v) { c.A::setTrouser(std::move(v)); },
     &A::trouserLineItemIds, &A::setTrouserLineItemIds, &A::defaultTrouser, &A::setDefaultTrouser,
     &A::defaultTrouserReferences, &A::setDefaultTrouserReferences},
    {"feet", "FEET", &A::feet, [](A& c, std::shared_ptr<ArrayCollection> v) { c.A::setFeet(std::move(v)); },
     &A::feetLineItemIds, &A::setFeetLineItemIds, &A::defaultFeet, &A::setDefaultFeet, &A::defaultFeetReferences,
     &A::setDefaultFeetReferences},
    {"extra", "EXTRA", &A::extra, [](A& c, std::shared_ptr<ArrayCollection> v) { c.A::setExtra(std::move(v)); },
     &A::extraLineItemIds, &A::setExtraLineItemIds, &A::defaultExtra, &A::setDefaultExtra, &A::defaultExtraReferences,
     &A::setDefaultExtraReferences},
    {"animation", "AVATAR_ANIMATION", &A::animation,
     [](A& c, std::shared_ptr<ArrayCollection> v) { c.A::setAnimation(std::move(v)); }, &A::animationLineItemIds,
     &A::setAnimationLineItemIds, nullptr, nullptr, nullptr, nullptr},
    {"appearanceEffect", "", &A::appearanceEffect,
     [](A& c, std::shared_ptr<ArrayCollection> v) { c.A::setAppearanceEffect(std::move(v)); },
     &A::appearanceEffectLineItemIds, &A::setAppearanceEffectLineItemIds, nullptr, nullptr, nullptr, nullptr},
}};
constexpr std::size_t kBodySlots = 6;
// Equal to kBodySlots because the animation slot directly follows body slots 0 to 5. Loops up to
// and including it cover seven slots and leave out appearance effects at index 7.
constexpr std::size_t kAnimation = 6;

// The order in which extract prepares its deliveries and compress writes its entries.
constexpr std::array<std::size_t, 8> kExtractOrder = {0, 1, 3, 2, 4, 5, 6, 7};
// Each index must appear exactly once in both orders: compress would otherwise skip a slot, and a
// gap in the extract order would leave one arrival flag false for good.
constexpr std::array<std::size_t, 8> kCompressOrder = {1, 0, 2, 3, 4, 5, 6, 7};

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.domain.catalogue.AvatarConfigImpl");
}

std::shared_ptr<ArrayCollection> emptyList() {
    return std::make_shared<ArrayCollection>();
}

// Finds a slot by its type text, so "HEAD" gives the entry at index 0. Appearance effects have no
// type text and cannot be found this way; a missing or unknown type gives null.
const AvatarSlot* slotOfType(const std::shared_ptr<AvatarComponentType>& type) {
    const Text t = AppearanceRules::enumText(type);
    if (t.isNull() || t.empty()) return nullptr;
    for (const AvatarSlot& s : kSlots)
        if (!s.type.empty() && t == s.type) return &s;
    return nullptr;
}

const ILineItem* lineItemOf(const Value& v) {
    return v.isObject() && v.asObject() ? dynamic_cast<const ILineItem*>(v.asObject().get()) : nullptr;
}

// The entries of a plain or observable list value, to change in place; null for anything else.
ValueList* entriesOf(const Value& v) {
    if (!v.isObject() || !v.asObject()) return nullptr;
    if (auto* c = dynamic_cast<ArrayCollection*>(v.asObject().get())) return &c->source()->items();
    if (auto* a = dynamic_cast<Array*>(v.asObject().get())) return &a->items();
    return nullptr;
}

Text withoutBlanks(const Text& text) {
    std::string out;
    for (char c : text.view())
        if (c != ' ') out.push_back(c);
    return Text(out);
}

Text valueText(const Text& t) {
    return t.isNull() ? Text(WireEnum::UNSET) : t;
}

}  // namespace

// One round of extract, shared by its eight deliveries. The id is compared with extractRuns_ to
// spot an outdated round, and the flags are indexed like kSlots.
struct AvatarConfigImpl::ExtractRun {
    uint64_t id = 0;
    std::array<bool, 8> arrived{};
};

AvatarConfigImpl::AvatarConfigImpl() : delegate_(AvatarConfigDelegate::createDefault()) {}

std::shared_ptr<Array> AvatarConfigImpl::getComponentTypes() {
    auto out = makeArray();
    for (std::string_view t : AppearanceRules::avatarSlotTypes())
        out->push(wireValue(std::make_shared<AvatarComponentType>(Text(t))));
    return out;
}

std::shared_ptr<Array> AvatarConfigImpl::getComponentCollections() {
    if (!componentCollections_) {
        componentCollections_ = makeArray();
        for (std::size_t i = 0; i < kAnimation + 1; ++i)
            componentCollections_->push(wireValue((this->*kSlots[i].worn)()));
    }
    return componentCollections_;
}

// Filters first, so that what gets stored is already reduced; the filter works on the caller's own
// list. Dropping the cached array instead of updating it leaves an array handed out earlier with
// the old lists.
void AvatarConfigImpl::storeSlot(std::size_t slot, std::shared_ptr<ArrayCollection> value) {
    if (value) filterSlot(slot, value);
    componentCollections_.reset();
    kSlots[slot].storeWorn(*this, std::move(value));
}

// Takes the depth from the first item of the worn torso, or of the default torso when nothing is
// worn. With both empty the depth is 1; a first item without a component gives 0, and the default
// torso is not tried then.
void AvatarConfigImpl::setUpCut() {
    torsoUpCut_ = 1;
    for (Getter list : {&A::torso, &A::defaultTorso}) {
        const auto& items = (this->*list)();
        if (!items || items->length() == 0) continue;
        auto component = AppearanceRules::componentOf(items->items().front());
        torsoUpCut_ = component ? static_cast<uint32_t>(component->upcutDepth()) : 0;
        return;
    }
}

std::shared_ptr<ArrayCollection> AvatarConfigImpl::getComponentByType(std::shared_ptr<AvatarComponentType> type) {
    const AvatarSlot* s = slotOfType(type);
    return s ? (this->*s->worn)() : nullptr;
}

std::shared_ptr<ArrayCollection> AvatarConfigImpl::getDefaultComponentByType(
    std::shared_ptr<AvatarComponentType> type) {
    const AvatarSlot* s = slotOfType(type);
    return s && s->defaults ? (this->*s->defaults)() : nullptr;
}

std::shared_ptr<ArrayCollection> AvatarConfigImpl::getDefaultReferenceByType(
    std::shared_ptr<AvatarComponentType> type) {
    const AvatarSlot* s = slotOfType(type);
    return s && s->references ? (this->*s->references)() : nullptr;
}

std::array<Text, 3> AvatarConfigImpl::sexSizeChest() const {
    return {valueText(AppearanceRules::enumText(sex())), valueText(AppearanceRules::enumText(size())),
            valueText(AppearanceRules::enumText(chestSize()))};
}

Text AvatarConfigImpl::getMeshKey(std::shared_ptr<AvatarMesh> mesh, int32_t depth) {
    // Depth 0 stands for the torso's current cut: with torsoUpCut_ at 2, a call with 0 looks up
    // the same keys as a call with 2.
    const int32_t n = depth == 0 ? static_cast<int32_t>(torsoUpCut_) : depth;
    const auto [s, z, c] = sexSizeChest();
    const Text key =
        AppearanceRules::firstMeshKey(mesh.get(), AppearanceRules::avatarMeshKeys(s.view(), z.view(), c.view(), n));
    if (!key.isNull()) logger().debug("mesh {0} uses {1} at cut depth {2}", {Value(mesh->id()), Value(key), Value(n)});
    return key;
}

Text AvatarConfigImpl::getMeshKeyAfterUpdate(std::shared_ptr<AvatarMesh> mesh, Value previous, Text property) {
    auto [s, z, c] = sexSizeChest();
    const Text old = valueText(AppearanceRules::enumText(previous));
    // Puts the previous value back in the one place that changed; sex and cut depth are the
    // current ones. Any other property name leaves all three texts as they are now.
    if (property == "chestSize") c = old;
    if (property == "size") z = old;
    const Text key = AppearanceRules::firstMeshKey(
        mesh.get(), AppearanceRules::avatarMeshKeys(s.view(), z.view(), c.view(), static_cast<int32_t>(torsoUpCut_)));
    return key.isNull() ? Text() : AppearanceRules::meshUri(mesh.get(), key.view());
}

Value AvatarConfigImpl::checkUpCut(std::shared_ptr<ILineItem> item) {
    if (!item) return Value(nullptr);
    auto component = AppearanceRules::componentOf(Value(std::dynamic_pointer_cast<Object>(item)));
    if (!component) return Value(nullptr);
    const Text type = AppearanceRules::enumText(component->type());
    const std::string sexTorso = valueText(AppearanceRules::enumText(sex())).str() + "_TORSO";
    const bool torso = type == "TORSO" || type.view() == sexTorso;
    const auto depth = static_cast<uint32_t>(component->upcutDepth());
    if (!torso || depth == torsoUpCut_) return Value(nullptr);
    // Stored before answering, so later mesh keys at depth 0 use the new cut. With 1 stored, a
    // torso of depth 2 gives the trouser pair once; asking again with it gives null.
    torsoUpCut_ = depth;
    auto pair = makeObject();
    pair->set(Text("component"), wireValue(trouser()));
    pair->set(Text("defaultComponent"), wireValue(defaultTrouser()));
    return Value(pair);
}

bool AvatarConfigImpl::checkLoadMeshAllowed(std::shared_ptr<AvatarComponent> component) {
    if (!component) return false;
    const Text type = AppearanceRules::enumText(component->type());
    return !type.isNull() && AppearanceRules::avatarLoadsOwnMesh(type.view());
}

void AvatarConfigImpl::extract(bool startEmpty) {
    // Counted up before anything else, even for an empty start, so answers still on their way from
    // an earlier round are ignored by slotArrived.
    const uint64_t id = ++extractRuns_;
    if (startEmpty) {
        for (std::size_t i = 0; i < kSlots.size(); ++i) storeSlot(i, emptyList());
        for (std::size_t i = 0; i < kBodySlots; ++i) {
            const AvatarSlot& s = kSlots[i];
            if (!(this->*s.references)()) (this->*s.setReferences)(emptyList());
            (this->*s.setDefaults)(emptyList());
        }
        dispatchEvent(std::make_shared<Event>(Text(EXTRACTED)));
        return;
    }
    if (!delegate_) throw Error("AvatarConfigImpl.extract: no line-item lookup");
    auto run = std::make_shared<ExtractRun>();
    run->id = id;
    auto weak = weakOf(this);
    AvatarConfigDelegate::Deliveries deliveries;
    // Each delivery carries its table index, so answers may come in any order. They share the
    // round but hold the configuration weakly, so a slow lookup does not keep it alive.
    for (std::size_t i : kExtractOrder)
        deliveries.emplace_back(Text(kSlots[i].name),
                                weakly(weak, [run, i](AvatarConfigImpl* self, std::shared_ptr<ArrayCollection> items) {
                                    self->slotArrived(run, i, std::move(items));
                                }));
    auto delegate = delegate_;  // kept for the whole round, whatever setDelegate does meanwhile
    // A map, even an empty one, takes precedence; the id lists are used only when there is none. A
    // lookup that answers during the call completes the round, event included, before extract
    // returns.
    if (compressedSkus()) {
        delegate->extractLineItemsFromSkus(Text(InventoryTag::AVATAR), compressedSkus(), deliveries);
        return;
    }
    AvatarConfigDelegate::IdLists ids;
    for (std::size_t i : kExtractOrder) {
        const AvatarSlot& s = kSlots[i];
        if (!(this->*s.ids)()) (this->*s.setIds)(emptyList());
        ids.emplace_back(Text(s.name), (this->*s.ids)());
    }
    delegate->extractLineItems(Text(InventoryTag::AVATAR), ids, deliveries);
}

void AvatarConfigImpl::slotArrived(const std::shared_ptr<ExtractRun>& run, std::size_t slot,
                                   std::shared_ptr<ArrayCollection> items) {
    // An older round's answers, and a second answer for one slot, change nothing.
    if (run->id != extractRuns_ || run->arrived[slot]) return;
    run->arrived[slot] = true;
    // A null answer counts as arrived and empty; otherwise one slot without items would hold back
    // the event.
    storeSlot(slot, items ? std::move(items) : emptyList());
    // After seven answers one flag is still false and the round waits. The eighth runs
    // finishExtract, once per round, since repeated answers are turned away above.
    for (bool in : run->arrived)
        if (!in) return;
    finishExtract();
}

void AvatarConfigImpl::finishExtract() {
    for (std::size_t i = 0; i < kBodySlots; ++i) {
        const AvatarSlot& s = kSlots[i];
        if (!(this->*s.references)()) (this->*s.setReferences)(emptyList());
        // Uses the delegate set at this moment, which may differ from the one that served the
        // round. Without one the defaults become empty lists and the event still goes out.
        auto defaults = delegate_ ? delegate_->createDefaultLineItems((this->*s.references)(), Text(s.type)) : nullptr;
        (this->*s.setDefaults)(defaults ? defaults : emptyList());
    }
    dispatchEvent(std::make_shared<Event>(Text(EXTRACTED)));
}

void AvatarConfigImpl::compress() {
    if (!delegate_) throw Error("AvatarConfigImpl.compress: no line-item lookup");
    // The new map is installed empty and filled by the loop, so the SKUs written there do not pass
    // through the blank removal of setCompressedSkus.
    setCompressedSkus(makeObject());
    for (std::size_t i : kCompressOrder) {
        const AvatarSlot& s = kSlots[i];
        if (!(this->*s.worn)()) storeSlot(i, emptyList());
        delegate_->compressLineItemIds((this->*s.worn)(), Text(s.name), compressedSkus());
    }
    // The effect and hat ids stay as stored.
    for (std::size_t i = 0; i <= kAnimation; ++i) (this->*kSlots[i].setIds)(nullptr);
}

bool AvatarConfigImpl::inventoryContainsProduct(std::shared_ptr<IProduct> product) {
    if (!product) return false;
    for (const AvatarSlot& s : kSlots) {
        const auto& list = (this->*s.worn)();
        if (!list) continue;
        for (const Value& v : list->items()) {
            const ILineItem* item = lineItemOf(v);
            if (item && item->product() && item->product()->id() == product->id()) return true;
        }
    }
    return false;
}

// Searches the stored map, not the worn lists, so a newly worn item shows up here only after
// compress. The text is compared exactly, blanks included.
bool AvatarConfigImpl::configContainsSku(Text sku) {
    const auto& map = compressedSkus();
    if (!map) return false;
    for (std::string_view key :
         {"hair", "head", "torso", "trouser", "feet", "extra", "animation", "appearanceEffect"}) {
        const Value* entry = map->members().find(key);
        ValueList* list = entry ? entriesOf(*entry) : nullptr;
        if (!list) continue;
        for (const Value& v : *list)
            if (v.isText() && v.asText() == sku) return true;
    }
    return false;
}

bool AvatarConfigImpl::containsTag(const ProductTag& tag, const std::shared_ptr<ArrayCollection>& list) const {
    const Text wanted = ProductRules::tagIdentifier(tag);
    auto carries = [&](const ArrayCollection& items) {
        for (const Value& v : items.items()) {
            const ILineItem* item = lineItemOf(v);
            if (!item || !item->product() || !item->product()->productTags()) continue;
            for (const Value& t : item->product()->productTags()->items())
                if (auto own = t.as<ProductTag>(); own && ProductRules::tagIdentifier(*own) == wanted) return true;
        }
        return false;
    };
    // A given list is searched alone: an empty one answers false and does not fall back to the
    // worn slots.
    if (list) return carries(*list);
    for (std::size_t i = 0; i <= kAnimation; ++i)
        if (const auto& l = (this->*kSlots[i].worn)(); l && carries(*l)) return true;
    return false;
}

void AvatarConfigImpl::initDefaults() {
    setSex(std::make_shared<AvatarSex>(Text(WireEnum::UNSET)));
    setSize(std::make_shared<AvatarSize>(Text(WireEnum::UNSET)));
    setChestSize(std::make_shared<AvatarChestSize>(Text(WireEnum::UNSET)));
    setType(std::make_shared<AvatarType>(Text(AvatarType::TYPE3_VALUE)));
    for (std::size_t i = 0; i < kBodySlots; ++i) (this->*kSlots[i].setReferences)(emptyList());
}

void AvatarConfigImpl::setCompressedSkus(std::shared_ptr<Object> value) {
    if (!value) return AvatarConfig::setCompressedSkus(nullptr);
    auto& members = value->members();
    for (const auto& [key, entry] : members.entries())
        if (ValueList* list = entriesOf(entry))
            for (Value& v : *list)
                if (v.isText()) v = Value(withoutBlanks(v.asText()));
    // An entry that is absent or not a list is replaced by an empty list. The merge below depends
    // on this, as it uses the animation list without checking it.
    for (std::string_view key : {"animation", "appearanceEffect"})
        if (const Value* v = members.find(key); !v || !entriesOf(*v)) members.set(Text(key), Value(makeArray()));
    if (const Value* dance = members.find("danceMove")) {
        // Copied out because dance points into the map and the entry is removed next; the
        // animation list is looked up only after the removal. For example, animation ["A1"] with
        // danceMove ["D 2"] ends as animation ["A1", "D2"] and no danceMove key. A danceMove that
        // is not a list is dropped.
        const Value moves = *dance;
        members.remove("danceMove");
        ValueList* animation = entriesOf(*members.find("animation"));
        if (const ValueList* entries = entriesOf(moves))
            for (const Value& v : *entries) animation->push_back(v);
    }
    AvatarConfig::setCompressedSkus(std::move(value));
}

const std::shared_ptr<ILineItem>& AvatarConfigImpl::danceMove() const {
    throw Error(Text(DANCE_MOVE_DEPRECATED));
}

void AvatarConfigImpl::setDanceMove(std::shared_ptr<ILineItem> value) {
    if (!value || !animation()) return;
    // Appends to the existing list object without going through storeSlot, so filterSlot does not
    // see this item.
    animation()->addItem(Value(std::dynamic_pointer_cast<Object>(value)));
}

// Takes items whose product carries EXCLUDE_TAG out of the list before storeSlot stores it. Items
// without a product or tags are kept, and a list without a match is left as it is.
void MobileAvatarConfigImpl::filterSlot(std::size_t slot, const std::shared_ptr<ArrayCollection>& list) {
    if (slot > kAnimation) return;  // appearance effects stay whole
    std::vector<std::size_t> excluded;
    const ValueList& items = list->items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ILineItem* item = lineItemOf(items[i]);
        if (!item || !item->product() || !item->product()->productTags()) continue;
        for (const Value& t : item->product()->productTags()->items())
            if (auto tag = t.as<ProductTag>(); tag && tag->name() == EXCLUDE_TAG) {
                excluded.push_back(i);
                // Records an index once even if the tag appears twice; a second entry would erase
                // a neighbouring item as well.
                break;
            }
    }
    if (excluded.empty()) return;
    hasMobileExcludes_ = true;
    ValueList kept = items;
    // Erases from the back so that the remaining indexes stay valid: with 1 and 3 excluded out of
    // five, removing 3 and then 1 leaves 0, 2 and 4.
    for (auto it = excluded.rbegin(); it != excluded.rend(); ++it)
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(*it));
    // The same list object gets a new source, so whoever holds the list sees the shorter contents,
    // while the former array is not edited.
    list->setSource(makeArray(std::move(kept)));
}

}  // namespace kalvo
