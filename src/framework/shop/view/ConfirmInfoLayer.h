#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class KalvoVMDataEvent;

// The confirmation overlay of the shops, shown as a window-local modal dialog: a message from a
// locale bundle and buttons in the order added. A press calls the button's handler with a
// KalvoVMDataEvent whose data has the field "overlay" holding the layer; the handler removes the
// layer itself.
class ConfirmInfoLayer : public platform::VBox {
public:
    using Handler = std::function<void(KalvoVMDataEvent&)>;

    ConfirmInfoLayer();
    ~ConfirmInfoLayer() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& resourceBundleName() const { return resourceBundleName_; }
    void setResourceBundleName(Text name);
    const Text& messageResource() const { return messageResource_; }
    void setMessageResource(Text key);
    const Value& tempObject() const { return tempObject_; }
    void setTempObject(Value v) { tempObject_ = std::move(v); }
    // bundle: the layer's own when empty.
    void addButton(Text key, Handler handler, Text bundle = {});

    const std::shared_ptr<platform::Label>& messageLabel() const { return message_; }
    const std::vector<platform::ButtonPtr>& buttons() const { return buttons_; }
    // Presses the button of key, as a click would; false when there is none.
    bool pressButton(std::string_view key);

protected:
    void createChildren() override;

private:
    struct Entry {
        Text key, bundle;
        Handler handler;
    };
    void refreshTexts();
    void pressed(std::size_t index);

    Text resourceBundleName_;
    Text messageResource_;
    Value tempObject_;
    std::shared_ptr<platform::Label> message_;
    std::shared_ptr<platform::HBox> buttonBar_;
    std::vector<Entry> entries_;
    std::vector<platform::ButtonPtr> buttons_;
    std::vector<Subscription> clicks_;
};

using ConfirmInfoLayerPtr = std::shared_ptr<ConfirmInfoLayer>;

}  // namespace kalvo
