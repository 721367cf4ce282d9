#pragma once

#include <memory>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "domain/content/SimpleEnvelopeProcessor.h"
#include "module/activity/BaseActivityMediator.h"

namespace kalvo {

class ActivityEnvelope;
class HelpCompletedActivity;
class IMyProfileInfo;
class ResourceRef;

// The member "ActivitiyController" of "com.kalvo::Alert": keeps the own activity stream (the
// post office's "MessagingData") in step with the server. Pushed activities enter the stream and,
// when worth a line, the stream bar's ticker; comments and completed help from other users raise
// the unread count at once and an alert once the author's profile is there. It loads the first
// page when the ticker asks, marks the stream read, and opens streams: the own one in the
// notification panel, another user's in a context of its own.
class ActivityController : public BaseActivityMediator, public IActivityController, public IActivityEnvelopHandler {
public:
    static constexpr const char* NAME = "ActivitiyController";
    static constexpr int32_t FIRST_PAGE = 50;

    ActivityController();
    ~ActivityController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    Text getModelProxyName() const override { return Text("MessagingData"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IActivityController::desc, &IActivityEnvelopHandler::desc};
    }
    void initialize() override;
    void dispose() override;

    // IActivityController
    void openActivityStream(int32_t profileId, int32_t tab) override;
    void markStreamRead() override;
    std::shared_ptr<ArrayCollection> getTickerEnvelopeCollection() override;
    void loadStreamInitiallyIfNotLoaded() override;
    bool activitiesInitiallyLoaded() override { return isInitiallyLoaded(); }
    // IActivityEnvelopHandler
    void addActivityEnvelop(std::shared_ptr<ActivityEnvelope> entry) override;

    // The context name of another user's stream: the Alert context's URI, "::Activity_" and the id.
    Text otherStreamContextName(int32_t profileId) const;
    const std::vector<SimpleEnvelopeProcessor>& tickerProcessors() const { return tickerProcessors_; }

private:
    int32_t ownProfileId() const;
    std::shared_ptr<IMyProfileInfo> ownProfile() const;
    void raiseUnreadCount();
    void addToTicker(const std::shared_ptr<ActivityEnvelope>& entry);
    void firstPageArrived(const Value& event, const Value& token);
    void firstPageFailed(const Value& event, const Value& token);
    void commentAlert(int32_t author);
    void helpCompletedAlert(std::shared_ptr<HelpCompletedActivity> activity);
    void helpItemsArrived(std::shared_ptr<HelpCompletedActivity> activity, const Value& event);
    void helpItemsFailed(std::shared_ptr<HelpCompletedActivity> activity);
    void helpAlert(std::shared_ptr<HelpCompletedActivity> activity, Text itemName,
                   std::shared_ptr<ResourceRef> itemImage);
    void postAlert(const std::shared_ptr<Object>& message);
    void streamRead(const Value& event);
    void streamReadFailed(const Value& event);

    std::vector<SimpleEnvelopeProcessor> tickerProcessors_;
};

}  // namespace kalvo
