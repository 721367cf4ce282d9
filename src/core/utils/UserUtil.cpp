/*
 * Takes a user's level from FameLevelTable; a double holds every uint32_t exactly, so no points
 * are rounded.
 */
#include "core/utils/UserUtil.h"

#include "domain/profile/FameLevelTable.h"

namespace kalvo {

uint32_t UserUtil::calculateLevel(uint32_t points) {
    return static_cast<uint32_t>(FameLevelTable::levelOf(static_cast<double>(points)));
}

}  // namespace kalvo
