/*
 * Answers sign-in, token and personal-info calls from accounts the test adds. A client first logs
 * in, which selects the current profile, and then calls helloWorld, which answers that profile and
 * signs the session on as it. The current profile belongs to this object and not to a session, so
 * the latest successful login decides for everyone. The handlers that capture this need the object
 * alive while the world may call them.
 */
#include "support/world/services/AuthenticationService.h"

#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

AuthenticationService::AuthenticationService(TestWorld& world, std::string baseUrl) {
    world.setHandler(destination, "login", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const Value form = call.arguments.empty() ? Value() : call.arguments[0];
        const std::string email = textOf(memberOf(form, "email"));
        const std::string password = textOf(memberOf(form, "password"));
        for (const auto& a : accounts_) {
            // Both must match exactly; with duplicate accounts the one added first wins.
            if (a.email != email || a.password != password) continue;
            current_ = a.profile;
            return WorldReply::ok(a.loginReply);
        }
        // A failed login is a successful reply without a value, not a fault, and leaves current_
        // as it was.
        return WorldReply::ok();
    });
    world.setHandler(destination, "helloWorld", [this](const WorldCall&) {
        std::lock_guard lock(mutex_);
        // The reply carries the profile id that the session takes on. profileIdOf takes no lock,
        // so it can be called with mutex_ held.
        return WorldReply::ok(current_).signingOn(profileIdOf(current_));
    });
    world.setHandler(destination, "getNewUCT", [this](const WorldCall&) {
        std::lock_guard lock(mutex_);
        ++uctRequests_;
        return WorldReply::ok(uct_);
    });
    world.setHandler(destination, "logoutUser", [](const WorldCall&) { return WorldReply::ok(); });
    world.setHandler("ProfileService", "updatePersonalInfo", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        // Each call adds an entry, even one without a form, so the list also counts the calls.
        newPasswords_.push_back(textOf(memberOf(call.arguments.empty() ? Value() : call.arguments[0], "password")));
        return WorldReply::ok();
    });
    // The links are built once, at registration, and the handler keeps its own copy, so it needs
    // neither this nor the lock.
    world.setHandler("ProfileService", "getCommonLinks",
                     [links = commonLinks(baseUrl)](const WorldCall&) { return WorldReply::ok(links); });
}

void AuthenticationService::addAccount(Account account) {
    std::lock_guard lock(mutex_);
    accounts_.push_back(std::move(account));
}

std::vector<std::string> AuthenticationService::newPasswords() const {
    std::lock_guard lock(mutex_);
    return newPasswords_;
}

void AuthenticationService::setNewUct(Value uct) {
    std::lock_guard lock(mutex_);
    uct_ = std::move(uct);
}

int AuthenticationService::uctRequests() const {
    std::lock_guard lock(mutex_);
    return uctRequests_;
}

int32_t AuthenticationService::profileIdOf(const Value& profile) {
    auto o = profile.as<UnknownAliasObject>();
    // Any other kind of value gives 0 instead of an error.
    if (!o || o->alias().view() != "com.kalvo.domain.MyProfileInfo") return 0;
    return toInt32(o->get("profileId"));
}

Value AuthenticationService::loginResult(const std::string& ac, bool changePassword) {
    return typedObject("com.kalvo.domain.LoginResult",
                       {{"ac", Value(Text(ac))}, {"changePassword", Value(changePassword)}});
}

Value AuthenticationService::commonLinks(const std::string& baseUrl) {
    // Searching backwards from position 0 can match only at the start, so this is a case-sensitive
    // prefix test. It picks the scheme of the public base alone; the protected one is https either
    // way.
    const bool https = baseUrl.rfind("https://", 0) == 0;
    return typedObject(
        "com.kalvo.domain.CommonLinkInfo",
        {{"baseUrl", Value(Text(baseUrl))},
         {"s3PublicBaseUrl", Value(Text(https ? "https://public.kalvo.test" : "http://public.kalvo.test"))},
         {"s3ProtectedBaseUrl", Value(Text("https://protected.kalvo.test"))}});
}

}  // namespace kalvo::testing
