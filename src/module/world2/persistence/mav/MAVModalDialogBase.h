#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class World2PersistableObject;

// The base of the click-counter object's dialogs: shown on the modal stack with the clicked
// object as their model; close() (also its close button) hands a dialog to the close action of
// whoever showed it, which takes it off the stack again.
class MAVModalDialogBase : public KalvoWindow {
public:
    MAVModalDialogBase(std::string_view name, std::string_view titleProperty, std::string_view textProperty);
    ~MAVModalDialogBase() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<World2PersistableObject>& model() const { return model_; }
    void setModel(std::shared_ptr<World2PersistableObject> model);
    void close();
    using CloseAction = std::function<void(const std::shared_ptr<platform::IFlexDisplayObject>&)>;
    void setOnClose(CloseAction close) { onClose_ = std::move(close); }

    // The shown text, from the model's property named at construction.
    const Text& text() const { return text_; }

protected:
    // The model's property as text, empty when absent.
    Text property(std::string_view name) const;

private:
    std::string titleProperty_;
    std::string textProperty_;
    std::shared_ptr<World2PersistableObject> model_;
    Text text_;
    Subscription closeEvent_;
    CloseAction onClose_;
};

// Asks whether to speed the object up for its price; its confirm button raises
// "doMAVAcceleratedAction".
class AccelerateModalDialog : public MAVModalDialogBase {
public:
    static constexpr const char* DO_ACCELERATED_ACTION = "doMAVAcceleratedAction";
    AccelerateModalDialog();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // The user's confirmation.
    void confirm();
};

// Invites friends to the client to help the object along. Without a dialog it can also send the
// social network's direct request for the object, counted under a page path.
class ViralityStandardModalDialog : public MAVModalDialogBase {
public:
    ViralityStandardModalDialog();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// Invites friends where the partner site does the inviting.
class ViralityPartnerModalDialog : public MAVModalDialogBase {
public:
    ViralityPartnerModalDialog();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
