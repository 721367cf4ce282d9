// Makes the built-in animation archives from the skeleton description:
//   avatar_animations <skeleton.xml> <output folder>
// writes "<sex>_<action>.zip" for both sexes and every action, each a ZIP whose one entry is the
// action's COLLADA animation file.
#include <zip.h>

#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "avatarAnimations/AvatarSkeleton.h"

namespace {

using namespace kalvo::avatarassets;

bool writeArchive(const std::string& path, const std::string& entry, const std::string& content) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return false;
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    const zip_int64_t index = source ? zip_file_add(archive, entry.c_str(), source, ZIP_FL_OVERWRITE) : -1;
    if (index < 0) {
        zip_source_free(source);
        zip_discard(archive);
        return false;
    }
    // A fixed time keeps the archives the same from build to build.
    zip_file_set_mtime(archive, zip_uint64_t(index), time_t(315532800), 0);
    return zip_close(archive) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: avatar_animations <skeleton.xml> <output folder>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        std::cerr << "avatar_animations: cannot read " << argv[1] << "\n";
        return 1;
    }
    try {
        const Skeleton skeleton = Skeleton::parse(text.str());
        for (const char* sex : {"female", "male"})
            for (const auto& action : skeleton.actions) {
                const std::string path = std::string(argv[2]) + "/" + sex + "_" + action.name + ".zip";
                const std::string entry = std::string(sex) + "_" + action.archive + ".dae";
                if (!writeArchive(path, entry, writeActionFile(skeleton, action, NodeNaming::NodeSuffix))) {
                    std::cerr << "avatar_animations: cannot write " << path << "\n";
                    return 1;
                }
            }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
