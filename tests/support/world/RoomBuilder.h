#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/amf/Amf3Writer.h"
#include "platform/value/ArrayCollection.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

// Room files and repository objects as the server stores them: objects under the wire aliases
// with the members given, written with the project's AMF3 writer. Members are values, so a test
// can put a field of the wrong kind where the client expects another.
class RoomBuilder {
public:
    static std::string bytes(const Value& value, const ClassRegistry& classes) {
        platform::Amf3Writer writer(classes);
        writer.writeValue(value);
        return std::string(writer.bytes().begin(), writer.bytes().end());
    }

    static Value point(double x, double y) {
        return typedObject("com.kalvo.domain.P2D", {{"x", Value(x)}, {"y", Value(y)}});
    }
    static Value list(ValueList items) {
        return Value(std::static_pointer_cast<Object>(std::make_shared<platform::ArrayCollection>(std::move(items))));
    }
    static Value inventoryInfo(std::string_view sku, std::string_view uri, int32_t lineItemId = 0) {
        return typedObject("com.kalvo.domain.InventoryInfo",
                           {{"sku", text(sku)}, {"uri", text(uri)}, {"lineItemId", Value(lineItemId)}});
    }
    // A placed item container as the repository holds it under "<uri>/<facing>".
    static Value container(std::string_view uid, std::string_view attitude) {
        return typedObject("com.kalvo.domain.World2ObjectContainer",
                           {{"uid", text(uid)}, {"attitude", text(attitude)}, {"objects", list({})}});
    }
    // An object component of the older form: the containers by facing name.
    static Value component(std::vector<std::pair<std::string, Value>> byFacing) {
        auto map = makeObject();
        for (auto& [facing, value] : byFacing) map->set(Text(facing), std::move(value));
        return typedObject("com.kalvo.domain.World2ObjectComponent", {{"attitudeImplementations", Value(map)}});
    }
    // A tile object at (x, y); with a resource when one is given.
    static Value tile(double x, double y, Value resource = Value::null()) {
        std::vector<std::pair<const char*, Value>> members{{"position", point(x, y)}};
        if (!resource.isNull()) members.emplace_back("resource", std::move(resource));
        return typedObject("com.kalvo.domain.World2Tile", std::move(members));
    }
    // A repository file as the server names it: its uri and the public URL of its content.
    static Value resourceRef(std::string_view uri, std::string_view publicUrl) {
        return typedObject("com.kalvo.domain.ResourceRef", {{"uri", text(uri)}, {"publicUrl", text(publicUrl)}});
    }
    static Value tileCfg(Value info, double x, double y) {
        return typedObject("com.kalvo.domain.World2TileCfg",
                           {{"inventoryInfo", std::move(info)}, {"position", point(x, y)}});
    }
    static Value containerCfg(std::string_view uid, std::string_view attitude, Value info, double x, double y) {
        return typedObject("com.kalvo.domain.World2ObjectContainerCfg", {{"uid", text(uid)},
                                                                         {"attitude", text(attitude)},
                                                                         {"inventoryInfo", std::move(info)},
                                                                         {"position", point(x, y)},
                                                                         {"objects", list({})}});
    }
    // A room file: the room with its configuration and its walkable area.
    static Value room(ValueList tileCfgs, ValueList containerCfgs, ValueList walkableArea, Value info = Value::null()) {
        Value config = typedObject("com.kalvo.domain.World2RoomCfg", {{"backgrounds", list(std::move(tileCfgs))},
                                                                      {"objects", list(std::move(containerCfgs))}});
        return typedObject("com.kalvo.domain.World2Room", {{"config", std::move(config)},
                                                           {"walkableArea", list(std::move(walkableArea))},
                                                           {"inventoryInfo", std::move(info)}});
    }

    // A room file without objects: its walkable area, its default avatar position (none: null),
    // when given the property bundles it names, and its tiles (none by default).
    static Value plainRoom(ValueList walkableArea, Value defaultPosition = Value::null(),
                           std::optional<std::vector<std::string>> bundles = std::nullopt, ValueList tileCfgs = {}) {
        Value config = typedObject("com.kalvo.domain.World2RoomCfg",
                                   {{"backgrounds", list(std::move(tileCfgs))}, {"objects", list({})}});
        std::vector<std::pair<const char*, Value>> members{{"config", std::move(config)},
                                                           {"walkableArea", list(std::move(walkableArea))},
                                                           {"defaultAvatarPosition", std::move(defaultPosition)}};
        if (bundles) {
            ValueList names;
            for (const auto& b : *bundles) names.emplace_back(Text(b));
            members.emplace_back("bundles", list(std::move(names)));
        }
        return typedObject("com.kalvo.domain.World2Room", std::move(members));
    }
    // The corners of a rectangle, clockwise from its top left.
    static ValueList rectangle(double x, double y, double w, double h) {
        return {point(x, y), point(x + w, y), point(x + w, y + h), point(x, y + h)};
    }

private:
    static Value text(std::string_view s) { return s.empty() ? Value::null() : Value(Text(s)); }
};

}  // namespace kalvo::testing
