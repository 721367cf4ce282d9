#pragma once

#include <memory>

#include "domain/room/RoomObjects.gen.h"
#include "platform/events/EventDispatcher.h"

namespace kalvo {

class ObjectStoreDescription;

// The object component of a placeable product: one container per facing, each the data of a
// repository reference under the facing's text. Unlike its wire class it dispatches events.
class World2ObjectComponentImpl : public World2ObjectComponent {
public:
    World2ObjectComponentImpl() : events_(this) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // An empty map of facing references and type OBJECT; no default facing.
    void initDefaults() override;
    std::shared_ptr<Array> validate() override;

    // Names each facing reference "object:" + basePath + "/" + the container's attitude and
    // appends a store description of the container under that path, with the flags given.
    void addChildStoreDescriptions(std::vector<std::shared_ptr<ObjectStoreDescription>>& descriptions,
                                   std::string_view basePath, bool allowUpdate, bool managed = false,
                                   bool randomizeResourceNames = true);
    // Drops the cached repository instance of every facing reference, keeping the data held.
    void invalidateChildren();

    [[nodiscard]] Subscription addEventListener(Text type, EventHandler handler, bool useCapture = false,
                                                int priority = 0) {
        return events_.addEventListener(std::move(type), std::move(handler), useCapture, priority);
    }
    bool dispatchEvent(const EventPtr& event) { return events_.dispatchEvent(event); }
    bool hasEventListener(std::string_view type) const { return events_.hasEventListener(type); }
    bool willTrigger(std::string_view type) const { return events_.willTrigger(type); }

private:
    EventDispatcher events_;
};

}  // namespace kalvo
