#pragma once

#include <string_view>

namespace kalvo {

// Whether the animations of an avatar's look directory come one file per direction, as learnt from
// the files that this runtime's avatar clips have loaded. Such a look can face any way while it
// dances or waves; a look with one file for all directions cannot.
bool avatarDirHasSeparateDirectionFiles(std::string_view avatarDir);

}  // namespace kalvo
