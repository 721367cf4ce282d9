#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "domain/profile/ProfileInfo.gen.h"
#include "module/profile2/view/MiniProfileEntry.h"

namespace kalvo {

class FormBase;
class KalvoRichTextEditor;
class KalvoTextInputMX;

// The entry of the free texts "aboutMe", "filmAndMusic" and "flirtInfo": shown as rich text with
// only the safe tags, edited in the rich-text editor (a plain input on phones), saved through the
// field's server-validated form, and the task "triggerCompleteProfile" reported after a save that
// leaves a text.
class MiniProfileEntryEditableRichText : public MiniProfileEntry {
public:
    static constexpr double MOBILE_SCALE = 1.5;
    static constexpr const char* COMPLETE_PROFILE_TRIGGER = "triggerCompleteProfile";

    // A new form for an edit, filled from the profile.
    using FormClass = std::function<std::shared_ptr<FormBase>(const std::shared_ptr<IProfileInfo>&)>;
    template <class Form>
    static FormClass formClassOf() {
        return [](const std::shared_ptr<IProfileInfo>& profile) {
            auto form = std::make_shared<Form>();
            form->initForm(std::dynamic_pointer_cast<ProfileInfo>(profile));
            return std::static_pointer_cast<FormBase>(form);
        };
    }

    MiniProfileEntryEditableRichText();
    ~MiniProfileEntryEditableRichText() override;

    FormClass formClass;
    bool visitAsAdmin = false;

    // The big font sizes cut to 24, exactly as the editor writes them.
    static Text cutFontSizes(const Text& html);
    // Only FONT, B, I, U, P, BR, LI and TEXTFORMAT stay, without event handlers; links stay only
    // as http or https; everything else loses its tags, its text kept.
    static Text safeHtml(const Text& html);
    // The text without any tag.
    static std::string stripTags(std::string_view html);

    const std::shared_ptr<FormBase>& form() const { return form_; }
    const std::shared_ptr<KalvoRichTextEditor>& editor() const { return editor_; }
    const std::shared_ptr<KalvoTextInputMX>& input() const { return input_; }
    // The hint in an empty field: the fill-out hint (own) or the secret text (others); empty when
    // the field has text.
    Text shownHint() const;
    void save();
    void cancelEditing() override;
    void close();

protected:
    void switchToEditingMode() override;
    void switchToNonEditingMode(bool hasEditingRights) override;
    Text treatText(const Text& text) const override;

private:
    void editorChanged();
    void committed();
    void commitFailed();
    void stopListening();
    void reportCompleteProfile();
    void removeEditor();

    std::shared_ptr<FormBase> form_;
    std::shared_ptr<KalvoRichTextEditor> editor_;
    std::shared_ptr<KalvoTextInputMX> input_;
    std::shared_ptr<platform::HBox> buttons_;
    std::shared_ptr<platform::Label> hint_;
    Text hintKey_;
    std::vector<Subscription> editing_;
    std::vector<Subscription> formEvents_;
};

}  // namespace kalvo
