/*
 * Filters a profile text down to a short list of tags for showing, and lets it be edited in place
 * through a form. Entering edit mode creates the form and one of two editors; each change is
 * written into the form, and save commits it. The committed event reloads the text from the
 * profile and returns to the showing state, while a failed commit leaves the editor open. Two
 * groups of subscriptions have different lifetimes: editing_ lasts as long as the editor,
 * formEvents_ as long as one commit.
 */
#include "module/profile2/view/MiniProfileEntryEditableRichText.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/features/FeatureHost.h"
#include "core/utils/UserTasks.h"
#include "domain/forms/FormBase.h"
#include "domain/forms/FormEvent.h"
#include "domain/forms/FormUtil.h"
#include "module/profile2/Profile2.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/context/Contexts.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/Canvas.h"
#include "uikit/view/controls/KalvoRichTextEditor.h"
#include "uikit/view/controls/KalvoTextInputMX.h"
#include "uikit/view/controls/LocaleText.h"
#include "uikit/view/controls/PatchedText.h"

namespace kalvo {

namespace {

// Saving one of these properties may report the profile task; see reportCompleteProfile.
constexpr std::string_view FIELDS[] = {"aboutMe", "filmAndMusic", "flirtInfo"};

std::string upper(std::string_view s) {
    std::string out(s);
    // The cast matters: toupper is undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Case and leading blanks are ignored, so a space followed by a mixed-case https scheme passes,
// while ftp or a relative path fails. For a value of blanks only, the search gives npos and erase
// empties the string, which fails as well.
bool safeLink(std::string_view value) {
    std::string v = upper(value);
    v.erase(0, v.find_first_not_of(" \t\r\n"));
    return v.rfind("HTTP://", 0) == 0 || v.rfind("HTTPS://", 0) == 0;
}

// The attributes of a kept tag: no handlers, no styles that load anything; an HREF only when it
// is an http or https address.
std::string safeAttributes(std::string_view attributes, bool& linkKept) {
    std::string out;
    std::size_t at = 0;
    while (at < attributes.size()) {
        while (at < attributes.size() && std::isspace(static_cast<unsigned char>(attributes[at]))) ++at;
        std::size_t nameEnd = at;
        while (nameEnd < attributes.size() && (std::isalnum(static_cast<unsigned char>(attributes[nameEnd])) ||
                                               attributes[nameEnd] == '-' || attributes[nameEnd] == '_'))
            ++nameEnd;
        // A character that cannot be part of a name, such as a slash or a stray quote, is stepped
        // over. Without this the loop would stay on it forever.
        if (nameEnd == at) {
            ++at;
            continue;
        }
        const std::string name(attributes.substr(at, nameEnd - at));
        at = nameEnd;
        while (at < attributes.size() && std::isspace(static_cast<unsigned char>(attributes[at]))) ++at;
        std::string value;
        if (at < attributes.size() && attributes[at] == '=') {
            ++at;
            while (at < attributes.size() && std::isspace(static_cast<unsigned char>(attributes[at]))) ++at;
            if (at < attributes.size() && (attributes[at] == '"' || attributes[at] == '\'')) {
                // A quoted value may contain blanks. If the closing quote is missing, the value
                // takes all that is left and parsing ends.
                const char quote = attributes[at++];
                const std::size_t end = attributes.find(quote, at);
                value = std::string(
                    attributes.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
                at = end == std::string_view::npos ? attributes.size() : end + 1;
            } else {
                const std::size_t start = at;
                while (at < attributes.size() && !std::isspace(static_cast<unsigned char>(attributes[at]))) ++at;
                value = std::string(attributes.substr(start, at - start));
            }
        }
        const std::string key = upper(name);
        // The check uses the upper-case key, but the attribute is written back with its own
        // spelling. An attribute not listed here is dropped while its tag stays.
        const bool allowed = key == "SIZE" || key == "COLOR" || key == "FACE" || key == "ALIGN" ||
                             key == "LETTERSPACING" || key == "KERNING" || key == "LEADING" || key == "INDENT" ||
                             key == "LEFTMARGIN" || key == "RIGHTMARGIN" || key == "BLOCKINDENT" || key == "TARGET" ||
                             (key == "HREF" && safeLink(value));
        if (key == "HREF" && allowed) linkKept = true;
        // Values are written between double quotes, so one that contains a double quote would end
        // early and spill into the tag; it is left out.
        if (!allowed || value.find('"') != std::string::npos) continue;
        out += " " + name + "=\"" + value + "\"";
    }
    return out;
}

}  // namespace

// The base class is told to show content as HTML, since treatText has already filtered it by the
// time it is stored. No controls exist yet, so only the flag is set.
MiniProfileEntryEditableRichText::MiniProfileEntryEditableRichText() {
    setAllowHtmlText(true);
    setPercentWidth(100);
}

MiniProfileEntryEditableRichText::~MiniProfileEntryEditableRichText() = default;

Text MiniProfileEntryEditableRichText::cutFontSizes(const Text& html) {
    if (html.isNull()) return html;
    std::string s = html.str();
    // Only these five sizes, in exactly this spelling, become 24; a size of 30 stays. Old and new
    // text are both 9 characters long, so searching on from at + 9 lands just behind the
    // replacement.
    for (const char* big : {"SIZE=\"72\"", "SIZE=\"48\"", "SIZE=\"36\"", "SIZE=\"28\"", "SIZE=\"26\""}) {
        const std::string from(big);
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 9))
            s.replace(at, from.size(), "SIZE=\"24\"");
    }
    return Text(s);
}

// Copies text through and rebuilds each tag from its name and accepted attributes instead of
// copying it. Null stays null.
Text MiniProfileEntryEditableRichText::safeHtml(const Text& html) {
    if (html.isNull()) return html;
    const std::string_view in = html.view();
    std::string out;
    // One entry per open link, telling whether its opening tag was written, so that the closing
    // tag follows suit. With a kept link around a dropped one the stack is true, false: the first
    // closing tag writes nothing, the second writes its end. A closing tag with no opener is
    // dropped.
    std::vector<bool> openLinks;
    std::size_t at = 0;
    while (at < in.size()) {
        const std::size_t open = in.find('<', at);
        if (open == std::string_view::npos) {
            out.append(in.substr(at));
            break;
        }
        out.append(in.substr(at, open - at));
        const std::size_t close = in.find('>', open);
        if (close == std::string_view::npos) {
            // An unclosed tag is text.
            out += "&lt;";
            out.append(in.substr(open + 1));
            break;
        }
        std::string_view tag = in.substr(open + 1, close - open - 1);
        at = close + 1;
        const bool closing = !tag.empty() && tag.front() == '/';
        if (closing) tag.remove_prefix(1);
        std::size_t nameEnd = 0;
        while (nameEnd < tag.size() && std::isalnum(static_cast<unsigned char>(tag[nameEnd]))) ++nameEnd;
        // The name is the leading run of letters and digits. A comment or doctype starts with an
        // exclamation mark, so its name is empty and it is dropped below.
        const std::string name = upper(tag.substr(0, nameEnd));
        static const std::initializer_list<std::string_view> kept = {"FONT", "B",  "I",  "U",
                                                                     "P",    "BR", "LI", "TEXTFORMAT"};
        if (name == "A") {
            // A link keeps its text; the tag itself only with an http or https address.
            if (closing) {
                if (!openLinks.empty()) {
                    if (openLinks.back()) out += "</A>";
                    openLinks.pop_back();
                }
                continue;
            }
            bool linkKept = false;
            const std::string attributes = safeAttributes(tag.substr(nameEnd), linkKept);
            openLinks.push_back(linkKept);
            if (linkKept) out += "<A" + attributes + ">";
            continue;
        }
        // Only the tag goes; the text between an unlisted opening and closing tag stays and shows
        // as plain text.
        if (std::find(kept.begin(), kept.end(), name) == kept.end()) continue;
        if (closing) {
            out += "</" + name + ">";
            continue;
        }
        bool unused = false;
        std::string attributes = safeAttributes(tag.substr(nameEnd), unused);
        // safeAttributes skips the trailing slash, so it is noted here and put back: "br/" comes
        // out as BR with its slash.
        const bool selfClosing = !tag.empty() && tag.back() == '/';
        out += "<" + name + attributes + (selfClosing ? "/>" : ">");
    }
    return Text(out);
}

// A closing bracket outside a tag is kept as text, while an opening one that is never closed
// swallows the rest. Entities are not decoded.
std::string MiniProfileEntryEditableRichText::stripTags(std::string_view html) {
    std::string out;
    bool inTag = false;
    for (char c : html) {
        if (c == '<')
            inTag = true;
        else if (c == '>' && inTag)
            inTag = false;
        else if (!inTag)
            out += c;
    }
    return out;
}

Text MiniProfileEntryEditableRichText::treatText(const Text& text) const {
    // The order matters: safeHtml rewrites attribute values in double quotes, the form
    // cutFontSizes searches for. SIZE='72' first becomes SIZE="72" and only then 24.
    return cutFontSizes(safeHtml(text));
}

Text MiniProfileEntryEditableRichText::shownHint() const {
    // The label is kept after it is taken off the screen, so having a parent is what tells whether
    // the hint shows.
    if (!hint_ || !hint_->parent()) return Text("");
    return hint_->text();
}

void MiniProfileEntryEditableRichText::switchToNonEditingMode(bool rights) {
    // The base step comes first, as it ends the editing state and puts the text control and button
    // back; the hint is then decided on the stored text.
    MiniProfileEntry::switchToNonEditingMode(rights);
    // Text made up of tags and blanks alone counts as empty, so an empty paragraph left by the
    // editor still brings up the hint.
    std::string left = contentText().isNull() ? std::string() : stripTags(contentText().view());
    left.erase(0, left.find_first_not_of(" \t\r\n"));
    const char* key = nullptr;
    // An owner is asked to fill the field in; a visitor gets the other text.
    if (left.empty()) key = rights ? "settings_pleaseFillOut" : "settings_mySecretText";
    if (!key) {
        if (hint_ && hint_->parent()) hint_->parent()->removeChild(hint_);
        if (textBox_) textBox_->setVisible(true);
    } else {
        if (!hint_) hint_ = std::make_shared<platform::Label>();
        hintKey_ = Text(key);
        hint_->setText(findText(texts::prfile::BUNDLE, hintKey_));
        hint_->setStyleName(Text(rights ? "blueBackgroundWithRoundedBlackBorder" : ""));
        hint_->setAlpha(rights && isVIPProfile ? 0.8 : 1);
        if (!hint_->parent()) addChild(hint_);
        // On a VIP profile the translucent hint stands in for the box.
        if (textBox_) textBox_->setVisible(!(rights && isVIPProfile));
    }
    // On the first commit there is no editor yet, and this does nothing.
    removeEditor();
}

// Each part is checked on its own, so this can run twice or with only one of the two editors
// present. The subscriptions go first, so taking the controls apart does not call back into
// editorChanged.
void MiniProfileEntryEditableRichText::removeEditor() {
    editing_.clear();
    if (editor_) {
        editor_->destroy();
        if (editor_->parent()) editor_->parent()->removeChild(editor_);
        editor_.reset();
    }
    if (input_) {
        if (input_->parent()) input_->parent()->removeChild(input_);
        input_.reset();
    }
    if (buttons_) {
        if (buttons_->parent()) buttons_->parent()->removeChild(buttons_);
        buttons_.reset();
    }
}

void MiniProfileEntryEditableRichText::switchToEditingMode() {
    // Without a form factory a click changes nothing. This has to come before the base call, which
    // would already have taken the text and button away.
    if (!formClass) return;
    MiniProfileEntry::switchToEditingMode();
    // Each edit starts with a new form, which also replaces the one a cancelled edit left behind,
    // along with what was typed into it.
    form_ = formClass(profileInfo());
    const std::string field = displayedProperty().str();
    const Value value = form_ ? form_->get(field) : Value();
    // Editing starts from the form's value, not from the text on screen; anything that is not text
    // starts as empty.
    const Text stored = value.isText() ? value.asText() : Text("");
    if (features::on(features::mobile)) {
        input_ = std::make_shared<KalvoTextInputMX>();
        input_->setStyleName(Text("mobileProfileInfoTextInput"));
        // The mobile input has no formatting, so once the user changes the text there, the form
        // holds it without its tags.
        input_->setText(Text(stripTags(stored.view())));
        editing_.push_back(input_->addEventListener(Text("change"), [this](Event&) { editorChanged(); }));
        textBox_->addChild(input_);
        input_->setFocus();
    } else {
        editor_ = std::make_shared<KalvoRichTextEditor>();
        editor_->setName(Text("ownProfile" + field + "RichTextEditor"));
        editor_->setWidth(430);
        editor_->setHeight(200);
        // This text comes from the form and has not been through setContentText, so the same
        // treatment is applied here.
        editor_->setHtmlText(cutFontSizes(safeHtml(stored)));
        // Subscribed after the initial text is set, so filling the editor does not itself count as
        // an edit.
        editing_.push_back(editor_->addEventListener(Text("change"), [this](Event&) { editorChanged(); }));
        textBox_->addChild(editor_);
        editor_->applyFocus();
    }
    buttons_ = std::make_shared<platform::HBox>();
    auto cancel = std::make_shared<uikit::Button>();
    cancel->setStyleName(Text("buttonGrey"));
    cancel->setName(Text("ownProfile" + field + "EditorCancelButton"));
    cancel->setLabel(texts::prfile::settings_cancelButtonLabel);
    auto saveButton = std::make_shared<uikit::Button>();
    saveButton->setName(Text("ownProfile" + field + "EditorSaveButton"));
    saveButton->setLabel(texts::prfile::settings_saveButtonLabel);
    editing_.push_back(
        cancel->addEventListener(Text(platform::MouseEvent::CLICK), [this](Event&) { cancelEditing(); }));
    editing_.push_back(saveButton->addEventListener(Text(platform::MouseEvent::CLICK), [this](Event&) { save(); }));
    buttons_->addChild(cancel);
    buttons_->addChild(saveButton);
    textBox_->addChild(buttons_);
    if (hint_ && hint_->parent()) hint_->parent()->removeChild(hint_);
}

// Keeps the form in step with the editor on each change, so save has nothing to collect. An edit
// that changes nothing leaves the form's own value, even on mobile.
void MiniProfileEntryEditableRichText::editorChanged() {
    if (!form_) return;
    const Text field = displayedProperty();
    if (editor_)
        form_->set(field, Value(editor_->htmlText()));
    else if (input_)
        form_->set(field, Value(input_->text()));
}

void MiniProfileEntryEditableRichText::save() {
    // The form outlives a cancelled edit, so its presence alone does not mean that there is
    // something to save.
    if (!form_ || !isEditing_) return;
    // The editor is locked while the commit runs, so the text cannot drift from what is being
    // sent; both outcomes unlock it.
    if (editor_) editor_->setEnabled(false);
    if (input_) input_->setEnabled(false);
    // Clearing first keeps a repeated save from handling one result twice. Subscribing before the
    // commit means that an answer given during the call is heard too.
    formEvents_.clear();
    formEvents_.push_back(form_->addEventListener(Text(FormEvent::COMMITED), [this](Event&) { committed(); }));
    formEvents_.push_back(form_->addEventListener(Text(FormEvent::COMMITFAULT), [this](Event&) { commitFailed(); }));
    // The local pointer keeps the form alive through the call, as committed releases form_ and may
    // run before the call returns.
    auto form = form_;
    if (visitAsAdmin) {
        auto profile = std::dynamic_pointer_cast<Object>(profileInfo());
        // The admin path commits to another destination and passes the id of the shown profile
        // along, or 0 when the profile is not an Object.
        const Value id = profile ? profile->get("profileId") : Value(0);
        const Value extra[] = {id};
        FormUtil::commitFormAtDestination(*form, Text("AdminService"), Text("updateProfile"), Args(extra, 1));
    } else {
        form->commitForm();
    }
}

void MiniProfileEntryEditableRichText::stopListening() {
    formEvents_.clear();
}

// The new text is loaded while the entry is still editing, so it is only stored; the switch that
// follows displays it and picks the hint by it.
void MiniProfileEntryEditableRichText::committed() {
    stopListening();
    form_.reset();
    if (editor_) editor_->setEnabled(true);
    if (input_) input_->setEnabled(true);
    // The form wrote the saved text into the profile; the entry shows it.
    refreshContent();
    if (isEditing_) switchToNonEditingMode(hasEditingRights());
    reportCompleteProfile();
}

// The form and the editor stay, so the typed text is not lost and save can be tried again.
void MiniProfileEntryEditableRichText::commitFailed() {
    stopListening();
    if (editor_) editor_->setEnabled(true);
    if (input_) input_->setEnabled(true);
}

// Runs after a successful save. With "aboutMe" a non-empty text reports the task and an empty one
// does not; a property outside FIELDS never does.
void MiniProfileEntryEditableRichText::reportCompleteProfile() {
    auto profile = std::dynamic_pointer_cast<Object>(profileInfo());
    const std::string field = displayedProperty().isNull() ? std::string() : displayedProperty().str();
    if (!profile || std::find(std::begin(FIELDS), std::end(FIELDS), field) == std::end(FIELDS)) return;
    const Value value = profile->get(field);
    // A missing value counts as a text; only the empty text does not.
    if (value.isText() && value.asText().empty()) return;
    reportUserTask(COMPLETE_PROFILE_TRIGGER, "MiniProfileEntryEditableRichText");
}

void MiniProfileEntryEditableRichText::cancelEditing() {
    // A commit already on its way is not called back; its result is just no longer heard here. The
    // base call then reaches this class's switchToNonEditingMode, which removes the editor.
    stopListening();
    MiniProfileEntry::cancelEditing();
}

// Lets go of the subscriptions, the editor and the form without restoring the text or the edit
// button, unlike cancelEditing.
void MiniProfileEntryEditableRichText::close() {
    stopListening();
    removeEditor();
    form_.reset();
}

}  // namespace kalvo
