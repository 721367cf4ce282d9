/*
 * Enters the own, general and external profile interfaces, the online status and the common links
 * into the caller's bridge table.
 */
#include "callproxy/TypeBridge.h"
#include "domain/DomainTypeBridges.h"
#include "domain/profile/BaseProfile.api.h"
#include "domain/profile/CommonLinkInfo.api.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/ProfileInfo.api.h"

namespace kalvo {

// Call interfaces name the profile interfaces by forward declaration only; the bridges convert.
void registerProfileTypeBridges(TypeBridges& bridges) {
    // Each name is plain text that the compiler does not compare with the template argument, so
    // renaming an interface means changing both.
    bridges.registerType<IBaseProfileInfo>("kalvo::IBaseProfileInfo");
    bridges.registerType<IProfileInfo>("kalvo::IProfileInfo");
    bridges.registerType<IMyProfileInfo>("kalvo::IMyProfileInfo");
    bridges.registerType<IExternalProfileInfo>("kalvo::IExternalProfileInfo");
    bridges.registerType<IOnlineStatus>("kalvo::IOnlineStatus");
    bridges.registerType<ICommonLinkInfo>("kalvo::ICommonLinkInfo");
}

}  // namespace kalvo
