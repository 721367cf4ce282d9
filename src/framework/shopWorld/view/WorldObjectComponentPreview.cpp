/*
 * Builds a small live scene of a product's room objects and shows it as the preview. A line item
 * leads to its object component, that to the container for one facing, and a private copy of the
 * container to one context per object, whose view is attached to the shared layers. Either load
 * may be pending, so each step can run again later and first checks that its item or component is
 * still the current one. The preview stays hidden and not ready until product attributes and any
 * stored states are in, and replacing the container deletes the contexts of the old one.
 */
#include "framework/shopWorld/view/WorldObjectComponentPreview.h"

#include <cmath>
#include <optional>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/RoomShops.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/content/ReferenceInterfaces.h"
#include "domain/content/References.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomContextNames.h"
#include "domain/room/RoomObjects.gen.h"
#include "domain/room/RoomUpdates.gen.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/model/ShopAnswers.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Pending.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/IProxy.h"
#include "runtime/proxy/ObjectUtil.h"
#include "texts/Shared.texts.h"
#include "uikit/view/controls/PatchedText.h"

namespace kalvo {

namespace {

constexpr uint32_t kWarningColor = 0xFF0000;

// What a reference holds; throws ItemPendingError while it loads.
Value dataOf(ObjectRef& ref) {
    // A loading reference is asked through its own getter, since that is the one that reports a
    // load still under way; other references already hold their data.
    if (auto* loading = dynamic_cast<IDataLoadingReference*>(&ref)) return loading->getData();
    return ref.data();
}

// Picks the reference for one facing, since a preview shows a single view of the object. A default
// facing without an entry gives null; the first entry is used only when no default is set.
std::shared_ptr<ObjectRef> defaultReference(const World2ObjectComponent& component) {
    const auto& references = component.attitudeReferences();
    if (!references) return nullptr;
    Text facing;
    if (component.defaultAttitude()) {
        facing = component.defaultAttitude()->val();
    } else {
        // Without a default facing any one serves.
        const auto entries = references->members().entries();
        if (!entries.empty()) facing = Text(entries.front().first);
    }
    const Value* reference = facing.isNull() ? nullptr : references->members().find(facing.view());
    return reference ? reference->as<ObjectRef>() : nullptr;
}

// A component with a missing or empty set of references has nothing to draw; setObjectComponent
// answers it with the warning text.
bool hasReferences(const World2ObjectComponent& component) {
    return component.attitudeReferences() && !component.attitudeReferences()->members().entries().empty();
}

}  // namespace

WorldObjectComponentPreview::WorldObjectComponentPreview() = default;

// Asked anew on each use and not stored, since the world may start after the preview was created.
std::optional<IRoomObjectPreviewer::Stub> WorldObjectComponentPreview::previewer() const {
    auto shown = host();
    return shown ? shown->roomObjectPreviewer() : std::nullopt;
}
WorldObjectComponentPreview::~WorldObjectComponentPreview() = default;

// The shadow layer is added before the object layer and so lies beneath it. Neither takes the
// mouse, so the pointer meets the preview itself and not what is drawn in it.
void WorldObjectComponentPreview::createChildren() {
    WorldShopPreviewComponent::createChildren();
    shadowPreview_ = std::make_shared<platform::UIComponent>();
    shadowPreview_->setMouseEnabled(false);
    shadowPreview_->setMouseChildren(false);
    addChild(shadowPreview_);
    if (auto world = previewer()) preview_ = world->createObjectLayer();
    // Without a world a plain component stands in, so the layout code can rely on preview_ once
    // the children exist.
    if (!preview_) preview_ = std::make_shared<platform::UIComponent>();
    preview_->setMouseEnabled(false);
    preview_->setMouseChildren(false);
    addChild(preview_);
    bubbleAnchor_ = std::make_shared<platform::UIComponent>();
    bubbleAnchor_->setWidth(1);
    bubbleAnchor_->setHeight(1);
    bubbleAnchor_->setVisible(false);
    addChild(bubbleAnchor_);
    const double w = width(), h = height();
    shadowPreview_->move(std::round(w / 2), h);
    preview_->move(std::round(w / 2), 0);
    const auto* parent = dynamic_cast<const platform::UIComponent*>(parentRaw());
    // The height is taken from the parent when there is one; updateDisplayList later keeps this y
    // and sets x alone.
    bubbleAnchor_->move(0, std::round((parent ? parent->height() : h) / 2));
    if (legacyWarning_ && legacyWarning_->parentRaw() != this) addChild(legacyWarning_);
    // The line item came before the preview was shown: the scene is built now.
    if (objectContainer_) initAll();
}

void WorldObjectComponentPreview::setLineItem(std::shared_ptr<ILineItem> lineItem) {
    // The old scene is taken down while lineItem_ still names its item, and before the new
    // component is asked for, so a slow load does not leave the former object standing.
    if (lineItem_) setObjectComponent(nullptr);
    lineItem_ = std::move(lineItem);
    setReady(false);
    if (lineItem_) componentArrived(lineItem_);
    // Runs after the load was started, and for a cleared item too, so the restriction is judged
    // against the item now set.
    evaluateRestriction();
}

void WorldObjectComponentPreview::componentArrived(const std::shared_ptr<ILineItem>& lineItem) {
    // A component for a line item shown no longer is dropped.
    if (lineItem != lineItem_ || !lineItem) return;
    const auto product = lineItem->product();
    const auto& impl = product ? product->productImpl() : nullptr;
    // A product without an implementation reference has no scene, and the preview stays not ready.
    if (!impl) return;
    auto weak = platform::weakOf(this);
    // A load fault leaves the preview empty and purchase off.
    platform::readOrRetry([&] { setObjectComponent(dataOf(*impl).as<World2ObjectComponent>()); },
                          weakly(weak, &WorldObjectComponentPreview::componentArrived, lineItem));
}

void WorldObjectComponentPreview::setObjectComponent(std::shared_ptr<World2ObjectComponent> component) {
    // The warning belongs to the component set before and goes first, whatever the new component
    // turns out to be.
    if (legacyWarning_) {
        if (legacyWarning_->parentRaw() == this) removeChild(legacyWarning_);
        legacyWarning_.reset();
    }
    objectComponent_ = std::move(component);
    if (!objectComponent_) return setObjectContainer(nullptr);
    if (!hasReferences(*objectComponent_)) {
        showLegacyWarning();
        // With no container initAll is not run, so such an item does not become ready.
        return setObjectContainer(nullptr);
    }
    containerArrived(objectComponent_);
}

void WorldObjectComponentPreview::containerArrived(const std::shared_ptr<World2ObjectComponent>& component) {
    // The component is the token here, as the item is in componentArrived: a container that loads
    // after the component was replaced is ignored.
    if (component != objectComponent_ || !component) return;
    auto reference = defaultReference(*component);
    if (!reference) return setObjectContainer(nullptr);
    auto weak = platform::weakOf(this);
    const bool loaded = platform::readOrRetry(
        [&] {
            // A private copy: what the preview applies never reaches the container the shared
            // reference (and with it every room placing this product) holds.
            const Value copy = ObjectUtil::getInstance().copyObject(dataOf(*reference));
            setObjectContainer(copy.as<World2ObjectContainer>());
        },
        weakly(weak, &WorldObjectComponentPreview::containerArrived, component));
    // While the container loads, or when it cannot be had, the scene is emptied; the retry fills
    // it later.
    if (!loaded) setObjectContainer(nullptr);
}

void WorldObjectComponentPreview::showLegacyWarning() {
    legacyWarning_ = std::make_shared<PatchedText>();
    legacyWarning_->setPercentWidth(100);
    legacyWarning_->setPercentHeight(100);
    legacyWarning_->setStyle(Text("color"), Value(static_cast<double>(kWarningColor)));
    legacyWarning_->setText(texts::world::ObjectNotAvailable);
    // Before initialization the text waits in legacyWarning_ and createChildren adds it.
    if (initialized()) addChild(legacyWarning_);
}

void WorldObjectComponentPreview::setObjectContainer(std::shared_ptr<World2ObjectContainer> container) {
    // The contexts were built for the objects of the old container, so they go before it is
    // replaced.
    removeContexts();
    objectContainer_ = std::move(container);
    // Before the children exist the container is only stored, and createChildren starts initAll
    // once the layers are there.
    if (preview_ && objectContainer_) initAll();
}

void WorldObjectComponentPreview::setIsInventory(bool inventory) {
    if (inventory == isInventory_) return;
    // The flag changes the height limit and the bottom space in place(), so a new layout is enough
    // and the scene is kept.
    isInventory_ = inventory;
    invalidateDisplayList();
}

void WorldObjectComponentPreview::removeContexts() {
    // The map is emptied before a context is deleted, so a call to attach during the deletion
    // finds no entry and does nothing.
    auto created = std::move(createdContexts_);
    createdContexts_.clear();
    for (auto& [name, entry] : created) {
        // The listener goes before its context, so the deletion cannot bring on a late completion.
        entry.completion.reset();
        if (entry.facade) entry.facade->deleteContext();
    }
}

// A snapshot of the facades by name; adding to it or removing from it does not touch the preview's
// own entries.
std::map<std::string, std::shared_ptr<IContextFacade>> WorldObjectComponentPreview::createdContexts() const {
    std::map<std::string, std::shared_ptr<IContextFacade>> out;
    for (const auto& [name, entry] : createdContexts_) out.emplace(name, entry.facade);
    return out;
}

// Runs once the layers and the container are both there. It starts the object contexts, then
// prepares the copied data, and leaves the preview ready unless a stored state is awaited.
void WorldObjectComponentPreview::initAll() {
    // Held locally, so that container and item stay alive and unchanged through the calls below
    // even if one of them sets a new item.
    const auto container = objectContainer_;
    const auto lineItem = lineItem_;
    const auto objects = container->objects() ? ValueList(container->objects()->items()) : ValueList{};
    auto weak = platform::weakOf(this);
    // Without a facade no context can be created and nothing is drawn, but the attributes are
    // still applied and the preview still becomes ready.
    if (facade_) {
        const std::string uri = facade_->getContextUri().str();
        for (const Value& item : objects) {
            auto object = item.as<World2Object>();
            auto model = item.as<IProxy>();
            if (!object || !model) continue;
            // The counter is not reset between items, so a name is not used twice by this preview:
            // in a context "shop" the first object is "shop::Object1", and the next item goes on
            // from there.
            const Text name(uri + "::Object" + std::to_string(++nextId_));
            // The room view's rule: a declaration of the world, or a declared qualified one.
            const Text type = RoomContextNames::objectDeclaration(object->type().view());
            if (type.isNull()) continue;
            auto context = facade_->createContext(name, type, {model});
            if (!context) continue;
            // The entry has to be in the map before attach is called, since attach looks the
            // context up by name.
            auto& entry = createdContexts_[name.str()];
            entry.facade = context;
            // A context that is complete already is attached at once; waiting for its event would
            // be in vain. The others are attached when they report completion.
            if (context->initialized()) {
                attach(name);
                continue;
            }
            entry.completion = context->addEventListener(Text(KalvoVMEvent::CONTEXT_COMPLETE),
                                                         weakly(weak, &WorldObjectComponentPreview::attach, name));
        }
    }
    // Hidden from here until becomeReady, so the object is not seen without its attributes and
    // state.
    setVisible(false);
    // Answers still due for the former scene do not disturb the new count, as
    // propertyStatesAnswered drops them before counting down.
    waitingForPersistablesCount_ = 0;
    ValueList persistables;
    // Collects from the whole container, so a persistable nested inside another object gets the
    // attributes too.
    ObjectUtil::getInstance().collectObjectsByType(
        Value(std::static_pointer_cast<Object>(container)),
        [](const Value& v) { return v.asPtr<IPersistable>() != nullptr; }, persistables);
    const auto product = lineItem ? lineItem->product() : nullptr;
    const auto attributes = attributesToApply();
    // Applied to the private copy, so the objects other rooms share are left alone.
    for (const Value& persistable : persistables) persistable.asPtr<IPersistable>()->applyProductAttributes(attributes);
    if (!persistables.empty()) {
        // The copy's client-side state is dropped; an owned item gets its stored one below.
        for (const Value& persistable : persistables)
            if (auto object = persistable.as<World2PersistableObject>())
                object->setTransients(std::make_shared<Object>());
        // Catalogue items carry negative temporary ids; only owned items have stored states.
        if (lineItem && lineItem->id() > 0 && propertyStateLoader_) {
            // Counted before asking: an answer may come at once.
            ++waitingForPersistablesCount_;
            // Container and item are bound to both answers, so a late one can be matched with the
            // scene it was asked for; the flag after them marks the fault.
            const bool asked = propertyStateLoader_(
                lineItem->id(),
                makeResponder(
                    weakly(weak, &WorldObjectComponentPreview::propertyStatesAnswered, container, lineItem, false),
                    weakly(weak, &WorldObjectComponentPreview::propertyStatesAnswered, container, lineItem, true)));
            // When the loader did not take the request no answer will count down, and the preview
            // would stay hidden.
            if (!asked) --waitingForPersistablesCount_;
        }
    }
    // Reached with 0 when nothing was asked or the answer came at once. In the second case
    // becomeReady has run already and merely sets the same values again.
    if (waitingForPersistablesCount_ == 0) becomeReady();
    invalidateDisplayList();
}

// Hands out the product's own object, not a copy, so an override that adds to it has to merge into
// a new one, as InteractivePreview does. Null without an item or a product.
std::shared_ptr<Object> WorldObjectComponentPreview::attributesToApply() const {
    const auto product = lineItem_ ? lineItem_->product() : nullptr;
    return product ? product->attributes() : nullptr;
}

void WorldObjectComponentPreview::propertyStatesAnswered(const std::shared_ptr<World2ObjectContainer>& container,
                                                         const std::shared_ptr<ILineItem>& lineItem, bool fault,
                                                         const Value& answer) {
    // An answer for an item (or a scene) shown no longer is dropped.
    if (lineItem != lineItem_ || container != objectContainer_) return;
    // A fault applies no states but still counts down below, so an item whose state cannot be read
    // is shown without it rather than never.
    auto world = fault ? std::nullopt : previewer();
    if (world)
        for (const Value& state : shopanswers::listItems(platform::resultOf(answer)))
            if (auto property = state.as<PropertyState>())
                world->applyPropertyState(std::static_pointer_cast<Object>(container), property);
    // The preview waits for the last answer due: a count of 1 drops to 0 here and makes it ready.
    if (--waitingForPersistablesCount_ <= 0) {
        waitingForPersistablesCount_ = 0;
        becomeReady();
    }
}

void WorldObjectComponentPreview::becomeReady() {
    setReady(true);
    setVisible(true);
}

// Puts the view of one completed context onto the layers. It is called directly from initAll or by
// the completion event, and works by name, since the context may have been deleted in between.
void WorldObjectComponentPreview::attach(const Text& name) {
    auto it = createdContexts_.find(name.str());
    // A completion for a context no longer the preview's is ignored.
    if (it == createdContexts_.end() || !it->second.facade) return;
    // Completion is needed once, so the listener is dropped here.
    it->second.completion.reset();
    auto mediator = std::dynamic_pointer_cast<Object>(it->second.facade->retrieveMediator(Text("Mediator")));
    auto world = previewer();
    if (!mediator || !world || !preview_) return;
    // Each time the object has drawn, the preview places its content anew.
    auto drawn = std::make_shared<Function>(platform::weakly(this, [](WorldObjectComponentPreview* self, Args) {
        // Marks the layout as stale; the bounds are measured again in updateDisplayList, once the
        // drawing has changed them.
        self->invalidateDisplayList();
        return Value();
    }));
    world->attachObjectView(Value(mediator), preview_, shadowPreview_, drawn);
}

// Measured in the layer's own coordinates, so the scale and position set by the last layout do not
// enter into the next one.
Rectangle WorldObjectComponentPreview::contentBounds() const {
    return preview_ ? preview_->getBounds(preview_.get()) : Rectangle{};
}

// Works out scale and position from the bounds b of the content in an area of w by h, without
// touching the display. The catalogue gives the object half the height, the inventory all of it.
WorldObjectComponentPreview::Placement WorldObjectComponentPreview::place(const Rectangle& b, double w, double h,
                                                                          bool inventory) {
    Placement p;
    // The division happens only when the content is larger than the area, so empty bounds are not
    // divided by.
    if (b.width > w) p.scale = w / b.width;
    const double limit = inventory ? h : h / 2;
    // The smaller scale wins: content 400 by 400 in a catalogue area of 300 by 400 gets 0.75 for
    // the width, then 200 / 400 = 0.5 for the height.
    if (b.height > limit && p.scale > limit / b.height) p.scale = limit / b.height;
    const double left = std::abs(b.left()), right = std::abs(b.right());
    const double d = std::abs(left - right) / 2;
    // Moves the origin so that the content, not the origin, is centred. With bounds from -50 to
    // 150 in a width of 300, at scale 1, d is 50 and x is 100, so the content fills 50 to 250.
    p.x = left < right ? w / 2 - d * p.scale : left > right ? w / 2 + d * p.scale : w / 2;
    // Centres content vertically at scale 1: height 100 and top -100 in an area 400 high give 400
    // - 0 - 150 = 250, so it fills 150 to 250.
    p.y = h - (b.height + b.top()) - (h - b.height) / 2;
    const double cap = h - (inventory ? INVENTORY_BOTTOM_SPACE : CATALOG_BOTTOM_SPACE);
    // Keeps the origin from sinking into the space left free at the bottom.
    if (p.y > cap) p.y = cap;
    return p;
}

void WorldObjectComponentPreview::updateDisplayList(double w, double h) {
    WorldShopPreviewComponent::updateDisplayList(w, h);
    if (!preview_) return;
    preview_->setActualSize(w, h);
    shadowPreview_->setActualSize(w, h);
    const Placement p = place(contentBounds(), w, h, isInventory_);
    // Both layers get the same scale and position, or the shadow would part from its object.
    for (const auto& layer : {std::static_pointer_cast<platform::UIComponent>(preview_), shadowPreview_}) {
        layer->setScaleX(p.scale);
        layer->setScaleY(p.scale);
        layer->move(p.x, p.y);
    }
    bubbleAnchor_->move(BUBBLE_ANCHOR_X, bubbleAnchor_->y());
}

void WorldObjectComponentPreview::rolledOver() {
    removeShownBubble();
    const auto product = lineItem_ ? lineItem_->product() : nullptr;
    auto shown = host();
    auto util = shown ? shown->hloUtil() : std::nullopt;
    // Without the utility a product counts as not interactive and gets the plain bubble.
    const bool interactive = product && util && util->productIsHLO(product);
    // The bubble of an interactive object is the shop preview's own.
    if (product && !interactive) {
        const char* style = features::on(features::lessIsMoreUI) ? "bubbleNoPointer" : "bubbleRightBottom";
        showBubble(bubbleAnchor_, style, getBubbleText());
    }
    // Sent for interactive objects as well, and with an empty value when there is no product, so a
    // listener has to expect both.
    dispatchEvent(std::make_shared<ShopItemEvent>(Text(ShopItemEvent::SHOP_ITEM_ROLL_OVER),
                                                  product ? Value(std::dynamic_pointer_cast<Object>(product)) : Value(),
                                                  platform::weakOf(static_cast<platform::UIComponent*>(this)), false));
}

// The event carries no product, so a listener has to remember what it showed on roll-over.
void WorldObjectComponentPreview::rolledOut() {
    removeShownBubble();
    dispatchEvent(std::make_shared<ShopItemEvent>(Text(ShopItemEvent::SHOP_ITEM_ROLL_OUT), Value(),
                                                  platform::weakOf(static_cast<platform::UIComponent*>(this)), false));
}

void WorldObjectComponentPreview::dispose() {
    WorldShopPreviewComponent::dispose();
    // The contexts were created through the facade and are not released by dropping the preview's
    // pointers; they have to be deleted explicitly.
    removeContexts();
    objectContainer_.reset();
}

}  // namespace kalvo
