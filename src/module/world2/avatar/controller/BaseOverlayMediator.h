#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "module/world2/objects/RoomDisplayInterfaces.h"
#include "platform/events/Event.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class AvatarShadow;
class BaseAvatarMediator;
class BasicOverlayContainer;
class IUserData;
class OverlayUI;
class ViewPort;

namespace platform {
class MovieClip;
class UIComponent;
}  // namespace platform

// What avatars and pets draw around their clip: the shadow on the room's avatar background, the
// overlay above the head (made by the subclass), the info panel while the pointer is on the
// figure, the click that toggles between panel and profile, the dress-change animation and the
// compensation of the room's zoom, so that badges keep their size on the screen.
class BaseOverlayMediator : public Mediator, public IWorld2OverlayMediator {
public:
    static constexpr std::string_view NAME = "OverlayMediator";
    static constexpr const char* kAbstractCreateOverlayUI = "abstract method please implement createOverlayUI";
    static constexpr const char* kAbstractCreateInfoPanel = "abstract method please implement createInfoPanel";
    static constexpr double SHADOW_WIDTH = 50;
    static constexpr double SHADOW_HEIGHT = 30;
    // Added to red, green and blue of the clip while the pointer is on it.
    static constexpr double ROLL_OVER_BRIGHTENING = 25;
    static constexpr std::string_view CHANGE_DRESS_KEY = "changeDress";

    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    void setContainer(const std::shared_ptr<platform::DisplayObjectContainer>& layer) override;
    void setRoomBackground(const std::shared_ptr<platform::DisplayObjectContainer>& layer) override;
    // Only once a room background is known.
    void setShadowVisible(bool visible) override;
    void setVisible(bool visible) override;
    std::shared_ptr<platform::DisplayObject> overlayUI() const override;

    // The overlay as made, the info panel, the shadow, the dress-change component; null before
    // placing and after dispose.
    const std::shared_ptr<OverlayUI>& overlay() const { return overlayUI_; }
    const std::shared_ptr<BasicOverlayContainer>& info() const { return info_; }
    const std::shared_ptr<AvatarShadow>& avatarShadow() const { return avatarShadow_; }
    const std::shared_ptr<platform::UIComponent>& changeDressComponent() const { return changeDress_; }
    bool showOverlayDelayed() const { return showOverlayDelayed_; }

    // The model's "changingAvatarDress": true starts the dress-change animation, false ends it.
    void changingAvatarDress(Event& event);
    void changingAvatarDress(bool changing);

protected:
    // Hooks, in the order placing runs them.
    virtual void initAvatar() {}
    virtual void initOverlayManager();
    virtual void setBindings() {}
    virtual std::shared_ptr<OverlayUI> createOverlayUI();
    virtual std::shared_ptr<BasicOverlayContainer> createInfoPanel();
    // Set by dispose(); a subclass with a flag of its own, set first in its dispose, reports that.
    virtual bool isDisposed() const { return disposed_; }
    // Bound as weakly() binds, and doing nothing once the overlay is disposed.
    template <class Method, class... Bound>
    auto live(Method method, Bound&&... bound) const {
        using T = typename member_detail::Owner<Method>::type;
        return platform::weaklyGuarded(
            weakSelf<T>(),
            [](T& self) {
                const auto& overlay = static_cast<const BaseOverlayMediator&>(self);
                return !overlay.isDisposed() && !overlay.leftContext();
            },
            method, std::forward<Bound>(bound)...);
    }
    // The overlay's offset follows the clip's height.
    void clipPropertyChanged(Event& e);
    virtual void initShadow();
    virtual void onAvatarRollOver(Event* event = nullptr);
    virtual void rollOutPanel(Event* event = nullptr);
    virtual void onAvatarClick(Event* event = nullptr);
    // Opens the profile of the figure's user; nothing for a figure without one.
    virtual void openProfile() {}
    virtual double changeDressX() const { return -70; }
    virtual double changeDressY() const { return 0; }

    // The shared part of a roll-over: brightens the clip and shows the info panel.
    void showInfoPanel();
    // The clip of the context's member "World2AvatarMediator", or null.
    std::shared_ptr<platform::DisplayObject> avatarClip() const;
    double clipHeight() const;
    const std::shared_ptr<IUserData>& signedInUser() const { return signedInUser_; }
    // Kept until dispose, then dropped.
    void keep(Subscription subscription) { bindings_.push_back(std::move(subscription)); }

    std::shared_ptr<platform::DisplayObjectContainer> overlayContainer_;
    std::shared_ptr<platform::DisplayObjectContainer> roomBackground_;
    std::shared_ptr<AvatarShadow> avatarShadow_;
    std::shared_ptr<BaseAvatarMediator> avatarMediator_;
    std::shared_ptr<OverlayUI> overlayUI_;
    std::shared_ptr<BasicOverlayContainer> info_;
    bool showOverlayDelayed_ = false;

private:
    void bindViewPort();
    void applyViewPort();
    // Hands the event to a handler that takes it by pointer.
    void relayEvent(void (BaseOverlayMediator::*handler)(Event*), Event& e);
    void setClipBrightening(double offset);
    // The view port's scales, 1 where none is known yet.
    double zoomX() const;
    double zoomY() const;

    std::shared_ptr<IUserData> signedInUser_;
    std::shared_ptr<ViewPort> viewPort_;
    std::shared_ptr<platform::UIComponent> changeDress_;
    std::shared_ptr<platform::MovieClip> changeDressAnimation_;
    std::vector<Subscription> bindings_;
    std::vector<Subscription> clipListeners_;
    Subscription infoClick_;
    bool disposed_ = false;
};

}  // namespace kalvo
