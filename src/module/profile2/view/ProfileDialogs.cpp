#include "module/profile2/view/ProfileDialogs.h"

#include <array>
#include <utility>

#include "module/profile2/Profile2.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/containers/Box.h"
#include "uikit/view/controls/Button.h"

namespace kalvo {

namespace {

// What a user reads on the button of an answer; an answer without a text shows its name.
void labelAnswer(uikit::Button& button, std::string_view type) {
    namespace t = texts::prfile;
    static constexpr std::array<std::pair<std::string_view, texts::TextRef<0>>, 13> labels{{
        {ProfileModalDialog::CLOSE, t::answer_close},
        {AgeWarningDialog::ACCEPT, t::answer_accept},
        {AgeWarningDialog::DECLINE, t::answer_decline},
        {FriendshipModalDialog::REQUEST, t::answer_requestFriendship},
        {FriendshipModalDialog::ACCEPT, t::answer_acceptFriendship},
        {FriendshipModalDialog::CANCEL, t::answer_cancelFriendship},
        {KalvoProfileEvent::BLACKLIST, t::answer_blacklist},
        {KalvoProfileEvent::UNBLACKLIST, t::answer_unblacklist},
        {KalvoProfileEvent::REPORT_USER, t::answer_reportUser},
        {VIPBackgroundImageModalDialog::VIP_BROWSE_BG_FILE, t::answer_vipBrowseBGFile},
        {VIPBackgroundImageModalDialog::VIP_DELETE_BG, t::answer_vipDeleteBG},
        {GameRequestModalDialog::SEND, t::answer_sendGameRequest},
        {GameRequestModalDialog::WITHDRAW, t::answer_withdrawGameRequest},
    }};
    for (const auto& [answer, label] : labels)
        if (answer == type) return button.setLabel(label);
    button.setLabel(Text(std::string(type)));
}

}  // namespace

void ProfileModalDialog::offer(std::vector<std::string> answers) {
    answers.emplace_back(CLOSE);
    answers_ = std::move(answers);
    showButtons();
}

void ProfileModalDialog::createChildren() {
    uikit::Canvas::createChildren();
    childrenMade_ = true;
    showButtons();
}

void ProfileModalDialog::showButtons() {
    if (!childrenMade_) return;  // the buttons come with the other children
    clicks_.clear();
    if (row_ && row_->parent()) removeChild(row_);
    auto row = std::make_shared<platform::HBox>();
    row->setName(Text("answers"));
    for (const auto& type : answers_) {
        auto button = std::make_shared<uikit::Button>();
        button->setName(Text(type));
        labelAnswer(*button, type);
        // The dialog owns the subscriptions: a click never reaches a dialog that is gone.
        clicks_.push_back(
            button->addEventListener(Text(platform::MouseEvent::CLICK), [this, type](Event&) { answer(type); }));
        row->addChild(button);
    }
    row_ = row;
    addChild(row_);
}

void FriendshipModalDialog::setStatus(std::string_view status) {
    status_ = std::string(status);
    if (status == "FRIENDS" || status == "APPLIED_BY_ME")
        offer({CANCEL});
    else if (status == "APPLIED_BY_OTHER")
        offer({ACCEPT, CANCEL});
    else
        offer({REQUEST});
}

void BlacklistingModalDialogComponent::createChildren() {
    // Whether the user is blocked now chooses the one change offered.
    offer({std::string(blacklisted ? KalvoProfileEvent::UNBLACKLIST : KalvoProfileEvent::BLACKLIST),
           std::string(KalvoProfileEvent::REPORT_USER)});
    ProfileModalDialog::createChildren();
}

void BlacklistingModalDialogComponent::answer(std::string_view type) {
    const bool change = type == KalvoProfileEvent::BLACKLIST || type == KalvoProfileEvent::UNBLACKLIST;
    if (!change && type != KalvoProfileEvent::REPORT_USER) return ProfileModalDialog::answer(type);
    dispatchEvent(std::make_shared<KalvoProfileEvent>(Text(std::string(type))));
    // A block or unblock is asked for: the dialog goes, and the world's word of the new entry
    // opens it again, now to unblock; a refusal is told on its own.
    if (change) requestClose();
}

}  // namespace kalvo
