#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>

#include "domain/room/Room.gen.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

class World2Object;

// A placed catalogue item in a room, standing in one facing. While its list of objects holds
// distinct uids, children (the uid map) holds exactly those objects under their current uids,
// and each object's parent is this container.
class World2ObjectContainerImpl : public World2ObjectContainer {
public:
    World2ObjectContainerImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Rebuilds the uid map from the new list: each object gets this container as parent and a
    // short uid when it has none. The list's later additions and removals keep the map in step
    // (a removed object keeps its parent).
    void setObjects(std::shared_ptr<ArrayCollection> objects) override;
    // Keeps the first 8 characters.
    void setUid(Text uid) override;
    // The previous info loses its parent link; the new one names this container.
    void setInventoryInfo(std::shared_ptr<InventoryInfo> info) override;

    void initDefaults() override;
    std::shared_ptr<Array> validate() override;

    // Calls the operation of that name on each object of the uid map; an object without it is
    // skipped with a debug trace.
    void broadcastFunctionToChildren(std::string_view name, Args args = {});
    // A boundary of three points (0, 0), then "resetBoundary".
    void resetBoundary();
    // Drops the inventory info (clearing its parent link), the boundary, the uid map, the
    // context-menu anchor, the position and the room.
    void dispose();

private:
    void adopt(const Value& item);
    void release(const Value& item);
    void uidChanged(World2Object& object);
    void enter(World2Object& object);
    Object& uidMap();

    Subscription listChanges_;
    std::unordered_map<const World2Object*, Subscription> uidListeners_;
};

}  // namespace kalvo
