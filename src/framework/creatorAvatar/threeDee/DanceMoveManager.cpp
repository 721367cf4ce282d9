/*
 * Maps a style slot's index to its dance move in a table that starts empty.
 */
#include "framework/creatorAvatar/threeDee/DanceMoveManager.h"

#include "platform/value/PerRuntime.h"

namespace kalvo {

DanceMoveManager& DanceMoveManager::getInstance() {
    return platform::perRuntime<DanceMoveManager>();
}

DanceMovePtr DanceMoveManager::getSpecialDanceMove(int32_t styleIndex) const {
    const auto found = moves_.find(styleIndex);
    return found == moves_.end() ? nullptr : found->second;
}

void DanceMoveManager::setSpecialDanceMove(int32_t styleIndex, DanceMovePtr move) {
    // A null move clears the slot instead of being stored, so the table holds no null entries
    // through this method.
    if (move)
        moves_[styleIndex] = std::move(move);
    else
        moves_.erase(styleIndex);
}

}  // namespace kalvo
