#include "uikit/ClientTypeBridges.h"

#include "callproxy/TypeBridge.h"
#include "core/bridges/CoreTypeBridges.h"
#include "uikit/IManagedSound.h"
#include "uikit/IToolBar.h"
#include "uikit/IUserStreamViewMediator.h"
#include "uikit/KalvoSound.h"
#include "uikit/KalvoWindow.h"
#include "uikit/MinimizedItem.h"
#include "uikit/SoundVolumeObject.h"
#include "uikit/ToolbarItem.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/bubbles/ISimpleBubble.h"

namespace kalvo {

void registerClientTypeBridges(TypeBridges& bridges) {
    registerCoreTypeBridges(bridges);
    bridges.registerType<SoundVolumeObject>("kalvo::SoundVolumeObject");
    bridges.registerType<IManagedSound>("kalvo::IManagedSound");
    bridges.registerType<KalvoSoundDescription>("kalvo::KalvoSoundDescription");
    bridges.registerType<KalvoWindow>("kalvo::KalvoWindow");
    bridges.registerType<MinimizedItem>("kalvo::MinimizedItem");
    bridges.registerType<ToolbarItem>("kalvo::ToolbarItem");
    bridges.registerType<IUserStreamViewMediator>("kalvo::IUserStreamViewMediator");
    bridges.registerType<IToolBar>("kalvo::IToolBar");
    bridges.registerType<IBubble>("kalvo::IBubble");
    bridges.registerType<ISimpleBubble>("kalvo::ISimpleBubble");
    bridges.registerType<IMoveableCanvas>("kalvo::IMoveableCanvas");
}

}  // namespace kalvo
