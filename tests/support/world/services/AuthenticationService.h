#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The login and the client ids of the destination "AuthenticationService", and the password
// change of "ProfileService".
//
// - "login" (LoginForm): for a known e-mail and password, the reply set for the account (a
//   LoginResult, a bare access code or nothing); nothing for anything else.
// - "helloWorld": the profile of the account that logged in last; the session is signed on as it.
// - "getNewUCT": a new client id, the one set with setNewUct; every call is counted.
// - "logoutUser": nothing. "updatePersonalInfo" (PersonalInfoForm): records the new password.
// - "ProfileService" "getCommonLinks": the world's links.
class AuthenticationService {
public:
    static constexpr const char* destination = "AuthenticationService";
    static constexpr const char* kDefaultUct = "uct-of-the-test-world";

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
    // What "getNewUCT" answers from now on (a text as the server issues it, or any value).
    void setNewUct(Value uct);
    // How many client ids were asked for.
    int uctRequests() const;

    static Value loginResult(const std::string& ac, bool changePassword);
    static Value commonLinks(const std::string& baseUrl);
    // The profile id of a MyProfileInfo of the world's registry, 0 for anything else.
    static int32_t profileIdOf(const Value& profile);

private:
    mutable std::mutex mutex_;
    std::vector<Account> accounts_;
    Value current_;
    std::vector<std::string> newPasswords_;
    Value uct_ = Value(Text(kDefaultUct));
    int uctRequests_ = 0;
};

}  // namespace kalvo::testing
