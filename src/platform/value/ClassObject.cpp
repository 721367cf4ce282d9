/*
 * Prints a class value by its simple name, such as [class P2D].
 */
#include "platform/value/ClassObject.h"

namespace kalvo::platform {

Text ClassObject::toString() const {
    return Text("[class " + std::string(cls_->simpleName()) + "]");
}

}  // namespace kalvo::platform
