/*
 * Answers sign-on and registration requests from replies a test has prepared, and records what
 * arrived. A sign-on looks up its token among those replies. A registration step goes through
 * registrationStep, which strikes finished flags off the running registration until none is left
 * and then signs the user on. startRegistration ties the two together: it stores the first offer
 * under the token and opens the registration the steps work on. One mutex guards all of this
 * state.
 */
#include "support/world/services/SignOnService.h"

#include <cmath>

#include "support/world/WorldValues.h"

namespace kalvo::testing {

// Both handlers capture this, so the service has to outlive every call the world can still make to
// them.
SignOnService::SignOnService(TestWorld& world) {
    world.setHandler(destination, "signOn", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        SignOn s;
        if (call.arguments.size() > 0) s.token = textOf(call.arguments[0]);
        if (call.arguments.size() > 1) s.text = textOf(call.arguments[1]);
        if (call.arguments.size() > 2) s.secret = textOf(call.arguments[2]);
        if (call.arguments.size() > 3 && call.arguments[3].isNumber()) s.offset = call.arguments[3].asNumber();
        // Recorded before the lookup, so a sign-on with an unknown token appears in signOns() too.
        signOns_.push_back(s);
        auto it = replies_.find(s.token);
        if (it == replies_.end()) return WorldReply::ok();
        // A known user is signed on: the session is theirs from now on.
        WorldReply reply = it->second;
        // reply is a copy, so the stored one stays as it was set. An id given with the reply wins;
        // 0 counts as not given and is filled in from the result.
        if (!reply.isFault && reply.signsOnAs == 0) reply.signsOnAs = AuthenticationService::profileIdOf(reply.result);
        return reply;
    });
    world.setHandler(destination, "updateUserdata", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        // running_ stays set when a registration ends, so after startRegistration the reply of
        // setRegistrationReply is no longer used.
        if (!running_) return registration_;
        return registrationStep(call.arguments.empty() ? Value() : call.arguments[0]);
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

// A second call replaces the running registration and drops the recorded steps, but offers stored
// under earlier tokens remain.
void SignOnService::startRegistration(const std::string& token, const std::vector<std::string>& flags, Value profile) {
    std::lock_guard lock(mutex_);
    replies_[token] = WorldReply::ok(offer(flags));
    running_ = Registration{flags, std::move(profile)};
    steps_.clear();
}

std::vector<std::string> SignOnService::registrationSteps() const {
    std::lock_guard lock(mutex_);
    return steps_;
}

// The caller holds mutex_ and has checked running_; locking again here would deadlock. With
// mustAcceptTos and chooseSex open, a form that accepts the terms without e-mail consent records
// "terms email=0" and gets an offer with chooseSex alone set.
WorldReply SignOnService::registrationStep(const Value& form) {
    // A form sends every field; what the step set is in its list of changed properties.
    const ValueList changedNames = itemsOf(memberOf(form, "changedProperties"));
    auto changed = [&](const char* name) {
        for (const Value& v : changedNames)
            if (textOf(v) == name) return true;
        return false;
    };
    std::string step;
    auto add = [&](const std::string& part) { step += (step.empty() ? "" : " ") + part; };
    auto clear = [&](const char* flag) { std::erase(running_->open, std::string(flag)); };
    const Value tos = memberOf(form, "hasAcceptedTOS");
    if (changed("hasAcceptedTOS") && tos.isBool() && tos.asBool()) {
        const Value consent = memberOf(form, "tosEmailEnabled");
        add(std::string("terms email=") + (consent.isBool() && consent.asBool() ? "1" : "0"));
        clear("mustAcceptTos");
    }
    // UNKNOWN is a value the form can carry without a choice having been made, so it leaves
    // chooseSex open.
    if (const std::string sex = textOf(memberOf(memberOf(form, "sex"), "val"));
        changed("sex") && !sex.empty() && sex != "UNKNOWN") {
        add("sex=" + sex);
        clear("chooseSex");
    }
    if (const std::string email = textOf(memberOf(form, "email")); changed("email") && !email.empty()) {
        add("email=" + email);
        clear("changeEmail");
    }
    // No flag belongs to the avatar: it is recorded but does not bring the registration closer to
    // its end.
    if (const Value avatar = memberOf(form, "avatarIndex"); changed("avatarIndex") && avatar.isNumber())
        add("avatar=" + std::to_string(static_cast<int64_t>(avatar.asNumber())));
    if (const std::string nick = textOf(memberOf(form, "nickName")); changed("nickName") && !nick.empty()) {
        add("nickName=" + nick);
        clear("chooseNickName");
    }
    // The finite check comes before the cast, because converting NaN or infinity to an integer is
    // undefined.
    if (const Value born = memberOf(form, "dateOfBirth");
        changed("dateOfBirth") && born.isNumber() && std::isfinite(born.asNumber())) {
        add("born=" + std::to_string(static_cast<int64_t>(born.asNumber())));
        clear("chooseBirthday");
    }
    // Pushed even when empty, so registrationSteps() has one entry per request.
    steps_.push_back(step);
    if (!running_->open.empty()) return WorldReply::ok(offer(running_->open));
    WorldReply done = WorldReply::ok(running_->profile);
    done.signsOnAs = AuthenticationService::profileIdOf(running_->profile);
    return done;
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

// All five flags are sent, true or false. A name outside the five is not sent, yet in a running
// registration it would stay open, since no step clears it.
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
