/*
 * Turns the state of one figure's model into badges, panel content and short-lived signs. The
 * placing hooks fetch the model, subscribe to its changes and then run the matching update methods
 * once by hand, since a subscription reports only later changes. An update method reads the model
 * afresh and either removes its badge by key or fills a view and puts it on the overlay.
 * Decoration marks, names and pictures may come later through timers or callbacks, which are bound
 * to go quiet after dispose. The profile can also be late, so its listeners and the decoration
 * binding are set up again when it arrives or is replaced.
 */
#include "module/world2/avatar/controller/OverlayMediator.h"

#include <functional>
#include <optional>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/builder/PathBuilder.h"
#include "core/or/ResourceRefImpl.h"
#include "core/profile/UserProfileData.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/EventInfo.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/room/Avatars.gen.h"
#include "module/world2/World2.texts.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/controller/BaseAvatarMediator.h"
#include "module/world2/avatar/events/World2ActionEvent.h"
#include "module/world2/avatar/overlay/AvatarInfoPanel.h"
#include "module/world2/avatar/overlay/BadgeIcons.h"
#include "module/world2/avatar/overlay/HighestSymbol.h"
#include "module/world2/avatar/overlay/OverlayCanvas.h"
#include "module/world2/avatar/overlay/RouletteWinAnimation.h"
#include "module/world2/avatar/overlay/World2EmoteOverlay.h"
#include "module/world2/avatar/view/BaseAvatarMC.h"
#include "module/world2/avatar/view/OverlayUI.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ClassObject.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/view/controls/LocaleText.h"
#include "uikit/view/images/AvatarShadow.h"
#include "uikit/view/images/LazyVIPImage.h"
#include "uikit/view/images/MarkgroupAssets.h"
#include "uikit/view/images/ProfileImage.h"

namespace kalvo {

namespace {

// Wraps a class descriptor as a Value, so that a drawn symbol goes through the same setImageSource
// call as a picture's URL.
Value picture(const ClassInfo& cls) {
    return Value(std::static_pointer_cast<Object>(std::make_shared<platform::ClassObject>(cls)));
}

// The name of a cached profile now; a profile still on its way calls arrived with it later.
// A failed lookup, or no cache, gives nothing.
std::optional<Text> nameOf(int32_t profileId, std::function<void(const Text&)> arrived) {
    auto cache = Contexts::available(contexts::ProfileManager);
    if (!cache) return std::nullopt;
    try {
        // A name returned here is not also passed to arrived, so a caller has to handle both ways.
        // The lookup reports a profile still on its way by throwing ItemPendingError, which makes
        // the catch block the normal path for a first request.
        auto profile = IProfileHost::Stub(cache).getBaseProfileInfo(profileId);
        if (profile) return profile->name();
    } catch (ItemPendingError& pending) {
        pending.addResponder(makeResponder([arrived](const Value& answer) {
            auto profile = std::dynamic_pointer_cast<IBaseProfileInfo>(resultOf(answer).asObject());
            if (profile) arrived(profile->name());
        }));
    }
    return std::nullopt;
}

}  // namespace

// Class info written by hand: it is named by its CLASS_NAME constant, which its code uses too.
const ClassInfo& OverlayMediator::classInfoStatic() {
    // Built on the first call and shared from then on; the factory creates the member through its
    // default constructor.
    static const ClassInfo info({.qualifiedName = CLASS_NAME, .base = &Object::classInfoStatic(), .factory = [] {
                                     return std::static_pointer_cast<Object>(std::make_shared<OverlayMediator>());
                                 }});
    return info;
}

OverlayMediator::OverlayMediator() : dispatcher_(this) {}

OverlayMediator::~OverlayMediator() = default;

// Dereferences avatar_ untested, so callers check it first. The subscription has to be stored by
// the caller. As the template is defined here and not in the header, only this source file can use
// it.
template <class Method>
Subscription OverlayMediator::onModel(const char* type, Method method) {
    return avatar_->addEventListener(Text(type), live(method));
}

// Null both without a model and for a model whose profile has not arrived. It is read anew on
// every call, so a replaced profile is seen at once.
std::shared_ptr<BaseProfileInfo> OverlayMediator::profile() const {
    return avatar_ ? avatar_->baseProfileInfo() : nullptr;
}

// --- placing

void OverlayMediator::initAvatar() {
    auto context = facade();
    // A missing or differently typed "Model" leaves avatar_ null, and the methods that need it
    // then return early. The action listeners below depend only on the context and are added even
    // so.
    avatar_ = context ? std::dynamic_pointer_cast<World2AvatarImpl>(context->retrieveProxy(Text("Model"))) : nullptr;
    if (!context) return;
    if (profile()) watchProfile();
    for (const auto type : {World2ActionEvent::ACTION, World2ActionEvent::EMOTE})
        contextListeners_.push_back(context->addEventListener(Text(type), live(&OverlayMediator::actionHeard)));
}

void OverlayMediator::actionHeard(Event& e) {
    // subType exists only on World2ActionEvent, so an event with a matching type name but another
    // class is dropped.
    const auto* action = dynamic_cast<const World2ActionEvent*>(&e);
    if (!action) return;
    if (e.type().view() == World2ActionEvent::EMOTE)
        showEmote(action->subType);
    else
        onAction(action->subType);
}

std::shared_ptr<OverlayUI> OverlayMediator::createOverlayUI() {
    // Stays empty while the model has no position; screenPositionChanged supplies one later.
    std::optional<platform::Point> at;
    if (avatar_ && avatar_->screenPosition())
        at = platform::Point{avatar_->screenPosition()->x(), avatar_->screenPosition()->y()};
    return std::make_shared<OverlayUI>(at, START_OFFSET, MIN_OFFSET);
}

std::shared_ptr<BasicOverlayContainer> OverlayMediator::createInfoPanel() {
    return std::make_shared<AvatarInfoPanel>();
}

void OverlayMediator::setBindings() {
    // The overlay's offset follows the clip's height.
    if (auto clip = avatarMediator_ ? avatarMediator_->avatarMC() : nullptr) {
        keep(clip->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE),
                                    weakly(&OverlayMediator::clipPropertyChanged)));
        // The listener reports only later changes of the clip, so the present height is applied by
        // hand.
        if (overlayUI_) overlayUI_->setOffset(clipHeight());
    }
    if (!avatar_) return;
    // vipStatus and the panel's level and prestige follow the model's profile, isAFK the model.
    modelListeners_.push_back(onModel("baseProfileInfoChanged", &OverlayMediator::baseProfileInfoChanged));
    modelListeners_.push_back(onModel("isAFKChanged", &OverlayMediator::isAFKChanged));
    // Both handlers run once directly to take over the values the model already has.
    baseProfileInfoChanged();
    isAFKChanged();
}

void OverlayMediator::baseProfileInfoChanged() {
    // The listeners move to the new profile before its status is read, so a later change on it is
    // heard.
    watchProfile();
    const auto p = profile();
    setVipStatus(p ? p->vipStatus() : nullptr);
}

void OverlayMediator::isAFKChanged() {
    // avatar_ needs no test here: setBindings has checked it before its call, and the live-bound
    // listener does nothing once dispose has begun.
    if (auto panel = std::dynamic_pointer_cast<AvatarInfoPanel>(info_)) panel->setIsAFK(avatar_->isAFK());
}

void OverlayMediator::watchProfile() {
    const auto p = profile();
    // The same profile returns early, which keeps its listeners from being added twice. The weak
    // pointer does not keep a dropped profile alive, and once that profile is gone lock() gives
    // null, so a new object at the same address is not mistaken for it. A null profile passes this
    // test on purpose, so that the old listeners are cleared.
    if (p && watchedProfile_.lock() == p) return;
    profileListeners_.clear();
    watchedProfile_ = p;
    if (!p) return;
    profileListeners_.push_back(p->addEventListener(Text("isVipChanged"), live(&OverlayMediator::vipChanged)));
    profileListeners_.push_back(p->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE),
                                                    live(&OverlayMediator::profilePropertyChanged)));
    if (auto panel = std::dynamic_pointer_cast<AvatarInfoPanel>(info_)) {
        panel->setLevel(p->level());
        panel->setPrestige(p->prestige());
    }
}

void OverlayMediator::vipChanged() {
    if (auto current = profile()) setVipStatus(current->vipStatus());
}

void OverlayMediator::profilePropertyChanged(Event& e) {
    const auto* change = dynamic_cast<const PropertyChangeEvent*>(&e);
    const auto current = profile();
    if (!change || !current) return;
    const auto property = change->property().view();
    auto panel = std::dynamic_pointer_cast<AvatarInfoPanel>(info_);
    // Before the decoration is bound, changes are ignored here; the binding step reads the current
    // value itself, so none is lost.
    if (property == "decoration" && decorationBound_)
        setDecoration(current->decoration());
    else if (property == "level" && panel)
        panel->setLevel(current->level());
    else if (property == "prestige" && panel)
        panel->setPrestige(current->prestige());
}

void OverlayMediator::initOverlayManager() {
    BaseOverlayMediator::initOverlayManager();
    if (!avatar_) return;
    // initAvatar may already have handed this profile to watchProfile, which skips one it knows.
    // Level and prestige are therefore given to the panel here as well.
    if (const auto p = profile()) {
        setVipStatus(p->vipStatus());
        if (auto panel = std::dynamic_pointer_cast<AvatarInfoPanel>(info_)) {
            panel->setLevel(p->level());
            panel->setPrestige(p->prestige());
        }
    }
    modelListeners_.push_back(onModel("eventInfoChanged", &OverlayMediator::updateEventBadge));
    updateEventBadge();
    modelListeners_.push_back(onModel("gameInfoChanged", &OverlayMediator::updateGameBadge));
    updateGameBadge();
    // One badge stands for all three records, so a change in any of them evaluates the three
    // together. The repeated runs in this loop only set the same flags again.
    for (const char* type : {"mostFamousUserChanged", "highestHomeValueUserChanged", "mostSocialUserChanged"}) {
        modelListeners_.push_back(onModel(type, &OverlayMediator::updateRecordsBadge));
        updateRecordsBadge();
    }
    if (const auto& record = avatar_->userProfileData()) {
        profileDataListener_ = record->addEventListener(Text(UserProfileData::BASE_PROFILE_INFO_CHANGED),
                                                        live(&OverlayMediator::profileStep));
        // Reading it makes the cache fetch a profile it lacks.
        (void)record->baseProfileInfo();
    }
    // On placing this runs before the pending flag below is set, so it only watches the profile
    // and schedules a parse; binding the decoration is left to the branch that follows.
    profileStep();
    modelListeners_.push_back(onModel("betLevelChanged", &OverlayMediator::updateRouletteBadge));
    updateRouletteBadge();
    updateVipBadge();
    modelListeners_.push_back(onModel("changingAvatarDress", static_cast<void (BaseOverlayMediator::*)(Event&)>(
                                                                 &BaseOverlayMediator::changingAvatarDress)));
    // With a profile the decoration is bound now. Without one the flag makes profileStep bind it
    // when the user's record reports the profile.
    if (profile())
        decorationBound_ = true, setDecoration(profile()->decoration());
    else
        pendingDecorationBinding_ = true;
}

void OverlayMediator::profileStep() {
    const auto p = profile();
    if (!p) return;
    // Reading and clearing the flag in one step makes the late binding happen once, however often
    // the record reports a change.
    if (std::exchange(pendingDecorationBinding_, false)) {
        decorationBound_ = true;
        setDecoration(p->decoration());
    }
    watchProfile();
    // setDecoration schedules a parse too, so the step that binds leaves two pending with the same
    // value. The second finds its slots already filled and sets the same content.
    scheduleParse(p->decoration());
}

void OverlayMediator::setRoomBackground(const std::shared_ptr<platform::DisplayObjectContainer>& layer) {
    BaseOverlayMediator::setRoomBackground(layer);
    if (!avatar_ || disposed_) return;
    // The background can be set more than once; the old listeners go first, or one change would
    // update the badge several times. positionListener_ is simply overwritten for the same reason.
    phoneListeners_.clear();
    for (const char* type : {"hasWebcamChanged", "hasVoiceConnectionChanged"})
        phoneListeners_.push_back(onModel(type, &OverlayMediator::updatePhoneBadge));
    updatePhoneBadge();
    positionListener_ = onModel("screenPositionChanged", &OverlayMediator::screenPositionChanged);
    screenPositionChanged();
}

void OverlayMediator::screenPositionChanged() {
    if (!avatar_) return;
    // One position feeds the overlay, the user's record and the shadow. A model without a position
    // passes that on too, as an empty optional or an empty pointer, so no stale place is kept.
    const auto& at = avatar_->screenPosition();
    if (overlayUI_)
        overlayUI_->setPosition(at ? std::optional<platform::Point>(platform::Point{at->x(), at->y()}) : std::nullopt);
    if (const auto& record = avatar_->userProfileData()) record->setAvatarScreenPosition(at);
    if (avatarShadow_) avatarShadow_->setScreenPosition(at);
}

// --- badges

void OverlayMediator::addBadge(const std::shared_ptr<platform::UIComponent>& view, std::string_view key, double x,
                               double y) {
    // A key already on the overlay is left alone, so callers change a shown badge through the view
    // they hold, and the x and y of a repeated call have no effect.
    if (!overlayUI_ || !view || overlayUI_->containsOverlay(std::string(key))) return;
    overlayUI_->addOverlay(view, platform::Point{x, y}, std::string(key));
}

void OverlayMediator::removeBadge(std::string_view key) {
    // Takes the view off the overlay only. The views held in members, such as vipBadge_ or
    // phoneBadge_, stay alive and can be added again without being rebuilt.
    if (overlayUI_) overlayUI_->removeOverlay(std::string(key));
}

void OverlayMediator::setVipStatus(std::shared_ptr<VipStatus> value) {
    // The comparison is by text, with null counting as empty, and the old text must be read before
    // the member is replaced. Two different objects that both hold the VIP value swap the stored
    // pointer but send no event and leave the badge as it is.
    const Text before = vipStatus_ ? vipStatus_->val() : Text();
    const Text after = value ? value->val() : Text();
    vipStatus_ = std::move(value);
    if (before == after) return;
    dispatcher_.dispatchEvent(std::make_shared<Event>(Text("vipStatusChanged")));
    updateVipBadge();
}

void OverlayMediator::updateVipBadge() {
    if (!avatar_ || !profile()) return;
    const std::string_view status = vipStatus_ ? vipStatus_->val().view() : std::string_view();
    std::string_view tooltip;
    const ClassInfo* art = nullptr;
    if (status == VipStatus::GOLD_VIP_VALUE) {
        tooltip = texts::world::keys::lookAtMeImGoldVIP;
        art = &GoldVipSmall::classInfoStatic();
    } else if (status == VipStatus::HIDDEN_VALUE || status == VipStatus::HIDDEN_GOLD_VALUE) {
        // Both hidden values share one symbol and the plain VIP tooltip, so a hidden gold status
        // does not show as gold.
        tooltip = texts::world::keys::lookAtMeImVIP;
        art = &HiddenVipSmall::classInfoStatic();
    } else if (status == VipStatus::VIP_VALUE) {
        tooltip = texts::world::keys::lookAtMeImVIP;
        art = &VipSmall::classInfoStatic();
    }
    // Reached without art for a null status and for any value not matched above.
    if (!art) {
        removeBadge("vip");
        return;
    }
    // The view is made once and recorded for dispose; later changes only replace its tooltip and
    // picture.
    if (!vipBadge_) madeBadges_.push_back(vipBadge_ = std::make_shared<OverlayCanvas>());
    vipBadge_->setResourceAndParameters(Text(texts::world::BUNDLE), Text(tooltip));
    vipBadge_->setImageSource(picture(*art));
    addBadge(vipBadge_, "vip");
}

void OverlayMediator::setDecoration(int32_t value) {
    // The value and its event are immediate while the marks follow after the delay, so a listener
    // hears of the change before the badges show it. An equal value is announced as well.
    decoration_ = value;
    dispatcher_.dispatchEvent(std::make_shared<Event>(Text("decorationChanged")));
    scheduleParse(value);
}

void OverlayMediator::scheduleParse(int32_t value) {
    // The value is bound now, so a parse applies what was current when it was scheduled, not what
    // decoration_ holds when it fires. Two changes 200 ms apart are both parsed, at 500 and 700
    // ms, and the later one decides what stays.
    parseTimers_.add(loop().setTimeout(DECORATION_DELAY_MS, live(&OverlayMediator::parseAvatarMark, value)));
}

void OverlayMediator::parseAvatarMark(int32_t decoration) {
    if (!overlayUI_) return;
    // The value is four bytes, one slot number per group, highest byte first. 0x01020003 gives
    // group 1 slot 1, group 2 slot 2, group 3 slot 0 and, from the lowest byte, group 4 slot 3.
    // The unsigned cast keeps a negative value from being shifted with its sign.
    const auto bits = static_cast<uint32_t>(decoration);
    for (int group = 1; group <= 3; ++group) manageSlots(group, static_cast<int>((bits >> (32 - 8 * group)) & 0xFF));
    const auto& user = signedInUser();
    const bool admin = user && (user->hasPrivilege(Text("ADMIN")) || user->hasPrivilege(Text("SET_ADMIN_DECORATION")));
    // The fourth group shows only to a signed-in user with one of the two privileges, and not on
    // that user's own avatar. In other cases its slot is left untouched rather than cleared.
    if (admin && avatar_ && avatar_->id() != user->profileId()) manageSlots(4, static_cast<int>(bits & 0xFF));
}

void OverlayMediator::manageSlots(int group, int slot) {
    // The key names the group without the slot number, so a group has at most one badge and a new
    // number changes that badge in place. Group 2 with slot 5 uses key "markgroup2_slot", label
    // "markgroup2_slot5_label" and image "markgroup2_slot5_image". Slot 0 means no mark.
    const std::string key = "markgroup" + std::to_string(group) + "_slot";
    if (slot == 0) {
        removeBadge(key);
    } else if (overlayUI_) {
        auto badge = overlayUI_->getOverlayByKey(key);
        if (!badge) {
            madeBadges_.push_back(badge = std::make_shared<OverlayCanvas>());
            overlayUI_->addOverlay(badge, platform::Point{OVERLAY_OFFSET_X, OVERLAY_OFFSET_Y}, key);
        }
        const std::string name = key + std::to_string(slot);
        badge->setResourceAndParameters(Text(texts::world::BUNDLE), Text(name + "_label"));
        Value image;
        // Group 1 takes its picture from the world resource bundle, the other groups from the
        // built-in assets. If those have no such image, the empty Value is still set, so the
        // picture of the previous slot does not remain.
        if (group == 1) {
            image = texts::resources().getObject(Text(texts::world::BUNDLE), Text(name + "_image"));
        } else if (const ClassInfo* art = MarkgroupAssets::instance().getImageByID(name + "_image")) {
            image = picture(*art);
        }
        badge->setImageSource(image);
    }
    updateVipBadge();
}

void OverlayMediator::updateEventBadge() {
    if (!avatar_) return;
    const auto& event = avatar_->eventInfo();
    // An event that has reached its end time counts as none. The clock is compared only when this
    // method runs, at placing and on "eventInfoChanged".
    if (event && loop().wallTimeMs() < event->endTime()) {
        auto badge = std::make_shared<OverlayCanvas>();
        badge->setText(event->name());
        badge->setImageSource(picture(EventPicture::classInfoStatic()));
        if (overlayUI_ && !overlayUI_->containsOverlay("eventSign")) madeBadges_.push_back(badge);
        if (overlayUI_) overlayUI_->addOverlay(badge, platform::Point{OVERLAY_OFFSET_X, OVERLAY_OFFSET_Y}, "eventSign");
        return;
    }
    removeBadge("eventSign");
}

void OverlayMediator::updateGameBadge() {
    const auto game = avatar_ ? avatar_->gameInfo() : nullptr;
    if (!game) {
        gameLookup_ = 0;
        removeBadge("gamer");
        return;
    }
    const int32_t opponent = game->opponent();
    // Opponent 0 means a game without an opponent: no name is looked up and the tooltip names the
    // avatar's own user instead.
    if (opponent == 0) {
        showGameBadge(Text());
        return;
    }
    gameLookup_ = opponent;
    // With the name cached the badge is updated now. Otherwise it stays as it was until
    // opponentNameArrived runs.
    const auto name = nameOf(opponent, live(&OverlayMediator::opponentNameArrived, opponent));
    if (name) showGameBadge(*name);
}

void OverlayMediator::opponentNameArrived(int32_t opponent, const Text& name) {
    if (!avatar_) return;
    // The game may have ended or changed while the name was on its way. An answer for opponent 7
    // is dropped if the model now names 9.
    const auto& now = avatar_->gameInfo();
    if (now && now->opponent() == opponent) showGameBadge(name);
}

void OverlayMediator::showGameBadge(const Text& opponentName) {
    const auto game = avatar_ ? avatar_->gameInfo() : nullptr;
    if (!game) return;
    if (!gameBadge_) {
        madeBadges_.push_back(gameBadge_ = std::make_shared<OverlayCanvas>());
        gameBadge_->setImageSource(picture(SubSpiele::classInfoStatic()));
    }
    // The displayed title is a text looked up by the game's title plus "_overlay"; a title "chess"
    // would use the key "chess_overlay".
    const Text title = findText(texts::world::BUNDLE, Text(game->title().str() + "_overlay"));
    // The two tooltips take their parameters in different order: title then opponent here, own
    // name then title in showOwnGame.
    if (game->opponent() != 0) {
        gameBadge_->setResourceAndParameters(Text(texts::world::BUNDLE), Text(texts::world::keys::gameToolTip),
                                             std::vector<Value>{Value(title), Value(opponentName)});
    } else if (const auto& record = avatar_->userProfileData()) {
        // If the own name is not cached, the badge still appears at once below, and showOwnGame
        // fills in the tooltip when the name comes.
        if (const auto ownName = nameOf(record->profileId(), live(&OverlayMediator::showOwnGame, title)))
            showOwnGame(title, *ownName);
    }
    addBadge(gameBadge_, "gamer");
}

void OverlayMediator::showOwnGame(const Text& title, const Text& ownName) {
    // This can run long after the lookup began, so the game and the badge are tested again.
    if (!avatar_ || !avatar_->gameInfo() || !gameBadge_) return;
    gameBadge_->setResourceAndParameters(Text(texts::world::BUNDLE), Text(texts::world::keys::sbgamesTooltip),
                                         std::vector<Value>{Value(ownName), Value(title)});
}

void OverlayMediator::updateRecordsBadge() {
    if (!avatar_) return;
    // A single record is enough to show the badge; it goes only when none of the three is held.
    if (!avatar_->isMostFamousUser() && !avatar_->hasHighestHomeValueUser() && !avatar_->isMostSocialUser()) {
        removeBadge("highestOverlay");
        return;
    }
    if (!highestSymbol_) madeBadges_.push_back(highestSymbol_ = std::make_shared<HighestSymbol>());
    // All three flags are passed every time, so a record that was lost is switched off on the
    // reused symbol.
    highestSymbol_->setIsMostFamousUser(avatar_->isMostFamousUser());
    highestSymbol_->setHasHighestHomeValueUser(avatar_->hasHighestHomeValueUser());
    highestSymbol_->setIsMostSocialUser(avatar_->isMostSocialUser());
    const auto at = highestSymbol_->offset();
    addBadge(highestSymbol_, "highestOverlay", at.x, at.y);
}

void OverlayMediator::betLevelChanged(Event*) {
    // The event is not read, as the level comes from the model, so a call without one works the
    // same.
    updateRouletteBadge();
}

void OverlayMediator::updateRouletteBadge() {
    if (!avatar_) return;
    const auto& level = avatar_->betLevel();
    if (!level || level->val().view() == BetLevel::ZERO_VALUE) {
        removeBadge("roulette");
        return;
    }
    // The highest stack is the starting choice: a level other than zero, one or two gets it.
    const ClassInfo* art = &RouletteChipsStapel3::classInfoStatic();
    std::string_view tooltip = texts::world::keys::rouletteBet3;
    if (level->val().view() == BetLevel::ONE_VALUE) {
        art = &RouletteChipsStapel1::classInfoStatic();
        tooltip = texts::world::keys::rouletteBet1;
    } else if (level->val().view() == BetLevel::TWO_VALUE) {
        art = &RouletteChipsStapel2::classInfoStatic();
        tooltip = texts::world::keys::rouletteBet2;
    }
    if (!rouletteBadge_) madeBadges_.push_back(rouletteBadge_ = std::make_shared<OverlayCanvas>());
    rouletteBadge_->setResourceAndParameters(Text(texts::world::BUNDLE), Text(tooltip));
    rouletteBadge_->setImageSource(picture(*art));
    addBadge(rouletteBadge_, "roulette");
}

void OverlayMediator::updatePhoneBadge() {
    if (!avatar_) return;
    const bool voice = avatar_->hasVoiceConnection();
    const bool webcam = avatar_->hasWebcam();
    if (!voice && !webcam) {
        removeBadge("phone");
        return;
    }
    // Starts from both devices and narrows down. Having neither returned above, so no webcam
    // implies a voice connection; a webcam without voice takes the second branch.
    const ClassInfo* art = &WebcamTele::classInfoStatic();
    std::string_view tooltip = texts::world::keys::PhoneCamLabel;
    if (!webcam) {
        art = &Telefon::classInfoStatic();
        tooltip = texts::world::keys::PhoneLabel;
    } else if (!voice) {
        art = &Webcam::classInfoStatic();
        tooltip = texts::world::keys::webCamLabel;
    }
    if (!phoneBadge_) madeBadges_.push_back(phoneBadge_ = std::make_shared<OverlayCanvas>());
    phoneBadge_->setResourceAndParameters(Text(texts::world::BUNDLE), Text(tooltip));
    phoneBadge_->setImageSource(picture(*art));
    addBadge(phoneBadge_, "phone");
}

// --- pointer, emotes and actions

void OverlayMediator::onAvatarRollOver(Event* event) {
    // The wait for an earlier picture ends first, or its late arrival could overwrite the one
    // chosen now.
    pictureArrival_.reset();
    pictureReference_.reset();
    if (const auto p = profile(); p && info_) {
        showPicture(PathBuilder::buildProfileImageReference(static_cast<int32_t>(p->profileId()),
                                                            Value(p->pictureVersion()), PathBuilder::SMALL));
        info_->setText(p->name());
    } else if (info_) {
        info_->setImageSource(picture(BrokenProfileImage::classInfoStatic()));
    }
    // The base part shows the panel, so it runs last, when name and picture have been set.
    BaseOverlayMediator::onAvatarRollOver(event);
}

void OverlayMediator::showPicture(const std::shared_ptr<ResourceRefImpl>& reference) {
    if (!reference) return;
    // An injected class wins over a URL, and a URL already known wins over waiting. A class name
    // the runtime does not know gives the broken-picture symbol. The caller has checked info_,
    // which is used here untested.
    if (!reference->injectedClass().empty()) {
        const ClassInfo* injected = runtime().classes().findClass(reference->injectedClass().view());
        info_->setImageSource(picture(injected ? *injected : BrokenProfileImage::classInfoStatic()));
        return;
    }
    if (!reference->publicUrl().empty()) {
        info_->setImageSource(Value(reference->publicUrl()));
        return;
    }
    // The reference is kept and the listener added before resolve(), so that an address arriving
    // during that call is not missed. pictureArrived reads the URL from the kept reference.
    pictureReference_ = reference;
    pictureArrival_ = reference->addEventListener(Text("publicUrlChanged"), live(&OverlayMediator::pictureArrived));
    reference->resolve();
}

void OverlayMediator::pictureArrived() {
    if (pictureReference_ && info_) info_->setImageSource(Value(pictureReference_->publicUrl()));
}

void OverlayMediator::openProfile() {
    const auto p = profile();
    auto bus = available(WORLD_BUS);
    if (!p || !bus) return;
    std::shared_ptr<P2D> at;
    // A profile is only obtained through avatar_, so avatar_ is set here. The position is
    // optional, and the window is opened without one if the model has none.
    if (const auto& position = avatar_->screenPosition()) {
        at = std::make_shared<P2D>();
        at->setX(position->x());
        at->setY(position->y());
    }
    bus->as<IProfile2Controller>().showProfile(static_cast<int32_t>(p->profileId()), p->name(), at, Text());
}

void OverlayMediator::showEmote(const Text& type) {
    // One emote plays at a time; another that comes in meanwhile is dropped, not queued.
    if (emote_ || !overlayUI_) return;
    emote_ = std::make_shared<World2EmoteOverlay>(type);
    emote_->move(EMOTE_X, OVERLAY_OFFSET_Y);
    overlayUI_->addChild(emote_);
    emoteFinished_ =
        emote_->addEventListener(Text(World2EmoteOverlay::EMOTE_FINISHED), weakly(&OverlayMediator::emoteFinished));
}

void OverlayMediator::emoteFinished() {
    if (!emote_) return;
    emoteFinished_.reset();
    // The member is emptied before the view is removed, so a call arriving during the removal ends
    // at the first test. The local pointer keeps the emote alive until it is disposed.
    const auto emote = std::exchange(emote_, nullptr);
    if (auto parent = emote->parent()) parent->removeChild(emote);
    emote->dispose();
}

void OverlayMediator::onAction(const Text& subType) {
    if (subType.view() != World2ActionEvent::WINNER || !overlayUI_) return;
    if (!winnerSign_) {
        winnerSign_ = std::make_shared<platform::UIComponent>();
        auto symbol = std::make_shared<WinnerSymbol>();
        winnerSign_->addChild(symbol);
        // The container is given its size by hand, from the symbol it wraps.
        winnerSign_->setWidth(WinnerSymbol::SIZE);
        winnerSign_->setHeight(symbol->height());
        madeBadges_.push_back(winnerSign_);
    }
    // Earlier signs' timers keep running; only the latest one can be ended early.
    if (currentWinnerTimer_.pending()) winnerTimers_.add(std::move(currentWinnerTimer_));
    // For wins at 0 and 3 seconds, the first timer fires at 5 seconds, cancels the second and
    // removes the sign, so it does not last until 8.
    currentWinnerTimer_ = loop().setTimeout(WINNER_MS, live(&OverlayMediator::winnerTimerFired));
    addBadge(winnerSign_, "winner", WINNER_X, OVERLAY_OFFSET_Y);
}

void OverlayMediator::winnerTimerFired() {
    // The first sign's timer ends it: a further win while it shows neither prolongs nor repeats it.
    currentWinnerTimer_.reset();
    removeBadge("winner");
}

void OverlayMediator::playRouletteAnimation() {
    // Every call adds a new animation and no reference is kept here, so calls in quick succession
    // can overlap.
    if (overlayUI_) overlayUI_->addChild(std::make_shared<RouletteWinAnimation>());
}

// --- the end

void OverlayMediator::dispose() {
    if (disposed_) return;
    // Set before anything is torn down: isDisposed() reports this flag, so live-bound handlers do
    // nothing from here on.
    disposed_ = true;
    emoteFinished_.reset();
    if (auto emote = std::exchange(emote_, nullptr)) {
        if (auto parent = emote->parent()) parent->removeChild(emote);
        emote->dispose();
    }
    currentWinnerTimer_.reset();
    winnerTimers_.clear();
    parseTimers_.clear();
    modelListeners_.clear();
    profileListeners_.clear();
    contextListeners_.clear();
    phoneListeners_.clear();
    profileDataListener_.reset();
    positionListener_.reset();
    pictureArrival_.reset();
    pictureReference_.reset();
    // The views have no common dispose, so the two types that offer one are tried in turn. The
    // winner sign is a plain UIComponent and is merely released.
    for (const auto& badge : madeBadges_) {
        if (auto box = std::dynamic_pointer_cast<IBasicOverlayContainer>(badge))
            box->dispose();
        else if (auto symbol = std::dynamic_pointer_cast<HighestSymbol>(badge))
            symbol->dispose();
    }
    madeBadges_.clear();
    vipBadge_.reset();
    rouletteBadge_.reset();
    phoneBadge_.reset();
    gameBadge_.reset();
    highestSymbol_.reset();
    winnerSign_.reset();
    avatar_.reset();
    // The base has a disposed_ flag of its own, so the one set above does not stop its teardown.
    // It comes last, after the badges and listeners of this class are gone.
    BaseOverlayMediator::dispose();
}

}  // namespace kalvo
