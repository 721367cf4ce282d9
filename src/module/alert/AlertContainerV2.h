#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "domain/content/NotificationEnvelopes.gen.h"
#include "platform/ui/containers/Box.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

class CallProxy;

// The column of pop-up alerts ("nonPersistentAlerts"). It shows one alert per envelope of its
// list, in list order, at most MAX_SHOWN at once, and follows the list: an added envelope gets
// its alert, a removed one loses it, an updated one has its alert made again. The alert of an
// envelope is made by the provider that the post office hands out for it. An alert stays until
// the user closes it; closing takes it off the column only (the envelope stays in the lists,
// unread), and a closed envelope comes back only when it is added again or brings news (its
// key arrived again).
class AlertContainerV2 : public platform::VBox {
public:
    static constexpr const char* NAME = "nonPersistentAlerts";
    static constexpr std::size_t MAX_SHOWN = 3;
    // What an alert dispatches (bubbling) when its close button is clicked.
    static constexpr const char* CLOSE_ALERT = "closeAlert";
    static constexpr double GAP = 4;
    static constexpr double ALERT_WIDTH = 260;
    static constexpr double FRAME_PADDING = 6;
    static constexpr double CLOSE_SIZE = 18;
    static constexpr uint32_t FRAME_COLOR = 0xFFFFFF;
    static constexpr uint32_t FRAME_BORDER_COLOR = 0x7A8B99;

    AlertContainerV2();
    ~AlertContainerV2() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ArrayCollection>& alertsProxy() const { return alertsProxy_; }
    // A new list replaces every alert; null clears the column.
    void setAlertsProxy(std::shared_ptr<ArrayCollection> list);
    // The context whose post office makes the alerts ("com.kalvo::Alert").
    void setPostOffice(std::shared_ptr<CallProxy> postOffice) { postOffice_ = std::move(postOffice); }

    // The envelopes whose alerts show now, top first.
    std::vector<std::shared_ptr<NotificationEnvelope>> shownEnvelopes() const;
    // The alert of a shown envelope, or null.
    std::shared_ptr<platform::UIComponent> alertOf(const NotificationEnvelope& envelope) const;
    // Takes the envelope's alert off the column, as its close button does.
    void closeAlert(const std::shared_ptr<NotificationEnvelope>& envelope);

private:
    struct Shown {
        std::shared_ptr<NotificationEnvelope> envelope;
        std::shared_ptr<platform::UIComponent> alert;
    };

    void listChanged(Event& e);
    void rebuild();
    std::shared_ptr<platform::UIComponent> makeAlert(const std::shared_ptr<NotificationEnvelope>& envelope);
    // What the provider of the envelope's class draws; null without a provider.
    std::shared_ptr<platform::DisplayObject> alertContent(const std::shared_ptr<NotificationEnvelope>& envelope) const;
    void alertClosed(Event& e);

    std::shared_ptr<ArrayCollection> alertsProxy_;
    std::shared_ptr<CallProxy> postOffice_;
    std::vector<Shown> shown_;
    // Envelopes closed by the user; forgotten when they leave the list.
    std::vector<std::weak_ptr<NotificationEnvelope>> closed_;
    Subscription listChanges_;
    Subscription closeClicks_;
    std::vector<Subscription> closeButtons_;
};

}  // namespace kalvo
