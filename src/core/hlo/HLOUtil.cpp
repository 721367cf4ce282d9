/*
 * Computes running times, step counts, countdown texts and reward amounts from attribute maps and
 * plain values. The public operations are thin: each unwraps its arguments and calls a static form
 * that works without the mediator, so the rules live in those static forms. They read attributes
 * through two local helpers that treat a null map, a missing member and an undefined one alike.
 */
#include "core/hlo/HLOUtil.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "domain/catalogue/Catalogue.api.h"
#include "domain/catalogue/ProductRules.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"
#include "texts/Texts.gen.h"

namespace kalvo {

namespace {

const Value* attribute(const Object* attributes, std::string_view key) {
    if (!attributes) return nullptr;
    const Value* v = attributes->members().find(key);
    return v && !v->isUndefined() ? v : nullptr;
}

// NaN stands for a missing attribute, so it carries through later arithmetic instead of passing
// for a real 0.
double number(const Object* attributes, std::string_view key) {
    const Value* v = attribute(attributes, key);
    return v ? toNumber(*v) : std::nan("");
}

// Digits with leading zeros up to width; longer values keep all their digits.
std::string padded(int64_t value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

}  // namespace

int32_t HLOUtil::duration(const Object* attributes) {
    if (!attribute(attributes, "server.inputs")) return 0;
    const int32_t inputs = toInt32(number(attributes, "server.inputs"));
    // Only these two input kinds run on time; any other value gives 0 even when the timing
    // attributes are present.
    if (inputs != 8 && inputs != 9) return 0;
    if (!attribute(attributes, "server.timeInputDelta") || !attribute(attributes, "server.timeInputInterval") ||
        !attribute(attributes, "server.ceiling"))
        return 0;
    const double ceiling = number(attributes, "server.ceiling");
    // Kind 9 counts one step fewer than the ceiling. With delta 2, interval 30 and ceiling 10,
    // kind 8 gives 2 * 30 * 10 = 600 seconds and kind 9 gives 2 * 30 * 9 = 540.
    const double steps = inputs == 9 ? ceiling - 1 : ceiling;
    return toInt32(std::trunc(number(attributes, "server.timeInputDelta") *
                              number(attributes, "server.timeInputInterval") * steps));
}

// Both the counter and the ceiling are in units that one step uses up boostCost of. With a cost of
// 5, a ceiling of 20 and a counter of 10, the result is "2" and "4". Nothing is rounded, so a
// counter of 12 gives "2.4".
std::vector<Text> HLOUtil::stepCounts(const Object* attributes, int32_t counter) {
    const double cost = number(attributes, "server.boostCost");
    const double total = number(attributes, "server.ceiling") / cost;
    const double done = counter / cost;
    return {Text(numberToString(done)), Text(numberToString(total))};
}

// Negative input counts as 0. Hours are not wrapped into days: 3725 seconds give "01:02:05 h" and
// 360000 give "100:00:00 h".
Text HLOUtil::countdown(int64_t remainingSeconds) {
    const int64_t remaining = std::max<int64_t>(0, remainingSeconds);
    const int64_t hours = remaining / 3600;
    const int64_t minutes = (remaining / 60) % 60;
    const int64_t secs = remaining % 60;
    return Text(padded(hours, hours > 99 ? 3 : 2) + ":" + padded(minutes, 2) + ":" + padded(secs, 2) + " h");
}

Text HLOUtil::rewardAmount(const Text& amount, bool atLeastOne, bool breakLine) {
    const std::string_view text = amount.isNull() ? std::string_view() : amount.view();
    // A range is handled first and returns from this block, so atLeastOne has no effect on it.
    if (!text.empty() && text.find(RANDOM_MARK) != std::string_view::npos) {
        // The bounds sit between 11 leading and 2 trailing characters; a shorter text, or one
        // without the separator, is shown as it came.
        if (text.size() < 13) return amount;
        // The text "{kalvo.rnd(5;10)}" has 17 characters, so 4 remain after the cut: "5;10", shown
        // as "5-10".
        const std::string_view inner = text.substr(11, text.size() - 13);
        const std::size_t separator = inner.find(';');
        if (separator == std::string_view::npos) return amount;
        const std::string_view low = inner.substr(0, separator);
        std::string_view high = inner.substr(separator + 1);
        // Further fields after the second bound are dropped: "5;10;2" still ends in "10".
        if (const std::size_t more = high.find(';'); more != std::string_view::npos) high = high.substr(0, more);
        std::string out(low);
        out += "-";
        // The break follows the dash and depends on both bounds together: 100 and 200 make 6
        // characters and stay on one line, 1000 and 2000 make 8 and are split.
        if (breakLine && low.size() + high.size() > 6) out += "\n";
        out += high;
        return Text(out);
    }
    // Raises plain numbers to at least 1, so "0" becomes "1" while "3" stays "3".
    if (atLeastOne) {
        const double value = toNumber(Value(amount));
        // Text that is no number is shown as it came.
        if (std::isnan(value)) return amount;
        return Text(numberToString(std::max(1.0, value)));
    }
    return amount;
}

int32_t HLOUtil::getDuration(std::shared_ptr<Object> objectProperties) {
    return duration(objectProperties.get());
}

Text HLOUtil::getSteps(std::shared_ptr<Object> objectProperties, int32_t counter) {
    // stepCounts returns exactly two texts, so both indexes below are valid; their order, done
    // before total, is the order of the locale text's parameters.
    const std::vector<Text> counts = stepCounts(objectProperties.get(), counter);
    const ValueList parameters{Value(counts[0]), Value(counts[1])};
    return texts::resources().getString(Text("world"), Text("hloSteps"), Args(parameters));
}

bool HLOUtil::productIsHLO(std::shared_ptr<IProduct> product) {
    return product && ProductRules::hasTag(*product, HLO_TAG);
}

Text HLOUtil::formatTime(double start, int32_t seconds) {
    const double now = EventLoop::current().getTimer();
    // Part seconds are rounded down: a start of 1000 and a clock of 3500 make 2 seconds passed, so
    // a 10 second run shows "00:00:08 h".
    const double passed = std::floor((now - start) / 1000.0);
    // A start that is NaN counts as no time passed, which shows the full duration.
    const double remaining = static_cast<double>(seconds) - (std::isnan(passed) ? 0.0 : passed);
    return countdown(static_cast<int64_t>(std::max(0.0, remaining)));
}

Text HLOUtil::getRewardAmountString(Text reward, bool atLeastOne, bool wrapLongRange) {
    return rewardAmount(reward, atLeastOne, wrapLongRange);
}

}  // namespace kalvo
