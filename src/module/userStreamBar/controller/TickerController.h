#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "module/userStreamBar/view/IResetItemNew.h"
#include "platform/util/Subscription.h"
#include "platform/value/Value.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

namespace platform {
class ListCollectionView;
}
class IUserData;
class TickerItemWrapper;
class UserStreamBarItemWrapper;

// The member "TickerController" of "com.kalvo::UserStreamBar": fills the ticker's rows from
// notification and activity envelopes and from the visits of the own rooms, newest first, at
// most 30 after each batch, one row per user where the content's rule asks for it, and hides
// the rows of blacklisted users while they stay blacklisted.
class TickerController : public ControllerMediator, public IOnlineStatusListener, public IResetItemNew {
public:
    static constexpr std::string_view NAME = "TickerController";
    static constexpr std::size_t POOL_SIZE = 30;

    explicit TickerController(std::shared_ptr<platform::ListCollectionView> tickerCollection);
    ~TickerController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IOnlineStatusListener::desc};
    }
    void initialize() override;
    void dispose() override;

    void onlineStatusUpdated(std::shared_ptr<Array> profileIds) override;
    // Fills the entry's bubble description: its user, the text of its kind of content (the name
    // escaped, never read as markup) and the actions on that user. An entry of a kind without a
    // text gets none.
    void createText(const std::shared_ptr<TickerItemWrapper>& entry);
    void resetItemsNew() override;
    void removeItemWrapperFromList(const std::shared_ptr<UserStreamBarItemWrapper>& wrapper);

    // One batch of envelopes as the notification side hands them on. An envelope the ticker does
    // not know is logged with its class and skipped; the rest of the batch goes on.
    void addEnvelopes(const ValueList& envelopes);
    // Removes every shown row whose content is one of those envelopes' contents.
    void removeEnvelopes(const ValueList& envelopes);
    // The visits of the own rooms (a list of Trace).
    void addRoomVisits(const Value& traces);
    // Sort newest first and hide blacklisted users, as now.
    void applySortAndFilter();

    const std::shared_ptr<platform::ListCollectionView>& tickerCollection() const { return tickerCollection_; }

private:
    std::shared_ptr<TickerItemWrapper> entryFor(const Value& envelope) const;
    // The duplicate rule: false when the new row is dropped.
    bool removeOlderDuplicatesIfUnwanted(const TickerItemWrapper& entry);
    void loadOnlineStates(const std::vector<int32_t>& ids);
    int32_t ownProfileId() const;
    std::shared_ptr<ArrayCollection> blacklist() const;
    void followEnvelopes(const std::shared_ptr<ArrayCollection>& envelopes);
    void worldBusInterest(bool on);

    std::shared_ptr<platform::ListCollectionView> tickerCollection_;
    std::shared_ptr<IUserData> user_;
    std::shared_ptr<IActivityController> activityController_;
    std::shared_ptr<IMessagingPostOffice> postOffice_;
    std::shared_ptr<ArrayCollection> tickerEnvelopeCollection_;
    // Views over the blacklist and the envelope list, through which their changes arrive.
    std::shared_ptr<platform::ListCollectionView> blacklistView_;
    std::shared_ptr<platform::ListCollectionView> envelopeView_;
    Subscription blacklistListener_;
    Subscription userBlacklistListener_;
    Subscription envelopeListener_;
};

}  // namespace kalvo
