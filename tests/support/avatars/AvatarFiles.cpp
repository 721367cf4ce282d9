/*
 * Puts avatar animation files into the test world under path + "/swf/" and reads back which of
 * them were asked for. The contents come from the client's own writer, from the test writer or
 * from a folder on disk, and each way ends in the world's addFile, which is given a path but no
 * host. The host matters only for the address that directory() builds and for the request log that
 * requests() filters.
 */
#include "support/avatars/AvatarFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

#include "core/avatar/AvatarSwfTag.h"
#include "framework/creatorAvatar/swfGenerator/SWFGenerator.h"
#include "framework/creatorAvatar/swfGenerator/SWFGeneratorEvent.h"
#include "framework/creatorAvatar/threeDee/AnimationFrame.h"
#include "platform/events/Event.h"
#include "platform/media/Loader.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Error.h"

namespace kalvo::testing {

namespace {

std::string filePath(const std::string& path, const std::string& file) {
    return path + "/swf/" + file + ".swf";
}

}  // namespace

// Looks before adding, so a second AvatarFiles on the same world shares the listener the first one
// made.
AvatarFiles::AvatarFiles(TestWorld& world) : world_(world), host_(host) {
    const auto hosts = world_.hosts();
    if (std::find(hosts.begin(), hosts.end(), host_) == hosts.end()) world_.addListener(host_);
}

// Never adds a listener: a name the world does not know throws here, before any file is served.
AvatarFiles::AvatarFiles(TestWorld& world, std::string existingHost) : world_(world), host_(std::move(existingHost)) {
    const auto hosts = world_.hosts();
    if (std::find(hosts.begin(), hosts.end(), host_) == hosts.end())
        throw Error(Text("avatar files: the world has no listener " + host_));
}

std::string AvatarFiles::directory(const std::string& path) const {
    return "http://" + host_ + ":" + std::to_string(world_.port(host_)) + path + "/swf";
}

// Appends to the file, so calls for several directions build up one timeline. Only the first of
// the two frames carries the label; the second has an empty one and belongs to the label before
// it. With x -15 and width 30 the figure is centred on the origin, and y -60 with height 60 puts
// its feet there.
void AvatarFiles::addFigure(AnimationFile& file, const std::string& direction) {
    const uint32_t colour = colourOf(direction);
    for (int frame = 0; frame < 2; ++frame)
        file.images.push_back(
            {frame == 0 ? direction : std::string(),
             AnimationImage{.bitmap = nullptr, .color = colour, .width = 30, .height = 60, .x = -15, .y = -60}});
}

void AvatarFiles::serveFile(const std::string& path, const std::string& file, const AnimationFile& content) {
    const auto bytes = writeAnimationFile(content);
    world_.addFile(filePath(path, file), std::string(bytes.begin(), bytes.end()), platform::Loader::kMovieContentType);
}

uint32_t AvatarFiles::colourOf(const std::string& direction) {
    // One colour per direction, so a picture tells which one shows.
    const std::size_t index =
        std::find(std::begin(kDirections), std::end(kDirections), direction) - std::begin(kDirections);
    static constexpr uint32_t kColours[] = {0xFFCC3333, 0xFF33CC33, 0xFF3333CC, 0xFFCCCC33, 0xFF33CCCC, 0xFF999999};
    return kColours[std::min<std::size_t>(index, 5)];
}

// Written as a saved look's files are: the client's animation file writer, two captured frames
// per direction of a figure 30 wide and 60 high standing on the origin (captured at twice that).
void AvatarFiles::serveGenerated(const std::string& path, const std::vector<std::string>& animations) {
    const std::vector<std::string> directions(std::begin(kDirections), std::end(kDirections));
    for (const auto& animation : animations) {
        std::vector<std::shared_ptr<AnimationFrame>> frames;
        // Ten frames in all: the five directions of the first frame, then the five of the second.
        // Halved, the rectangle is -15, -60, 30, 60, the same figure addFigure makes.
        for (int frame = 0; frame < 2; ++frame)
            for (const auto& direction : directions)
                frames.push_back(std::make_shared<AnimationFrame>(
                    Rectangle{-30, -120, 60, 120}, std::make_shared<BitmapData>(60, 120, true, colourOf(direction)),
                    true, false));
        auto frameSource = std::make_shared<platform::EventDispatcher>();
        auto writer = std::make_shared<SWFGenerator>(frameSource);
        auto written = writer->addEventListener(Text(SWFGeneratorEvent::SWF_GENERATED), [&](platform::Event& e) {
            auto& file = static_cast<SWFGeneratorEvent&>(e);
            const auto& bytes = file.byteArray->bytes();
            // South is the bare name: "walk" for south, "walk_west" for west.
            const std::string name = file.direction == "south" ? file.name : file.name + "_" + file.direction;
            world_.addFile(filePath(path, name), std::string(bytes.begin(), bytes.end()),
                           platform::Loader::kMovieContentType);
        });
        bool complete = false;
        auto done = writer->addEventListener(Text("complete"), [&](platform::Event&) { complete = true; });
        writer->generateSWF(animation, frames, directions, animation == "walk");
        // The writer goes on at display frames; these are its own.
        for (int i = 0; i < 64 && !complete; ++i)
            frameSource->dispatchEvent(std::make_shared<platform::Event>(Text(platform::Event::ENTER_FRAME)));
        if (!complete) throw Error(Text("avatar files: the writer did not finish " + animation));
    }
}

void AvatarFiles::serveStored(const std::string& path, const std::filesystem::path& folder) {
    std::size_t served = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that does not open has its fail bit set without the end bit, so it throws here
        // and is not served as an empty body.
        if (!in.good() && !in.eof()) throw Error(Text("avatar files: cannot read " + entry.path().string()));
        const std::string ext = entry.path().extension().string();
        const char* type = ext == ".swf"   ? platform::Loader::kMovieContentType
                           : ext == ".png" ? "image/jpeg"
                                           : "application/octet-stream";
        // The place in the folder is kept, with forward slashes on any platform: swf/walk.swf
        // served at "/look" becomes "/look/swf/walk.swf", the same form filePath gives.
        world_.addFile(path + "/" + std::filesystem::relative(entry.path(), folder).generic_string(), std::move(bytes),
                       type);
        ++served;
    }
    if (served == 0) throw Error(Text("avatar files: no stored files in " + folder.string()));
}

// Each file holds ten images, two per direction in the order of kDirections.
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
    for (const auto& requested : world_.fileRequests(host_)) {
        // The size check keeps the subtraction below from wrapping. With path "/a",
        // "/a/swf/walk_west.swf" has 20 characters; less 7 for the prefix and 4 for the extension,
        // 9 remain: "walk_west". A file fetched twice is listed twice.
        if (requested.rfind(prefix, 0) != 0 || requested.size() < prefix.size() + 4) continue;
        out.push_back(requested.substr(prefix.size(), requested.size() - prefix.size() - 4));
    }
    return out;
}

}  // namespace kalvo::testing
