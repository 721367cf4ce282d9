#pragma once

#include <memory>
#include <optional>

#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"

namespace kalvo {

class IUserData;

// What the kit's own controls ask of the screen around them: only what belongs to the screen and
// what controls need that are built everywhere or by name, with no builder to hand them anything.
// Features build windows, dialogs, toolbar and minimize-bar entries, profile rows, adverts and
// images everywhere, and the generic editor makes reference editors by name, so these ask one host
// instead of a copy per builder: the GUI manager, which owns the screen and its bars, sets itself
// as its runtime's kit host when it starts. A control with few builders gets its services from
// them instead (the interaction button from the action bubble, the share dialogs from the actions
// that open them). Each service is asked when it is needed, since a context may start after the
// control; empty (or null) when it is not there, or while no host is set.
class IKitHost {
public:
    virtual ~IKitHost() = default;

    // --- windows and bar entries
    // The sound effects of the toolbar's and the minimize bar's entries.
    virtual std::optional<ISoundEffect::Stub> soundEffects() const = 0;
    // The screen's windows: a pressed window comes to the front, a closed dialog leaves.
    virtual std::optional<IGuiManager::Stub> screen() const = 0;
    // The profiles a profile row opens.
    virtual std::optional<IProfile2Controller::Stub> profiles() const = 0;
    // The placeholders of an advert's address.
    virtual std::optional<IPropertyManager::Stub> properties() const = 0;

    // --- images
    // The signed-in user, whom a failed image's report names; null before sign-on.
    virtual std::shared_ptr<IUserData> ownUser() const = 0;

    // --- reference editors
    // The editor host that opens a nested editor.
    virtual std::optional<IEditorHost::Stub> editors() const = 0;
    virtual std::optional<IErrorManager::Stub> errors() const = 0;
};

namespace kit {

// The kit host of the current runtime, or null while none is set (or it has ended).
std::shared_ptr<IKitHost> host();
// Held weakly: a host that ends leaves the kit without one.
void setHost(std::weak_ptr<IKitHost> host);

// The host's services, empty (or null) without a host.
std::optional<ISoundEffect::Stub> soundEffects();
std::optional<IGuiManager::Stub> screen();
std::optional<IProfile2Controller::Stub> profiles();
std::optional<IPropertyManager::Stub> properties();
std::shared_ptr<IUserData> ownUser();
std::optional<IEditorHost::Stub> editors();
std::optional<IErrorManager::Stub> errors();

}  // namespace kit

}  // namespace kalvo
