#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/IWorld2ObjectMediator.h"
#include "module/world2/objects/RoomDisplayInterfaces.h"
#include "module/world2/objects/view/LinkTooltip.h"
#include "module/world2/objects/view/World2ObjectSprite.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/geom/ColorTransform.h"
#include "platform/media/Loader.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class UserImagePanel;

// The member "Mediator" of a room object's context: builds the object's display, places it and
// the container's shadow into the layers its host hands over, and moves the context from
// "initialized" to "complete" at the display's first completion. Kind mediators choose the
// display class (objectFactory) before initialize builds the display.
class World2ObjectMediator : public Mediator, public IWorld2ObjectMediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    static constexpr int32_t kShadowPriority = -10;
    static constexpr double kFadeDelaySeconds = 2;
    static constexpr double kFadeSeconds = 1;

    using DisplayFactory = std::function<std::shared_ptr<World2ObjectSprite>(const std::shared_ptr<World2Object>&)>;

    World2ObjectMediator();

    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    const std::shared_ptr<World2ObjectSprite>& view() const { return view_; }
    const std::shared_ptr<World2Object>& object() const { return object_; }
    const std::shared_ptr<Loader>& shadow() const { return shadow_; }
    std::shared_ptr<platform::DisplayObjectContainer> objectDisplay() const override { return view_; }
    std::shared_ptr<P2D> standPoint(const IWorld2AvatarContainerPart& part) const override;

    // Moves the display on top of layer.
    void setContainer(const std::shared_ptr<DisplayObjectContainer>& layer) override;
    // Shows the container's shadow in layer, when this is the container's first object and no
    // shadow is shown yet.
    void setShadowContainer(const std::shared_ptr<DisplayObjectContainer>& layer) override;
    // With fade, the display also stops taking the mouse at once and fades out over 1 s after 2 s.
    void setColorTransform(const ColorTransform& transform, bool fade = false) override;
    void showFrontier() override;
    void hideFrontier() override;

    // Called when the room context enters or leaves a state (and on entering, once at
    // initialisation with its current state). Kinds override them.
    virtual void roomEntersState(const Text& state);
    virtual void roomExitsState(const Text& state);

protected:
    DisplayFactory objectFactory;

private:
    void roomStateEvent(bool enter, Event& e);
    void displayComplete();
    void releaseShadow();
    void placeShadow();
    void shadowChanged();
    void shadowLoaded();

    std::shared_ptr<World2Object> object_;
    std::shared_ptr<World2ObjectSprite> view_;
    std::shared_ptr<Loader> shadow_;
    std::weak_ptr<DisplayObjectContainer> shadowLayer_;
    std::shared_ptr<IContextFacade> roomContext_;
    Subscription onComplete_;
    std::vector<Subscription> roomEvents_;
    std::vector<Subscription> shadowEvents_;
};

// Seats, beds and microphones: only their display classes differ.
class World2ChairObjectMediator : public World2ObjectMediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    World2ChairObjectMediator();
};
class World2BedObjectMediator : public World2ObjectMediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    World2BedObjectMediator();
};
class World2MicroPhoneMediator : public World2ObjectMediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    World2MicroPhoneMediator();
};

// Interactive objects brighten while the pointer is over them.
class World2InteractiveObjectMediator : public World2ObjectMediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    World2InteractiveObjectMediator();
    void initialize() override;
    void dispose() override;

    // Multipliers 1 and offsets 0 where left out.
    void setOverTransform(double r = 1, double g = 1, double b = 1, double a = 1, double ro = 0, double go = 0,
                          double bo = 0, double ao = 0);
    void resetOverTransform();
    void setDefaultTransform(double r = 1, double g = 1, double b = 1, double a = 1, double ro = 0, double go = 0,
                             double bo = 0, double ao = 0);
    void resetDefaultTransform();
    void resetToDefaultTransform();

    bool pointerOver() const { return over_; }
    static ColorTransform standardOverTransform();

private:
    // The pointer came over the object, or left it.
    void pointed(bool over);

    ColorTransform overTransform_ = standardOverTransform();
    ColorTransform defaultTransform_;
    bool over_ = false;
    std::vector<Subscription> pointer_;
};

class World2HttpLinkObjectMediator : public World2InteractiveObjectMediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    World2HttpLinkObjectMediator();
    void initialize() override;
    void dispose() override;

    // A target naming a pop-up: a window name, then window features in parentheses.
    static bool isPopupTarget(std::string_view target);
    // Opens clickTag in the target window or pop-up; anything but an absolute http or https
    // address is refused, so a room file cannot make the page run script.
    void openClickTag();

private:
    Subscription click_;
};

// A door hides itself in a room when it leads nowhere and shows where it leads while the pointer
// is over it. Walking into its area leads on through the declarations' script
// ("enterDestination").
class World2DoorObjectMediator : public World2ObjectMediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    World2DoorObjectMediator();
    void initialize() override;
    void dispose() override;

    // The hover text; empty when the door shows none.
    Text tooltipText();
    // Puts the shared tooltip above the stage point, at its own size whatever the zoom.
    void pointerEntered(Event& e);
    void hide();
    void showTooltip(double stageX, double stageY);
    void hideTooltip();
    // The tooltip all doors share, made on first use; null after a door's view was disposed.
    static std::shared_ptr<LinkTooltip> sharedTooltip(bool make = false);

private:
    Subscription hide_;
    std::vector<Subscription> pointer_;
};
// A click on a picture frame opens its stored picture in a window; a picture chosen and not yet
// stored, a failed load and a clip show nothing.
class World2UserImageObjectMediator : public World2ObjectMediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    World2UserImageObjectMediator();
    void initialize() override;
    void dispose() override;

    // Starts loading the stored picture; the window opens when it has loaded.
    void showUserImage();
    // The picture window, made on the first picture shown; reused by later clicks.
    const std::shared_ptr<UserImagePanel>& panel() const { return panel_; }
    // The loader of the picture on its way, or null.
    const std::shared_ptr<Loader>& loader() const { return loader_; }

private:
    void clicked(Event& e);
    void pictureLoaded();
    void pictureFailed();
    void stopLoading();
    void closePanel();

    Subscription click_;
    Subscription panelClose_;
    std::vector<Subscription> loading_;
    std::shared_ptr<Loader> loader_;
    std::shared_ptr<UserImagePanel> panel_;
};

}  // namespace kalvo
