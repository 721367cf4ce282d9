#include "support/world/services/SignOnService.h"

#include "support/world/WorldValues.h"

namespace kalvo::testing {

namespace {

// A member of a typed object as the world read it, or undefined.
Value memberOf(const Value& object, const char* name) {
    return object.isObject() ? object.asObject()->get(name) : Value();
}

}  // namespace

SignOnService::SignOnService(TestWorld& world) {
    world.setHandler(destination, "signOn", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        SignOn s;
        if (call.arguments.size() > 0) s.token = textOf(call.arguments[0]);
        if (call.arguments.size() > 1) s.text = textOf(call.arguments[1]);
        if (call.arguments.size() > 2) s.secret = textOf(call.arguments[2]);
        if (call.arguments.size() > 3 && call.arguments[3].isNumber()) s.offset = call.arguments[3].asNumber();
        signOns_.push_back(s);
        auto it = replies_.find(s.token);
        return it == replies_.end() ? WorldReply::ok() : it->second;
    });
    world.setHandler(destination, "updateUserdata", [this](const WorldCall&) {
        std::lock_guard lock(mutex_);
        return registration_;
    });
}

void SignOnService::setReply(const std::string& token, WorldReply reply) {
    std::lock_guard lock(mutex_);
    replies_[token] = std::move(reply);
}

void SignOnService::setRegistrationReply(WorldReply reply) {
    std::lock_guard lock(mutex_);
    registration_ = std::move(reply);
}

std::vector<SignOnService::SignOn> SignOnService::signOns() const {
    std::lock_guard lock(mutex_);
    return signOns_;
}

Value SignOnService::profile(int32_t id, const std::string& name, const std::string& ac) {
    return typedObject("com.kalvo.domain.MyProfileInfo", {{"profileId", Value(static_cast<double>(id))},
                                                          {"name", Value(Text(name))},
                                                          {"ac", Value(Text(ac))}});
}

Value SignOnService::offer(const std::vector<std::string>& flags, const std::string& sex) {
    std::vector<std::pair<const char*, Value>> members;
    for (const char* name : {"chooseNickName", "mustAcceptTos", "chooseSex", "chooseBirthday", "changeEmail"}) {
        bool on = false;
        for (const auto& f : flags) on = on || f == name;
        members.emplace_back(name, Value(on));
    }
    if (!sex.empty()) members.emplace_back("sex", typedObject("com.kalvo.domain.Sex", {{"val", Value(Text(sex))}}));
    return typedObject("com.kalvo.domain.UserImportDescription", std::move(members));
}

AuthenticationService::AuthenticationService(TestWorld& world, std::string baseUrl) {
    world.setHandler("AuthenticationService", "login", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const Value form = call.arguments.empty() ? Value() : call.arguments[0];
        const std::string email = textOf(memberOf(form, "email"));
        const std::string password = textOf(memberOf(form, "password"));
        for (const auto& a : accounts_) {
            if (a.email != email || a.password != password) continue;
            current_ = a.profile;
            return WorldReply::ok(a.loginReply);
        }
        return WorldReply::ok();
    });
    world.setHandler("AuthenticationService", "helloWorld", [this](const WorldCall&) {
        std::lock_guard lock(mutex_);
        return WorldReply::ok(current_);
    });
    world.setHandler("AuthenticationService", "logoutUser", [](const WorldCall&) { return WorldReply::ok(); });
    world.setHandler("ProfileService", "updatePersonalInfo", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        newPasswords_.push_back(textOf(memberOf(call.arguments.empty() ? Value() : call.arguments[0], "password")));
        return WorldReply::ok();
    });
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

Value AuthenticationService::loginResult(const std::string& ac, bool changePassword) {
    return typedObject("com.kalvo.domain.LoginResult",
                       {{"ac", Value(Text(ac))}, {"changePassword", Value(changePassword)}});
}

Value AuthenticationService::commonLinks(const std::string& baseUrl) {
    const bool https = baseUrl.rfind("https://", 0) == 0;
    return typedObject("com.kalvo.domain.CommonLinkInfo",
                       {{"baseUrl", Value(Text(baseUrl))},
                        {"s3PublicBaseUrl", Value(Text(https ? "https://public.kalvo.test" : "http://public.kalvo.test"))},
                        {"s3ProtectedBaseUrl", Value(Text("https://protected.kalvo.test"))}});
}

}  // namespace kalvo::testing
