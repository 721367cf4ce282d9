#pragma once

#include <memory>
#include <vector>

#include "module/activity/BaseActivityMediator.h"
#include "platform/events/Event.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class ActivityStreamPanel;
class IActivityCommentInput;
class ShopProductInfoOpener;
namespace platform {
class DisplayObjectContainer;
}

// The member "ActivityOtherInstMediator": the view of another user's stream inside its window.
// It makes the stream panel for the stream's model ("ActivityMessagingData"), loads pages as the
// panel asks (the first at once), posts comments (the post feedback shows under the comment box)
// and lets the user choose an emotigram for a comment: the first choice loads the emotigram
// shop's first category (its configuration's first tag node) for the panel to offer.
class ActivityOtherInstMediator : public BaseActivityMediator {
public:
    static constexpr const char* NAME = "ActivityOtherInstMediator";
    static constexpr int32_t FIRST_PAGE = 50;
    static constexpr int32_t NEXT_PAGE = 20;
    // The emotigrams offered at most: one page of the category.
    static constexpr int32_t EMOTIGRAM_PAGE = 24;

    // container: where the panel goes (none: the panel is made but not placed).
    explicit ActivityOtherInstMediator(std::shared_ptr<platform::DisplayObjectContainer> container = nullptr);
    ~ActivityOtherInstMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    Text getModelProxyName() const override { return Text("ActivityMessagingData"); }
    void initialize() override;
    void dispose() override;

    const std::shared_ptr<ActivityStreamPanel>& panel() const { return panel_; }
    // Whether the post feedback shows after a comment is posted.
    virtual bool showPostFeedback() const { return true; }

    // The first page: 50 after the anchor, everything, while the list is short and more exist.
    virtual void initializeStream();
    // A page of count entries after the anchor (none: from the newest).
    virtual void loadStream(Text anchorId, int32_t count = NEXT_PAGE, bool commentsOnly = false);
    void postComment(std::shared_ptr<IActivityCommentInput> input);
    void postCommentResult(std::shared_ptr<IActivityCommentInput> input, const Value& event);
    void postCommentFault(std::shared_ptr<IActivityCommentInput> input, const Value& event);

protected:
    // A responder bound to this context's call proxy, carrying the page's token.
    std::shared_ptr<IResponder> pageResponder(bool commentsOnly, int32_t count);
    Text anchorId() const;
    bool listShort() const;

private:
    void onPostComment(Event& event);
    void onAddEmotigram(Event& event);
    void onShopFinished(Event& event);
    void onShowMore();
    void onChangeView(Event& event);
    void loadMore();
    void pageArrived(bool commentsOnly, int32_t count, const Value& event, const Value& token);
    void pageFailed(bool commentsOnly, int32_t count, const Value& event, const Value& token);
    void showBillingScreen();
    void loadEmotigrams();
    void emotigramShopArrived(const Value& event);
    void emotigramsArrived(const Value& event);
    void emotigramsFailed(const Value& event);

    std::shared_ptr<platform::DisplayObjectContainer> container_;
    std::shared_ptr<ActivityStreamPanel> panel_;
    std::shared_ptr<ShopProductInfoOpener> opener_;
    std::shared_ptr<IActivityCommentInput> waitingForEmotigram_;
    std::vector<Subscription> listeners_;
    Subscription shopFinished_;
    // Asked for once per view; a failure lets the next choice ask again.
    bool emotigramsRequested_ = false;
};

}  // namespace kalvo
