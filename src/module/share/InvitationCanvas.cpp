/*
 * Collects an address and a message, checks them and turns a valid pair into an InvitationEvent;
 * the sending itself is left to whoever handles that event. Complaints go into one note below the
 * fields, and setErrorMessage and setMessageStyleName let other code use the same note for the
 * outcome. Coming onto the stage empties the fields and leaving it clears the note. The back
 * button has no listener here, as its owner attaches one through backButton().
 */
#include "module/share/InvitationCanvas.h"

#include <algorithm>

#include "module/share/InvitationEvent.h"
#include "module/share/Share.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/ui/resources/ResourceManager.h"
#include "uikit/view/windows/TeaserPanel.h"

namespace kalvo {

namespace {

constexpr double GAP = 6;
constexpr double ROW = 24;

}  // namespace

InvitationCanvas::InvitationCanvas() {
    setPercentWidth(100);
    // The e-mail's teaser above the form, for its tip; here it leads nowhere.
    teaser_ = std::make_shared<TeaserPanel>();
    teaser_->setName(Text("teaser"));
    teaser_->setResourceBundleName(Text(texts::share::BUNDLE));
    teaser_->setResourceName(Text("perEmail"));
    teaser_->setHeaderSize(14);
    teaser_->setUseHandCursor(false);
    teaser_->setButtonMode(false);
    emailLabel_ = std::make_shared<platform::Label>();
    emailLabel_->setText(texts::share::invitation_email);
    messageLabel_ = std::make_shared<platform::Label>();
    messageLabel_->setText(texts::share::invitation_Message);
    externEmail_ = std::make_shared<platform::TextInput>();
    externEmail_->setName(Text("externEmail"));
    message_ = std::make_shared<platform::TextArea>();
    message_->setName(Text("message"));
    sendButton_ = std::make_shared<platform::Button>();
    sendButton_->setName(Text("sendButton"));
    sendButton_->setLabel(texts::share::invitation_sendButton);
    backButton_ = std::make_shared<platform::Button>();
    backButton_->setName(Text("backToOverview"));
    backButton_->setLabel(texts::share::invitation_backToOverview);
    errorDisplay_ = std::make_shared<platform::Label>();
    errorDisplay_->setName(Text("errorDisplay"));
    // The style starts as ERROR_STYLE from the member's initial value, so the label and
    // messageStyleName_ agree from the beginning.
    errorDisplay_->setStyleName(messageStyleName_);
    errorDisplay_->setVisible(false);
    // Listeners on its own parts, ended with it.
    listening_.push_back(
        sendButton_->addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event&) { send(); }));
    // The target check lets only the form's own arrival count, not an event that comes from one of
    // its parts. IncentivationPanel switches the form by visibility alone, without adding or
    // removing it.
    listening_.push_back(addEventListener(Text(platform::Event::ADDED_TO_STAGE), [this](platform::Event& e) {
        if (e.target() == this) shown();
    }));
    listening_.push_back(addEventListener(Text(platform::Event::REMOVED_FROM_STAGE), [this](platform::Event& e) {
        if (e.target() == this) hidden();
    }));
}

InvitationCanvas::~InvitationCanvas() = default;

void InvitationCanvas::createChildren() {
    platform::Canvas::createChildren();
    // The address field stands for all parts: once it has a parent, they have been added.
    if (externEmail_->parent()) return;
    for (const auto& child : std::initializer_list<platform::DisplayObjectPtr>{
             teaser_, emailLabel_, externEmail_, messageLabel_, message_, errorDisplay_, sendButton_, backButton_})
        addChild(child);
}

bool InvitationCanvas::isValidEmail(std::string_view address) {
    const auto at = address.find('@');
    // Refuses a missing "@", an empty local part and a second "@". An address ending in its only
    // "@" passes this line and fails below, where the empty domain has no dot.
    if (at == std::string_view::npos || at == 0 || address.find('@', at + 1) != std::string_view::npos) return false;
    if (address.find_first_of(" \t\r\n") != std::string_view::npos) return false;
    const std::string_view domain = address.substr(at + 1);
    const auto dot = domain.rfind('.');
    return dot != std::string_view::npos && dot > 0 && dot + 2 <= domain.size() && domain.front() != '.';
}

void InvitationCanvas::setErrorMessage(const Text& text) {
    errorMessage_ = text;
    errorDisplay_->setText(text);
    // A null or empty text hides the note, so clearing the message is also the way to remove it
    // from view.
    errorDisplay_->setVisible(!text.isNull() && !text.view().empty());
}

void InvitationCanvas::setMessageStyleName(const Text& style) {
    messageStyleName_ = style;
    errorDisplay_->setStyleName(style);
}

void InvitationCanvas::clearInput() {
    externEmail_->setText(Text(""));
    message_->setText(Text(""));
}

void InvitationCanvas::send() {
    // Gathers every complaint before deciding, so a form with both fields wrong shows both texts,
    // joined by ", ".
    std::string note;
    const Text address = externEmail_->text();
    if (!isValidEmail(address.isNull() ? std::string_view() : address.view()))
        note += texts::share::invitation_emailIsInvalid().str();
    // Blanks are a message too.
    const Text text = message_->text();
    if (text.isNull() || text.view().empty()) {
        if (!note.empty()) note += ", ";
        note += texts::share::invitation_messageIsMissing().str();
    }
    // Set even when there is nothing to complain about, which removes the note of an earlier
    // attempt before the event goes out.
    setErrorMessage(Text(note));
    if (!note.empty()) {
        // An earlier outcome may have left another style on the note, so the error style is set
        // again each time.
        setMessageStyleName(Text(ERROR_STYLE));
        return;
    }
    // The event bubbles, so a container above the form can handle it. The sender's name stays
    // null, and the fields keep their contents after the dispatch.
    dispatchEvent(
        std::make_shared<InvitationEvent>(Text(InvitationEvent::INVITATION), address, text, Text(), true, true));
}

void InvitationCanvas::shown() {
    clearInput();
    setCurrentState(Text(""));
}

void InvitationCanvas::hidden() {
    setErrorMessage(Text(""));
}

void InvitationCanvas::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    double y = GAP;
    const double inner = w - GAP * 2;
    // The teaser gets its measured height but at least one row, so the fields start below it even
    // before it has been measured.
    const double teaserH = std::max(ROW, teaser_->measuredHeight());
    teaser_->setActualSize(inner, teaserH);
    teaser_->move(GAP, y);
    y += teaserH + GAP;
    // The note keeps its row while hidden, so the buttons do not jump when it appears. With a
    // teaser 24 high the rows start at 36, 66, 96, 126 and 204, and the buttons at 234.
    for (const auto& [part, height] :
         std::initializer_list<std::pair<std::shared_ptr<platform::UIComponent>, double>>{{emailLabel_, ROW},
                                                                                          {externEmail_, ROW},
                                                                                          {messageLabel_, ROW},
                                                                                          {message_, ROW * 3},
                                                                                          {errorDisplay_, ROW}}) {
        part->setActualSize(inner, height);
        part->move(GAP, y);
        y += height + GAP;
    }
    // The send button gives up the gap between the two. At an inner width of 396 it runs from 6 to
    // 198, and the back button from 204 to 402.
    sendButton_->setActualSize(inner / 2 - GAP, ROW);
    sendButton_->move(GAP, y);
    backButton_->setActualSize(inner / 2, ROW);
    backButton_->move(GAP + inner / 2, y);
}

}  // namespace kalvo
