/*
 * Adds the OK button to buttons_ and turns its click into a CONFIRM event. confirmButton() returns
 * the front of buttons_, so a button pushed before this one would be handed out in its place.
 */
#include "module/groups/view/InviteUserModalDialogComponent.h"

#include "module/groups/Groups.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/resources/ResourceManager.h"

namespace kalvo::groups {

InviteUserModalDialogComponent::InviteUserModalDialogComponent() : GroupMessageBox(0) {
    auto ok = std::make_shared<platform::Button>();
    ok->setName(Text("confirmButton"));
    ok->setLabel(texts::groups::Group_OkButton());
    buttons_.push_back(ok);
    // On its own button: it lives and dies with the dialog.
    listening_.push_back(ok->addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event&) {
        dispatchEvent(std::make_shared<platform::Event>(Text(CONFIRM)));
    }));
}

}  // namespace kalvo::groups
