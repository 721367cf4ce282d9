#include "module/alert/AlertContainerV2.h"

#include <algorithm>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "module/alert/IAlertCreator.h"
#include "platform/display/MouseEvent.h"
#include "platform/log/Swallow.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/ui/controls/Button.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"
#include "uikit/view/controls/Canvas.h"

namespace kalvo {

AlertContainerV2::AlertContainerV2() {
    setName(Text(NAME));
    // Only the alerts take the mouse; the column between them lets clicks through to the room.
    setMouseEnabled(false);
    setMouseChildren(true);
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    setStyle(Text("verticalGap"), Value(GAP));
}

AlertContainerV2::~AlertContainerV2() = default;

void AlertContainerV2::setAlertsProxy(std::shared_ptr<ArrayCollection> list) {
    listChanges_.reset();
    // Not in the constructor: a weakly bound listener needs the container's owner.
    if (!closeClicks_.active())
        closeClicks_ = addEventListener(Text(CLOSE_ALERT), weakly(this, &AlertContainerV2::alertClosed));
    alertsProxy_ = std::move(list);
    closed_.clear();
    if (alertsProxy_) {
        listChanges_ = collectionEvents(*alertsProxy_)
                           .addEventListener(Text(CollectionEvent::COLLECTION_CHANGE),
                                             weakly(this, &AlertContainerV2::listChanged));
    }
    rebuild();
}

std::vector<std::shared_ptr<NotificationEnvelope>> AlertContainerV2::shownEnvelopes() const {
    std::vector<std::shared_ptr<NotificationEnvelope>> out;
    for (const Shown& s : shown_) out.push_back(s.envelope);
    return out;
}

std::shared_ptr<platform::UIComponent> AlertContainerV2::alertOf(const NotificationEnvelope& envelope) const {
    for (const Shown& s : shown_)
        if (s.envelope.get() == &envelope) return s.alert;
    return nullptr;
}

void AlertContainerV2::listChanged(Event& e) {
    // A closed alert whose envelope brings news (the same key arrived again) shows again.
    if (auto* change = dynamic_cast<CollectionEvent*>(&e); change && change->kind() == CollectionChangeKind::Update) {
        for (const Value& item : change->items()) {
            auto updated = item.asObject();
            std::erase_if(closed_, [&](const auto& weak) { return weak.lock() == updated; });
        }
    }
    rebuild();
}

void AlertContainerV2::closeAlert(const std::shared_ptr<NotificationEnvelope>& envelope) {
    if (!envelope) return;
    closed_.push_back(envelope);
    rebuild();
}

void AlertContainerV2::alertClosed(Event& e) {
    e.stopPropagation();
    for (const Shown& s : shown_) {
        if (!s.alert || !e.target()) continue;
        const auto* target = dynamic_cast<const platform::DisplayObject*>(e.target());
        if (target && (target == s.alert.get() || s.alert->contains(target))) {
            closeAlert(s.envelope);
            return;
        }
    }
}

std::shared_ptr<platform::DisplayObject> AlertContainerV2::alertContent(
    const std::shared_ptr<NotificationEnvelope>& envelope) const {
    if (!postOffice_) return nullptr;
    try {
        auto creator = IMessagingPostOffice::Stub(postOffice_).getAlertStrategy(envelope);
        return creator ? creator->createAlert() : nullptr;
    } catch (const Error&) {
        // One alert that cannot be drawn leaves the others standing.
        swallow("com.kalvo.alert.AlertContainerV2", "an alert of the stack could not be made");
        return nullptr;
    }
}

std::shared_ptr<platform::UIComponent> AlertContainerV2::makeAlert(
    const std::shared_ptr<NotificationEnvelope>& envelope) {
    auto content = alertContent(envelope);
    if (!content) return nullptr;
    // Each alert in a frame of its own with a close button: closing is the stack's, whatever
    // the alert shows.
    auto frame = std::make_shared<uikit::Canvas>();
    frame->setName(Text("alert"));
    frame->setStyle(Text("backgroundColor"), Value::fromUint(FRAME_COLOR));
    frame->setStyle(Text("borderStyle"), Value(Text("solid")));
    frame->setStyle(Text("borderColor"), Value::fromUint(FRAME_BORDER_COLOR));
    frame->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    frame->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    // The frame takes the alert's size, and at least the width of the column. A component alert
    // is measured first: unmeasured, it reads as its title alone, and the column, placed by its
    // height from the bottom, would hang its buttons behind the toolbar.
    double width = content->width(), height = content->height();
    if (auto component = std::dynamic_pointer_cast<platform::UIComponent>(content)) {
        component->validateNow();
        width = std::max(width, component->getExplicitOrMeasuredWidth());
        height = std::max(height, component->getExplicitOrMeasuredHeight());
    }
    frame->setWidth(std::max(ALERT_WIDTH, width + 2 * FRAME_PADDING + CLOSE_SIZE));
    frame->setHeight(std::max(height + 2 * FRAME_PADDING, CLOSE_SIZE + 2 * FRAME_PADDING));
    content->setX(FRAME_PADDING);
    content->setY(FRAME_PADDING);
    frame->addChild(content);
    auto close = std::make_shared<platform::Button>();
    close->setName(Text("closeAlertButton"));
    close->setLabel(Text("x"));
    close->setWidth(CLOSE_SIZE);
    close->setHeight(CLOSE_SIZE);
    close->setStyle(Text("right"), Value(2));
    close->setStyle(Text("top"), Value(2));
    frame->addChild(close);
    closeButtons_.push_back(close->addEventListener(
        Text(MouseEvent::CLICK), weakly(std::weak_ptr<uikit::Canvas>(frame), [](uikit::Canvas* f) {
            f->dispatchEvent(std::make_shared<Event>(Text(CLOSE_ALERT), true));
        })));
    return frame;
}

void AlertContainerV2::rebuild() {
    // Closed envelopes that left the list are forgotten: added again, they show again.
    std::erase_if(closed_, [&](const std::weak_ptr<NotificationEnvelope>& weak) {
        auto envelope = weak.lock();
        if (!envelope || !alertsProxy_) return true;
        const auto& items = alertsProxy_->items();
        return std::none_of(items.begin(), items.end(),
                            [&](const Value& v) { return v.asObject().get() == envelope.get(); });
    });
    for (Shown& s : shown_)
        if (s.alert) removeChild(s.alert);
    closeButtons_.clear();
    std::vector<Shown> next;
    if (alertsProxy_) {
        for (const Value& item : alertsProxy_->items()) {
            if (next.size() >= MAX_SHOWN) break;
            auto envelope = item.as<NotificationEnvelope>();
            if (!envelope) continue;
            const bool closed =
                std::any_of(closed_.begin(), closed_.end(), [&](const auto& weak) { return weak.lock() == envelope; });
            if (closed) continue;
            // Made anew, so an updated envelope shows its news; one that cannot be drawn
            // leaves its place to the next.
            auto alert = makeAlert(envelope);
            if (!alert) continue;
            addChild(alert);
            next.push_back({envelope, alert});
        }
    }
    shown_ = std::move(next);
}

}  // namespace kalvo
