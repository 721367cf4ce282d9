#pragma once

#include <memory>

#include "platform/ui/controls/Button.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/Subscription.h"

namespace kalvo::uikit {

// The push button every module uses: style "StandardButton", at least 60 px wide and 24 px
// high, with the hand cursor; disabled, it is drawn lighter (opacity 0.6) with the normal
// pointer. Its label sits centred and 1 px lower.
class Button : public platform::Button {
public:
    static constexpr double MIN_WIDTH = 60;
    static constexpr double HEIGHT = 24;
    static constexpr double DISABLED_ALPHA = 0.6;

    Button();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void setEnabled(bool v) override;

protected:
    void updateDisplayList(double w, double h) override;
};

// The small round close button of windows, bubbles and list entries: 32 x 32 with the mobile
// style when asked for and the reduced mobile interface ("lessIsMoreUI") is on, else 16 x 16.
class CloseButton : public Button {
public:
    static constexpr double SIZE = 16;
    static constexpr double MOBILE_SIZE = 32;

    explicit CloseButton(bool useMobileSkin = true);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Whether a sound may be played for this button; none is played when false. The kit
    // itself plays no close sound.
    bool isSoundEnabled = true;

protected:
    CloseButton(bool useMobileSkin, const char* mobileStyle, const char* style);
};

// The red variant of the close button; only its style names differ.
class CloseButtonRed : public CloseButton {
public:
    explicit CloseButtonRed(bool useMobileSkin = true);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// A button whose label is the locale text of a bundle and key, set again whenever the locale
// bundles change so that it follows the user's language. A missing bundle, key or text gives
// an empty label.
class ResourceBoundedButton : public Button {
public:
    explicit ResourceBoundedButton(const Text& bundle = {}, const Text& labelKey = {});
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& resourceBundleName() const { return bundle_; }
    void setResourceBundleName(const Text& bundle);
    const Text& buttonLabelResource() const { return key_; }
    void setButtonLabelResource(const Text& key);

protected:
    void commitProperties() override;

private:
    void resolveLabel();

    Text bundle_;
    Text key_;
    bool labelPending_ = false;
    // The manager of the runtime the button was made in.
    std::weak_ptr<platform::ResourceManager> resources_;
    platform::Subscription localeChanges_;
};

}  // namespace kalvo::uikit
