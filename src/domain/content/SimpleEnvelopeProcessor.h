#pragma once

#include <string_view>
#include <vector>

#include "platform/value/ClassInfo.h"

namespace kalvo {

// What the notification centre and the activity stream know of one content class: the class and
// the lists (NotificationTarget names, in order) its envelopes go to.
class SimpleEnvelopeProcessor {
public:
    SimpleEnvelopeProcessor(const ClassInfo& messageClass, std::vector<std::string_view> listTargets);
    virtual ~SimpleEnvelopeProcessor() = default;

    const ClassInfo& messageClass() const { return *messageClass_; }
    const std::vector<std::string_view>& listTargets() const { return listTargets_; }
    // Whether the target is one of listTargets.
    bool targets(std::string_view target) const;

private:
    const ClassInfo* messageClass_;
    std::vector<std::string_view> listTargets_;
};

}  // namespace kalvo
