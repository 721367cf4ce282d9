#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"
#include "support/world/services/AuthenticationService.h"

namespace kalvo::testing {

// The single sign-on of the destination "SignOnService", standing in for the partners' sign-on.
//
// - "signOn" (token, sign-on text, secret, time zone offset): the reply set for the token (an own
//   profile, a registration offer, a fault); nothing for an unknown token, so the user logs in.
// - "updateUserdata" (UserdataUpdateForm): a registration step; the reply set with
//   setRegistrationReply, nothing by default.
// - "updatePersonalInfo" is ProfileService's (AuthenticationService.h).
//
// Every sign-on is recorded as it arrived.
class SignOnService {
public:
    static constexpr const char* destination = "SignOnService";

    struct SignOn {
        std::string token;
        std::string text;
        std::string secret;
        double offset = 0;
    };

    explicit SignOnService(TestWorld& world);

    void setReply(const std::string& token, WorldReply reply);
    void setRegistrationReply(WorldReply reply);
    std::vector<SignOn> signOns() const;

    // A MyProfileInfo of the world's own registry.
    static Value profile(int32_t id, const std::string& name, const std::string& ac = "ac-of-the-session");
    // A registration offer with the flags given by name ("mustAcceptTos", "chooseSex", ...).
    static Value offer(const std::vector<std::string>& flags, const std::string& sex = {});

private:
    mutable std::mutex mutex_;
    std::map<std::string, WorldReply> replies_;
    WorldReply registration_ = WorldReply::ok();
    std::vector<SignOn> signOns_;
};

}  // namespace kalvo::testing
