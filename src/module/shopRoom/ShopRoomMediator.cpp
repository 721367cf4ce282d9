/*
 * Defines the constructor and destructor out of line, both defaulted.
 */
#include "module/shopRoom/ShopRoomMediator.h"

namespace kalvo {

ShopRoomMediator::ShopRoomMediator() = default;
ShopRoomMediator::~ShopRoomMediator() = default;

}  // namespace kalvo
