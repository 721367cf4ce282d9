#pragma once

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geom/Point.h"
#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class OverlayCanvas;
class TweenOverlayProxy;

// What floats above one figure in the room's overlay layer: a stack of keyed badges that grows
// upwards from its base, the info panel shown while the pointer is on the figure, and the own
// avatar's you-are-here panel. Badge changes are animated; changes asked for while badges move
// wait and are applied together once the last move has ended.
//
// The origin lies at (position.x, position.y - offset). The owner places each badge (its base
// point inside the badge container) when it adds it; moves change the badge's y only.
class OverlayUI : public platform::UIComponent {
public:
    // Added to every offset that is set, so the stack clears the figure's head.
    static constexpr double HEAD_GAP = 15;

    // The offset is stored as given (no gap, no bound); a minOffset that is not a number, or 0
    // or less, sets no bound.
    explicit OverlayUI(std::optional<platform::Point> position = std::nullopt, double offset = 0,
                       double minOffset = std::numeric_limits<double>::quiet_NaN());
    ~OverlayUI() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Each set dispatches "positionChanged" or "offsetChanged".
    const std::optional<platform::Point>& position() const { return position_; }
    void setPosition(std::optional<platform::Point> position);
    double offset() const { return offset_; }
    // Stores value + HEAD_GAP, raised to minOffset when a bound is set.
    void setOffset(double value);
    double minOffset() const { return minOffset_; }

    // Asks for a badge under key; a point given places the view even when the key is taken.
    void addOverlay(const std::shared_ptr<platform::UIComponent>& view, std::optional<platform::Point> point,
                    const std::string& key);
    // Asks for the removal of the badge under key; an unknown key is ignored.
    void removeOverlay(const std::string& key);
    // The badge canvas registered under key, else null.
    std::shared_ptr<OverlayCanvas> getOverlayByKey(const std::string& key) const;
    // Registered: shown or waiting to be added; false from the moment its removal is asked for.
    bool containsOverlay(const std::string& key) const;
    // The view registered under key, else null.
    std::shared_ptr<platform::UIComponent> overlayByKey(const std::string& key) const;

    // The info panel lifts the whole stack by its height while it is shown.
    void addAvatarInfoOverlay(const std::shared_ptr<platform::UIComponent>& panel);
    void removeAvatarInfoOverlay();
    // Centred above the origin, its bottom edge on it. The panel's dispose is called when it is let go.
    void addYouAreHere(const std::shared_ptr<platform::UIComponent>& panel);
    void removeYouAreHere();

    // True while at least one badge's move runs; fades don't count.
    bool isTweening() const;
    void dispose();

    // The parts, for the owner and its tests.
    const std::shared_ptr<TweenOverlayProxy>& badgesContainerProxy() const { return badgesContainerProxy_; }
    const std::vector<std::shared_ptr<TweenOverlayProxy>>& badgeTweenProxies() const { return badgeTweenProxies_; }
    // The info panel shown, else null.
    std::shared_ptr<platform::UIComponent> avatarInfoOverlay() const;
    const std::shared_ptr<platform::UIComponent>& youAreHereOverlay() const { return youAreHereOverlay_; }
    bool isDisposed() const { return disposed_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    struct ProxyListener {
        std::shared_ptr<TweenOverlayProxy> proxy;
        Subscription finished;
    };

    void placeOrigin();
    void markDirty();
    void badgeMoveFinished();
    void commitBadges();
    void showInfoPanel(const std::shared_ptr<platform::UIComponent>& panel);
    void hideInfoPanel();
    void listenToContainerMove();
    void containerMoveFinished();
    void letGoOfYouAreHere();

    std::optional<platform::Point> position_;
    double offset_;
    double minOffset_;
    bool disposed_ = false;
    std::shared_ptr<platform::UIComponent> badgesContainer_;
    std::shared_ptr<TweenOverlayProxy> badgesContainerProxy_;
    Subscription containerMove_;
    std::map<std::string, std::shared_ptr<platform::UIComponent>, std::less<>> overlaysByKey_;
    bool keysDropped_ = false;
    std::vector<std::shared_ptr<TweenOverlayProxy>> badgeTweenProxies_;
    std::vector<Subscription> badgeMoves_;  // in step with badgeTweenProxies_
    std::vector<std::shared_ptr<platform::UIComponent>> overlaysToAdd_;
    std::vector<std::shared_ptr<platform::UIComponent>> overlaysToRemove_;
    bool overlaysDirty_ = false;
    std::shared_ptr<TweenOverlayProxy> avatarInfoTweenProxy_;
    std::shared_ptr<platform::UIComponent> avatarInfoOverlayToAdd_;
    bool avatarInfoOverlayIsRemoved_ = false;
    std::shared_ptr<platform::UIComponent> youAreHereOverlay_;
    std::shared_ptr<TweenOverlayProxy> youAreHereTweenProxy_;
    Subscription youAreHereFade_;
};

}  // namespace kalvo
