/*
 * Reads a room written as JSON and plants it on the test servers. parseRoomDescription checks each
 * value through Reader and throws RoomDescriptionError at the first bad one, so a returned
 * description has its defaults filled in. plantRoomDescription then stores the pictures, tile
 * objects and item containers, gathers the configuration entries that point at them, and hands the
 * finished room file to plantRoom. The described...Uri functions give the names used for storing,
 * so a test can ask for the same ones.
 */
#include "support/world/RoomDescription.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/world/RoomBuilder.h"
#include "support/world/services/RepositoryService.h"

namespace kalvo::testing {

namespace {

using nlohmann::json;

// The line of a byte offset: 1 plus the line breaks before it.
std::size_t lineOf(std::string_view text, std::size_t byte) {
    // The parser can report an offset just past the end when the text breaks off, so it is cut to
    // the text's size before counting.
    const std::size_t end = std::min(byte, text.size());
    return 1 +
           static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

// Reads one JSON value; failures name where in the document they are.
class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}

    // Not returning lets the readers below end in a call to fail without a value to return. A
    // message reads like "room.json: tiles[0].width: a number was expected".
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw RoomDescriptionError(source_ + ": " + where + ": " + what);
    }

    double number(const json& j, const std::string& where) const {
        if (!j.is_number()) fail(where, "a number was expected");
        const double v = j.get<double>();
        if (!std::isfinite(v)) fail(where, "a finite number was expected");
        return v;
    }
    // A picture side: a whole number 1 .. 8191.
    int side(const json& j, const std::string& where) const {
        // The checks run on the double, before the cast: 20.0 passes as 20, while 20.5, 0 and 8192
        // are refused.
        const double v = number(j, where);
        if (v != std::floor(v) || v < 1 || v > 8191) fail(where, "a whole number from 1 to 8191 was expected");
        return static_cast<int>(v);
    }
    uint32_t color(const json& j, const std::string& where) const {
        // Takes a JSON integer without a sign; negative and fractional numbers fall through to the
        // failure. 16711680 and "#FF0000" give the same colour.
        if (j.is_number_unsigned() && j.get<uint64_t>() <= 0xFFFFFF) return static_cast<uint32_t>(j.get<uint64_t>());
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            // Length and digits are checked first because stoul alone would accept a sign or
            // leading blanks and stop quietly at the first other character.
            if (s.size() == 7 && s[0] == '#' && std::all_of(s.begin() + 1, s.end(), [](char c) {
                    return std::isxdigit(static_cast<unsigned char>(c));
                }))
                return static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16));
        }
        fail(where, "a colour \"#RRGGBB\" or a number up to 0xFFFFFF was expected");
    }
    std::pair<double, double> point(const json& j, const std::string& where) const {
        // The array form needs exactly two elements, while the object form may carry further
        // members. The index or member is added to the place, so a bad second coordinate is
        // reported as "defaultPosition[1]".
        if (j.is_array() && j.size() == 2) return {number(j[0], where + "[0]"), number(j[1], where + "[1]")};
        if (j.is_object() && j.contains("x") && j.contains("y"))
            return {number(j["x"], where + ".x"), number(j["y"], where + ".y")};
        fail(where, "a point [x, y] or {\"x\": .., \"y\": ..} was expected");
    }
    const json& required(const json& j, const char* key, const std::string& where) const {
        // The check must come before the lookup: indexing a const JSON object with a key it lacks
        // is undefined. The result refers into the document, which must outlive it.
        if (!j.contains(key)) fail(where, std::string("\"") + key + "\" is missing");
        return j[key];
    }
    const json& list(const json& j, const char* key) const {
        // Static because a reference to it is returned. A missing list counts as empty, but a key
        // that is present with null is refused.
        static const json empty = json::array();
        if (!j.contains(key)) return empty;
        if (!j[key].is_array()) fail(key, "a list was expected");
        return j[key];
    }

private:
    std::string source_;
};

std::string text(const json& j, const Reader& r, const std::string& where) {
    if (!j.is_string() || j.get<std::string>().empty()) r.fail(where, "a non-empty text was expected");
    return j.get<std::string>();
}

// Repository names are built from the room id and the uid: both must stay one path segment.
bool safeSegment(std::string_view s) {
    // "room-1" passes; "a/b", "a.b" and the empty text do not. The cast is needed because isalnum
    // is undefined for negative char values.
    return !s.empty() && s != "." && s != ".." && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

std::string basePath(const RoomDescription& room) {
    // Has no slash at the end; the functions that build names from it add their own, as in
    // "/Catalog/Planted/R1" + "/Tile0".
    return "/Catalog/Planted/" + room.isrn;
}

Value p2d(double x, double y) {
    return RoomBuilder::point(x, y);
}

Value pointList(const std::vector<std::pair<double, double>>& points) {
    ValueList items;
    for (const auto& [x, y] : points) items.push_back(p2d(x, y));
    return RoomBuilder::list(std::move(items));
}

Value reference(RepositoryService& repository, const std::string& uri) {
    return typedObject("com.kalvo.domain.ResourceRef",
                       {{"uri", Value(Text(uri))}, {"publicUrl", Value(Text(repository.publicUrlOf(uri)))}});
}

}  // namespace

RoomDescription parseRoomDescription(std::string_view text_, std::string_view source, std::string_view defaultIsrn) {
    const Reader r{std::string(source)};
    json doc;
    try {
        doc = json::parse(text_.begin(), text_.end());
    } catch (const json::parse_error& e) {
        const std::string what = e.what();
        // The library's message after its "[json.exception.parse_error.101] parse error at ...: ".
        const auto colon = what.find(": ");
        // Syntax errors name a line, as in "room.json:3: not JSON: ...", whereas later failures
        // name a member. Cutting at the first ": " alone keeps any further colons of the library's
        // message.
        throw RoomDescriptionError(std::string(source) + ":" + std::to_string(lineOf(text_, e.byte)) +
                                   ": not JSON: " + (colon == std::string::npos ? what : what.substr(colon + 2)));
    }
    if (!doc.is_object()) r.fail("the document", "an object was expected");

    RoomDescription room;
    // The caller's default passes through the same segment check as a given isrn, so an empty
    // default fails for a document without one.
    room.isrn = doc.contains("isrn") ? text(doc["isrn"], r, "isrn") : std::string(defaultIsrn);
    if (!safeSegment(room.isrn)) r.fail("isrn", "letters, digits, '-' and '_' only");
    if (doc.contains("name")) room.name = text(doc["name"], r, "name");
    // A missing size becomes 0, which plantRoomDescription takes as "not given" when it lays out
    // the walkable area.
    auto size = [&](const char* key) -> uint32_t {
        if (!doc.contains(key)) return 0;
        const double v = r.number(doc[key], key);
        if (v != std::floor(v) || v < 0 || v > 100000) r.fail(key, "a whole number from 0 to 100000 was expected");
        return static_cast<uint32_t>(v);
    };
    room.width = size("width");
    room.height = size("height");
    if (doc.contains("defaultPosition")) room.defaultPosition = r.point(doc["defaultPosition"], "defaultPosition");

    // The order of the list is kept, and a tile's index later becomes part of its repository
    // names, so reordering tiles in a document renames them.
    const json& tiles = r.list(doc, "tiles");
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const std::string at = "tiles[" + std::to_string(i) + "]";
        const json& t = tiles[i];
        if (!t.is_object()) r.fail(at, "an object was expected");
        RoomDescription::Tile tile;
        // A tile may leave out its place and then lies at 0 on that axis; an object below must
        // state both coordinates.
        tile.x = t.contains("x") ? r.number(t["x"], at + ".x") : 0;
        tile.y = t.contains("y") ? r.number(t["y"], at + ".y") : 0;
        tile.width = r.side(r.required(t, "width", at), at + ".width");
        tile.height = r.side(r.required(t, "height", at), at + ".height");
        tile.color = r.color(r.required(t, "color", at), at + ".color");
        room.tiles.push_back(tile);
    }
    const json& objects = r.list(doc, "objects");
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const std::string at = "objects[" + std::to_string(i) + "]";
        const json& o = objects[i];
        if (!o.is_object()) r.fail(at, "an object was expected");
        RoomDescription::Item item;
        // The default counts from 0 over the whole list, so a third object without a uid becomes
        // "ITEM2", even if the others have uids of their own.
        item.uid = o.contains("uid") ? text(o["uid"], r, at + ".uid") : "ITEM" + std::to_string(i);
        if (!safeSegment(item.uid)) r.fail(at + ".uid", "letters, digits, '-' and '_' only");
        // The uid names the item's picture and container, so two equal ones would share repository
        // names. Defaults are compared as well: an explicit "ITEM1" on the first object clashes
        // with a second object that has none.
        for (const auto& other : room.objects)
            if (other.uid == item.uid) r.fail(at + ".uid", "\"" + item.uid + "\" is used twice");
        item.x = r.number(r.required(o, "x", at), at + ".x");
        item.y = r.number(r.required(o, "y", at), at + ".y");
        item.width = r.side(r.required(o, "width", at), at + ".width");
        item.height = r.side(r.required(o, "height", at), at + ".height");
        item.color = r.color(r.required(o, "color", at), at + ".color");
        if (o.contains("frontier")) {
            const json& f = o["frontier"];
            // The size is checked before any point is read, so an empty list is an error and does
            // not bring in the default.
            if (!f.is_array() || f.size() < 2) r.fail(at + ".frontier", "a list of two or more points was expected");
            for (std::size_t k = 0; k < f.size(); ++k)
                item.frontier.push_back(r.point(f[k], at + ".frontier[" + std::to_string(k) + "]"));
        } else {
            // The default is a line as wide as the picture through the object's place: width 30
            // gives (-15, 0) to (15, 0).
            item.frontier = {{-item.width / 2.0, 0}, {item.width / 2.0, 0}};
        }
        if (o.contains("sku")) item.sku = text(o["sku"], r, at + ".sku");
        if (o.contains("lineItemId")) {
            const double id = r.number(o["lineItemId"], at + ".lineItemId");
            // The range is tested before the cast because converting a double that does not fit an
            // int32_t is undefined. The test is symmetric, so -2147483648 is refused too.
            if (id != std::floor(id) || std::fabs(id) > 2147483647)
                r.fail(at + ".lineItemId", "a whole number of 32 bits was expected");
            item.lineItemId = static_cast<int32_t>(id);
        }
        room.objects.push_back(std::move(item));
    }
    return room;
}

RoomDescription readRoomDescription(const std::string& path, std::string_view defaultIsrn) {
    // Binary mode keeps the bytes as they are on disk. The path doubles as the source named in
    // error messages.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RoomDescriptionError(path + ": cannot be read");
    std::ostringstream content;
    content << in.rdbuf();
    return parseRoomDescription(content.str(), path, defaultIsrn);
}

std::string describedTileUri(const RoomDescription& room, std::size_t index) {
    return "object:" + basePath(room) + "/Tile" + std::to_string(index);
}
std::string describedTilePictureUri(const RoomDescription& room, std::size_t index) {
    return "resource:" + basePath(room) + "/Tile" + std::to_string(index) + ".png";
}
std::string describedItemUri(const RoomDescription& room, const RoomDescription::Item& item) {
    // This is the item's name without a facing. The room file refers to it in this form, while the
    // container itself is stored one segment deeper, under "/SE".
    return "object:" + basePath(room) + "/Item_" + item.uid;
}
std::string describedItemPictureUri(const RoomDescription& room, const RoomDescription::Item& item) {
    return "resource:" + basePath(room) + "/Item_" + item.uid + ".png";
}

void plantRoomDescription(TestWorld& world, RoomManagementService& rooms, RepositoryService& repository,
                          const RoomDescription& room) {
    ValueList tileCfgs;
    for (std::size_t i = 0; i < room.tiles.size(); ++i) {
        const auto& t = room.tiles[i];
        const std::string picture = describedTilePictureUri(room, i);
        // The picture is stored first, then the tile object that refers to it, then the entry that
        // refers to the tile object by its URI.
        repository.putPicture(picture, t.width, t.height, t.color);
        const std::string uri = describedTileUri(room, i);
        repository.put(
            uri,
            RoomBuilder::bytes(typedObject("com.kalvo.domain.World2Tile",
                                           {{"resource", reference(repository, picture)}, {"position", p2d(t.x, t.y)}}),
                               world.classes()));
        // RoomBuilder writes the empty sku as null. The tile's place goes into both the stored
        // object and this entry; keep the two equal.
        tileCfgs.push_back(RoomBuilder::tileCfg(RoomBuilder::inventoryInfo("", uri), t.x, t.y));
    }
    ValueList containerCfgs;
    for (const auto& item : room.objects) {
        const std::string picture = describedItemPictureUri(room, item);
        repository.putPicture(picture, item.width, item.height, item.color);
        // The rectangle stands on the object's place: its bottom centre.
        Value part = typedObject(
            "com.kalvo.domain.World2Part",
            {{"resource", reference(repository, picture)}, {"offset", p2d(-item.width / 2.0, -double(item.height))}});
        // The object stays at (0, 0) because its container carries the item's place; the part's
        // offset and the frontier are measured from that point. A 30 x 60 picture has the offset
        // (-15, -60).
        Value object = typedObject("com.kalvo.domain.World2Object", {{"uid", Value(Text(item.uid))},
                                                                     {"type", Value(Text("Object"))},
                                                                     {"position", p2d(0, 0)},
                                                                     {"children", RoomBuilder::list({part})},
                                                                     {"frontier", pointList(item.frontier)}});
        const std::string uri = describedItemUri(room, item);
        // Items have this one facing. The URI's suffix, the container's attitude and the attitude
        // in the configuration entry below all say "SE" and must change together.
        repository.put(uri + "/SE", RoomBuilder::bytes(typedObject("com.kalvo.domain.World2ObjectContainer",
                                                                   {{"uid", Value(Text(item.uid))},
                                                                    {"attitude", Value(Text("SE"))},
                                                                    {"position", p2d(item.x, item.y)},
                                                                    {"objects", RoomBuilder::list({object})}}),
                                                       world.classes()));
        containerCfgs.push_back(RoomBuilder::containerCfg(
            item.uid, "SE", RoomBuilder::inventoryInfo(item.sku, uri, item.lineItemId), item.x, item.y));
    }
    // Each side falls back separately: a width of 800 without a height gives an area of 800 x 400.
    // The file's "w" and "h" below still hold the sizes as described, 0 included.
    const ValueList walkable =
        RoomBuilder::rectangle(0, 0, room.width > 0 ? room.width : 600, room.height > 0 ? room.height : 400);
    Value config = typedObject("com.kalvo.domain.World2RoomCfg", {{"backgrounds", RoomBuilder::list(tileCfgs)},
                                                                  {"objects", RoomBuilder::list(containerCfgs)}});
    Value file = typedObject(
        "com.kalvo.domain.World2Room",
        {{"config", std::move(config)},
         {"w", Value(int32_t(room.width))},
         {"h", Value(int32_t(room.height))},
         {"walkableArea", RoomBuilder::list(walkable)},
         {"defaultAvatarPosition",
          room.defaultPosition ? p2d(room.defaultPosition->first, room.defaultPosition->second) : Value::null()}});
    // With its file set, plantRoom stores that file as it is and builds no plain room. The planted
    // room's own tiles and bundles stay empty, since the tiles were stored above and no bundles
    // are described.
    PlantedRoom planted;
    planted.info = {.isrn = room.isrn, .name = room.name, .worldId = 1};
    planted.file = std::move(file);
    plantRoom(world, rooms, repository, planted);
}

}  // namespace kalvo::testing
