#pragma once

#include <memory>
#include <vector>

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class RoomInfo;

// Asks the user to confirm content for adults: before entering another user's adult room, or
// before a webcam starts in a room that is not public. It only raises its two events; whoever
// shows it decides what follows and removes it.
class ConfirmAdultWarningInfoLayer : public KalvoWindow {
public:
    static constexpr const char* CLICK_EVENT_CONFIRM = "clickEventConfirm";
    static constexpr const char* CLICK_EVENT_CANCEL = "clickEventCancel";
    static constexpr const char* INFO_TYPE_CONFIRM = "infoTypeConfirm";
    static constexpr const char* INFO_TYPE_CONFIRM_BEFORE_START = "infoTypeConfirmBeforeStart";

    ConfirmAdultWarningInfoLayer();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& infoType() const { return infoType_; }
    void setInfoType(Text type);
    const std::shared_ptr<RoomInfo>& roomInfo() const { return roomInfo_; }
    void setRoomInfo(std::shared_ptr<RoomInfo> info) { roomInfo_ = std::move(info); }
    const Text& isrn() const { return isrn_; }
    void setIsrn(Text isrn) { isrn_ = std::move(isrn); }

    // Null before the children exist.
    const std::shared_ptr<platform::Button>& confirmButton() const { return confirmButton_; }
    const std::shared_ptr<platform::Button>& cancelButton() const { return cancelButton_; }

protected:
    void createChildren() override;

private:
    void announce(const char* event);
    std::shared_ptr<platform::Button> makeButton(const Text& label, const char* name, const char* event);
    void updateMessage();

    Text infoType_{INFO_TYPE_CONFIRM};
    std::shared_ptr<RoomInfo> roomInfo_;
    Text isrn_;
    std::shared_ptr<platform::Label> message_;
    std::shared_ptr<platform::Button> confirmButton_;
    std::shared_ptr<platform::Button> cancelButton_;
    std::vector<Subscription> clicks_;
};

}  // namespace kalvo
