#pragma once

#include "framework/creatorAvatar/utils/swf/Tag.h"

namespace kalvo {

// A definition tag: its body starts with the character id (UI16).
class TagWithId : public Tag {
public:
    // A body too short for the id is a SwfError.
    explicit TagWithId(platform::SwfTag tag);

    uint16_t characterId() const noexcept { return characterId_; }

private:
    uint16_t characterId_ = 0;
};

}  // namespace kalvo
