#pragma once

#include <memory>

#include "domain/Shared.gen.h"
#include "domain/profile/EventInfo.gen.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

class PageableInviteesData;

// A detailed event as the events window shows it: the server's record with the two guest lists
// (those who said yes and those who said maybe) and the one of them that the details show.
class FormatedDetailedEventInfo : public DetailedEventInfo {
public:
    static constexpr const char* INVITEES_CHANGED = "inviteesListDataProviderChanged";
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The list the details show; null until one is chosen. Every change raises
    // "inviteesListDataProviderChanged".
    const std::shared_ptr<PageableInviteesData>& inviteesListDataProvider() const { return shown_; }
    std::shared_ptr<PageableInviteesData> attendedInvitees;
    std::shared_ptr<PageableInviteesData> undecidedInvitees;
    int32_t choosenDataProviderIndex() const { return chosen_; }

    // 0 the attended list, 1 the undecided one, anything else none. The list is cleared first,
    // so that choosing the same list again is still a change the view sees.
    void chooseInviteeList(int32_t index);
    // A plain event with the values an update form starts from; the organiser and the undecided
    // count keep their defaults.
    std::shared_ptr<EventInfo> getAsEventInfo() const;

private:
    void setShown(std::shared_ptr<PageableInviteesData> list);

    std::shared_ptr<PageableInviteesData> shown_;
    int32_t chosen_ = 0;
};

}  // namespace kalvo
