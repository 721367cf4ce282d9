#pragma once

#include <memory>
#include <vector>

#include "module/world2/objects/RoomDisplayInterfaces.h"
#include "platform/display/Sprite.h"
#include "platform/media/Loader.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class World2Tile;
class World2RoomImpl;

// Shows one background tile of a room: loads the tile's picture or content clip through the
// shared loading queue at the highest priority of the client, places it at the tile's position
// and tells the room's context when it has been added, moved or removed (TileEvent).
//
// A load overtaken by a change of the tile's resource is stopped and its content dropped, and a
// clip from a user directory is refused, as part clips are.
class World2TileSprite : public Sprite, public IDisposable {
public:
    static constexpr int32_t kQueuePriority = 2000;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Attaches at once (setTile); make it through std::make_shared, so loads can name it.
    static std::shared_ptr<World2TileSprite> make(std::shared_ptr<World2Tile> tile);
    World2TileSprite();
    ~World2TileSprite() override;

    const std::shared_ptr<World2Tile>& tile() const { return tile_; }
    // Detaches from the tile shown (listeners and children go) and attaches to this one, or none.
    void setTile(std::shared_ptr<World2Tile> tile);

    // Announces the removal (after an announced load), releases the load and detaches.
    void dispose() override;

    // Framework-internal: the loader of the latest load, until it completes.
    const std::shared_ptr<Loader>& ldr() const { return ldr_; }
    // The room this display announced itself to, and its size then.
    std::shared_ptr<World2RoomImpl> parentWhileAdded() const { return parentWhileAdded_.lock(); }
    double widthWhileAdded() const { return widthWhileAdded_; }
    double heightWhileAdded() const { return heightWhileAdded_; }

private:
    void resourceChanged();
    void positionChanged();
    void load();
    void loadComplete(const std::shared_ptr<Loader>& loader);
    void releaseLoad();
    void detach();
    void backgroundChanged();
    void notify(const std::shared_ptr<World2RoomImpl>& room, std::shared_ptr<Event> event);
    std::shared_ptr<Object> self() { return std::static_pointer_cast<Object>(shared_from_this()); }

    std::shared_ptr<World2Tile> tile_;
    // The resource of the load in ldr_, so its release reaches the right reference.
    std::shared_ptr<Object> loadedResource_;
    std::shared_ptr<Loader> ldr_;
    std::weak_ptr<World2RoomImpl> parentWhileAdded_;
    double widthWhileAdded_ = 0;
    double heightWhileAdded_ = 0;
    std::vector<Subscription> tileEvents_;
    std::vector<Subscription> loadEvents_;
};

}  // namespace kalvo
