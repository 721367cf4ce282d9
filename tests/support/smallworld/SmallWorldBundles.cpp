#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/ui/resources/PropertiesFile.h"
#include "support/smallworld/SmallWorld.h"

// The small world's locale bundles, read from the data files in bundles/.
namespace kalvo::testing {

namespace {

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("small world: cannot read the locale bundle file " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// The bundles in the order bundles.txt lists them (one name a line, "#" starting a comment line),
// each from "<name>.properties" beside it, in the format the client reads. A listed bundle without
// its file, or a file that is not listed, is refused: either would silently drop texts.
std::vector<PlantedRoom::Bundle> SmallWorld::readLocaleBundles(const std::string& where) {
    const std::filesystem::path folder(where);
    std::vector<PlantedRoom::Bundle> bundles;
    std::set<std::string> listed;
    std::istringstream list(readText(folder / "bundles.txt"));
    for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        listed.insert(line);
        bundles.push_back({line, PropertiesFile::parse(readText(folder / (line + ".properties")))});
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".properties" && !listed.contains(entry.path().stem().string()))
            throw std::runtime_error("small world: the locale bundle file " + entry.path().string() +
                                     " is not listed in bundles.txt");
    return bundles;
}

const std::vector<PlantedRoom::Bundle>& SmallWorld::localeBundles() {
    static const std::vector<PlantedRoom::Bundle> bundles = readLocaleBundles(KALVO_SMALLWORLD_BUNDLES);
    return bundles;
}

}  // namespace kalvo::testing
