/*
 * Builds the two buttons of a confirmation box and turns their clicks into the layer's own confirm
 * and cancel events.
 */
#include "module/groups/view/ConfirmWarningLayer.h"

#include "module/groups/Groups.texts.h"
#include "platform/display/MouseEvent.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo::groups {

ConfirmWarningLayer::ConfirmWarningLayer() : GroupMessageBox(0.9) {
    setBundle(Text("groups"));
    setImageSource(Value(Text("com.kalvo.uikit.assets::InfoButton")));
    auto yes = std::make_shared<platform::Button>();
    yes->setName(Text("confirmButton"));
    yes->setLabel(texts::groups::Group_OkButton());
    auto no = std::make_shared<platform::Button>();
    no->setName(Text("cancelButton"));
    no->setLabel(texts::groups::Group_CancelButton());
    // The order is fixed: confirmButton() reads index 0 and cancelButton() index 1.
    buttons_ = {yes, no};
    // On its own buttons: they live and die with the layer.
    listening_.push_back(yes->addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event&) {
        // The data are read at the click, so a value given to setAdditionalData after construction
        // is the one sent.
        auto data = makeObject();
        data->set(Text("additionalData"), additionalData_);
        dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(CONFIRM), Value(data)));
    }));
    listening_.push_back(no->addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event&) {
        dispatchEvent(std::make_shared<platform::Event>(Text(CANCEL)));
    }));
}

}  // namespace kalvo::groups
