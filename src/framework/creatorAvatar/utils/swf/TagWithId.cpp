/*
 * Reads the little-endian id from the body's first two bytes, which stay in data().
 */
#include "framework/creatorAvatar/utils/swf/TagWithId.h"

#include "platform/swf/SwfInput.h"

namespace kalvo {

TagWithId::TagWithId(platform::SwfTag tag) : Tag(std::move(tag)) {
    SwfInput in(data());
    characterId_ = in.u16();
}

}  // namespace kalvo
