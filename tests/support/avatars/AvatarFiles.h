#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/AnimationFileWriter.h"
#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The operator's avatar file host in the test world: avatar directories (".../swf") holding the
// animation files the avatar clips fetch. A generated directory holds what a saved look holds,
// made by the client's animation file writer: one file per animation and direction ("walk.swf"
// for south, "walk_west.swf" ...), each with the generated flag and, for "walk", the movement
// flag. A plain directory, which that writer never makes, comes from the test writer: one file
// per animation with every direction, each direction's frames under its label.
class AvatarFiles {
public:
    static constexpr const char* host = "avatars.kalvo.test";
    static constexpr const char* kDirections[] = {"south", "southwest", "west", "northwest", "north"};

    // Adds the host's listener unless the world has it; connect the client afterwards.
    explicit AvatarFiles(TestWorld& world);
    // Serves the directories from a listener the world has already (by path, beside its other
    // files), so a world whose every listener is a service address gains no server that is not one.
    AvatarFiles(TestWorld& world, std::string existingHost);

    // The address of a directory: "http://<host>:<port>" + path + "/swf". This is what a base
    // profile's avatarDir holds.
    std::string directory(const std::string& path) const;
    // Serves the animations in the directory at path.
    void serveGenerated(const std::string& path, const std::vector<std::string>& animations);
    void servePlain(const std::string& path, const std::vector<std::string>& animations);
    // Serves a stored folder (what a save put under its base path: swf/..., thumb/...) read from
    // disk at path: each file at path + "/" + its place in the folder, with the content type the
    // storage keeps for it (thumbnails, PNG bytes, as "image/jpeg"). Throws for an empty folder.
    void serveStored(const std::string& path, const std::filesystem::path& folder);
    // Serves one file ("walk_west") of the directory as given.
    void serveFile(const std::string& path, const std::string& file, const AnimationFile& content);
    // The file names ("walk_west") asked for in the directory at path, in order of arrival.
    std::vector<std::string> requests(const std::string& path) const;

    // Two frames of a figure 30 wide and 60 high standing on the origin, in the direction's colour.
    static void addFigure(AnimationFile& file, const std::string& direction);
    static uint32_t colourOf(const std::string& direction);

private:
    TestWorld& world_;
    std::string host_;
};

}  // namespace kalvo::testing
