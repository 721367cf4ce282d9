#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"
#include "platform/value/Responder.h"
#include "platform/value/Value.h"

namespace kalvo::platform {
class ByteArray;
}

namespace kalvo::groups {

// What the user did in a group view that needs the server: each kind of request is a struct of its
// own fields, raised on the view as GroupRequestEvent<Kind>. It bubbles to the window (or the box)
// where the groups mediator's GroupCalls turns it into the request (IGroupRequests) and stops it;
// unanswered, nothing is sent. answer hears the server's answer where the view shows it itself.

// A picture chosen for upload, in the three sizes the server keeps; replacing: the picture on
// show was set from this view, so the server's one goes first. The view (GroupImageView) hears
// the outcome.
struct ChangePicture {
    static constexpr const char* TYPE = "groupRequestChangePicture";
    std::shared_ptr<platform::ByteArray> chosen, small, medium, large;
    bool replacing = false;
};
// The leader deletes the picture; the view (GroupImageView) hears the outcome.
struct DeletePicture {
    static constexpr const char* TYPE = "groupRequestDeletePicture";
};
// A member gets the role (its name) one step up or down.
struct ChangeRole {
    static constexpr const char* TYPE = "groupRequestChangeRole";
    uint32_t profileId = 0;
    Text role;
    bool up = false;
};
struct KickMember {
    static constexpr const char* TYPE = "groupRequestKickMember";
    int32_t profileId = 0;
};
struct InviteUser {
    static constexpr const char* TYPE = "groupRequestInviteUser";
    int32_t profileId = 0;
};
struct RenameGroup {
    static constexpr const char* TYPE = "groupRequestRenameGroup";
    Text name;
};
// One page of users whose nick starts with what was typed.
struct SearchUsers {
    static constexpr const char* TYPE = "groupRequestSearchUsers";
    Text nick;
    int32_t page = 0;
    int32_t pageSize = 0;
};
struct ValidateEmail {
    static constexpr const char* TYPE = "groupRequestValidateEmail";
    Text address;
};
struct ProductsBySku {
    static constexpr const char* TYPE = "groupRequestProductsBySku";
    std::shared_ptr<Array> skus;
};
// A member's profile window, on the private chat with privateChat; no server request.
struct OpenProfile {
    static constexpr const char* TYPE = "groupRequestOpenProfile";
    int32_t profileId = 0;
    bool privateChat = false;
};

template <class Kind>
class GroupRequestEvent : public platform::Event {
public:
    explicit GroupRequestEvent(Kind request, std::shared_ptr<IResponder> answer = nullptr)
        : Event(Text(Kind::TYPE), true, false), request_(std::move(request)), answer_(std::move(answer)) {}

    const Kind& request() const { return request_; }
    const std::shared_ptr<IResponder>& answer() const { return answer_; }
    // Whether the request went out (the one answering found the service).
    bool sent() const { return sent_; }
    void setSent() { sent_ = true; }

    std::shared_ptr<platform::Event> clone() const override {
        return std::make_shared<GroupRequestEvent>(request_, answer_);
    }

private:
    Kind request_;
    std::shared_ptr<IResponder> answer_;
    bool sent_ = false;
};

// Raises the request on view and tells whether it went out.
template <class Kind>
bool raiseRequest(platform::EventDispatcher& view, Kind request, std::shared_ptr<IResponder> answer = nullptr) {
    auto event = std::make_shared<GroupRequestEvent<Kind>>(std::move(request), std::move(answer));
    view.dispatchEvent(event);
    return event->sent();
}

}  // namespace kalvo::groups
