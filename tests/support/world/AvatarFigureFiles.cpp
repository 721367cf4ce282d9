/*
 * Writes figure meshes, textures and animations and stores each in the repository under a name
 * built from the arguments, which is returned to the caller. Meshes and single animations go
 * through meshResource to be put in their container, while archives and textures are stored as the
 * bytes their writers give.
 */
#include "support/world/AvatarFigureFiles.h"

namespace kalvo::testing {

namespace {

constexpr const char* kBase = "resource:/Test/Figures/";

std::string namingName(NodeNaming naming) {
    return naming == NodeNaming::Plain ? "plain" : "suffix";
}

std::string containerName(MeshContainer container) {
    switch (container) {
        case MeshContainer::Compressed:
            return "ch";
        case MeshContainer::Text:
            return "dae";
        case MeshContainer::Zip:
            return "zip";
    }
    // Reached only for a value outside the cases above, which then takes the same ending as Text.
    return "dae";
}

// Copies by range rather than as a C string, so zero bytes inside binary data are kept.
std::string text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::string AvatarFigureFiles::putItem(const std::string& item, MeshContainer container, NodeNaming naming, bool pet) {
    // Kind, naming and container are all part of the name, so variants of one item stay apart:
    // "hat" with the defaults becomes "resource:/Test/Figures/avatar/plain/hat.ch".
    const std::string name = std::string(kBase) + (pet ? "pet/" : "avatar/") + namingName(naming) + "/" + item + "." +
                             containerName(container);
    repository.put(name, meshResource(writeFigureItem(item, naming, pet), container));
    return name;
}

std::vector<std::string> AvatarFigureFiles::putItems(MeshContainer container, NodeNaming naming, bool pet) {
    std::vector<std::string> names;
    for (const auto& item : pet ? petItems() : avatarItems())
        names.push_back(putItem(item.name, container, naming, pet));
    return names;
}

std::string AvatarFigureFiles::putTexture(const std::string& name, int width, int height) {
    // The size is not part of the name, so textures of different sizes need different names.
    const std::string uri = std::string(kBase) + "textures/" + name + ".png";
    repository.put(uri, text(writeFigureTexture(width, height)));
    return uri;
}

std::string AvatarFigureFiles::putAnimation(const std::string& name, int keyCount,
                                            const std::optional<TableElement>& table, NodeNaming naming,
                                            MeshContainer container) {
    // Key count, table, naming and container do not show in this name; variants that must exist
    // side by side need names of their own.
    const std::string uri = std::string(kBase) + "animations/" + name;
    repository.put(uri, meshResource(writeAnimationFile(keyCount, naming, table), container, name + ".dae"));
    return uri;
}

std::string AvatarFigureFiles::putAnimationArchive(const std::string& name, int keyCount,
                                                   const std::optional<TableElement>& table, NodeNaming naming) {
    const std::string uri = std::string(kBase) + "archives/" + name + ".zip";
    repository.put(uri, text(animationArchive(writeAnimationFile(keyCount, naming, table), name + ".dae")));
    return uri;
}

std::string AvatarFigureFiles::putPetArchive(const std::string& name, NodeNaming naming) {
    // Shares the "archives/" folder with putAnimationArchive, so a pet archive and an animation
    // archive given the same name get the same resource name.
    const std::string uri = std::string(kBase) + "archives/" + name + ".zip";
    repository.put(uri, text(petArchive(naming)));
    return uri;
}

}  // namespace kalvo::testing
