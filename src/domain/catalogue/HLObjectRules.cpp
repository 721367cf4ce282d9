/*
 * Turns the loosely typed settings and status fields of an interactive object into numbers, texts
 * and yes-or-no answers. Number settings go through setting, which uses NaN for a missing value,
 * and its callers either test for that or pass it on. Nothing is stored between calls, and the
 * timers take the current time as an argument, so the same input gives the same answer.
 */
#include "domain/catalogue/HLObjectRules.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "domain/catalogue/InteractiveObjects.gen.h"
#include "platform/value/Coerce.h"

namespace kalvo {

namespace {

Text stateText(const HLObjectStatus& status) {
    return status.state() ? status.state()->val() : Text();
}

}  // namespace

double HLObjectRules::setting(const HLObjectDescriptor& descriptor, std::string_view key) {
    const auto& rewards = descriptor.rewards();
    if (!rewards) return std::nan("");
    const Value* v = rewards->members().find(key);
    if (!v || v->isNullish()) return std::nan("");
    // An empty text is treated as missing before the conversion, so a blank setting does not
    // depend on how toNumber reads it.
    if (v->isText() && v->asText().empty()) return std::nan("");
    return toNumber(*v);
}

int32_t HLObjectRules::inputs(const HLObjectDescriptor& descriptor) {
    const double d = setting(descriptor, "server.inputs");
    // NaN is replaced before the conversion to an integer, so a missing setting gives no input
    // bits.
    return std::isnan(d) ? 0 : toInt32(d);
}

std::optional<double> HLObjectRules::runDurationSeconds(const HLObjectDescriptor& descriptor) {
    const int32_t in = inputs(descriptor);
    if (in != 8 && in != 9) return std::nullopt;
    const double delta = setting(descriptor, "server.timeInputDelta");
    const double interval = setting(descriptor, "server.timeInputInterval");
    const double ceiling = setting(descriptor, "server.ceiling");
    if (std::isnan(delta) || std::isnan(interval) || std::isnan(ceiling)) return std::nullopt;
    // With delta 5, interval 2 and ceiling 4, inputs 8 gives 5 * 2 * 4 = 40 seconds and inputs 9
    // gives 5 * 2 * 3 = 30.
    return delta * interval * (in == 8 ? ceiling : ceiling - 1);
}

std::vector<Text> HLObjectRules::rewards(const HLObjectDescriptor& descriptor) {
    std::vector<Text> out;
    const auto& map = descriptor.rewards();
    if (!map) return out;
    // Numbering starts at 1 and a gap ends the list: with reward1 and reward3 present, only
    // reward1 is returned. An empty text does not end it and is kept as a reward, unlike in
    // setting.
    for (int n = 1;; ++n) {
        const Value* v = map->members().find("server.reward" + std::to_string(n));
        if (!v || v->isNullish()) break;
        out.push_back(coerceText(*v));
    }
    return out;
}

bool HLObjectRules::isHelpDeltaReported(int32_t helpDelta) {
    return helpDelta > HLObjectStatus::NO_HELP_DELTA;
}

double HLObjectRules::openHelps(const HLObjectDescriptor& descriptor, const HLObjectStatus& status) {
    // Without a help ceiling the result is NaN, and it falls below 0 once the counter exceeds the
    // ceiling; callers must expect both.
    return setting(descriptor, "server.helpCeiling") - status.counter();
}

int64_t HLObjectRules::remainingSeconds(double periodSeconds, double creationMs, int64_t nowMs) {
    if (std::isnan(periodSeconds) || std::isnan(creationMs)) return 0;
    // Times are in milliseconds and the period in seconds. Rounding the passed time down means a
    // started second still counts as remaining: period 60, creation 1000 and now 3500 give 2
    // passed and 58 left.
    const double passed = std::floor((static_cast<double>(nowMs) - creationMs) / 1000.0);
    return static_cast<int64_t>(std::max(0.0, periodSeconds - passed));
}

int64_t HLObjectRules::remainingClickSeconds(const HLObjectExtendedStatus& status, int64_t nowMs) {
    return remainingSeconds(status.clickTimeout(), status.creation(), nowMs);
}

int64_t HLObjectRules::remainingFinishSeconds(const HLObjectExtendedStatus& status, int64_t nowMs) {
    return remainingSeconds(status.finishDeltaPlain(), status.creation(), nowMs);
}

bool HLObjectRules::isStatusChange(const HLObjectStatus* previous, const HLObjectStatus& next) {
    if (!previous) return true;
    const Text a = stateText(*previous);
    const Text b = stateText(next);
    // Two statuses without a state count as equal, so only their progress can then make a change.
    // Other fields, such as the counter, are not compared.
    const bool sameState = (a.isNull() && b.isNull()) || a == b;
    return !sameState || previous->progress() != next.progress();
}

}  // namespace kalvo
