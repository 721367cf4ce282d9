/*
 * Forwards each group request to the remote service that carries it out and tells the caller
 * whether it was handed over. Every method looks its service up at call time, returns false when
 * the lookup gives nothing, and otherwise starts the call and returns true. True therefore says
 * nothing about success: the outcome comes through the responder passed as answer. The group
 * service's requests share askGroups, while search, mail and shop do the same lookup themselves.
 */
#include "module/groups/GroupServiceRequests.h"

#include "domain/Groups.gen.h"
#include "domain/Shared.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/Services.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/groups/model/GroupUtils.h"

namespace kalvo::groups {

// Runs call before returning, which is why the callers' lambdas may capture their parameters by
// reference. When the service is missing, call is not run and the responder is left untouched, so
// the false result is the caller's only sign.
template <class Call>
bool GroupServiceRequests::askGroups(Call call) {
    auto groups = remote<GroupService>(GroupService::NAME);
    if (!groups) return false;
    call(*groups);
    return true;
}

bool GroupServiceRequests::setPicture(std::shared_ptr<IResponder> answer, std::shared_ptr<platform::ByteArray> small,
                                      std::shared_ptr<platform::ByteArray> medium,
                                      std::shared_ptr<platform::ByteArray> large) {
    return askGroups([&](GroupService& s) { s.setPicture(answer, small, medium, large); });
}

bool GroupServiceRequests::deletePicture(std::shared_ptr<IResponder> answer) {
    return askGroups([&](GroupService& s) { s.deletePicture(answer); });
}

// The role text is wrapped in a GroupRole for the service without being checked here; demote does
// the same.
bool GroupServiceRequests::promote(std::shared_ptr<IResponder> answer, uint32_t profileId, Text role) {
    return askGroups([&](GroupService& s) { s.promote(answer, profileId, std::make_shared<GroupRole>(role)); });
}

bool GroupServiceRequests::demote(std::shared_ptr<IResponder> answer, uint32_t profileId, Text role) {
    return askGroups([&](GroupService& s) { s.demote(answer, profileId, std::make_shared<GroupRole>(role)); });
}

bool GroupServiceRequests::kick(std::shared_ptr<IResponder> answer, int32_t profileId) {
    return askGroups([&](GroupService& s) { s.kick(answer, profileId); });
}

bool GroupServiceRequests::invite(std::shared_ptr<IResponder> answer, int32_t profileId) {
    return askGroups([&](GroupService& s) { s.invite(answer, profileId); });
}

bool GroupServiceRequests::rename(std::shared_ptr<IResponder> answer, Text name) {
    return askGroups([&](GroupService& s) { s.updateGroupName(answer, name); });
}

bool GroupServiceRequests::leave(std::shared_ptr<IResponder> answer) {
    return askGroups([&](GroupService& s) { s.leave(answer); });
}

bool GroupServiceRequests::deleteGroup(std::shared_ptr<IResponder> answer) {
    return askGroups([&](GroupService& s) { s.deleteGroup(answer); });
}

// GroupUtils builds the search request from the nick. page and pageSize pass through unchanged, so
// a sensible range is up to the caller.
bool GroupServiceRequests::searchUsers(std::shared_ptr<IResponder> answer, Text nick, int32_t page, int32_t pageSize) {
    auto search = remote<SearchService>(SearchService::NAME);
    if (!search) return false;
    search->searchProfilesSortedByNick(answer, GroupUtils::memberSearchRequest(nick), page, pageSize);
    return true;
}

bool GroupServiceRequests::validateEmail(std::shared_ptr<IResponder> answer, Text address) {
    auto mail = remote<EmailService>(EmailService::NAME);
    if (!mail) return false;
    mail->validateEmail(answer, address);
    return true;
}

bool GroupServiceRequests::productsBySku(std::shared_ptr<IResponder> answer, std::shared_ptr<Array> skus) {
    auto shop = remote<ShopService>(ShopService::NAME);
    if (!shop) return false;
    shop->getProductsBySku(answer, skus);
    return true;
}

}  // namespace kalvo::groups
