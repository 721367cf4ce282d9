#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/ui/UIComponent.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/util/Subscription.h"

namespace kalvo {
class RadioButton;
class RadioButtonGroup;
}  // namespace kalvo

namespace kalvo::groups {

class DateSelector;

// The form with which a user reports a group: a reason, first and last name, e-mail address,
// birth date, a check value to type and the report text. Send tests every field at once (each
// failing field's frame turns red, and the footer), lets the e-mail service confirm the address
// and then dispatches "sendReport" (a bubbling KalvoVMDataEvent carrying {message, reason,
// firstName, lastName, email, birthday}); cancel dispatches "close". The typed fields are plain
// text and go only into that event.
class GroupReportLayer : public platform::UIComponent {
public:
    static constexpr const char* SEND_REPORT = "sendReport";
    static constexpr const char* CLOSE = "close";
    static constexpr uint32_t RED = 0xFF0000;
    static constexpr uint32_t BLACK = 0x000000;
    static constexpr uint32_t FOOTER_BLUE_GREY = 0x2E3B48;
    static constexpr double FOOTER_HEIGHT = 40;
    static constexpr double WIDTH = 520;
    static constexpr double HEIGHT = 560;

    enum Field { Reason, FirstName, LastName, Mail, BirthDate, Captcha, Report, FieldCount };

    GroupReportLayer();
    ~GroupReportLayer() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& groupName() const { return groupName_; }
    void setGroupName(const Text& name);
    const Text& groupId() const { return groupId_; }
    void setGroupId(const Text& id) { groupId_ = id; }

    // Tests the form and, when it passes, asks the e-mail service about the address.
    void send();
    void cancel();
    void copyGroupId();
    // Every field's test; true when all pass (failing frames are marked).
    bool validate();
    // The e-mail test of the form: a part name@domain.tld in lower case somewhere in the text.
    static bool isValidEmail(const Text& text);
    // "Wed Jan 1 2025" for a UTC time in milliseconds.
    static Text dateOnlyText(double time);

    bool isMarked(Field f) const { return marked_[f]; }
    uint32_t footerColor() const { return footerColor_; }

    const std::shared_ptr<RadioButtonGroup>& reasonGroup() const { return reasonGroup_; }
    const std::vector<std::shared_ptr<RadioButton>>& reasonButtons() const { return reasons_; }
    const std::shared_ptr<platform::Button>& cancelButton() const { return cancelButton_; }

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void mark(Field f, bool on);
    Value payload() const;
    void emailAnswered(const Value& payload, const Value& answer);

    Text groupName_{""}, groupId_{""};
    std::array<bool, FieldCount> marked_{};
    uint32_t footerColor_ = FOOTER_BLUE_GREY;
    LabelPtr title_, subtitle_;
    std::shared_ptr<platform::Button> copyButton_;
    std::shared_ptr<RadioButtonGroup> reasonGroup_;
    std::vector<std::shared_ptr<RadioButton>> reasons_;
    TextInputPtr nameInput_, surNameInput_, mailInput_, captchaInput_;
    std::shared_ptr<DateSelector> dateSelector_;
    LabelPtr captchaValue_;
    TextAreaPtr reportText_;
    std::shared_ptr<platform::Button> sendButton_, cancelButton_;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo::groups
