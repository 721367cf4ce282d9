#pragma once

#include <memory>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "module/world2/objects/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/objects/World2PersistableObjectImpl.h"
#include "module/world2/room/room/World2RoomImpl.h"
#include "support/client/CoreTest.h"

namespace kalvo::testing {

// A room context with its room model, and one object context whose model stands in a
// container of that room: the shape the commands and strategies find at run time.
class World2Test : public CoreTest {
protected:
    World2Test() {
        room = std::make_shared<World2RoomImpl>();
        container = std::make_shared<World2ObjectContainerImpl>();
        container->setUid(Text("c1"));
        container->setParent(room);
        object = std::make_shared<World2PersistableObjectImpl>();
        object->setUid(Text("o1"));
        object->setParent(container);
        roomFacade = facade->createContext(Text("com.kalvo.world::Room1-7"), Text(), {room});
        objectFacade = facade->createContext(Text("com.kalvo.world.room1-7::c1_o1"), Text(), {object});
    }

    std::shared_ptr<World2RoomImpl> room;
    std::shared_ptr<World2ObjectContainerImpl> container;
    std::shared_ptr<World2PersistableObjectImpl> object;
    std::shared_ptr<IContextFacade> roomFacade;
    std::shared_ptr<IContextFacade> objectFacade;
};

// The user context as the commands read it: the signed-on user's profile id.
class FakeUserData : public IUserData::Unbuilt {
public:
    explicit FakeUserData(int32_t id) : id_(id) {}
    int32_t profileId() override { return id_; }

private:
    int32_t id_;
};

}  // namespace kalvo::testing
