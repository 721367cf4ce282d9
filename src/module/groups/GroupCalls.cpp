#include "module/groups/GroupCalls.h"

#include "domain/Groups.gen.h"
#include "domain/Shared.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/Services.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/groups/events/GroupCallEvent.h"
#include "platform/value/Coerce.h"

namespace kalvo::groups {

namespace {

constexpr const char* kCalls[] = {GroupCallEvent::SET_PICTURE,    GroupCallEvent::DELETE_PICTURE,
                                  GroupCallEvent::PROMOTE,        GroupCallEvent::DEMOTE,
                                  GroupCallEvent::KICK,           GroupCallEvent::INVITE,
                                  GroupCallEvent::RENAME,         GroupCallEvent::SEARCH_USERS,
                                  GroupCallEvent::VALIDATE_EMAIL, GroupCallEvent::PRODUCTS_BY_SKU};

// The argument at index, or null when the view gave fewer.
Value argument(const GroupCallEvent& request, std::size_t index) {
    return index < request.arguments().size() ? request.arguments()[index] : Value::null();
}

}  // namespace

std::vector<Subscription> GroupCalls::answerOn(platform::EventDispatcher& target) {
    std::vector<Subscription> out;
    for (const char* type : kCalls) out.push_back(target.addEventListener(Text(type), weakly(&GroupCalls::call)));
    return out;
}

void GroupCalls::call(platform::Event& e) {
    auto* request = dynamic_cast<GroupCallEvent*>(&e);
    if (!request) return;
    // One call per request, however many windows and boxes it bubbles through.
    e.stopPropagation();
    if (send(*request)) request->setSent();
}

bool GroupCalls::send(const GroupCallEvent& request) {
    const std::string_view type = request.type().view();
    const auto& responder = request.responder();
    if (type == GroupCallEvent::VALIDATE_EMAIL) {
        if (auto mail = remote<EmailService>(EmailService::NAME))
            mail->validateEmail(responder, argument(request, 0).asText());
        else
            return false;
        return true;
    }
    if (type == GroupCallEvent::PRODUCTS_BY_SKU) {
        if (auto shop = remote<ShopService>(ShopService::NAME))
            shop->getProductsBySku(responder, argument(request, 0).as<Array>());
        else
            return false;
        return true;
    }
    if (type == GroupCallEvent::SEARCH_USERS) {
        if (auto search = remote<SearchService>(SearchService::NAME))
            search->searchProfilesSortedByNick(responder, argument(request, 0).as<ProfileSearchRequest>(),
                                               platform::toInt32(argument(request, 1)),
                                               platform::toInt32(argument(request, 2)));
        else
            return false;
        return true;
    }
    auto groups = remote<GroupService>(GroupService::NAME);
    if (!groups) return false;
    if (type == GroupCallEvent::SET_PICTURE)
        groups->setPicture(responder, argument(request, 0).as<ByteArray>(), argument(request, 1).as<ByteArray>(),
                           argument(request, 2).as<ByteArray>());
    else if (type == GroupCallEvent::DELETE_PICTURE)
        groups->deletePicture(responder);
    else if (type == GroupCallEvent::PROMOTE || type == GroupCallEvent::DEMOTE) {
        const auto id = static_cast<uint32_t>(platform::toInt32(argument(request, 0)));
        const auto role = argument(request, 1).as<GroupRole>();
        if (type == GroupCallEvent::PROMOTE)
            groups->promote(responder, id, role);
        else
            groups->demote(responder, id, role);
    } else if (type == GroupCallEvent::KICK)
        groups->kick(responder, platform::toInt32(argument(request, 0)));
    else if (type == GroupCallEvent::INVITE)
        groups->invite(responder, platform::toInt32(argument(request, 0)));
    else if (type == GroupCallEvent::RENAME)
        groups->updateGroupName(responder, argument(request, 0).asText());
    return true;
}

}  // namespace kalvo::groups
