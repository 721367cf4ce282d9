/*
 * Switches the guest list on show, announcing the change through an event, and copies the record's
 * basic values into a plain EventInfo.
 */
#include "module/events/model/FormatedDetailedEventInfo.h"

#include "module/events/model/PageableInviteesData.h"
#include "platform/events/Event.h"

namespace kalvo {

// The index is stored before the first dispatch, so listeners already read the new one. Index 0
// dispatches twice, first with null and then with the attended list; index 5 dispatches once and
// leaves null.
void FormatedDetailedEventInfo::chooseInviteeList(int32_t index) {
    chosen_ = index;
    setShown(nullptr);
    if (index == 0) setShown(attendedInvitees);
    if (index == 1) setShown(undecidedInvitees);
}

void FormatedDetailedEventInfo::setShown(std::shared_ptr<PageableInviteesData> list) {
    shown_ = std::move(list);
    dispatchEvent(std::make_shared<platform::Event>(Text(INVITEES_CHANGED)));
}

std::shared_ptr<EventInfo> FormatedDetailedEventInfo::getAsEventInfo() const {
    auto info = std::make_shared<EventInfo>();
    info->setAcceptCount(acceptCount());
    info->setDescription(description());
    info->setEndTime(endTime());
    info->setId(id());
    info->setDomainId(domainId());
    info->setName(name());
    info->setIsrn(isrn());
    info->setStartTime(startTime());
    info->setTopEvent(topEvent());
    info->setPictureVersion(pictureVersion());
    return info;
}

}  // namespace kalvo
