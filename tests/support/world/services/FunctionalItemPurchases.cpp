/*
 * Answers item purchases with 0 and keeps one line for each call, which purchases() hands out as a
 * copy under the same mutex the handler takes.
 */
#include "support/world/services/FunctionalItemPurchases.h"

#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

namespace {

// An enumeration's value as the server reads it, or the text itself.
std::string enumText(const Value& v) {
    // The object {val: "COINS"} and the plain text "COINS" both give "COINS"; an object without
    // "val" is coerced whole.
    if (auto object = v.asObject())
        if (object->has("val")) return platform::coerceText(object->get("val")).str();
    return platform::coerceText(v).str();
}

}  // namespace

FunctionalItemPurchases::FunctionalItemPurchases(TestWorld& world) {
    world.setHandler(destination, operation, [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        // A missing argument becomes an empty Value, so a short call is still recorded instead of
        // reading past the end.
        const auto arg = [&](std::size_t i) { return i < call.arguments.size() ? call.arguments[i] : Value(); };
        purchases_.push_back(std::to_string(call.profileId) + " " + platform::coerceText(arg(0)).str() + " " +
                             std::to_string(platform::toInt32(arg(1))) + " " + enumText(arg(2)));
        return WorldReply::ok(Value(0));
    });
}

std::vector<std::string> FunctionalItemPurchases::purchases() const {
    std::lock_guard lock(mutex_);
    return purchases_;
}

}  // namespace kalvo::testing
