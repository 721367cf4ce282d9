#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "callproxy/interfaces/core/Core.rec.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2PersistableObjectImpl.h"
#include "module/world2/room/World2RoomImpl.h"
#include "support/client/ClientUnderTest.h"

namespace kalvo::testing {

// A client under test (its loop's random seeded with seed) with a room context and its room
// model, and one object context whose model stands in a container of that room: the shape the
// commands and strategies find at run time.
class World2Test : public ::testing::Test {
protected:
    explicit World2Test(uint64_t seed = 1) : client(seed) {
        room = std::make_shared<World2RoomImpl>();
        container = std::make_shared<World2ObjectContainerImpl>();
        container->setUid(Text("c1"));
        container->setParent(room);
        object = std::make_shared<World2PersistableObjectImpl>();
        object->setUid(Text("o1"));
        object->setParent(container);
        roomFacade = client.facade().createContext(Text("com.kalvo.world::Room1-7"), Text(), {room});
        objectFacade = client.facade().createContext(Text("com.kalvo.world.room1-7::c1_o1"), Text(), {object});
    }

    ClientUnderTest client;
    std::shared_ptr<World2RoomImpl> room;
    std::shared_ptr<World2ObjectContainerImpl> container;
    std::shared_ptr<World2PersistableObjectImpl> object;
    std::shared_ptr<IContextFacade> roomFacade;
    std::shared_ptr<IContextFacade> objectFacade;
};

// The user context as the commands read it: the signed-on user's profile id.
class FakeUserData : public Recording<IUserData> {
public:
    explicit FakeUserData(int32_t id) : id_(id) {}
    int32_t profileId() override { return id_; }

private:
    int32_t id_;
};

}  // namespace kalvo::testing
