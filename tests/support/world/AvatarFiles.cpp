/*
 * Serves avatar animation files from a host of the test world and reads back which of them were
 * requested. Generated sets have one file for each animation and direction, while plain sets put
 * all directions of an animation into one file. Both build their pictures with addFigure and
 * publish them through serveFile under the path's "/swf/" folder, the same prefix that requests
 * looks for.
 */
#include "support/world/AvatarFiles.h"

#include <algorithm>

#include "core/avatar/AvatarSwfTag.h"
#include "platform/media/Loader.h"

namespace kalvo::testing {

namespace {

std::string filePath(const std::string& path, const std::string& file) {
    return path + "/swf/" + file + ".swf";
}

}  // namespace

AvatarFiles::AvatarFiles(TestWorld& world) : world_(world) {
    const auto hosts = world_.hosts();
    // The listener is added only when the world lacks this host, so several of these objects can
    // share one world. It must exist before directory asks for the host's port.
    if (std::find(hosts.begin(), hosts.end(), host) == hosts.end()) world_.addListener(host);
}

std::string AvatarFiles::directory(const std::string& path) const {
    return "http://" + std::string(host) + ":" + std::to_string(world_.port(host)) + path + "/swf";
}

void AvatarFiles::addFigure(AnimationFile& file, const std::string& direction) {
    // One colour per direction, so a picture tells which one shows.
    const std::size_t index =
        std::find(std::begin(kDirections), std::end(kDirections), direction) - std::begin(kDirections);
    static constexpr uint32_t kColours[] = {0xFFCC3333, 0xFF33CC33, 0xFF3333CC, 0xFFCCCC33, 0xFF33CCCC, 0xFF999999};
    // A direction not found gives an index equal to the list's length; the cap at 5 keeps the
    // lookup inside the six colours.
    const uint32_t colour = kColours[std::min<std::size_t>(index, 5)];
    // Only the first of the two frames carries the direction as its label. In a plain file the
    // third direction's label is therefore on image 4, counting from 0. The offsets centre the
    // picture across the origin, from -15 to 15, with its bottom edge at 0.
    for (int frame = 0; frame < 2; ++frame)
        file.images.push_back(
            {frame == 0 ? direction : std::string(),
             AnimationImage{.bitmap = nullptr, .color = colour, .width = 30, .height = 60, .x = -15, .y = -60}});
}

void AvatarFiles::serveFile(const std::string& path, const std::string& file, const AnimationFile& content) {
    const auto bytes = writeAnimationFile(content);
    world_.addFile(filePath(path, file), std::string(bytes.begin(), bytes.end()), platform::Loader::kMovieContentType);
}

void AvatarFiles::serveGenerated(const std::string& path, const std::vector<std::string>& animations) {
    for (const auto& animation : animations) {
        for (const char* direction : kDirections) {
            AnimationFile file;
            file.metadata.push_back({AvatarSwfTag::GENERATED_SWF, "1"});
            if (animation == "walk") file.metadata.push_back({AvatarSwfTag::IS_MOVEMENT, "1"});
            addFigure(file, direction);
            // South takes the bare animation name, such as "walk"; other directions add an
            // underscore and their name.
            serveFile(path, std::string(direction) == "south" ? animation : animation + "_" + direction, file);
        }
    }
}

void AvatarFiles::servePlain(const std::string& path, const std::vector<std::string>& animations) {
    for (const auto& animation : animations) {
        AnimationFile file;
        for (const char* direction : kDirections) addFigure(file, direction);
        serveFile(path, animation, file);
    }
}

std::vector<std::string> AvatarFiles::requests(const std::string& path) const {
    const std::string prefix = path + "/swf/";
    std::vector<std::string> out;
    for (const auto& requested : world_.fileRequests(host)) {
        // The 4 is the length of ".swf". With path "/a", "/a/swf/walk.swf" has 15 characters and a
        // 7-character prefix, leaving the 4 of "walk". The size check keeps the unsigned
        // subtraction below from wrapping on shorter requests.
        if (requested.rfind(prefix, 0) != 0 || requested.size() < prefix.size() + 4) continue;
        out.push_back(requested.substr(prefix.size(), requested.size() - prefix.size() - 4));
    }
    return out;
}

}  // namespace kalvo::testing
