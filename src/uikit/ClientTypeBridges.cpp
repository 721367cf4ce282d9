/*
 * Registers the core's type bridges and then the UI kit's with the table it is given, pairing each
 * C++ type with a name string.
 */
#include "uikit/ClientTypeBridges.h"

#include "callproxy/TypeBridge.h"
#include "core/bridges/CoreTypeBridges.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/bubbles/ISimpleBubble.h"
#include "uikit/controller/IUserStreamViewMediator.h"
#include "uikit/view/controls/MinimizedItem.h"
#include "uikit/view/sound/IManagedSound.h"
#include "uikit/view/sound/KalvoSound.h"
#include "uikit/view/sound/SoundVolumeObject.h"
#include "uikit/view/toolbar/IToolBar.h"
#include "uikit/view/toolbar/ToolbarItem.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

void registerClientTypeBridges(TypeBridges& bridges) {
    // Nothing here remembers an earlier call, so calling this again with the same table repeats
    // the registrations.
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
    // No include above is named after this type; its declaration arrives through one of the
    // others, so removing an include that seems unused can break this line.
    bridges.registerType<IMoveableCanvas>("kalvo::IMoveableCanvas");
}

}  // namespace kalvo
