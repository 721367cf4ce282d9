// Platform classes that call interfaces name only by forward declaration cross a call proxy
// through their type bridges; the platform cannot see the bridge registry, so they are
// registered here, where both are linked.
#include "callproxy/TypeBridge.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "platform/remoting/AbstractMessage.h"
#include "platform/ui/UIComponent.h"

namespace kalvo {

namespace {

const bool registered = [] {
    TypeBridges::registerType<platform::DisplayObject>("kalvo::platform::DisplayObject");
    TypeBridges::registerType<platform::DisplayObjectContainer>("kalvo::platform::DisplayObjectContainer");
    TypeBridges::registerType<platform::Sprite>("kalvo::platform::Sprite");
    TypeBridges::registerType<platform::BitmapData>("kalvo::platform::BitmapData");
    TypeBridges::registerType<platform::UIComponent>("kalvo::platform::UIComponent");
    TypeBridges::registerType<platform::AbstractMessage>("kalvo::platform::AbstractMessage");
    return true;
}();

}  // namespace

// A handle on this file for builds that link the core statically (unreferenced files are dropped there).
bool platformTypeBridgesRegistered() { return registered; }

}  // namespace kalvo
