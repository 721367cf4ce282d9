#pragma once

#include <memory>

#include "module/activity/IActivityCommentInput.h"
#include "platform/events/Event.h"

namespace kalvo {

// The comment box asks for an emotigram to be chosen, or for its comment to be posted; item is
// the box's input.
class ActivityCommentInputEvent : public Event {
public:
    static constexpr const char* ADD_COMMENT_EMOTIGRAMM = "addCommentEmotigramm";
    static constexpr const char* POST_ACTIVITY_COMMENT = "postActivityComment";

    ActivityCommentInputEvent(Text type, std::shared_ptr<IActivityCommentInput> item)
        : Event(std::move(type), true, true), item(std::move(item)) {}
    std::shared_ptr<Event> clone() const override { return std::make_shared<ActivityCommentInputEvent>(type(), item); }

    std::shared_ptr<IActivityCommentInput> item;
};

}  // namespace kalvo
