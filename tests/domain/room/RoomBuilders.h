/*
 * Builds small room items for the tests, from points and inventory links up to containers filled
 * with objects. The larger builders call the smaller ones, and each call returns new items with
 * fixed default values that the tests compare against.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "domain/catalogue/Catalogue.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo::roomtest {

inline std::shared_ptr<P2D> point(double x, double y) {
    auto p = std::make_shared<P2D>();
    p->setX(x);
    p->setY(y);
    return p;
}

// Accepts element types that derive from Object; the cast to that base lets one list type hold
// them all. Order is kept, and an empty vector gives an empty list, not null.
template <class T>
std::shared_ptr<ArrayCollection> listOf(const std::vector<std::shared_ptr<T>>& items) {
    auto list = std::make_shared<ArrayCollection>();
    for (const auto& item : items) list->addItem(Value(std::static_pointer_cast<Object>(item)));
    return list;
}

inline std::shared_ptr<InventoryInfo> link(int lineItemId) {
    auto info = std::make_shared<InventoryInfo>();
    info->set(Text("lineItemId"), Value(lineItemId));
    return info;
}

// The tooltip derives from the uid, so "o1" gets "tip o1". With parts at 0 the children are an
// empty list, not null.
inline std::shared_ptr<World2Object> object(const std::string& uid, int parts) {
    auto o = std::make_shared<World2Object>();
    o->setUid(Text(uid));
    o->setType(Text("Object"));
    o->setTooltip(Text("tip " + uid));
    o->setProperties(makeObject());
    std::vector<std::shared_ptr<World2Part>> list;
    for (int i = 0; i < parts; ++i) list.push_back(std::make_shared<World2Part>());
    o->setChildren(listOf(list));
    return o;
}

// Shares the given objects instead of copying them.
inline std::shared_ptr<World2ObjectContainer> container(const std::string& uid, int lineItemId,
                                                        std::vector<std::shared_ptr<World2Object>> objects) {
    auto c = std::make_shared<World2ObjectContainer>();
    c->setUid(Text(uid));
    c->setAttitude(Text("SE"));
    c->setInventoryInfo(link(lineItemId));
    c->setPosition(point(100, 200));
    c->setObjects(listOf(objects));
    return c;
}

inline std::shared_ptr<World2Tile> tile(double x) {
    auto t = std::make_shared<World2Tile>();
    t->setInventoryInfo(link(0));
    t->setPosition(point(x, 0));
    return t;
}

}  // namespace kalvo::roomtest
