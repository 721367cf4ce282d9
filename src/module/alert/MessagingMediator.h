#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IMyProfileInfo;
class IUserData;
class MessagingData;
class NotificationEnvelopeProcessor;
class GenericNotificationLoader;

// The member "MessagingMediator" of "com.kalvo::Alert": the post office, the one store of the
// signed-on user's notifications. Each envelope is kept once under its key and goes to the lists
// that the processor of its content's exact class names; repeated keys merge into the kept
// envelope, read marks and removals keep every list's unread counter in step.
class MessagingMediator : public ControllerMediator, public IMessagingPostOffice {
public:
    static constexpr std::string_view NAME = "MessagingMediator";

    MessagingMediator();
    ~MessagingMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IMessagingPostOffice::desc};
    }
    // Takes the data member "MessagingData" and registers the processors.
    void initialize() override;
    void dispose() override;

    std::shared_ptr<NotificationEnvelope> createNotificationEnvelope(std::shared_ptr<IMessage> content) override;
    void addNotificationEnvelopes(std::shared_ptr<ArrayCollection> envelopes, bool withAlert = true) override;
    void addNotificationEnvelope(std::shared_ptr<NotificationEnvelope> envelope, bool withAlert = true) override;
    std::shared_ptr<NotificationEnvelope> retrieveNotificationEnvelope(Text key) override;
    void removeNotificationEnvelope(Text key) override;
    void markNotificationEnvelopeRead(Text key, bool tellServer) override;
    // Reports a generic notification read: the number after the key's last "_" goes to
    // markGenericNotificationAsRead; a key without one sends nothing.
    void markGenericUserNotificationRead(std::shared_ptr<NotificationEnvelope> envelope) override;
    std::shared_ptr<IAlertCreator> getAlertStrategy(std::shared_ptr<NotificationEnvelope> envelope) override;
    std::shared_ptr<ArrayCollection> getNotificationEnvelopeForMessageType(std::shared_ptr<ClassObject> contentType,
                                                                           bool withoutAlertStack = false) override;
    Text calculateEnvelopeKey(std::shared_ptr<IMessage> content) override;
    bool notificationInitiallyLoaded() override { return isInitiallyLoaded_; }
    void syncMessages() override;

    // Registers the processor of its message class, replacing one registered before.
    void registerEnvelopeProcessor(std::shared_ptr<NotificationEnvelopeProcessor> processor);
    // The processor of exactly this class, or null.
    const NotificationEnvelopeProcessor* processorFor(const ClassInfo& messageClass) const;
    // The processor of the content's exact class, or null (also for no content).
    const NotificationEnvelopeProcessor* processorOf(const Value& content) const;

    const std::shared_ptr<MessagingData>& data() const { return data_; }
    // The signed-on user's data of "com.kalvo::User", fetched on first use; null outside a client.
    std::shared_ptr<IUserData> authUser();
    // The own profile, or null while there is none.
    std::shared_ptr<IMyProfileInfo> ownProfile();
    // Whether the own blacklist holds the profile id.
    bool isBlacklisted(int32_t profileId);
    // Ends the initial load: from now on notificationInitiallyLoaded() is true.
    void initialLoadEnded() { isInitiallyLoaded_ = true; }

private:
    // The lists that show the envelope have their counters moved by delta.
    void adjustCounters(const std::shared_ptr<NotificationEnvelope>& envelope, int32_t delta);
    void merge(const std::shared_ptr<NotificationEnvelope>& kept, const std::shared_ptr<NotificationEnvelope>& arrived,
               const NotificationEnvelopeProcessor& processor, bool showAlert);
    void file(const std::shared_ptr<NotificationEnvelope>& envelope, const NotificationEnvelopeProcessor& processor,
              bool showAlert);
    void baseProfileArrived();
    void startInitialLoad();
    // Follows the own blacklist: the user data's change event and the list's own changes.
    void watchBlacklist();
    void blacklistChanged();
    // Offers every kept envelope to its processor's blacklist function.
    void pruneBlacklisted();

    std::shared_ptr<MessagingData> data_;
    std::unordered_map<const ClassInfo*, std::shared_ptr<NotificationEnvelopeProcessor>> envelopeProcessors_;
    std::shared_ptr<IUserData> authUser_;
    bool isInitiallyLoaded_ = false;
    Subscription profileWait_;
    Subscription blacklistWatch_;
    Subscription blacklistListWatch_;
    std::shared_ptr<ArrayCollection> watchedBlacklist_;
    std::vector<int32_t> knownBlacklist_;
    std::shared_ptr<GenericNotificationLoader> loader_;
};

}  // namespace kalvo
