#pragma once

#include "module/userStreamBar/view/UserStreamBarItemWrapper.h"

namespace kalvo {

// A row of the ticker: when it happened and whether it still shows its new mark.
class TickerItemWrapper : public UserStreamBarItemWrapper {
public:
    TickerItemWrapper(uint32_t profileId, std::shared_ptr<IOnlineStatus> onlineState, std::shared_ptr<Object> content,
                      double timeStamp)
        : UserStreamBarItemWrapper(profileId, std::move(onlineState), std::move(content)), timeStamp_(timeStamp) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Milliseconds since 1970.
    double timeStamp() const { return timeStamp_; }
    bool isNew() const { return isNew_; }
    void setIsNew(bool v) { isNew_ = v; }

private:
    double timeStamp_;
    bool isNew_ = false;
};

// A row made from a notification or from a visit of one of the own rooms.
class NotificationItemWrapper : public TickerItemWrapper {
public:
    using TickerItemWrapper::TickerItemWrapper;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// A row made from an activity of the own stream.
class ActivityItemWrapper : public TickerItemWrapper {
public:
    using TickerItemWrapper::TickerItemWrapper;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
