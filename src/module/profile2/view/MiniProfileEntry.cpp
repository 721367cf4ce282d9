/*
 * Shows one named property of a profile as text and switches between a showing and an editing
 * state. Setters store a value and mark it dirty; commitProperties then reads the property, runs
 * it through the optional format function and hands the result to setContentText, which treats and
 * stores it. Content is committed before rights, so the edit button is named after the current
 * property. Subclasses hook in through treatText, htmlOf and the two switch methods.
 */
#include "module/profile2/view/MiniProfileEntry.h"

#include "domain/profile/ProfileInfo.gen.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/Canvas.h"
#include "uikit/view/controls/LocaleText.h"
#include "uikit/view/controls/PatchedText.h"

namespace kalvo {

MiniProfileEntry::MiniProfileEntry() {
    setPercentWidth(100);
}
MiniProfileEntry::~MiniProfileEntry() = default;

void MiniProfileEntry::createChildren() {
    platform::VBox::createChildren();
    header_ = std::make_shared<platform::Label>();
    header_->setStyleName(Text("whiteFont16"));
    textBox_ = std::make_shared<uikit::Canvas>();
    textBox_->setPercentWidth(100);
    textBox_->setMinHeight(CONTENT_HEIGHT);
    text_ = std::make_shared<PatchedText>();
    text_->setPercentWidth(100);
    textBox_->addChild(text_);
    addChild(header_);
    addChild(textBox_);
}

void MiniProfileEntry::setDisplayedProperty(const Text& name) {
    if (displayedProperty_ == name) return;
    displayedProperty_ = name;
    contentDirty_ = true;
    invalidateProperties();
}

void MiniProfileEntry::setProfileInfo(std::shared_ptr<IProfileInfo> profile) {
    profileInfo_ = std::move(profile);
    contentDirty_ = true;
    invalidateProperties();
}

void MiniProfileEntry::setContentTextFunction(std::function<Text(const Value&)> format) {
    contentTextFunction_ = std::move(format);
    contentDirty_ = true;
    invalidateProperties();
}

void MiniProfileEntry::setContentText(const Text& text) {
    // Null and empty text skip treatText, so an override gets only text with characters in it.
    const Text treated = text.isNull() || text.empty() ? text : treatText(text);
    // Null and empty are told apart, so going from one to the other still counts as a change and
    // raises the event.
    if (treated == contentText_ && treated.isNull() == contentText_.isNull()) return;
    contentText_ = treated;
    dispatchEvent(std::make_shared<Event>(Text("propertyChange")));
    // During editing only the stored text changes; switchToNonEditingMode puts it on screen
    // afterwards.
    if (text_ && !isEditing_) text_->setHtmlText(shownHtml());
}

// Takes effect at once instead of at the next commit. Before createChildren only the flag is kept,
// which lets a subclass constructor call this.
void MiniProfileEntry::setAllowHtmlText(bool v) {
    allowHtmlText_ = v;
    if (text_) text_->setHtmlText(shownHtml());
}

void MiniProfileEntry::setHasEditingRights(bool v) {
    if (hasEditingRights_ == v) return;
    hasEditingRights_ = v;
    rightsDirty_ = true;
    invalidateProperties();
}

void MiniProfileEntry::refreshContent() {
    // Without a profile or a property name the previous content stays as it is.
    if (!profileInfo_ || displayedProperty_.isNull() || displayedProperty_.empty()) return;
    auto object = std::dynamic_pointer_cast<Object>(profileInfo_);
    // A profile that is not an Object yields an empty value, and the format function is called
    // with that too, so it must cope with it.
    const Value value = object ? object->get(displayedProperty_.view()) : Value();
    if (contentTextFunction_)
        setContentText(contentTextFunction_(value));
    else
        setContentText(value.isText() ? value.asText() : Text());
}

Text MiniProfileEntry::htmlOf(const Text& text) const {
    if (text.isNull()) return Text("");
    if (allowHtmlText_) return text;
    // Plain text: markup characters show as themselves.
    std::string out;
    for (char c : text.view()) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return Text(out);
}

Text MiniProfileEntry::shownHtml() const {
    return htmlOf(contentText_);
}

Text MiniProfileEntry::headerText() const {
    if (displayedProperty_.isNull()) return Text("");
    // The property name doubles as the text key: "aboutMe" looks up the entry "aboutMe".
    return findText(texts::prfile::BUNDLE, displayedProperty_);
}

void MiniProfileEntry::commitProperties() {
    platform::VBox::commitProperties();
    if (contentDirty_) {
        contentDirty_ = false;
        refreshContent();
        if (header_) header_->setText(headerText());
    }
    // hasTitle and hasBackground are plain fields that invalidate nothing. They are read again on
    // each commit, so a change shows only when something else triggers one.
    if (header_) header_->setVisible(hasTitle);
    if (textBox_) textBox_->setStyleName(Text(hasBackground ? "darkToBrightGradientWithDarkRoundedBlackBorder" : ""));
    if (rightsDirty_) {
        rightsDirty_ = false;
        // Losing the rights in the middle of an edit cancels it; gaining them during an edit
        // changes nothing.
        if (!hasEditingRights_ && isEditing_)
            cancelEditing();
        else if (!isEditing_)
            switchToNonEditingMode(hasEditingRights_);
    }
}

// Can be called repeatedly: a button is built only when rights exist and none is there, and
// removed only when rights are gone. Entering edit mode discards the button, so this is also what
// brings it back.
void MiniProfileEntry::switchToNonEditingMode(bool rights) {
    isEditing_ = false;
    if (rights && !editButton_) {
        editButton_ = std::make_shared<uikit::Button>();
        editButton_->setStyleName(Text("standardEditButton"));
        editButton_->setName(Text("ownProfile" + displayedProperty_.str() + "EditButton"));
        editClick_ =
            editButton_->addEventListener(Text(platform::MouseEvent::CLICK), [this](Event&) { editClicked(); });
        addChildAt(editButton_, 0);
    } else if (!rights && editButton_) {
        editClick_.reset();
        removeChild(editButton_);
        editButton_.reset();
    }
    if (text_) {
        if (!text_->parent() && textBox_) textBox_->addChild(text_);
        text_->setHtmlText(shownHtml());
    }
}

void MiniProfileEntry::editClicked() {
    if (!hasEditingRights_ || isEditing_) return;
    switchToEditingMode();
}

// The text control is only detached, not released, so that switchToNonEditingMode can attach the
// same one again. The button is dropped for good and rebuilt later.
void MiniProfileEntry::switchToEditingMode() {
    isEditing_ = true;
    if (editButton_ && editButton_->parent()) removeChild(editButton_);
    editClick_.reset();
    editButton_.reset();
    if (text_ && text_->parent()) text_->parent()->removeChild(text_);
}

void MiniProfileEntry::cancelEditing() {
    switchToNonEditingMode(hasEditingRights_);
}

}  // namespace kalvo
