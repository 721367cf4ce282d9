#pragma once

#include <memory>

#include "platform/value/ArrayCollection.h"
#include "platform/value/Object.h"

namespace kalvo {

class FTEInterestObject;

// The features of "com.kalvo::UserStreamBarActivation" and how each is opened. Its one interest is
// the social side bar, opened from the second level or in a public room.
class FTEInterestList : public Object {
public:
    static constexpr int32_t STREAM_BAR_LEVEL = 2;

    FTEInterestList();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ArrayCollection>& getInterests() const { return interests_; }
    // Loads the side bar's context if needed and has the bar shown.
    void openFeature(const std::shared_ptr<FTEInterestObject>& interest);

private:
    std::shared_ptr<ArrayCollection> interests_ = std::make_shared<ArrayCollection>();
};

}  // namespace kalvo
