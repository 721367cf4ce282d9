/*
 * Fills the click-counter dialogs from the properties of the object they are shown for and passes
 * their closing on to the code that showed them. The constructor fixes which properties supply
 * title and text; setModel() reads them once, so a later change of a property shows only after
 * another setModel(). The derived dialogs differ in those names, and the accelerate dialog also
 * raises an event when confirmed.
 */
#include "module/world2/persistence/mav/MAVModalDialogBase.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "platform/events/Event.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

MAVModalDialogBase::MAVModalDialogBase(std::string_view name, std::string_view titleProperty,
                                       std::string_view textProperty)
    : titleProperty_(titleProperty), textProperty_(textProperty) {
    setAutomationName(Text(name));
    setShowMinimizeButton(false);
    setShowMaximizeButton(false);
}

MAVModalDialogBase::~MAVModalDialogBase() = default;

void MAVModalDialogBase::setModel(std::shared_ptr<World2PersistableObject> model) {
    model_ = std::move(model);
    // An empty property name, as both virality dialogs pass, leaves the window's title untouched.
    if (!titleProperty_.empty()) setTitle(property(titleProperty_));
    text_ = property(textProperty_);
    // Registered with the first model only; a second setModel() would otherwise make close() run
    // twice for one click.
    if (!closeEvent_.active()) {
        closeEvent_ = addEventListener(Text(platform::TitleWindow::CLOSE), weakly(this, &MAVModalDialogBase::close));
    }
}

// A missing model, property set or property and a null value all give an empty text, so callers
// need no check.
Text MAVModalDialogBase::property(std::string_view name) const {
    auto properties = model_ ? model_->properties() : nullptr;
    if (!properties || !properties->has(name)) return Text("");
    const Value v = properties->get(name);
    return v.isNullish() ? Text("") : platform::toDisplayText(v);
}

// The dialog does not remove itself: with no close action set, nothing happens here.
void MAVModalDialogBase::close() {
    auto self = std::dynamic_pointer_cast<platform::IFlexDisplayObject>(shared_from_this());
    if (onClose_) onClose_(self);
}

AccelerateModalDialog::AccelerateModalDialog()
    : MAVModalDialogBase("AccelerateModalDialog", "mavAccelTitle", "mavAccelText") {}

void AccelerateModalDialog::confirm() {
    dispatchEvent(std::make_shared<Event>(Text(DO_ACCELERATED_ACTION)));
}

ViralityStandardModalDialog::ViralityStandardModalDialog()
    : MAVModalDialogBase("ViralityStandardModalDialog", "", "mavViralityText") {}

ViralityPartnerModalDialog::ViralityPartnerModalDialog()
    : MAVModalDialogBase("ViralityPartnerModalDialog", "", "mavViralityText") {}

}  // namespace kalvo
