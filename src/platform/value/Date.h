#pragma once

#include "platform/value/Object.h"

namespace kalvo::platform {

// A point in time as milliseconds since 1970-01-01T00:00:00Z (UTC). A reference kind, as on
// the wire, where a date shares the object reference table.
class Date : public Object {
public:
    explicit Date(double time = 0) : time_(time) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    double time() const { return time_; }
    void setTime(double t) { time_ = t; }

private:
    double time_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::Date;
}  // namespace kalvo
