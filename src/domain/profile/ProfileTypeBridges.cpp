#include "callproxy/TypeBridge.h"
#include "domain/DomainTypeBridges.h"
#include "domain/profile/IBaseProfileInfo.h"
#include "domain/profile/ICommonLinkInfo.h"
#include "domain/profile/IExternalProfileInfo.h"
#include "domain/profile/IMyProfileInfo.h"
#include "domain/profile/IOnlineStatus.h"

namespace kalvo {

// Call interfaces name the profile interfaces by forward declaration only; the bridges convert.
void registerProfileTypeBridges(TypeBridges& bridges) {
    bridges.registerType<IBaseProfileInfo>("kalvo::IBaseProfileInfo");
    bridges.registerType<IProfileInfo>("kalvo::IProfileInfo");
    bridges.registerType<IMyProfileInfo>("kalvo::IMyProfileInfo");
    bridges.registerType<IExternalProfileInfo>("kalvo::IExternalProfileInfo");
    bridges.registerType<IOnlineStatus>("kalvo::IOnlineStatus");
    bridges.registerType<ICommonLinkInfo>("kalvo::ICommonLinkInfo");
}

}  // namespace kalvo
