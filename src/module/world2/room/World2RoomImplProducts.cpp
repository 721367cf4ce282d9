// The room model turning owned items and products into room content: containers, tiles and pets,
// with the edit tags that mark them as placed in the room being edited; and its microphones.

#include <charconv>
#include <cmath>
#include <exception>
#include <string>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/mapping/Mapping.h"
#include "core/persistence/PersistenceUtil.h"
#include "domain/catalogue/Appearance.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/content/ReferenceInterfaces.h"
#include "domain/content/References.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/PersistableInterfaces.h"
#include "domain/room/RoomObjects.gen.h"
#include "domain/room/RoomUpdates.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/world2/RoomModelSupport.h"
#include "module/world2/World2.texts.h"
#include "module/world2/avatar/World2PetAvatarImplImpl.h"
#include "module/world2/objects/World2MicrophoneObjectImpl.h"
#include "module/world2/room/InventoryInfoImpl.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/Runtime.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/logging/LogLevel.h"
#include "runtime/mvc/IControllerMediator.h"
#include "runtime/proxy/ObjectUtil.h"
#include "uikit/view/windows/KalvoAlert.h"

namespace kalvo {
namespace {

using roommodel::availableContext;
using roommodel::ignoring;
using roommodel::signedOnProfileId;

// The member of the room's context that throws the home value of an item just placed. It is a
// functional item, above the room: the client registers its class at start, and the room makes
// it by name with the object as its argument. A client without it throws nothing.
constexpr std::string_view kHomeValueThrow = "com.kalvo.hlo::HomeValueRewardClickMediator";

// Without an error manager in the runtime the message is dropped silently.
void showError(int32_t level, const Text& text) {
    if (auto errors = availableContext(contexts::ErrorManager)) errors->as<IErrorManager>().showErrorText(level, text);
}

// Builds the id under which a line item is tagged to this room: the letter R followed by the isrn.
// removeLineItem and removePetLineItem pass it to setEditTag together with the new tag "room".
std::shared_ptr<LineItemId> roomLineItemId(int32_t id, const Text& isrn) {
    auto itemId = std::make_shared<LineItemId>();
    itemId->setId(id);
    itemId->setTag(Text("R" + isrn.str()));
    return itemId;
}

std::shared_ptr<P2D> makePoint(double x, double y) {
    auto p = std::make_shared<P2D>();
    p->setX(x);
    p->setY(y);
    return p;
}

// Gets an owning pointer back from a plain reference. The product must also be an Object, or the
// reference cast throws, and a shared_ptr must already own it, or shared_from_this throws.
std::shared_ptr<IProduct> sharedProduct(IProduct& product) {
    return std::dynamic_pointer_cast<IProduct>(dynamic_cast<Object&>(product).shared_from_this());
}

// What a reference holds; throws ItemPendingError while it loads.
Value dataOf(ObjectRef& ref) {
    // A reference that can load is asked through getData, which is the call that may throw; any
    // other reference hands out the data it has.
    if (auto* loading = dynamic_cast<IDataLoadingReference*>(&ref)) return loading->getData();
    return ref.data();
}

// Every inventory information anywhere inside the value.
ValueList inventoryInfosIn(const Value& value) {
    ValueList found;
    ObjectUtil::getInstance().collectObjectsByType(value, InventoryInfo::classInfoStatic(), found);
    return found;
}

// Creates the declarations on first use with both lists filled in, so that placePet and
// removePetLineItem can go straight to add() and remove() on a fresh edit. The object stays in the
// util, where the save picks it up.
std::shared_ptr<PetDeclarations> petDeclarationsOf(PersistenceUtil& util) {
    if (!util.petDeclarations()) {
        auto pets = std::make_shared<PetDeclarations>();
        pets->setAdd(std::make_shared<ArrayCollection>());
        pets->setRemove(std::make_shared<ArrayCollection>());
        util.setPetDeclarations(pets);
    }
    return util.petDeclarations();
}

// Drops the first declaration of the pet from the list; false when it holds none.
template <class Declaration>
bool dropPetDeclaration(ArrayCollection& list, const Text& petId) {
    for (std::size_t i = 0; i < list.length(); ++i) {
        auto d = list.getItemAt(i).as<Declaration>();
        // The function returns right after the removal, so the shifted indexes do not matter. The
        // boolean tells the caller whether an opposite declaration was cancelled or a new one has
        // to be written.
        if (d && d->petId() == petId) {
            list.removeItemAt(i);
            return true;
        }
    }
    return false;
}

}  // namespace

// --- line items and products

void World2RoomImpl::addLineItem(std::shared_ptr<LineItem> lineItem, bool throwHomeValue, bool dragObjectOnInit,
                                 std::shared_ptr<Array> overrideTransients) {
    if (!lineItem) return;
    // A line item may stand in the room once. Its id is looked for in every inventory info below
    // objects(), and a hit is logged and ends the call before addProduct could make a second
    // container. Tiles in backgrounds() are not part of this check.
    for (const auto& item : inventoryInfosIn(Value(std::static_pointer_cast<Object>(objects())))) {
        auto info = item.as<InventoryInfo>();
        if (!info || info->lineItemId() != lineItem->id()) continue;
        sendTemplateLog("Error adding duplicate lineitem",
                        "\nisrn: " + isrn().str() + "\n error: " + "\nlineItemId: " + std::to_string(lineItem->id()),
                        "Warning", "IllegalState.AddingDuplicateLineItem");
        return;
    }
    addProduct(Value(std::static_pointer_cast<Object>(lineItem)), false, nullptr, throwHomeValue, dragObjectOnInit,
               std::move(overrideTransients));
}

bool World2RoomImpl::addProduct(const Value& productOrLineItem, bool keepPosition, std::shared_ptr<P2D> point,
                                bool throwHomeValue, bool dragObjectOnInit, std::shared_ptr<Array> overrideTransients) {
    // The refusal comes before any loading, so an immutable room neither requests product data nor
    // changes.
    if (immutable_) {
        showError(ErrorLevel::INFO, Text("you cannot add new products to this room anymore, because it is already "
                                         "public, save the room under a new uri and then try again"));
        return false;
    }
    // The value may be a line item, which brings its own product, or a bare product. A bare
    // product leaves lineItem null, and the steps below then set no line item id and no edit tag.
    auto lineItem = productOrLineItem.as<LineItem>();
    auto product = lineItem ? lineItem->product() : std::dynamic_pointer_cast<IProduct>(productOrLineItem.asObject());
    if (!product || !product->productImpl()) return false;
    // Asked again once the product's data is there, with every request it came with.
    auto retry = weakly(this, &World2RoomImpl::addProduct, productOrLineItem, keepPosition, point, throwHomeValue,
                        dragObjectOnInit, overrideTransients);
    // Data can be missing at two levels: the product's implementation here, and the container
    // behind a facing inside placeComponent. Both go through readOrRetry with the same retry, so
    // addProduct starts again from the top with its original arguments.
    Value impl;
    if (!readOrRetry([&] { impl = dataOf(*product->productImpl()); }, retry,
                     [](const Value& fault) { implFault(fault); }))
        return false;
    try {
        const auto object = impl.asObject();
        // A product that is itself a whole room is not room content, so the owner gets a warning
        // and nothing is placed.
        if (object && object->classInfo().isSubclassOf(World2Room::classInfoStatic())) {
            KalvoAlert::show(LogLevel::WARNING, texts::world::roomProductRemoved(),
                             texts::world::roomProductRemovedTitle());
            return false;
        }
        // The type of the implementation decides the kind of placement: a component becomes a
        // container in objects(), a tile goes to backgrounds(), and a pet configuration becomes an
        // avatar.
        if (auto component = impl.as<World2ObjectComponent>()) {
            const bool placed = readOrRetry(
                [&] {
                    placeComponent(*component, *product, lineItem, keepPosition, point, throwHomeValue,
                                   dragObjectOnInit, overrideTransients);
                },
                retry, [](const Value&) {});
            if (!placed) return false;
        } else if (auto tile = impl.as<World2Tile>()) {
            placeTile(*tile, *product, lineItem);
        } else if (impl.as<PetConfig>()) {
            // A pet takes its id from the line item, so without one there is nothing to place. The
            // call still returns true.
            if (!lineItem) return true;
            if (!placePet(*lineItem)) return false;
            // An avatar already standing in the room only gets its edit tag again.
        } else {
            // Other kinds of implementation count as handled, yet they leave the room, the edit
            // tag and the change flag alone.
            return true;
        }
    } catch (const std::exception& e) {
        KalvoAlert::show(LogLevel::ERROR, Text("addProduct error " + std::string(e.what())));
        return false;
    }
    if (lineItem) {
        // This runs after the placement succeeded, so a refused pet or a container still loading
        // does not tag its line item. The answer of the service is not waited for.
        if (shopService_) shopService_->setEditTag(ignoring(), lineItem->itemId(), Text("R" + isrn().str()));
        // Changes are flagged while the room has a context. Clearing discardOnDispose_ goes with
        // it, as in the other methods here that alter the content.
        if (facade()) {
            setHasChanges(true);
            discardOnDispose_ = false;
        }
    }
    return true;
}

void World2RoomImpl::placeComponent(World2ObjectComponent& component, IProduct& product,
                                    const std::shared_ptr<LineItem>& lineItem, bool keepPosition,
                                    const std::shared_ptr<P2D>& point, bool throwHomeValue, bool dragObjectOnInit,
                                    const std::shared_ptr<Array>& overrideTransients) {
    // Makes one container out of the component's references: picks a facing, copies the container
    // behind it, labels the copy with inventory info, uid and position, adds it to the room and
    // reports its persistable objects. Whatever can still be loading is read before the room is
    // touched, so a retry does not find a half-added container.
    const auto& references = component.attitudeReferences();
    Text facing;
    const bool isDefault = component.defaultAttitude() != nullptr;
    // The default facing wins even if no reference exists for it; the lookup below then fails and
    // throws instead of falling back to another facing.
    if (isDefault) {
        facing = component.defaultAttitude()->val();
    } else if (references) {
        // The facings have no order: any one of them serves, and only one container is made.
        const auto entries = references->members().entries();
        if (!entries.empty()) facing = Text(entries.front().first);
    }
    // A null facing, missing references and an unknown name all end in a null ref and so in the
    // same error.
    const Value* reference = references && !facing.isNull() ? references->members().find(facing.view()) : nullptr;
    auto ref = reference ? reference->as<ObjectRef>() : nullptr;
    if (!ref) throw Error(Text("the product " + product.sku().str() + " has no facing " + facing.str()));
    // This may throw ItemPendingError, which the readOrRetry in addProduct turns into a later
    // second attempt.
    const Value sourceData = dataOf(*ref);
    auto source = sourceData.as<World2ObjectContainer>();
    if (!source) throw Error(Text("the facing " + facing.str() + " of " + product.sku().str() + " is no container"));
    // The room gets a copy, because the source belongs to the product and would otherwise be
    // shared by every container made from it. The source is kept at hand for what the copy has to
    // be given separately below.
    auto container = ObjectUtil::getInstance().copyObject(sourceData).as<World2ObjectContainer>();

    auto info = std::make_shared<InventoryInfoImpl>();
    // Items from the repository share one placeholder sku, which names no product, so they are
    // identified by uri alone. Other products carry both sku and uri.
    if (product.sku().view() != Mapping::repositorySku) info->setSku(product.sku());
    info->setUri(product.productImpl()->uri());
    info->setProduct(sharedProduct(product));
    const int32_t lineItemId = lineItem ? lineItem->id() : 0;
    if (lineItem) info->setLineItemId(lineItemId);
    container->setInventoryInfo(info);
    container->setAttitude(facing);

    // A line item that was taken out earlier gets its former uid back if the room remembers one.
    // Otherwise a new uid is created from the line item id, or from 0 for a product without a line
    // item.
    const Text remembered = lineItemId != 0 ? removedUidFor(lineItemId) : Text();
    container->setUid(!remembered.isNull() ? remembered : ObjectUtil::getInstance().createShortUID(lineItemId));
    // An explicit point wins and is copied, so the container does not share the caller's object.
    // With keepPosition and no point, the position that came with the copied container stays.
    if (point)
        container->setPosition(makePoint(point->x(), point->y()));
    else if (!keepPosition)
        container->setPosition(findRandomizedObjectPositionNextToAvatar());
    if (dragObjectOnInit) container->setDragOnInit(true);

    // Source and copy are matched by index, which works because copyObject keeps the order of the
    // objects. The lists are taken now, before the container is in the room and could be altered
    // by others.
    const ValueList sourceObjects = source->objects() ? ValueList(source->objects()->items()) : ValueList{};
    const ValueList copies = container->objects() ? ValueList(container->objects()->items()) : ValueList{};
    for (std::size_t i = 0; i < copies.size(); ++i) {
        auto copy = copies[i].as<World2Object>();
        if (!copy) continue;
        auto original = i < sourceObjects.size() ? sourceObjects[i].as<World2Object>() : nullptr;
        // Given transients replace those of the source completely. With two entries for three
        // objects, the first two copies receive theirs and the third gets nothing here, not even
        // from its original.
        if (overrideTransients) {
            if (i < overrideTransients->length()) copy->setTransients(overrideTransients->items()[i].asObject());
        } else if (original && original->transients()) {
            copy->setTransients(ObjectUtil::getInstance()
                                    .copyObject(Value(std::static_pointer_cast<Object>(original->transients())))
                                    .asObject());
        }
        // State that an object hands over when it is rotated is handed over here too, from the
        // original at the same index.
        if (auto* copier = copies[i].asPtr<IWorld2ObjectRotateCopier>(); copier && original)
            copier->copyOnRotate(original);
    }
    container->setNeedsValidation(true);
    // A product placed now takes its attributes as the room's own items took them at completion:
    // a counter offers its editor and a click counter its goal before the next visit.
    if (const auto& attributes = product.attributes())
        for (const auto& copy : copies)
            if (auto* inherits = copy.asPtr<IInheritAttributes>()) inherits->applyAttributes(attributes);
    if (objects()) objects()->addItem(Value(std::static_pointer_cast<Object>(container)));

    // Collected after the container is complete, at any depth and by interface instead of class,
    // so nested persistable objects are included.
    ValueList persistables;
    ObjectUtil::getInstance().collectObjectsByType(
        Value(std::static_pointer_cast<Object>(container)),
        [](const Value& v) { return v.asPtr<IPersistable>() != nullptr; }, persistables);
    // addPersistables may reach objects that refuse their container. Inside walkObjects such a
    // refusal is queued, and the container leaves the room when the walk ends, not in the middle
    // of it.
    walkObjects([&] {
        // A room with an isrn records the objects in its own util, from which the save reads the
        // declarations. Otherwise a temporary util does the same walk and its declarations vanish
        // with it.
        if (!isrn().empty() && persistenceUtil_)
            persistenceUtil_->addPersistables(persistables);
        else
            PersistenceUtil().addPersistables(persistables);
    });
    // A product just bought and placed in a saved room throws its home value out of its first item.
    if (throwHomeValue && !isrn().empty() && !copies.empty()) {
        auto context = facade();
        // The class is looked up by name and may be absent; thrower is then null and the item is
        // placed without the effect. The first object of the container must be a World2Object, as
        // it is the argument the mediator is created with.
        const ClassInfo* thrower = context && copies.front().as<World2Object>()
                                       ? Runtime::current().classes().findClass(kHomeValueThrow)
                                       : nullptr;
        if (thrower) {
            const Value object[] = {copies.front()};
            if (auto mediator = std::dynamic_pointer_cast<IControllerMediator>(thrower->create(object)))
                context->registerMediator(mediator);
        }
    }
}

// Adds a copy of the tile to the backgrounds. Unlike a container it needs no facing, position or
// uid, and nothing here waits for data.
void World2RoomImpl::placeTile(World2Tile& tile, IProduct& product, const std::shared_ptr<LineItem>& lineItem) {
    auto copy = ObjectUtil::getInstance().copyObject(Value(tile.shared_from_this())).as<World2Tile>();
    auto info = std::make_shared<InventoryInfoImpl>();
    // A tile is identified by one of the two: the uri for the repository's placeholder sku, the
    // sku for everything else. The save later asks the shop for the uri of infos that have a sku
    // alone.
    if (product.sku().view() == Mapping::repositorySku)
        info->setUri(product.productImpl()->uri());
    else
        info->setSku(product.sku());
    info->setProduct(sharedProduct(product));
    if (lineItem) info->setLineItemId(lineItem->id());
    copy->setInventoryInfo(info);
    // A room without backgrounds gets its list with the first tile.
    if (!backgrounds()) setBackgrounds(std::make_shared<ArrayCollection>());
    backgrounds()->addItem(Value(std::static_pointer_cast<Object>(copy)));
    if (!isrn().empty() && persistenceUtil_ && dynamic_cast<IPersistable*>(copy.get()))
        persistenceUtil_->addPersistables({Value(std::static_pointer_cast<Object>(copy))});
}

// Puts the pet of a line item into the room as an avatar and declares it for the next save.
// Returns false when the room is full, so that addProduct leaves the line item untagged.
bool World2RoomImpl::placePet(LineItem& lineItem) {
    const int32_t limit = petLimit() > 0 ? petLimit() : PET_PER_ROOM_LIMIT;
    // Pets alone count: visitors standing in the room do not lift the limit.
    int32_t pets = 0;
    if (avatars())
        for (const auto& item : avatars()->items())
            if (item.as<World2PetAvatar>()) ++pets;
    if (pets >= limit) {
        showError(ErrorLevel::INFO, texts::world::petLimitReached());
        return false;
    }
    // The id joins owner and line item: profile 42 with line item 7 gives "42-7".
    // removePetLineItem takes the same string apart again, so both must agree on the dash.
    const Text petId(std::to_string(signedOnProfileId()) + "-" + std::to_string(lineItem.id()));
    auto pet = std::make_shared<World2PetAvatarImplImpl>();
    pet->setType(Text("Pet"));
    pet->setProfileId(petId);
    pet->setScreenPosition(findRandomizedObjectPositionNextToAvatar());
    // Avatars are keyed by kind and id, here "Pet42-7". A hit returns before a second avatar or a
    // second declaration is made.
    if (avatarsById() && avatarsById()->members().find("Pet" + petId.str())) return true;
    // The pet starts with a single idle action at its own position, set both as the queue and as
    // the current action, so the two agree from the first moment.
    auto action = std::make_shared<AvatarPositionAction>();
    action->setAttitude(std::make_shared<Attitude>());
    action->setPosition(makePoint(pet->screenPosition()->x(), pet->screenPosition()->y()));
    action->setSequenceId(0);
    action->setType(AvatarActionType::IDLE);
    pet->setActionQueue(std::make_shared<ArrayCollection>(ValueList{Value(std::static_pointer_cast<Object>(action))}));
    pet->setCurrentAction(action);
    if (auto world = availableContext(contexts::World)) world->as<IWorldController>().addAvatar(isrn(), pet);
    if (persistenceUtil_) {
        auto declarations = petDeclarationsOf(*persistenceUtil_);
        // Putting back a pet removed since the last save cancels the removal, and the server hears
        // nothing of it. An add declaration is written when there was no removal to cancel.
        if (!dropPetDeclaration<RemovePetDeclaration>(*declarations->remove(), petId)) {
            auto add = std::make_shared<AddPetDeclaration>();
            add->setPetId(petId);
            declarations->add()->addItem(Value(std::static_pointer_cast<Object>(add)));
        }
    }
    return true;
}

// Wraps a bare reference in a product with the placeholder sku, so that it takes the same way as a
// bought product. There is no line item, hence no edit tag and no set line item id.
void World2RoomImpl::addFromRepo(std::shared_ptr<ObjectRef> ref, bool keepPosition, std::shared_ptr<P2D> point) {
    auto product = std::make_shared<Product>();
    product->setSku(Text(Mapping::repositorySku));
    product->setProductImpl(std::move(ref));
    addProduct(Value(std::static_pointer_cast<Object>(product)), keepPosition, std::move(point));
}

void World2RoomImpl::removeLineItem(int32_t lineItemId) {
    // The record is made from the children, backgrounds included; a room without them keeps its record.
    if (backgrounds()) setConfig(std::static_pointer_cast<World2RoomCfg>(getConfig(nullptr)));
    bool held = false;
    // The line item may still be in the room, for example when it was added again, so the whole
    // room is searched before its tag is given up.
    for (const auto& item : inventoryInfosIn(Value(shared_from_this()))) {
        auto info = item.as<InventoryInfo>();
        if (info && info->lineItemId() == lineItemId) held = true;
    }
    // The item id names the tag it had in this room, and "room" is the new one. The changes are
    // flagged below whether or not the tag had to move.
    if (!held && shopService_) shopService_->setEditTag(ignoring(), roomLineItemId(lineItemId, isrn()), Text("room"));
    setHasChanges(true);
    discardOnDispose_ = false;
}

void World2RoomImpl::removePetLineItem(const std::shared_ptr<World2PetAvatar>& pet) {
    if (!pet) return;
    const std::string id = pet->profileId().str();
    const auto dash = id.find('-');
    // The part before the dash must be the signed-on profile: with profile 42, "42-7" passes while
    // "421-7" and "abc" do not. Pets of other people are left alone.
    if (dash == std::string::npos || id.substr(0, dash) != std::to_string(signedOnProfileId())) return;
    // A pet whose home is another room is a guest here, so its leaving changes nothing in this
    // room. An empty home does not stop the removal.
    if (!pet->homeIsrn().empty() && pet->homeIsrn() != isrn()) return;
    if (persistenceUtil_) {
        auto declarations = petDeclarationsOf(*persistenceUtil_);
        // A pet added since the last save just loses its add declaration. One that the server
        // already knows needs a remove declaration.
        if (!dropPetDeclaration<AddPetDeclaration>(*declarations->add(), pet->profileId())) {
            auto remove = std::make_shared<RemovePetDeclaration>();
            remove->setPetId(pet->profileId());
            declarations->remove()->addItem(Value(std::static_pointer_cast<Object>(remove)));
        }
    }
    int32_t lineItemId = 0;
    // What follows the dash is the line item id, 7 for "42-7".
    const std::string number = id.substr(dash + 1);
    std::from_chars(number.data(), number.data() + number.size(), lineItemId);
    if (shopService_) shopService_->setEditTag(ignoring(), roomLineItemId(lineItemId, isrn()), Text("room"));
    setHasChanges(true);
    discardOnDispose_ = false;
}

// --- placement and microphones

std::shared_ptr<P2D> World2RoomImpl::findRandomizedObjectPositionNextToAvatar() {
    auto& random = EventLoop::current().random();
    auto uniform = [&random](double from, double to) { return random.range(from, to); };
    const Value* own =
        avatarsById() ? avatarsById()->members().find("Avatar" + std::to_string(signedOnProfileId())) : nullptr;
    auto avatar = own ? own->as<WorldBaseAvatar>() : nullptr;
    // Next to the own avatar the spot is up to 25 to either side and 25 to 75 further along y. An
    // avatar at 300, 200 gives x from 275 to 325 and y from 225 to 275. The spread keeps items
    // placed one after another from piling up on one point.
    if (avatar && avatar->screenPosition())
        return makePoint(avatar->screenPosition()->x() + uniform(-25, 25),
                         avatar->screenPosition()->y() + uniform(25, 75));
    // Without the own avatar the spot lies around the centre, off by up to a tenth of each
    // dimension. A room of 1000 by 600 gives x from 400 to 600 and y from 240 to 360.
    const double width = w();
    const double height = h();
    return makePoint(width / 2 + uniform(-0.1 * width, 0.1 * width), height / 2 + uniform(-0.1 * height, 0.1 * height));
}

std::shared_ptr<Array> World2RoomImpl::getServerMicrophones() {
    // Missing objects are an error, whereas an empty list simply gives an empty answer.
    if (!objects()) throw Error(Text("the room " + isrn().str() + " has no objects to take microphones from"));
    auto list = makeArray();
    for (const auto& item : objects()->items()) {
        auto container = item.as<World2ObjectContainer>();
        if (!container || !container->objects()) continue;
        ValueList microphones;
        // The search starts at the container's object list and goes to any depth, so one container
        // can yield several microphones.
        ObjectUtil::getInstance().collectObjectsByType(Value(std::static_pointer_cast<Object>(container->objects())),
                                                       World2MicrophoneObjectImpl::classInfoStatic(), microphones);
        for (const auto& found : microphones) {
            auto mic = found.as<World2MicrophoneObject>();
            const auto& at = mic->micPosition();
            const auto& base = container->position();
            // A microphone's position is relative to its container, and the server gets it
            // relative to the room. A microphone at 10 in a container at 200 is sent as 210; a
            // missing point counts as 0.
            const double x = (at ? at->x() : 0) + (base ? base->x() : 0);
            const double y = (at ? at->y() : 0) + (base ? base->y() : 0);
            // Rounding by floor(x + 0.5) turns 2.5 into 3 and -2.5 into -2, unlike std::round,
            // which would give -3.
            auto server = std::make_shared<ServerMicrophone>();
            // Halves round upwards.
            server->setPosition(makePoint(std::floor(x + 0.5), std::floor(y + 0.5)));
            // The casts cut the fraction off, so a radius of 80.9 is sent as 80.
            server->setRadius(static_cast<int32_t>(mic->radius()));
            server->setVolume(static_cast<int32_t>(mic->volume()));
            list->push(Value(std::static_pointer_cast<Object>(server)));
        }
    }
    return list;
}

}  // namespace kalvo
