/*
 * Turns an operation's name into a thrown Error, so that an unsupported call cannot pass
 * unnoticed.
 */
#include "framework/sharedVideo/model/VideoRoomBaseProxy.h"

#include <string>

#include "platform/value/Error.h"

namespace kalvo {

void VideoRoomBaseProxy::notImplemented(std::string_view operation) {
    throw Error("VideoRoomBaseProxy: " + std::string(operation) + " is not implemented");
}

}  // namespace kalvo
