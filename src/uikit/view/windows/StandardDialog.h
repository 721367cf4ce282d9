#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "uikit/view/controls/Button.h"
#include "uikit/view/windows/BaseDialog.h"

namespace kalvo {

// A dialog with one centred button under its texts (OK unless the caller names another label);
// each click dispatches "dialogButtonClicked" on the dialog. It never closes itself.
class StandardDialog : public BaseDialog {
public:
    static constexpr const char* DIALOG_BUTTON_CLICKED = "dialogButtonClicked";
    static constexpr double SPACER_WIDTH = 10;
    static constexpr double SPACER_HEIGHT = 5;

    StandardDialog();
    ~StandardDialog() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool isButtonHidden() const { return isButtonHidden_; }
    void setIsButtonHidden(bool v);
    // Never none: setting none keeps the label provider there is.
    const DialogTextProviderPtr& buttonLabelProvider() const { return buttonLabelProvider_; }
    void setButtonLabelProvider(DialogTextProviderPtr provider);

    const std::shared_ptr<uikit::Button>& button() const { return button_; }
    const UIComponentPtr& spacer() const { return spacer_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void localeChanged() override;
    virtual void addButtons();

private:
    void applyLabel();

    bool isButtonHidden_ = false;
    DialogTextProviderPtr buttonLabelProvider_;
    bool labelPending_ = false;
    std::shared_ptr<uikit::Button> button_;
    UIComponentPtr spacer_;
    Subscription click_;
};

// A kit button whose label follows the language, calling the caller's function on every click.
class MultipleChoicesDialogButton : public uikit::ResourceBoundedButton {
public:
    using Callback = std::function<void()>;

    MultipleChoicesDialogButton(const Text& bundle, const Text& labelKey, Callback callback, const Text& styleName = {},
                                const Value& icon = Value());
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Callback callback;

    const Text& buttonStyleName() const { return buttonStyleName_; }
    void setButtonStyleName(const Text& name);
    const Value& buttonIcon() const { return buttonIcon_; }
    // Also the button's style "icon"; none removes the icon.
    void setButtonIcon(const Value& icon);

private:
    Text buttonStyleName_;
    Value buttonIcon_;
    Subscription click_;
};

// A dialog with a row of the caller's buttons under its texts, left to right, 20 px apart.
// A new array replaces the whole row at the next commit.
class MultipleChoicesDialog : public BaseDialog {
public:
    static constexpr double BUTTON_GAP = 20;

    using Buttons = std::vector<std::shared_ptr<platform::Button>>;

    MultipleChoicesDialog();
    ~MultipleChoicesDialog() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Empty at first; none (nullopt) shows no row.
    const std::optional<Buttons>& buttons() const { return buttons_; }
    void setButtons(std::optional<Buttons> buttons);

    const std::shared_ptr<HBox>& buttonRow() const { return row_; }
    const UIComponentPtr& spacer() const { return spacer_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    virtual void addButtons();

private:
    std::optional<Buttons> buttons_ = Buttons{};
    bool buttonsChanged_ = false;
    std::shared_ptr<HBox> row_;
    UIComponentPtr spacer_;
};

}  // namespace kalvo
