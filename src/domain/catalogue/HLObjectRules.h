#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/value/Value.h"

namespace kalvo {

class HLObjectDescriptor;
class HLObjectExtendedStatus;
class HLObjectStatus;

// How the client reads an interactive object's descriptor and status: run time, timers, helps.
class HLObjectRules {
public:
    HLObjectRules() = delete;

    // A setting of the descriptor's rewards as a number; NaN when absent or no number.
    static double setting(const HLObjectDescriptor& descriptor, std::string_view key);
    // "server.inputs" as HLObjectAction bits; 0 when absent.
    static int32_t inputs(const HLObjectDescriptor& descriptor);
    // The seconds a timed object runs: "server.timeInputDelta" x "server.timeInputInterval" x n,
    // n being "server.ceiling" for inputs 8 (TIME) and "server.ceiling" - 1 for 9 (TIME and
    // ENABLE); none for other inputs or missing settings.
    static std::optional<double> runDurationSeconds(const HLObjectDescriptor& descriptor);
    // The reward texts "server.reward1", "server.reward2", ... up to the first missing number.
    static std::vector<Text> rewards(const HLObjectDescriptor& descriptor);

    // Whether a help count was reported: any value above -123456.
    static bool isHelpDeltaReported(int32_t helpDelta);
    // The helps still open for other users: "server.helpCeiling" minus the counter.
    static double openHelps(const HLObjectDescriptor& descriptor, const HLObjectStatus& status);

    // Of a period of periodSeconds counted from creationMs: the period minus the whole seconds
    // passed, never below 0.
    static int64_t remainingSeconds(double periodSeconds, double creationMs, int64_t nowMs);
    static int64_t remainingClickSeconds(const HLObjectExtendedStatus& status, int64_t nowMs);
    static int64_t remainingFinishSeconds(const HLObjectExtendedStatus& status, int64_t nowMs);

    // A new status counts as a change only when its state (by text) or its progress differs; the
    // first status always does.
    static bool isStatusChange(const HLObjectStatus* previous, const HLObjectStatus& next);
};

}  // namespace kalvo
