#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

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

// The login of the destination "AuthenticationService" and the password change of
// "ProfileService".
//
// - "login" (LoginForm): for a known e-mail and password, the reply set for the account (a
//   LoginResult, a bare access code or nothing); nothing for anything else.
// - "helloWorld": the profile of the account that logged in last.
// - "logoutUser": nothing. "updatePersonalInfo" (PersonalInfoForm): records the new password.
// - "ProfileService" "getCommonLinks": the world's links.
class AuthenticationService {
public:
    struct Account {
        std::string email;
        std::string password;
        Value loginReply;  // what "login" answers
        Value profile;     // what "helloWorld" answers afterwards
    };

    explicit AuthenticationService(TestWorld& world, std::string baseUrl = "http://www.kalvo.test");

    void addAccount(Account account);
    // The passwords "updatePersonalInfo" received, in order.
    std::vector<std::string> newPasswords() const;

    static Value loginResult(const std::string& ac, bool changePassword);
    static Value commonLinks(const std::string& baseUrl);

private:
    mutable std::mutex mutex_;
    std::vector<Account> accounts_;
    Value current_;
    std::vector<std::string> newPasswords_;
};

}  // namespace kalvo::testing
