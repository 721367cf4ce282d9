#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/util/Subscription.h"
#include "platform/value/Object.h"
#include "runtime/events/KalvoVMEvent.h"
#include "uikit/view/controls/Canvas.h"

namespace kalvo {

// What a user asks of another user's profile from its dialogs.
class KalvoProfileEvent : public Event {
public:
    static constexpr const char* PROFILE_EVENT = "profileEvent";
    static constexpr std::string_view BLACKLIST = "blacklist";
    static constexpr std::string_view UNBLACKLIST = "unblacklist";
    static constexpr std::string_view REPORT_USER = "reportUser";

    explicit KalvoProfileEvent(Text action) : Event(Text(PROFILE_EVENT), true), action(std::move(action)) {}
    std::shared_ptr<Event> clone() const override { return std::make_shared<KalvoProfileEvent>(action); }
    Text action;
};

// What the reporter filled into the report dialog.
class UserReportData : public Object {
public:
    Text reason;
    Text message;
    Text firstName;
    Text lastName;
    Text email;
    Text birthdate;
};

// The dialogs of a profile window's modal slot. Each raises "close" when the user closes it; the
// window's mediator takes it out of the slot.
class ProfileModalDialog : public uikit::Canvas {
public:
    static constexpr const char* CLOSE = "close";
    void requestClose() { dispatchEvent(std::make_shared<Event>(Text(CLOSE))); }
    // What the user answers: raises the answer's event on the dialog.
    virtual void answer(std::string_view type) { dispatchEvent(std::make_shared<Event>(Text(type))); }
    // The answers the dialog offers now, in button order ("close" is always the last).
    const std::vector<std::string>& answers() const { return answers_; }

protected:
    // Offers these answers as buttons (labelled by their event type), then "close".
    void offer(std::vector<std::string> answers);
    void createChildren() override;

private:
    void showButtons();

    std::vector<std::string> answers_{CLOSE};
    bool childrenMade_ = false;
    std::shared_ptr<platform::UIComponent> row_;
    std::vector<Subscription> clicks_;
};

// Between an adult and a minor: "plus" (adult viewer, minor profile) or "minus". The user accepts
// ("accept") or declines ("decline").
class AgeWarningDialog final : public ProfileModalDialog {
public:
    static constexpr const char* ACCEPT = "accept";
    static constexpr const char* DECLINE = "decline";
    Text direction;
};

// Over the profile of a user who blocks the viewer.
class BlockedByUserModalDialog final : public ProfileModalDialog {
public:
    int32_t userId = 0;
};

// Whether the shown user is on the viewer's blacklist, with the choice to change it or report.
class BlacklistingModalDialogComponent final : public ProfileModalDialog {
public:
    Text username;
    int32_t profileId = 0;
    bool blacklisted = false;
    bool showReportConfirmationResource = false;
    // The block (or unblock) and the report raise their profile event.
    void answer(std::string_view type) override;

protected:
    void createChildren() override;
};

// The report of a profile; "sendReport" carries the filled UserReportData.
class ReportProfileModalDialog final : public ProfileModalDialog {
public:
    static constexpr const char* SEND_REPORT = "sendReport";
    Text userName;
    int32_t userId = 0;
    bool disposed = false;
    void dispose() { disposed = true; }
};

// Over the own profile's VIP background: a new picture ("vipBrowseBGFile") or no background any
// more ("vipDeleteBG").
class VIPBackgroundImageModalDialog final : public ProfileModalDialog {
public:
    static constexpr const char* VIP_BROWSE_BG_FILE = "vipBrowseBGFile";
    static constexpr const char* VIP_DELETE_BG = "vipDeleteBG";
    VIPBackgroundImageModalDialog() { offer({VIP_BROWSE_BG_FILE, VIP_DELETE_BG}); }
};

// The friendship with the shown user, by where it stands: offer it with a message, accept or
// decline an offer of the other, withdraw the own offer, or end the friendship.
class FriendshipModalDialog final : public ProfileModalDialog {
public:
    static constexpr const char* REQUEST = "requestFriendship";
    static constexpr const char* ACCEPT = "acceptFriendship";
    static constexpr const char* CANCEL = "cancelFriendship";

    Text username;
    int32_t profileId = 0;
    // The user's own words with an offer; none takes the usual greeting.
    Text message;

    // The friendship's state ("NONE", "APPLIED_BY_ME", "APPLIED_BY_OTHER", "FRIENDS") chooses
    // the answers.
    void setStatus(std::string_view status);
    const std::string& status() const { return status_; }

private:
    std::string status_;
};

// The invitation of the shown user to a two-player game: sent on "sendGameRequest"; while it
// waits for the other's answer, "withdrawGameRequest" takes it back.
class GameRequestModalDialog final : public ProfileModalDialog {
public:
    static constexpr const char* SEND = "sendGameRequest";
    static constexpr const char* WITHDRAW = "withdrawGameRequest";

    GameRequestModalDialog() { offer({SEND}); }
    Text username;
    Text gameId;
    bool isLoadableGame = false;

    bool sent() const { return sent_; }
    void setSent() {
        sent_ = true;
        offer({WITHDRAW});
    }

private:
    bool sent_ = false;
};

}  // namespace kalvo
