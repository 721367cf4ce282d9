#pragma once

#include "platform/util/Subscription.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo {

// A question with two answers: the headline and the question are locale texts of one bundle, the
// buttons read "yes" and "cancel". "Yes" raises "confirm", "cancel" raises "close"; like every
// kit dialog it never removes itself, whoever showed it does.
class YesNoModalDialog : public MultipleChoicesDialog {
public:
    static constexpr const char* CONFIRM = "confirm";
    static constexpr const char* CLOSE = "close";

    YesNoModalDialog();
    ~YesNoModalDialog() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The bundle of the two texts; "toolbar" unless set.
    const Text& resourceBundleName() const { return bundle_; }
    void setResourceBundleName(const Text& bundle);
    // The key of the headline.
    const Text& titleResourceName() const { return title_; }
    void setTitleResourceName(const Text& key);
    // The key of the question.
    const Text& confirmResourceName() const { return confirm_; }
    void setConfirmResourceName(const Text& key);

    const std::shared_ptr<MultipleChoicesDialogButton>& yesButton() const { return yes_; }
    const std::shared_ptr<MultipleChoicesDialogButton>& cancelButton() const { return cancel_; }

private:
    void applyTexts();

    Text bundle_{"toolbar"};
    Text title_;
    Text confirm_;
    std::shared_ptr<MultipleChoicesDialogButton> yes_;
    std::shared_ptr<MultipleChoicesDialogButton> cancel_;
    Subscription answers_[2];
};

}  // namespace kalvo
