/*
 * Gathers what a property declaration needs from a placed object and its parent container, and
 * builds the add, update and remove declarations from it. Keys and paths are strings joined from
 * uids, while line item and sku both come from the container's inventory information through one
 * lookup. Nothing is cached here, so a declaration reflects the object as it stands at the call.
 * The remaining helpers serve the steps around a declaration: reading change marks and transient
 * values, wrapping an editor, and reporting an object that lacks its state.
 */
#include "module/world2/persistence/strategies/StrategySupport.h"

#include <string>

#include "domain/catalogue/Catalogue.gen.h"
#include "domain/room/Room.gen.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/display/DisplayObject.h"
#include "platform/value/Coerce.h"
#include "runtime/logging/LogLevel.h"
#include "runtime/logging/Trazer.h"
#include "uikit/view/windows/KalvoAlert.h"

namespace kalvo::strategy {

std::shared_ptr<InventoryInfo> inventoryOf(const World2Object& object) {
    const auto container = object.parent();
    return container ? container->inventoryInfo() : nullptr;
}

// A line item of 0 stands for a missing container or missing inventory information, so callers
// can't tell those two apart.
int32_t lineItemOf(const World2Object& object) {
    const auto info = inventoryOf(object);
    return info ? info->lineItemId() : 0;
}

Text skuOf(const World2Object& object) {
    const auto info = inventoryOf(object);
    return info ? info->sku() : Text();
}

Text childrenPath(const Text& uid) {
    return Text("children." + (uid.isNull() ? std::string("null") : uid.str()));
}

Text containerPath(const World2Object& object) {
    const auto container = object.parent();
    return childrenPath(container ? container->uid() : Text());
}

// Uid "42" with place "userImage" gives "children.42.userImage".
Text keyOf(const World2Object& object, std::string_view place) {
    return Text(childrenPath(object.uid()).str() + "." + std::string(place));
}

// There is no separator: container "c7" and object "o3" give "c7o3". A missing uid on either side
// contributes the word "null".
Text containerAndObjectId(const World2Object& object) {
    const auto container = object.parent();
    const Text containerUid = container ? container->uid() : Text();
    auto text = [](const Text& t) { return t.isNull() ? std::string("null") : t.str(); };
    return Text(text(containerUid) + text(object.uid()));
}

namespace {

// Fills in the fields that all three kinds of declaration share. Sku and value stay with makeAdd
// and makeUpdate, because a remove declaration is built without them.
template <class T>
std::shared_ptr<T> declaration(Text key, Text path, std::string_view type, const World2Object& owner) {
    auto d = std::make_shared<T>();
    d->setKey(std::move(key));
    d->setPath(std::move(path));
    d->setType(Text(type));
    d->setLineItemId(lineItemOf(owner));
    return d;
}

}  // namespace

std::shared_ptr<AddPropertyDeclaration> makeAdd(Text key, Text path, std::string_view type, const World2Object& owner,
                                                Value value) {
    auto d = declaration<AddPropertyDeclaration>(std::move(key), std::move(path), type, owner);
    d->setSku(skuOf(owner));
    d->setValue(std::move(value));
    return d;
}

std::shared_ptr<UpdatePropertyDeclaration> makeUpdate(Text key, Text path, std::string_view type,
                                                      const World2Object& owner, Value value) {
    auto d = declaration<UpdatePropertyDeclaration>(std::move(key), std::move(path), type, owner);
    d->setSku(skuOf(owner));
    d->setValue(std::move(value));
    return d;
}

std::shared_ptr<RemovePropertyDeclaration> makeRemove(Text key, Text path, std::string_view type,
                                                      const World2Object& owner) {
    return declaration<RemovePropertyDeclaration>(std::move(key), std::move(path), type, owner);
}

// The comparison takes the whole name, so "text" doesn't match a mark "transients.text". Entries
// that aren't text are skipped, and the list counts only while hasUpdatedProperty() holds.
bool marked(const IPersistable& persistable, std::string_view place) {
    if (!persistable.hasUpdatedProperty() || !persistable.updatedProperties()) return false;
    for (const auto& name : persistable.updatedProperties()->items())
        if (name.isText() && name.asText() == place) return true;
    return false;
}

// The members are stored without the prefix, so "transients.status" and plain "status" both look
// up "status". Cutting the prefix changes only the local view, not the caller's string.
Value transientValue(const World2Object& object, std::string_view place) {
    constexpr std::string_view prefix = "transients.";
    if (place.starts_with(prefix)) place.remove_prefix(prefix.size());
    const auto& transients = object.transients();
    const Value* value = transients ? transients->members().find(place) : nullptr;
    return value ? *value : Value::null();
}

// The alert comes first and doesn't depend on the rest: an object without a container, or one
// whose container isn't in a World2RoomImpl, still gets its warning. What the room is asked to
// refuse is the container, not the object itself.
void refuse(const World2Object& object, std::string_view text) {
    KalvoAlert::show(LogLevel::WARNING, Text(text));
    const auto container = object.parent();
    if (auto room = std::dynamic_pointer_cast<World2RoomImpl>(container ? container->parent() : nullptr))
        room->refuseObjectContainer(container);
}

// The factory moves into the function and runs only when that function is called, so building an
// entry creates no view. Each call runs the factory again, and its arguments are ignored.
Value editorEntry(const std::shared_ptr<Object>& persistable, std::function<std::shared_ptr<DisplayObject>()> factory) {
    auto entry = makeObject();
    entry->set(Text("obj"), Value(persistable));
    auto make = std::make_shared<Function>(
        [factory = std::move(factory)](Args) { return Value(std::static_pointer_cast<Object>(factory())); },
        Text("editor"));
    entry->set(Text("editor"), Value(std::static_pointer_cast<Object>(make)));
    return Value(std::move(entry));
}

// A persistable that is null or no World2Object is still traced, with line item 0 and a sku made
// from the default Text.
void traceMissingState(const std::shared_ptr<Object>& persistable, std::string_view what) {
    const auto* object = dynamic_cast<const World2Object*>(persistable.get());
    const Text sku = object ? skuOf(*object) : Text();
    const int32_t lineItemId = object ? lineItemOf(*object) : 0;
    Trazer::traze(Value(persistable), {Value(Text(std::string(what) + ": sku " + coerceText(Value(sku)).str() +
                                                  ", line item " + std::to_string(lineItemId)))});
}

}  // namespace kalvo::strategy
