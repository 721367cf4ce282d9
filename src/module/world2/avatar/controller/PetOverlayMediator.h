/*
 * Declares what a pet's overlay adds to BaseOverlayMediator. Other members reach it through the
 * four show calls of IPetOverlayMediator, the base class through the protected overrides, and
 * events, timers and late answers through the private handlers. Subscriptions are grouped by the
 * object they listen to, so each group can be dropped together with its source.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/world/PetOverlay.gen.h"
#include "module/world2/avatar/controller/BaseOverlayMediator.h"
#include "platform/loop/EventLoop.h"

namespace kalvo {

class IBubble;
class OverlayAnimationManager;
class PetContextMenu;
class PetInfoPanel;
class World2PetAvatarImplImpl;

// The overlay member "OverlayMediator" of a pet's context: the shadow, the info panel with the
// pet's name and its trick buttons, the pet's profile window on a click, the context menu in
// the edit mode of an own room (with a warning bubble for clicks there), and four short
// animations shown one after another above the pet (level up, fame, feeding, stroking).
class PetOverlayMediator : public BaseOverlayMediator, public IPetOverlayMediator {
public:
    static constexpr std::string_view CLASS_NAME = "com.kalvo.world2::PetOverlayMediator";
    static constexpr std::string_view CONTEXT_MENU_KEY = "PetContext";
    // Height offset of the overlay until the clip is there to be measured.
    static constexpr double START_OFFSET = 150;
    static constexpr double CHANGE_DRESS_LIFT = 130;
    // Used for both the showing and the hiding of the context menu.
    static constexpr int MENU_DELAY_MS = 250;
    // In seconds, while the other times here are in milliseconds.
    static constexpr int WARNING_SECONDS = 5;
    // How long each animation is queued for; since they run one after another, a level up followed
    // by fame takes 4000 + 2500 = 6500 ms.
    static constexpr int LEVEL_UP_MS = 4000;
    static constexpr int FAME_MS = 2500;
    static constexpr int FEED_MS = 7500;
    static constexpr int STROKE_MS = 3000;

    PetOverlayMediator();
    ~PetOverlayMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    std::vector<const InterfaceDesc*> listNotificationInterests() const override;
    void initialize() override;
    void dispose() override;
    void setContainer(const std::shared_ptr<platform::DisplayObjectContainer>& layer) override;
    void setRoomBackground(const std::shared_ptr<platform::DisplayObjectContainer>& layer) override;

    void showLevelUp(uint32_t level) override;
    void showFame(uint32_t points) override;
    void showStroke() override;
    void showFeed() override;

    // Null until initAvatar has found the model, and again after dispose.
    const std::shared_ptr<World2PetAvatarImplImpl>& pet() const { return pet_; }
    const std::shared_ptr<OverlayAnimationManager>& animations() const { return animations_; }
    // Null until the first roll-over in the edit mode. A menu that is set need not be showing,
    // since hiding keeps the object.
    const std::shared_ptr<PetContextMenu>& contextMenu() const { return contextMenu_; }
    // Stays set after the bubble has left the screen, so a non-null value does not mean that it is
    // visible.
    const std::shared_ptr<IBubble>& warningBubble() const { return warningBubble_; }
    bool isOverAvatar() const { return isOverAvatar_; }

protected:
    void initAvatar() override;
    // Lets the base class ask about the flag kept here; true from the start of dispose, not only
    // at its end.
    bool isDisposed() const override { return disposed_; }
    void setBindings() override;
    std::shared_ptr<OverlayUI> createOverlayUI() override;
    std::shared_ptr<BasicOverlayContainer> createInfoPanel() override;
    void onAvatarRollOver(Event* event = nullptr) override;
    void rollOutPanel(Event* event = nullptr) override;
    void onAvatarClick(Event* event = nullptr) override;
    double changeDressY() const override;

private:
    bool roomIsEditing() const;
    void doAction(const Text& trick);
    void updateInfoText();
    void ensureContextMenu();
    void showContextMenu();
    void restartHideTimer();
    void openPetProfile();
    void showWarningBubble();
    void remakeAnimations();
    void screenPositionChanged();
    void queue(const std::shared_ptr<platform::UIComponent>& view, int timeMs);
    void levelHeard(Event& e);
    void fameHeard(Event& e);
    void actionRequested(Event& e);
    void panelRolledOut(Event& e);
    void ownerArrived();
    void petProfileResolved(const Text& petId, const std::vector<Value>& proxies);
    void menuRolledOver();
    void menuRolledOut();
    void addContextMenu();
    void removeContextMenu();

    std::shared_ptr<World2PetAvatarImplImpl> pet_;
    std::shared_ptr<OverlayAnimationManager> animations_;
    std::shared_ptr<PetContextMenu> contextMenu_;
    std::vector<Subscription> menuListeners_;
    // A new timer assigned to either field takes the place of the former one, and a reset cancels
    // it.
    platform::PendingTimer showTimer_{};
    platform::PendingTimer hideTimer_{};
    // True from a roll-over of the avatar until rollOutPanel; leaving the info panel alone does
    // not change it.
    bool isOverAvatar_ = false;
    std::shared_ptr<IBubble> warningBubble_;
    std::vector<Subscription> infoListeners_;
    // Filled by both setContainer and setRoomBackground, as each needs a different event of the
    // model.
    std::vector<Subscription> modelListeners_;
    std::vector<Subscription> contextListeners_;
    bool disposed_ = false;
};

}  // namespace kalvo
