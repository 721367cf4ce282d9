#pragma once

#include <memory>
#include <utility>

#include "platform/events/Event.h"
#include "platform/value/Responder.h"
#include "platform/value/Value.h"

namespace kalvo::groups {

// A group view asks for a server call: the type names the call, arguments holds its arguments in
// the service's order, the responder hears the answer. The event bubbles to the window (or the box)
// where the groups mediator's GroupCalls makes the call and stops it; unanswered, nothing is sent.
class GroupCallEvent : public platform::Event {
public:
    static constexpr const char* SET_PICTURE = "groupCallSetPicture";  // small, medium, large
    static constexpr const char* DELETE_PICTURE = "groupCallDeletePicture";
    static constexpr const char* PROMOTE = "groupCallPromote";                // profile id, role
    static constexpr const char* DEMOTE = "groupCallDemote";                  // profile id, role
    static constexpr const char* KICK = "groupCallKick";                      // profile id
    static constexpr const char* INVITE = "groupCallInvite";                  // profile id
    static constexpr const char* RENAME = "groupCallRename";                  // name
    static constexpr const char* SEARCH_USERS = "groupCallSearchUsers";       // request, page, page size
    static constexpr const char* VALIDATE_EMAIL = "groupCallValidateEmail";   // address
    static constexpr const char* PRODUCTS_BY_SKU = "groupCallProductsBySku";  // skus

    GroupCallEvent(Text type, ValueList arguments, std::shared_ptr<IResponder> responder)
        : Event(std::move(type), true, false), arguments_(std::move(arguments)), responder_(std::move(responder)) {}

    const ValueList& arguments() const { return arguments_; }
    const std::shared_ptr<IResponder>& responder() const { return responder_; }
    // Whether the call went out (the one answering found the service).
    bool sent() const { return sent_; }
    void setSent() { sent_ = true; }

    std::shared_ptr<platform::Event> clone() const override {
        return std::make_shared<GroupCallEvent>(type(), arguments_, responder_);
    }

private:
    ValueList arguments_;
    std::shared_ptr<IResponder> responder_;
    bool sent_ = false;
};

}  // namespace kalvo::groups
