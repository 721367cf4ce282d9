#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/value/Value.h"

namespace kalvo {

class ActivityEnvelope;
class DictionaryCollection;
class EnvelopeDictionaryCollection;
namespace platform {
class EventDispatcher;
}

// One activity stream as its controllers and views see it. activityList, streamOwner and
// nextHiddenItem are observable: a real change raises "propertyChange" on dispatcher() naming
// the property, with the old and the new value.
class IActivityMessagingData {
public:
    virtual ~IActivityMessagingData() = default;

    virtual const std::shared_ptr<platform::EventDispatcher>& dispatcher() const = 0;

    // The list of the current view: every entry, or comments only; newest first.
    virtual std::shared_ptr<DictionaryCollection> activityList() const = 0;
    virtual void setActivityList(std::shared_ptr<DictionaryCollection> list) = 0;
    // The entries worth a line in the stream bar's ticker.
    virtual std::shared_ptr<EnvelopeDictionaryCollection> tickerList() const = 0;
    virtual void setTickerList(std::shared_ptr<EnvelopeDictionaryCollection> list) = 0;
    // The profile id of the user whose stream this is.
    virtual int32_t streamOwner() const = 0;
    virtual void setStreamOwner(int32_t owner) = 0;

    // The entry after which the next page continues, or null (from the newest).
    virtual std::shared_ptr<ActivityEnvelope> lastActivityItem() const = 0;
    virtual void addActivityItems(const std::vector<std::shared_ptr<ActivityEnvelope>>& entries,
                                  bool commentsOnly = false) = 0;
    virtual void addActivityItem(std::shared_ptr<ActivityEnvelope> entry, bool commentsOnly = false) = 0;
    virtual void removeActivityItem(const std::shared_ptr<ActivityEnvelope>& entry) = 0;
    // ActivityListTypes::SHOW_COMMENTS shows the comments, anything else every entry.
    virtual void setView(Text listType) = 0;
    virtual bool hasMoreItems() const = 0;
    virtual void setHasMoreItems(bool more, bool commentsOnly = false) = 0;
    // The newest unpublished comment of the current view, or null.
    virtual std::shared_ptr<ActivityEnvelope> nextHiddenItem() const = 0;
    virtual void showPostFeedback() = 0;
};

}  // namespace kalvo
