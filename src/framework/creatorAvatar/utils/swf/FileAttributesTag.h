#pragma once

#include "framework/creatorAvatar/utils/swf/Tag.h"

namespace kalvo {

// FileAttributes: marks the file as having one; forcing rewrites it only when it comes first.
class FileAttributesTag : public Tag {
public:
    using Tag::Tag;
};

}  // namespace kalvo
