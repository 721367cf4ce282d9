#pragma once

#include "callproxy/interfaces/social/GroupRequests.gen.h"
#include "runtime/mvc/Notifier.h"

namespace kalvo::groups {

// The group window's requests as the services take them: the group service for the group's own
// requests, the mail, search and shop services for the report form, the invitation search and the
// creation's product.
class GroupServiceRequests : public Notifier, public IGroupRequests {
public:
    bool setPicture(std::shared_ptr<IResponder> answer, std::shared_ptr<platform::ByteArray> small,
                    std::shared_ptr<platform::ByteArray> medium, std::shared_ptr<platform::ByteArray> large) override;
    bool deletePicture(std::shared_ptr<IResponder> answer) override;
    bool promote(std::shared_ptr<IResponder> answer, uint32_t profileId, Text role) override;
    bool demote(std::shared_ptr<IResponder> answer, uint32_t profileId, Text role) override;
    bool kick(std::shared_ptr<IResponder> answer, int32_t profileId) override;
    bool invite(std::shared_ptr<IResponder> answer, int32_t profileId) override;
    bool rename(std::shared_ptr<IResponder> answer, Text name) override;
    bool leave(std::shared_ptr<IResponder> answer) override;
    bool deleteGroup(std::shared_ptr<IResponder> answer) override;
    bool searchUsers(std::shared_ptr<IResponder> answer, Text nick, int32_t page, int32_t pageSize) override;
    bool validateEmail(std::shared_ptr<IResponder> answer, Text address) override;
    bool productsBySku(std::shared_ptr<IResponder> answer, std::shared_ptr<Array> skus) override;

private:
    // Asks the group service, when there is one.
    template <class Call>
    bool askGroups(Call call);
};

}  // namespace kalvo::groups
