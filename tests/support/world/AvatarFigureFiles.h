#pragma once

#include <string>
#include <vector>

#include "support/AvatarFigureWriter.h"
#include "support/world/services/RepositoryService.h"

namespace kalvo::testing {

// The box figures' files in the test world's object repository, each under a resource name of
// its own below "resource:/Test/Figures/"; every function gives the name (its public URL is
// repository.publicUrlOf(name)).
struct AvatarFigureFiles {
    RepositoryService& repository;

    // One item's mesh resource in a container: "…/<pet|avatar>/<naming>/<item>.<container>".
    std::string putItem(const std::string& item, MeshContainer container = MeshContainer::Compressed,
                        NodeNaming naming = NodeNaming::Plain, bool pet = false);
    // Every item of the kind, in the order of avatarItems().
    std::vector<std::string> putItems(MeshContainer container = MeshContainer::Compressed,
                                      NodeNaming naming = NodeNaming::Plain, bool pet = false);
    // The figure's texture (writeFigureTexture), "…/textures/<name>.png".
    std::string putTexture(const std::string& name, int width = 16, int height = 16);
    // A product's animation resource as animation items carry it: "CH" and the file deflated
    // (writeAnimationFile with keyCount keys), "…/animations/<name>".
    std::string putAnimation(const std::string& name, int keyCount,
                             const std::optional<TableElement>& table = std::nullopt,
                             NodeNaming naming = NodeNaming::NodeSuffix,
                             MeshContainer container = MeshContainer::Compressed);
    // A ZIP holding an animation file of keyCount keys, as test paths and special dances name
    // them: "…/archives/<name>.zip".
    std::string putAnimationArchive(const std::string& name, int keyCount,
                                    const std::optional<TableElement>& table = std::nullopt,
                                    NodeNaming naming = NodeNaming::NodeSuffix);
    // A pet's animation archive (petArchive): "…/archives/<name>.zip".
    std::string putPetArchive(const std::string& name, NodeNaming naming = NodeNaming::NodeSuffix);
};

}  // namespace kalvo::testing
