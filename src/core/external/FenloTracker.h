#pragma once

#include "callproxy/interfaces/social/Social.gen.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// The member "FenloTracker" of "com.kalvo::FenloTracker": named events of the partner edition
// "fenlo" go to the hosting page's functions "Kalvo.Fenlo." followed by the event name.
class FenloTracker : public Mediator, public IFenloTracker {
public:
    static constexpr const char* NAME = "FenloTracker";
    static constexpr const char* kAffiliate = "fenlo";
    static constexpr const char* kFunctionPrefix = "Kalvo.Fenlo.";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IFenloTracker::desc}; }
    void initialize() override {}
    void dispose() override {}

    // In any other edition, or without a page, nothing happens.
    void track(Text eventName, Args values = {}) override;
};

}  // namespace kalvo
