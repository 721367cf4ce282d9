#pragma once

#include "framework/creatorAvatar/utils/swf/Shape3Tag.h"

namespace kalvo {

// DefineShape: as Shape3Tag, with RGB colours and byte style counts.
class Shape2Tag : public Shape3Tag {
public:
    Shape2Tag(platform::SwfTag tag, bool deepScan) : Shape3Tag(std::move(tag), deepScan, false) {}
};

}  // namespace kalvo
