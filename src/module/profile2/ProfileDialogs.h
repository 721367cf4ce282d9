#pragma once

#include <memory>
#include <string_view>

#include "core/events/KalvoVMEvent.h"
#include "platform/value/Object.h"
#include "uikit/Canvas.h"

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

}  // namespace kalvo
