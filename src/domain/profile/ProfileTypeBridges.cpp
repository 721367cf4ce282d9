#include "callproxy/TypeBridge.h"
#include "domain/profile/BaseProfile.api.h"
#include "domain/profile/CommonLinkInfo.api.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/ProfileInfo.api.h"

namespace kalvo {

namespace {

// Call interfaces name the profile interfaces by forward declaration only; the bridges convert.
[[maybe_unused]] const bool kBridgesRegistered =
    (TypeBridges::registerType<IBaseProfileInfo>("kalvo::IBaseProfileInfo"),
     TypeBridges::registerType<IProfileInfo>("kalvo::IProfileInfo"),
     TypeBridges::registerType<IMyProfileInfo>("kalvo::IMyProfileInfo"),
     TypeBridges::registerType<IExternalProfileInfo>("kalvo::IExternalProfileInfo"),
     TypeBridges::registerType<IOnlineStatus>("kalvo::IOnlineStatus"),
     TypeBridges::registerType<ICommonLinkInfo>("kalvo::ICommonLinkInfo"), true);

}  // namespace

}  // namespace kalvo
