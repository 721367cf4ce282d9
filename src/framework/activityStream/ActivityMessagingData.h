#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/activityStream/IActivityMessagingData.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IActivity;

// The data member "ActivityMessagingData": one activity stream. Two lists keyed by `id`, newest
// first, share their entries: every entry, and the comments only. Each starts with the comment
// box on top and the show-more entry at the end while more can be loaded. The stream owner must
// be set before the member starts (the comment box takes it then).
class ActivityMessagingData : public Proxy, public virtual IActivityMessagingData {
public:
    static constexpr std::string_view NAME = "ActivityMessagingData";
    static constexpr std::string_view COMMENT_BOX_ID = "commentBox";
    static constexpr std::string_view SHOW_MORE_ID = "showMore";
    static constexpr std::string_view POST_FEEDBACK_ID = "postFeedback";

    ActivityMessagingData();
    ~ActivityMessagingData() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getProxyName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    const std::shared_ptr<platform::EventDispatcher>& dispatcher() const override { return dispatcher_; }
    std::shared_ptr<DictionaryCollection> activityList() const override { return activityList_; }
    void setActivityList(std::shared_ptr<DictionaryCollection> list) override;
    std::shared_ptr<EnvelopeDictionaryCollection> tickerList() const override { return tickerList_; }
    void setTickerList(std::shared_ptr<EnvelopeDictionaryCollection> list) override;
    int32_t streamOwner() const override { return streamOwner_; }
    void setStreamOwner(int32_t owner) override;

    std::shared_ptr<ActivityEnvelope> lastActivityItem() const override;
    void addActivityItems(const std::vector<std::shared_ptr<ActivityEnvelope>>& entries,
                          bool commentsOnly = false) override;
    void addActivityItem(std::shared_ptr<ActivityEnvelope> entry, bool commentsOnly = false) override;
    void removeActivityItem(const std::shared_ptr<ActivityEnvelope>& entry) override;
    void setView(Text listType) override;
    bool hasMoreItems() const override;
    void setHasMoreItems(bool more, bool commentsOnly = false) override;
    std::shared_ptr<ActivityEnvelope> nextHiddenItem() const override { return nextHiddenItem_; }
    void showPostFeedback() override;

    // The two lists and the current view, for the views and tests.
    const std::shared_ptr<DictionaryCollection>& allList() const { return all_.list; }
    const std::shared_ptr<DictionaryCollection>& commentsList() const { return comments_.list; }
    const Text& currentView() const { return currentView_; }

    // The moment that many calendar months (UTC) after ms; a day the month lacks becomes its last.
    static double addMonths(double ms, int32_t months);

protected:
    // The content of the comment box: another user's box, addressed to the owner; the own stream
    // gives a plain one.
    virtual std::shared_ptr<Object> makeCommentBox() const;
    // Announces a real change of a property.
    void changed(std::string_view property, Value oldValue, Value newValue);

private:
    struct Side {
        std::shared_ptr<DictionaryCollection> list;
        bool hasMore = true;
        std::shared_ptr<ActivityEnvelope> nextHidden;
    };
    Side& sideOf(bool commentsOnly) { return commentsOnly ? comments_ : all_; }
    Side& currentSide() { return activityList_ == comments_.list ? comments_ : all_; }
    const Side& currentSide() const { return activityList_ == comments_.list ? comments_ : all_; }
    // Inserts the entry at its newest-first place.
    static void insertSorted(DictionaryCollection& list, const std::shared_ptr<ActivityEnvelope>& entry);
    void setNextHiddenItem(std::shared_ptr<ActivityEnvelope> entry);
    void watchNextHidden();
    void nextHiddenPublishedChanged();
    static std::shared_ptr<ActivityEnvelope> newestHidden(const DictionaryCollection& list);

    std::shared_ptr<platform::EventDispatcher> dispatcher_;
    Side all_;
    Side comments_;
    std::shared_ptr<DictionaryCollection> activityList_;
    std::shared_ptr<EnvelopeDictionaryCollection> tickerList_;
    int32_t streamOwner_ = 0;
    Text currentView_;
    std::shared_ptr<ActivityEnvelope> commentBox_;
    std::shared_ptr<ActivityEnvelope> showMore_;
    std::shared_ptr<ActivityEnvelope> nextHiddenItem_;
    Subscription nextHiddenWatch_;
};

}  // namespace kalvo
