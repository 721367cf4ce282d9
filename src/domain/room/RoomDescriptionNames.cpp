/*
 * Derives display names from room ids and resource names from base paths, using nothing but the
 * arguments. A room id is cut at its third dash: what stands before it is the template's id, what
 * follows is the clone's instance number. cloneDisplayName relies on instanceNumber to tell clones
 * from other rooms before it fills in the template name.
 */
#include "domain/room/RoomDescriptionNames.h"

#include <limits>
#include <string>

#include "domain/room/RoomDescriptions.gen.h"
#include "platform/util/ParseNumber.h"

namespace kalvo {

namespace {

// The search goes on behind the inserted text, so a replacement that itself contains the searched
// text is not replaced again and the loop ends. The searched text must not be empty.
void replaceAll(std::string& s, std::string_view what, std::string_view with) {
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

// The offset of the third "-", or npos.
std::size_t thirdDash(std::string_view isrn) {
    std::size_t at = std::string_view::npos;
    for (int i = 0; i < 3; ++i) {
        // The first search starts at 0, later ones just behind the previous dash; "a-b-c-4" gives
        // offset 5.
        at = isrn.find('-', at == std::string_view::npos ? 0 : at + 1);
        if (at == std::string_view::npos) return at;
    }
    return at;
}

}  // namespace

std::optional<int64_t> RoomDescriptionNames::instanceNumber(std::string_view isrn) {
    const std::size_t dash = thirdDash(isrn);
    if (dash == std::string_view::npos) return std::nullopt;
    const auto n = parseInteger<int64_t>(isrn.substr(dash + 1));
    // The part after the third dash may itself start with a minus sign, so negative numbers are
    // ruled out here.
    if (!n || *n < 0) return std::nullopt;
    return n;
}

Text RoomDescriptionNames::templateIsrn(std::string_view isrn) {
    const std::size_t dash = thirdDash(isrn);
    return Text(dash == std::string_view::npos ? isrn : isrn.substr(0, dash));
}

Text RoomDescriptionNames::cloneDisplayName(const Text& name, const Text& templateName, std::string_view isrn,
                                            std::string_view regionWord) {
    const auto instance = instanceNumber(isrn);
    if (!instance || templateName.empty()) return name;
    std::string shown = templateName.str();
    replaceAll(shown, "%1$s", regionWord);
    // An instance number was found above, so the third dash exists and the offset is valid. "%1$s
    // Cafe %2$s" with the region word "North" and the id "a-b-c-4" becomes "North Cafe 5".
    replaceAll(shown, "%2$s", shownInstanceNumber(isrn.substr(thirdDash(isrn) + 1)));
    return Text(shown);
}

std::string RoomDescriptionNames::shownInstanceNumber(std::string_view digits) {
    const auto n = parseInteger<uint64_t>(digits);
    // Adding one to the largest value would wrap round to 0, so that value is shown unchanged.
    if (!n || *n == std::numeric_limits<uint64_t>::max()) return std::string(digits);
    return std::to_string(*n + 1);
}

Text RoomDescriptionNames::picture(std::string_view roomBasePath, std::string_view pictureName) {
    return Text("resource:" + std::string(roomBasePath) + "/" + std::string(pictureName));
}

Text RoomDescriptionNames::roomFile(std::string_view roomBasePath) {
    return Text("object:" + std::string(roomBasePath) + "/" + std::string(ServerRoomDescription::OBJ_ROOM));
}

Text RoomDescriptionNames::templatePicture(std::string_view sku) {
    return Text("resource:/RoomTemplates/Preview/" + std::string(sku));
}

Text RoomDescriptionNames::shownPicture(const PlainRoomDescription& room, std::string_view pictureName) {
    if (room.version() == "0") return templatePicture(room.sku());
    return picture(room.roomBasePath(), pictureName);
}

}  // namespace kalvo
