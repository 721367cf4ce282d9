#pragma once

#include "domain/support/MessageInterfaces.h"
#include "platform/value/Object.h"

namespace kalvo {

// Entries of a stream that are not server data: the views draw them by their class.
class ActivityPlaceholder : public Object, public IActivity {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& activityId() const override { return activityId_; }
    void setActivityId(Text value) override { activityId_ = std::move(value); }

private:
    Text activityId_;
};

}  // namespace kalvo
