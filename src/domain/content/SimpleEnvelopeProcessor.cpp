/*
 * Pairs a content class with its target names and answers membership by a linear search.
 */
#include "domain/content/SimpleEnvelopeProcessor.h"

#include <algorithm>

namespace kalvo {

// Neither the class info nor the characters behind the names are copied, so both must outlive the
// processor.
SimpleEnvelopeProcessor::SimpleEnvelopeProcessor(const ClassInfo& messageClass,
                                                 std::vector<std::string_view> listTargets)
    : messageClass_(&messageClass), listTargets_(std::move(listTargets)) {}

bool SimpleEnvelopeProcessor::targets(std::string_view target) const {
    return std::find(listTargets_.begin(), listTargets_.end(), target) != listTargets_.end();
}

}  // namespace kalvo
