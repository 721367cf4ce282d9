#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "domain/room/RoomObjects.gen.h"
#include "domain/room/RoomUpdates.gen.h"
#include "platform/display/DisplayObject.h"
#include "platform/value/Object.h"

namespace kalvo {

class InventoryInfo;

// What the strategies share: the container's owned item and sku, the declaration records, the
// owner's change marks and the refusal of an object that cannot be declared.
namespace strategy {

// The container's inventory information; null without container or information.
std::shared_ptr<InventoryInfo> inventoryOf(const World2Object& object);
int32_t lineItemOf(const World2Object& object);
Text skuOf(const World2Object& object);
// "children." + the uid, "null" for a missing uid.
Text childrenPath(const Text& uid);
Text containerPath(const World2Object& object);
// "children." + the object's uid + "." + the place.
Text keyOf(const World2Object& object, std::string_view place);
// The container's uid followed directly by the object's uid.
Text containerAndObjectId(const World2Object& object);

std::shared_ptr<AddPropertyDeclaration> makeAdd(Text key, Text path, std::string_view type, const World2Object& owner,
                                                Value value);
std::shared_ptr<UpdatePropertyDeclaration> makeUpdate(Text key, Text path, std::string_view type,
                                                      const World2Object& owner, Value value);
std::shared_ptr<RemovePropertyDeclaration> makeRemove(Text key, Text path, std::string_view type,
                                                      const World2Object& owner);
inline Value asValue(const std::shared_ptr<PropertyDeclaration>& d) {
    return Value(std::static_pointer_cast<Object>(d));
}

// True when the owner marked the place ("transients.text", "userImage", ...) as changed.
bool marked(const IPersistable& persistable, std::string_view place);
// The server-fed value of a "transients." place; null when the object has none.
Value transientValue(const World2Object& object, std::string_view place);

// A placed object that cannot be declared: the WARNING alert with the text, and its container
// leaves its room's objects (after the room's walk over its objects, when one is running).
void refuse(const World2Object& object, std::string_view text);

// An editor entry: {obj: the persistable, editor: a function that makes the editor view}.
Value editorEntry(const std::shared_ptr<Object>& persistable, std::function<std::shared_ptr<DisplayObject>()> factory);

// A repair: the debug trace line naming the container's sku and line item.
void traceMissingState(const std::shared_ptr<Object>& persistable, std::string_view what);

}  // namespace strategy

}  // namespace kalvo
