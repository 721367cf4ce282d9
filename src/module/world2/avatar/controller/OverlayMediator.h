#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "module/world2/avatar/IRouletteOverlay.h"
#include "module/world2/avatar/controller/BaseOverlayMediator.h"
#include "platform/events/EventDispatcher.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/PendingTimers.h"

namespace kalvo {

class BaseProfileInfo;
class HighestSymbol;
class OverlayCanvas;
class ResourceRefImpl;
class VipStatus;
class World2AvatarImpl;
class World2EmoteOverlay;

// The overlay member "OverlayMediator" of a user avatar's context: the badges above the head
// (VIP status, running event, game, room records, roulette bet, phone and webcam, decoration
// marks, winner sign), the emote, the roulette win animation, the info panel's picture and name
// and the profile window that a click on the avatar opens.
//
// decoration and vipStatus are observable: "decorationChanged" and "vipStatusChanged" go out
// on the member's own dispatcher.
class OverlayMediator : public BaseOverlayMediator, public IRouletteOverlay {
public:
    static constexpr std::string_view CLASS_NAME = "com.kalvo.world2::OverlayMediator";
    static constexpr std::string_view WORLD_BUS = contexts::WorldBus;
    static constexpr double OVERLAY_OFFSET_X = -12;
    static constexpr double OVERLAY_OFFSET_Y = -15;
    static constexpr double WINNER_X = -11;
    static constexpr double EMOTE_X = -10;
    static constexpr double START_OFFSET = 150;
    static constexpr double MIN_OFFSET = 115;
    static constexpr int DECORATION_DELAY_MS = 500;
    static constexpr int WINNER_MS = 5000;

    OverlayMediator();
    ~OverlayMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void dispose() override;
    void setRoomBackground(const std::shared_ptr<platform::DisplayObjectContainer>& layer) override;

    void playRouletteAnimation() override;
    void betLevelChanged(Event* event = nullptr);

    const std::shared_ptr<World2AvatarImpl>& avatar() const { return avatar_; }
    int32_t decoration() const { return decoration_; }
    // Schedules a parse of the value in 500 ms; every assignment does, each parse stands alone.
    void setDecoration(int32_t value);
    const std::shared_ptr<VipStatus>& vipStatus() const { return vipStatus_; }
    // A different value evaluates the VIP badge.
    void setVipStatus(std::shared_ptr<VipStatus> value);

    // The member's own dispatcher, whose events name the member as target.
    [[nodiscard]] Subscription addEventListener(Text type, EventHandler handler) {
        return dispatcher_.addEventListener(std::move(type), std::move(handler));
    }
    bool dispatchEvent(const EventPtr& event) { return dispatcher_.dispatchEvent(event); }
    bool hasEventListener(std::string_view type) const { return dispatcher_.hasEventListener(type); }
    bool willTrigger(std::string_view type) const { return dispatcher_.willTrigger(type); }

    // Applies the four mark groups of a decoration value at once.
    void parseAvatarMark(int32_t decoration);

protected:
    void initAvatar() override;
    bool isDisposed() const override { return disposed_; }
    void initOverlayManager() override;
    void setBindings() override;
    std::shared_ptr<OverlayUI> createOverlayUI() override;
    std::shared_ptr<BasicOverlayContainer> createInfoPanel() override;
    void onAvatarRollOver(Event* event = nullptr) override;
    void openProfile() override;

private:
    std::shared_ptr<BaseProfileInfo> profile() const;
    void addBadge(const std::shared_ptr<platform::UIComponent>& view, std::string_view key, double x = OVERLAY_OFFSET_X,
                  double y = OVERLAY_OFFSET_Y);
    void removeBadge(std::string_view key);
    void watchProfile();
    void profileStep();
    void updateVipBadge();
    void manageSlots(int group, int slot);
    void updateEventBadge();
    void updateGameBadge();
    void showGameBadge(const Text& opponentName);
    void updateRecordsBadge();
    void updatePhoneBadge();
    void screenPositionChanged();
    void showEmote(const Text& type);
    void onAction(const Text& subType);
    void winnerTimerFired();
    void showPicture(const std::shared_ptr<ResourceRefImpl>& reference);
    void scheduleParse(int32_t value);
    void actionHeard(Event& e);
    void baseProfileInfoChanged();
    void isAFKChanged();
    void vipChanged();
    void profilePropertyChanged(Event& e);
    void opponentNameArrived(int32_t opponent, const Text& name);
    void showOwnGame(const Text& title, const Text& ownName);
    void updateRouletteBadge();
    void pictureArrived();
    void emoteFinished();
    // A listener on the model, bound as live() binds.
    template <class Method>
    Subscription onModel(const char* type, Method method);

    EventDispatcher dispatcher_;
    std::shared_ptr<World2AvatarImpl> avatar_;
    int32_t decoration_ = 0;
    std::shared_ptr<VipStatus> vipStatus_;
    bool pendingDecorationBinding_ = false;
    bool decorationBound_ = false;
    std::shared_ptr<OverlayCanvas> vipBadge_;
    std::shared_ptr<OverlayCanvas> rouletteBadge_;
    std::shared_ptr<OverlayCanvas> phoneBadge_;
    std::shared_ptr<OverlayCanvas> gameBadge_;
    std::shared_ptr<HighestSymbol> highestSymbol_;
    std::shared_ptr<platform::UIComponent> winnerSign_;
    std::vector<std::shared_ptr<platform::UIComponent>> madeBadges_;  // every badge view, disposed at the end
    std::shared_ptr<World2EmoteOverlay> emote_;
    Subscription emoteFinished_;
    platform::PendingTimers winnerTimers_;
    platform::PendingTimer currentWinnerTimer_;
    platform::PendingTimers parseTimers_;
    std::shared_ptr<ResourceRefImpl> pictureReference_;
    Subscription pictureArrival_;
    std::vector<Subscription> modelListeners_;
    std::vector<Subscription> profileListeners_;
    std::vector<Subscription> contextListeners_;
    Subscription profileDataListener_;
    Subscription positionListener_;
    std::vector<Subscription> phoneListeners_;
    std::weak_ptr<BaseProfileInfo> watchedProfile_;
    int32_t gameLookup_ = 0;  // the opponent whose name is awaited, 0 for none
    bool disposed_ = false;
};

}  // namespace kalvo
