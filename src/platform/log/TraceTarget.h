#pragma once

#include "platform/log/LineFormattingTarget.h"

namespace kalvo::platform {

// Writes each entry's line to the developer trace of the current runtime.
class TraceTarget : public LineFormattingTarget {
protected:
    void internalLog(const std::string& line) override;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::TraceTarget;
}  // namespace kalvo
