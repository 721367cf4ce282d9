#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/containers/Box.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class IProfileInfo;
class PatchedText;

namespace platform {
class Label;
}
namespace uikit {
class Button;
class Canvas;
}  // namespace uikit

// One field of a profile in a mini profile: a header (the field's name from the bundle "prfile")
// above a box with the field's text. With editing rights an edit button shows and a click enters
// edit mode, which the editable entry fills in. Property changes take effect at the next commit.
class MiniProfileEntry : public platform::VBox {
public:
    static constexpr double CONTENT_HEIGHT = 22;
    static constexpr uint32_t WHITE = 16777215;

    MiniProfileEntry();
    ~MiniProfileEntry() override;

    const Text& displayedProperty() const { return displayedProperty_; }
    void setDisplayedProperty(const Text& name);
    const std::shared_ptr<IProfileInfo>& profileInfo() const { return profileInfo_; }
    void setProfileInfo(std::shared_ptr<IProfileInfo> profile);
    void setContentTextFunction(std::function<Text(const Value&)> format);
    const Text& contentText() const { return contentText_; }
    void setContentText(const Text& text);
    bool allowHtmlText() const { return allowHtmlText_; }
    void setAllowHtmlText(bool v);
    uint32_t textColor = WHITE;
    bool hasBackground = true;
    bool hasTitle = true;
    bool hasEditingRights() const { return hasEditingRights_; }
    void setHasEditingRights(bool v);
    bool isVIPProfile = false;
    double contentWidth = std::numeric_limits<double>::quiet_NaN();
    bool isEditing() const { return isEditing_; }

    // What the text box shows, as HTML, and the header's text.
    Text shownHtml() const;
    Text headerText() const;
    const std::shared_ptr<uikit::Button>& editButton() const { return editButton_; }
    // A click on the entry or its edit button while editing is allowed.
    void editClicked();
    virtual void cancelEditing();

protected:
    void createChildren() override;
    void commitProperties() override;
    virtual void switchToEditingMode();
    virtual void switchToNonEditingMode(bool hasEditingRights);
    virtual void saveEdited() {}
    // The text as it is stored for showing: the editable entry treats it first.
    virtual Text treatText(const Text& text) const { return text; }
    virtual Text htmlOf(const Text& text) const;
    void refreshContent();

    std::shared_ptr<uikit::Canvas> textBox_;
    std::shared_ptr<PatchedText> text_;
    bool isEditing_ = false;

private:
    Text displayedProperty_;
    std::shared_ptr<IProfileInfo> profileInfo_;
    std::function<Text(const Value&)> contentTextFunction_;
    Text contentText_;
    bool allowHtmlText_ = false;
    bool hasEditingRights_ = false;
    bool contentDirty_ = false;
    bool rightsDirty_ = true;
    std::shared_ptr<platform::Label> header_;
    std::shared_ptr<uikit::Button> editButton_;
    Subscription editClick_;
};

}  // namespace kalvo
