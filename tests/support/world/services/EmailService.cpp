/*
 * Answers the world's mail calls and keeps what was sent, so that a test can read it back. The
 * handlers and the accessors work on one shared state behind its mutex. Handlers that record hold
 * their own reference to that state, not to the service, so the records stay valid for them even
 * after the service object is gone.
 */
#include "support/world/services/EmailService.h"

#include <algorithm>

#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

namespace {

std::string argumentText(const WorldCall& call, std::size_t i) {
    // A missing argument reads as empty text, so a short call is still recorded; a value that is
    // neither an object nor text gives empty text too.
    if (i >= call.arguments.size()) return {};
    const Value& v = call.arguments[i];
    // An enumeration value arrives as its record; its text is its "val".
    if (v.isObject()) return textOf(memberOf(v, "val"));
    return v.isText() ? v.asText().str() : std::string();
}

}  // namespace

EmailService::EmailService(TestWorld& world) {
    world.setHandler(destination, "sendMail", [state = state_](const WorldCall& call) {
        Mail mail{argumentText(call, 0), argumentText(call, 1), argumentText(call, 2),
                  call.arguments.size() > 3 ? platform::toInt32(call.arguments[3]) : 0, call.caller()};
        std::lock_guard lock(state->mutex);
        state->mails.push_back(std::move(mail));
        return WorldReply::ok();
    });
    world.setHandler(destination, "log", [](const WorldCall&) { return WorldReply::ok(); });
    world.setHandler(destination, "validateEmail", [state = state_](const WorldCall& call) {
        const std::string address = argumentText(call, 0);
        std::lock_guard lock(state->mutex);
        state->validations.push_back(address);
        const auto at = address.find('@');
        // The first "@" decides: in "a@b" it is at 1 and 2 < 3 holds, while "@b" fails on at > 0
        // and "a@" fails on 2 < 2.
        const bool formed = at != std::string::npos && at > 0 && at + 1 < address.size();
        const bool refused = std::find(state->refused.begin(), state->refused.end(), address) != state->refused.end();
        return WorldReply::ok(Value(formed && !refused));
    });
}

void EmailService::refuseAddress(const std::string& address) {
    std::lock_guard lock(state_->mutex);
    state_->refused.push_back(address);
}

std::vector<std::string> EmailService::validations() const {
    std::lock_guard lock(state_->mutex);
    return state_->validations;
}

std::vector<EmailService::Mail> EmailService::mails() const {
    std::lock_guard lock(state_->mutex);
    return state_->mails;
}

}  // namespace kalvo::testing
