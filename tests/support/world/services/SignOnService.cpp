#include "support/world/services/SignOnService.h"

#include "support/world/WorldValues.h"

namespace kalvo::testing {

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
        if (it == replies_.end()) return WorldReply::ok();
        // A known user is signed on: the session is theirs from now on.
        WorldReply reply = it->second;
        if (!reply.isFault && reply.signsOnAs == 0) reply.signsOnAs = AuthenticationService::profileIdOf(reply.result);
        return reply;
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
    return typedObject(
        "com.kalvo.domain.MyProfileInfo",
        {{"profileId", Value(static_cast<double>(id))}, {"name", Value(Text(name))}, {"ac", Value(Text(ac))}});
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

}  // namespace kalvo::testing
