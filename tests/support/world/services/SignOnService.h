#pragma once

#include <map>
#include <mutex>
#include <optional>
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
//   setRegistrationReply, nothing by default; or, once startRegistration ran, as the server runs
//   a registration.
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
    // A registration run as the server runs it: the sign-on with token answers an offer with the
    // flags given; each "updateUserdata" clears what its form carries (the accepted terms
    // "mustAcceptTos", a sex "chooseSex", an e-mail "changeEmail", a nickname "chooseNickName", a
    // birthday "chooseBirthday") and answers the offer of what is still open, or, once nothing
    // is, the profile: the user exists, and the session is the profile's from then on.
    void startRegistration(const std::string& token, const std::vector<std::string>& flags, Value profile);
    // What each step of that registration carried, in order: "terms email=<0|1>", "sex=<value>",
    // "email=<text>", "avatar=<index>", "nickName=<text>", "born=<ms>", joined by spaces.
    std::vector<std::string> registrationSteps() const;
    std::vector<SignOn> signOns() const;

    // A MyProfileInfo of the world's own registry.
    static Value profile(int32_t id, const std::string& name, const std::string& ac = "ac-of-the-session");
    // A registration offer with the flags given by name ("mustAcceptTos", "chooseSex", ...).
    static Value offer(const std::vector<std::string>& flags, const std::string& sex = {});

private:
    WorldReply registrationStep(const Value& form);

    mutable std::mutex mutex_;
    std::map<std::string, WorldReply> replies_;
    WorldReply registration_ = WorldReply::ok();
    struct Registration {
        std::vector<std::string> open;
        Value profile;
    };
    std::optional<Registration> running_;
    std::vector<std::string> steps_;
    std::vector<SignOn> signOns_;
};

}  // namespace kalvo::testing
