#pragma once

#include "framework/creatorAvatar/utils/swf/TagWithId.h"

namespace kalvo {

// DefineBitsLossless2: known by its id, written back unchanged.
class BitmapTag : public TagWithId {
public:
    using TagWithId::TagWithId;
};

}  // namespace kalvo
