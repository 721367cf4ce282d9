/*
 * Fills the registry it is given with pairs of a C++ type and its qualified name. The core
 * registration first runs the platform and the domain registration on the same registry and then
 * adds the core's own types, so one call to it covers all three groups. Nothing is kept here
 * between calls; the registry passed in holds the whole result.
 */
#include "core/bridges/CoreTypeBridges.h"

#include "callproxy/TypeBridge.h"
#include "core/cache/IPrimeQueue.h"
#include "core/external/AppRatingCondition.h"
#include "core/external/PostStrategy.h"
#include "core/profile/PetProfileData.h"
#include "core/profile/UserProfileData.h"
#include "core/user/ViewPort.h"
#include "core/utils/ITickState.h"
#include "core/utils/TickDirection.h"
#include "domain/DomainTypeBridges.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "platform/remoting/AbstractMessage.h"
#include "platform/ui/UIComponent.h"

namespace kalvo {

// Each name is a literal written by hand beside its type, so the compiler does not notice when a
// renamed or moved class leaves its string behind.
void registerPlatformTypeBridges(TypeBridges& bridges) {
    bridges.registerType<platform::DisplayObject>("kalvo::platform::DisplayObject");
    bridges.registerType<platform::DisplayObjectContainer>("kalvo::platform::DisplayObjectContainer");
    bridges.registerType<platform::Sprite>("kalvo::platform::Sprite");
    bridges.registerType<platform::BitmapData>("kalvo::platform::BitmapData");
    bridges.registerType<platform::UIComponent>("kalvo::platform::UIComponent");
    bridges.registerType<platform::IFlexDisplayObject>("kalvo::platform::IFlexDisplayObject");
    bridges.registerType<platform::AbstractMessage>("kalvo::platform::AbstractMessage");
}

void registerCoreTypeBridges(TypeBridges& bridges) {
    // The core registration already includes the platform types, so a caller of it need not
    // register them separately.
    registerPlatformTypeBridges(bridges);
    registerDomainTypeBridges(bridges);
    bridges.registerType<AppRatingCondition>("kalvo::AppRatingCondition");
    bridges.registerType<PostStrategy>("kalvo::PostStrategy");
    bridges.registerType<ITickState>("kalvo::ITickState");
    bridges.registerType<TickDirection>("kalvo::TickDirection");
    bridges.registerType<IPrimeQueue>("kalvo::IPrimeQueue");
    bridges.registerType<UserProfileData>("kalvo::UserProfileData");
    bridges.registerType<PetProfileData>("kalvo::PetProfileData");
    bridges.registerType<ViewPort>("kalvo::ViewPort");
}

}  // namespace kalvo
