#pragma once

#include <cstdint>
#include <memory>

#include "platform/events/EventDispatcher.h"

namespace kalvo {

class ActionBubbleDescription;
class IOnlineStatus;

// One row of any sub-view of the side bar: the user it is about, that user's online state and
// what it shows. An event source, so that views bound to the online state see it change.
class UserStreamBarItemWrapper : public platform::EventDispatcher {
public:
    explicit UserStreamBarItemWrapper(uint32_t profileId = 0, std::shared_ptr<IOnlineStatus> onlineState = nullptr,
                                      std::shared_ptr<Object> content = nullptr);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    uint32_t profileId() const { return profileId_; }
    void setProfileId(uint32_t id) { profileId_ = id; }
    const std::shared_ptr<IOnlineStatus>& onlineState() const { return onlineState_; }
    // Announces a change as a property change of "onlineState".
    void setOnlineState(std::shared_ptr<IOnlineStatus> state);
    const std::shared_ptr<Object>& content() const { return content_; }
    void setContent(std::shared_ptr<Object> content) { content_ = std::move(content); }
    const std::shared_ptr<ActionBubbleDescription>& actionBubbleDescription() const { return description_; }
    void setActionBubbleDescription(std::shared_ptr<ActionBubbleDescription> d) { description_ = std::move(d); }

private:
    uint32_t profileId_;
    std::shared_ptr<IOnlineStatus> onlineState_;
    std::shared_ptr<Object> content_;
    std::shared_ptr<ActionBubbleDescription> description_;
};

}  // namespace kalvo
