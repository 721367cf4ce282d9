#include "framework/shop/view/ConfirmInfoLayer.h"

#include "platform/display/MouseEvent.h"
#include "runtime/events/KalvoVMEvent.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo {

ConfirmInfoLayer::ConfirmInfoLayer() = default;
ConfirmInfoLayer::~ConfirmInfoLayer() = default;

void ConfirmInfoLayer::createChildren() {
    VBox::createChildren();
    message_ = std::make_shared<platform::Label>();
    buttonBar_ = std::make_shared<platform::HBox>();
    addChild(message_);
    addChild(buttonBar_);
    for (std::size_t i = 0; i < buttons_.size(); ++i) buttonBar_->addChild(buttons_[i]);
    refreshTexts();
}

void ConfirmInfoLayer::setResourceBundleName(Text name) {
    resourceBundleName_ = std::move(name);
    refreshTexts();
}

void ConfirmInfoLayer::setMessageResource(Text key) {
    messageResource_ = std::move(key);
    refreshTexts();
}

void ConfirmInfoLayer::addButton(Text key, Handler handler, Text bundle) {
    entries_.push_back({std::move(key), std::move(bundle), std::move(handler)});
    auto button = std::make_shared<platform::Button>();
    const std::size_t index = buttons_.size();
    buttons_.push_back(button);
    clicks_.push_back(button->addEventListener(Text(platform::MouseEvent::CLICK),
                                               [this, index](platform::Event&) { pressed(index); }));
    if (buttonBar_) buttonBar_->addChild(button);
    refreshTexts();
}

void ConfirmInfoLayer::refreshTexts() {
    if (message_) message_->setText(localeText(resourceBundleName_.view(), messageResource_.view()));
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Text& bundle = entries_[i].bundle.empty() ? resourceBundleName_ : entries_[i].bundle;
        buttons_[i]->setLabel(localeText(bundle.view(), entries_[i].key.view()));
    }
}

bool ConfirmInfoLayer::pressButton(std::string_view key) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].key.view() != key) continue;
        pressed(i);
        return true;
    }
    return false;
}

void ConfirmInfoLayer::pressed(std::size_t index) {
    if (index >= entries_.size() || !entries_[index].handler) return;
    auto data = makeObject();
    data->set(Text("overlay"), Value(std::static_pointer_cast<Object>(shared_from_this())));
    KalvoVMDataEvent event(Text("confirmInfoLayerButton"), Value(data));
    // The handler may remove the layer and drop its buttons: call a copy.
    const Handler handler = entries_[index].handler;
    handler(event);
}

}  // namespace kalvo
