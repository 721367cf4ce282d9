// The session start of the login manager: the age and terms gates, the user data, the friend
// list, the first-session and default-avatar branches, the trackers, waiting rewards, and the
// refresh of a reconnect.
#include <chrono>
#include <string>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/avatarStyles/AvatarConfigLoader.h"
#include "core/external/AppRatingCondition.h"
#include "core/external/HostingPage.h"
#include "core/external/PixelQueue.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "core/or/RoomPreviewSaver.h"
#include "core/preloading/StartUpProgress.h"
#include "core/profile/ProfileHost.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/rpc/Services.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/utils/TimeUtils.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/FameLevelTable.h"
#include "domain/profile/FriendList.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/services/IKalvoRPCManager.h"
#include "domain/services/ProfileService.gen.h"
#include "module/logindialog/Auth.texts.h"
#include "module/logindialog/controller/AvatarDirResetTool.h"
#include "module/logindialog/controller/AvatarSetupMediator.h"
#include "module/logindialog/controller/DorvasMediator.h"
#include "module/logindialog/controller/LoginMediator.h"
#include "module/logindialog/controller/MyStuffInitializer.h"
#include "module/logindialog/controller/SessionStartSupport.h"
#include "module/logindialog/view/AcceptTosPopup.h"
#include "module/logindialog/view/SetAvatarSexIntoProfile.h"
#include "platform/log/Log.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Date.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"
#include "runtime/logging/TimeLog.h"
#include "runtime/mvc/KalvoFacade.h"
#include "texts/Shared.texts.h"
#include "uikit/model/DialogTextProvider.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo {

namespace {

// 240000 ms are four minutes. The first-run branch of the session start hands them to the world as
// its gifts delay.
constexpr int64_t kFirstSessionGiftsDelayMs = 240000;

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.module.logindialog.LoginMediator");
}

// A null text contains nothing, while an empty part is found in any text that is not null. Callers
// with a part that may be empty therefore have to test it first, as checkDorvasUser does. Upper
// and lower case count as different.
bool contains(const Text& text, std::string_view part) {
    return !text.isNull() && text.view().find(part) != std::string_view::npos;
}

// Days since 1970-01-01 of a proleptic Gregorian date; a day beyond its month runs on into
// the next one, as a calendar date set field by field does.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so that a leap day is the last day of its year: January and
    // February belong to the year before, and 2024-02-29 is counted in 2023.
    y -= m <= 2;
    // Rounds down for negative years too, where plain integer division would round towards zero:
    // year -1 gives (-1 - 399) / 400 = -1, so yoe stays within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year with March 1 as 0: February 29 gives (153 * 11 + 2) / 5 + 28 = 365. In a
    // year without a leap day that same 365 equals the next year's March 1, which is how a surplus
    // day runs on.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 Gregorian years, and 719468 the days from 0000-03-01 to
    // 1970-01-01, so 1970-01-01 itself yields 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The same UTC date and time of day, years earlier (milliseconds since 1970).
double yearsBefore(double timeMs, int years) {
    using namespace std::chrono;
    // Drops any fraction of a millisecond.
    const auto ms = milliseconds(static_cast<int64_t>(timeMs));
    // Floor and not a plain cast, so that times before 1970 work: -1 ms falls on day -1 with
    // 86399999 ms as time of day, never on day 0 with a negative rest.
    const auto day = floor<days>(ms);
    const year_month_day date{sys_days(day)};
    const auto timeOfDay = ms - duration_cast<milliseconds>(day);
    // Only the year changes, and the shifted date may not exist. One year before 2024-02-29 asks
    // for 2023-02-29, which daysFromCivil turns into 2023-03-01.
    const int64_t shifted = daysFromCivil(static_cast<int>(date.year()) - years, static_cast<unsigned>(date.month()),
                                          static_cast<unsigned>(date.day()));
    return static_cast<double>(shifted) * 86400000.0 + static_cast<double>(timeOfDay.count());
}

// The own profile as an object of the reflection table.
std::shared_ptr<Object> objectOf(const std::shared_ptr<IMyProfileInfo>& profile) {
    // Gives null for a null profile and for an implementation that is no Object; refreshInPlace
    // then does nothing.
    return std::dynamic_pointer_cast<Object>(profile);
}

// Copies every readable and writable, non-transient property of fresh whose value is not
// null onto held, which stays the same object.
void refreshInPlace(const std::shared_ptr<IMyProfileInfo>& held, const std::shared_ptr<IMyProfileInfo>& fresh) {
    auto target = objectOf(held);
    auto source = objectOf(fresh);
    // Also ends the call when both are one object, since there would be nothing to carry over.
    if (!target || !source || target == source) return;
    for (const PropertyInfo* property : source->classInfo().allProperties()) {
        if (!property->readable() || property->transient) continue;
        // The slot is looked up by name in the held object's own class, so the two profiles may be
        // of different classes; a property the held one lacks is skipped.
        const PropertyInfo* slot = target->classInfo().findProperty(property->name);
        if (!slot || !slot->writable() || slot->transient) continue;
        const Value value = property->getter(*source);
        // A null in the fresh profile means that the held value stays, so a refresh replaces
        // values but does not clear them.
        if (value.isNullish()) continue;
        slot->setter(*target, value);
    }
}

// The text sent with a friendship request from an invitation, naming the own user.
Text invitationMessage(const Text& ownName) {
    const Value name(ownName);
    return texts::world::requestFriendshipByInvitationMessage(name);
}

// A URI component with its %XX escapes decoded ("+" stays); a text with a broken escape is
// taken as it is.
Text percentDecoded(const Text& text) {
    const std::string_view in = text.view();
    std::string out;
    out.reserve(in.size());
    // The value of one hex digit, or -1 for any other character, which the caller uses to detect a
    // broken escape.
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out.push_back(in[i]);
            continue;
        }
        // Two digits must follow the percent sign: in "a%2" the sign is at 1 and 1 + 2 reaches the
        // size 3, so the escape is cut off. The untouched input is returned then, not the part
        // decoded so far.
        if (i + 2 >= in.size() || hex(in[i + 1]) < 0 || hex(in[i + 2]) < 0) return text;
        // Works on bytes: "%41" gives 4 * 16 + 1 = 65, an "A", and a character of several UTF-8
        // bytes is put together from several escapes.
        out.push_back(static_cast<char>(hex(in[i + 1]) * 16 + hex(in[i + 2])));
        // Moves to the second digit; the loop's own increment then steps past it.
        i += 2;
    }
    return Text(out);
}

}  // namespace

// What the session start keeps between its steps.
struct LoginMediator::SessionStartState {
    // Holds the popup from the terms gate until tosStored. The handlers around it have only weak
    // pointers, so they do not keep it alive.
    std::shared_ptr<AcceptTosPopup> tosPopup;
    Subscription tosAccepted;
    // Set by checkDorvasUser and cleared on the first close. Null therefore also tells
    // onDorvasClose that there is nothing to go on with.
    std::shared_ptr<DorvasMediator> dorvas;
    Subscription dorvasClose;
    Subscription delayedTaskDone;
    // The dialog of the age gate, where the start ends.
    std::shared_ptr<StandardDialog> tooYoungDialog;
    std::shared_ptr<AvatarConfigLoader> configLoader;
};

// Throws before anything is sent, so the callers in the session start keep both this lookup and
// the remote call inside one try block.
std::shared_ptr<ProfileService> LoginMediator::profileService() const {
    auto service = remote<ProfileService>(Services::PROFILE);
    if (!service) throw Error("no remote service " + std::string(Services::PROFILE));
    return service;
}

int32_t LoginMediator::calculateLevel(double famePoints) {
    // The points are turned into a 32-bit unsigned number first, so the table is asked with a
    // whole number and not with the raw double.
    return FameLevelTable::levelOf(static_cast<double>(platform::toUint32(famePoints)));
}

// On true the caller must not start the session itself: the profile waits in the mediator until
// its close event, and onDorvasClose then leads it to handleLoggedInUser. On false nothing has
// been set up and the start goes on as usual.
bool LoginMediator::checkDorvasUser(std::shared_ptr<IMyProfileInfo> profile) {
    const Text& domain = Mapping::getInstance().dorvasPlaceholderMailDomain;
    // The e-mail has to contain both the fixed word and the configured domain. A null or empty
    // domain switches the check off; without that test an empty domain would match every address
    // that holds the word.
    if (!profile || domain.isNull() || domain.empty() || !contains(profile->email(), "dorvas") ||
        !contains(profile->email(), domain.view()))
        return false;
    auto context = facade();
    if (!context) return false;
    if (!sessionStartState) sessionStartState = std::make_shared<SessionStartState>();
    auto dorvas = std::make_shared<DorvasMediator>(std::move(profile));
    sessionStartState->dorvas = dorvas;
    // The listener is attached before the mediator is registered, so a close event raised during
    // registration is not missed.
    sessionStartState->dorvasClose =
        dorvas->addEventListener(Text(DorvasMediator::CLOSE), weakly(&LoginMediator::dorvasClosed));
    context->registerMediator(dorvas);
    return true;
}

void LoginMediator::dorvasClosed(Event& event) {
    // The hook takes a shared pointer, which is drawn from the event itself. This works only for
    // events owned by a shared pointer; for others shared_from_this throws.
    onDorvasClose(std::static_pointer_cast<Event>(event.shared_from_this()));
}

void LoginMediator::onDorvasClose(const EventPtr&) {
    // A repeated close event ends here, because the first one has cleared the mediator, so the
    // session is not started twice.
    if (!sessionStartState || !sessionStartState->dorvas) return;
    // Read before the mediator is let go below, as the mediator is where the profile waited.
    auto profile = sessionStartState->dorvas->myProfileInfo();
    sessionStartState->dorvasClose.reset();
    sessionStartState->dorvas.reset();
    // Goes back to the gates and not to the start proper, so the age and the terms are checked for
    // this user too.
    if (profile) handleLoggedInUser(profile);
}

// Each gate that applies shows its modal dialog and returns. The age gate comes first and has no
// way on from here; the terms gate goes on through tosAccepted and tosStored, which calls
// startAppWithLoggedInUser with the popup's profile.
void LoginMediator::handleLoggedInUser(std::shared_ptr<IMyProfileInfo> profile) {
    if (!profile) return;
    if (!sessionStartState) sessionStartState = std::make_shared<SessionStartState>();
    // Set ahead of the gates, so the code is already in place when the terms gate makes its remote
    // call.
    setAccessCode(profile->ac());

    const double now = TimeUtils::currentTime()->time();
    // Compares birth with the moment 16 years ago: on 2024-05-10 at 12:00 UTC the limit is
    // 2008-05-10 at 12:00, so a birth at 2008-05-10 00:00 passes and one on 2008-05-11 is stopped.
    // A birth exactly on the limit passes.
    if (profile->dateOfBirth() > yearsBefore(now, 16)) {
        auto dialog = std::make_shared<StandardDialog>();
        dialog->setCopyText(
            std::make_shared<DialogTextProvider>(Text(texts::auth::BUNDLE), Text(texts::auth::keys::tooYoungPopup)));
        dialog->setIsButtonHidden(true);
        sessionStartState->tooYoungDialog = dialog;
        Contexts::get(contexts::GuiManager)->as<IGuiManager>().addModalDialog(dialog);
        return;
    }

    if (profile->mustAcceptTCs()) {
        auto popup = std::make_shared<AcceptTosPopup>();
        // The popup carries the profile across the wait; tosStored takes it from there to start
        // the session.
        popup->setProfileInfo(profile);
        sessionStartState->tosPopup = popup;
        // The handler is bound to a weak pointer, as a shared one would let the popup own a
        // listener that owns the popup.
        sessionStartState->tosAccepted =
            popup->addEventListener(Text(AcceptTosEvent::ACCEPTED_TOS),
                                    weakly(&LoginMediator::tosAccepted, std::weak_ptr<AcceptTosPopup>(popup)));
        Contexts::get(contexts::GuiManager)->as<IGuiManager>().addModalDialog(popup);
        return;
    }
    startAppWithLoggedInUser(std::move(profile));
}

void LoginMediator::tosAccepted(const std::weak_ptr<AcceptTosPopup>& shown) {
    auto popup = shown.lock();
    if (!popup) return;
    // A stored acceptance goes to tosStored and a failed one to the popup's redo. Both hold the
    // popup weakly, so an answer that arrives after it is gone has no effect.
    auto responder =
        makeResponder(weakly(&LoginMediator::tosStored, shown), platform::weakly(shown, &AcceptTosPopup::redo));
    try {
        profileService()->acceptTC(responder);
    } catch (const std::exception& e) {
        logger().warn("the terms could not be accepted: {0}", {Value(Text(e.what()))});
        // If the request could not even be sent, no responder will be called, so the popup gets
        // its redo directly.
        popup->redo();
    }
}

void LoginMediator::tosStored(const std::weak_ptr<AcceptTosPopup>& shown) {
    auto popup = shown.lock();
    if (!popup || !sessionStartState) return;
    // Both members can be cleared here because the local pointer keeps the popup alive for its
    // removal from the screen and for the profile read from it last.
    sessionStartState->tosAccepted.reset();
    sessionStartState->tosPopup.reset();
    Contexts::get(contexts::GuiManager)->as<IGuiManager>().removeModalDialog(popup);
    startAppWithLoggedInUser(popup->profileInfo());
}

// Runs at once when the base profile is at hand, or later from the pending answer. The started
// profile is held weakly, so a late answer does not prolong its life and is dropped once it is
// gone.
void LoginMediator::ownBaseProfileArrived(const std::shared_ptr<SocialNetworkFriendInfo>& own,
                                          const std::shared_ptr<DictionaryCollection>& friends,
                                          const std::weak_ptr<IMyProfileInfo>& started,
                                          const std::shared_ptr<IBaseProfileInfo>& base) {
    auto profile = started.lock();
    // An answer without a base profile leaves the own entry as it was made and skips the sort and
    // the directory check.
    if (!base || !profile) return;
    own->setLevel(base->level());
    FriendList::sort(*friends);
    checkForFakeAvatarDir(base, profile);
}

// Letting go of the task matters beyond memory: startAppWithLoggedInUser starts whatever task it
// finds, so a finished one left here would be started again by the next reconnect.
void LoginMediator::delayedTaskCompleted() {
    if (sessionStartState) sessionStartState->delayedTaskDone.reset();
    delayedTaskAfterLogin.reset();
}

// Serves both a new login and a reconnect. Steps shared by the two run in either case, and
// reconnectMode picks between them where they differ. Optional contexts are asked for with
// available and skipped when absent, and failing service calls are logged, so neither stops the
// start.
void LoginMediator::startAppWithLoggedInUser(std::shared_ptr<IMyProfileInfo> profile) {
    if (!profile) return;
    if (!sessionStartState) sessionStartState = std::make_shared<SessionStartState>();
    // A room id that is not null marks a reconnect. The answer is kept in a local because
    // rewardsAnswered clears the member when the reconnect ends.
    const bool reconnectMode = !reconnecting.isNull();
    // The user of this login goes before the general one. The result may be null, and the block
    // that fills the user's record is then skipped.
    auto user = std::dynamic_pointer_cast<UserData>(authUser ? authUser : sessionstart::authUser());

    // 1 to 3: the login in the time log and the progress, the channels' credentials, the profile's language
    TimeLog::log("user logged in");
    StartUpProgress::setProgress("login", 2);
    setChannelCredentials();
    if (features::on(features::isAir))
        if (auto resources = Contexts::available(contexts::ResourceManager))
            resources->as<IKalvoResourceManager>().selectLanguage(profile->language());

    // 4 to 6: the friend list, the invite entry, the own entry
    auto friends = std::make_shared<DictionaryCollection>(Text("profileId"));
    profile->setSocialNetworkFriendInfos(friends);
    profile->setFriendshipOfferProfileIds(std::make_shared<platform::ArrayCollection>());
    bool invite = features::on(features::featureInviteToKalvo) &&
                  (features::on(features::mobile) || features::on(features::desktop));
    if (auto facebook = Contexts::available(contexts::FacebookController)) {
        try {
            // Can only add the invite entry, not take it away: a platform that already allows it
            // keeps true when no connection is available. If the call throws, the assignment does
            // not happen and the earlier value stands.
            invite = facebook->as<IFacebookController>().isConnectAvailable() || invite;
        } catch (const std::exception& e) {
            logger().debug("no connect state from the Facebook controller: {0}", {Value(Text(e.what()))});
        }
    }
    if (invite) friends->addItem(Value(std::static_pointer_cast<Object>(FriendList::makeInviteEntry())));
    auto own = std::make_shared<SocialNetworkFriendInfo>();
    own->setProfileId(static_cast<int32_t>(profile->profileId()));
    own->setIsKalvoFriend(true);
    profile->setMySocialNetworkFriendInfo(own);

    // 7: the own base profile completes the own entry and is checked
    auto complete = weakly(&LoginMediator::ownBaseProfileArrived, own, friends, std::weak_ptr<IMyProfileInfo>(profile));
    try {
        // A profile at hand is returned and completes the entry right away. One that must be
        // fetched first is announced by an ItemPendingError, and the same function is then called
        // from the responder.
        complete(ProfileHost::getInstance()->getBaseProfileInfo(static_cast<int32_t>(profile->profileId())));
    } catch (ItemPendingError& pending) {
        // The id is copied out so that the responder can hold it without holding the profile.
        const int32_t id = static_cast<int32_t>(profile->profileId());
        pending.addResponder(makeResponder(
            [complete, id](const Value& answer) mutable {
                // The answer need not be the base profile itself. In that case the host is asked
                // whether it has the profile by now, and only then is it read, so the read does
                // not end in another pending error.
                auto base = std::dynamic_pointer_cast<IBaseProfileInfo>(resultOf(answer).asObject());
                if (!base && ProfileHost::getInstance()->hasBaseProfileInfo(id))
                    base = ProfileHost::getInstance()->getBaseProfileInfo(id);
                complete(base);
            },
            nullptr));
    } catch (const std::exception& e) {
        // Without the own base profile the entry keeps level 0 and the directory check waits
        // for the next start; the session itself goes on.
        logger().warn("no own base profile at the session start: {0}", {Value(Text(e.what()))});
    }

    // 8 and 9: the avatar's sex from the profile's; the activity stream open to everybody unless set
    const Text sex = profile->sex() ? profile->sex()->val() : Text();
    // Only the male value gives a male avatar; any other value, and a profile without a sex, gives
    // a female one. The avatar configuration loaded further down gets its own handler for the sex.
    profile->setAvatarSex(sex == Sex::MALE_VALUE ? AvatarSex::MALE : AvatarSex::FEMALE);
    // A missing setting and one explicitly marked as unset are treated alike; a setting the user
    // has made is kept.
    if (!profile->activityStreamPrivacySetting() || profile->activityStreamPrivacySetting()->val() == WireEnum::UNSET)
        profile->setActivityStreamPrivacySetting(ActivityStreamPrivacySetting::EVERYBODY);

    // 10: the first room, unless the host named one
    auto facadeOfClient = std::dynamic_pointer_cast<KalvoFacade>(mainFacade());
    const Text target = profile->targetIsrn();
    const Text launchRoom = facade() ? facade()->getParameter(Text("room")) : Text();
    // A room named by the host wins over the profile's target. On mobile a target that starts with
    // "1-" is left out as well: "0-815-0" would be taken there, "1-42" would not.
    if (facadeOfClient && (launchRoom.isNull() || launchRoom.empty()) && !target.isNull() && !target.empty() &&
        !(features::on(features::mobile) && target.view().starts_with("1-")))
        facadeOfClient->parameterOverrides["room"] = target;

    // A reconnect refreshes only the held profile. The domain, the affiliate and the request to
    // the inviter belong to a new login and are not repeated. Without a user the refresh gets null
    // and does nothing.
    if (reconnectMode) {
        // 11: the held profile stays the object everything is bound to
        refreshInPlace(user ? user->getRestrictedNamespace(UserDataAccess())->profile() : nullptr, profile);
    } else if (user) {
        // 12: the user's record takes the profile and its domain
        auto record = user->getRestrictedNamespace(UserDataAccess());
        // The record's domain is settled first, because the property manager below is given the
        // domain read back from the record.
        if (record->currentDomain() != profile->registeredDomainId())
            record->setCurrentDomain(profile->registeredDomainId());
        if (auto properties = Contexts::available(contexts::PropertyManager))
            properties->as<IPropertyManager>().setDomain(record->currentDomain());
        record->setProfile(profile);
        record->setProfileId(static_cast<int32_t>(profile->profileId()));
        if (auto impl = std::dynamic_pointer_cast<MyProfileInfoImpl>(profile)) impl->enableMuteAlert();
        if (auto resources = Contexts::available(contexts::ResourceManager)) {
            auto manager = resources->as<IKalvoResourceManager>();
            // Has to come before the comparison of the manager's affiliate below, which chooses
            // the support address.
            if (features::on(features::isAir)) manager.setAffiliate(user->affiliate());
            if (manager.affiliate() == "peltoris")
                Mapping::getInstance().supportUrl = Mapping::getInstance().peltorisSupportUrl;
        }
        const int32_t inviter = profile->inviterProfileId();
        // 0 stands for no inviter, and the own id is left out so that users do not send a request
        // to themselves.
        if (inviter != 0 && inviter != static_cast<int32_t>(profile->profileId())) {
            if (auto rating = Contexts::available(contexts::AppRating))
                rating->as<IAppRating>().triggerAppRating(AppRatingCondition::FRIENDSHIP_REQUESTS, 1);
            try {
                profileService()->requestFriendship(std::make_shared<FireAndForgetResponder>(), inviter,
                                                    invitationMessage(profile->name()));
            } catch (const std::exception& e) {
                logger().warn("no friendship request to the inviter: {0}", {Value(Text(e.what()))});
            }
        }
    }

    // 13 to 15: a task held for after the login starts, the login screen closes, the hosting page hears
    if (delayedTaskAfterLogin) {
        // The local pointer keeps the task alive through startAuth: if it completes during that
        // call, delayedTaskCompleted already clears the member.
        auto task = delayedTaskAfterLogin;
        // Attached before the task starts, so that a task completing at once is still noticed.
        sessionStartState->delayedTaskDone =
            task->addEventListener(Text("complete"), weakly(&LoginMediator::delayedTaskCompleted));
        task->startAuth();
    }
    closeLoginScreen();
    if (informWebAfterLogin) HostingPage::callQuietly("loginHook", {});

    // 16: the room again after a reconnect; else the avatar set-up of a first run, or the own avatar
    const uint32_t id = profile->profileId();
    // Exactly one of four ways is taken: back into the room of the reconnect, the set-up of a
    // first run, the set-up for a shared default avatar, or the normal login with an avatar of the
    // user's own. The last three are told apart by the path of the avatar's thumbnail.
    if (reconnectMode) {
        Contexts::get(contexts::WorldBus)
            ->as<IWorldController>()
            .requestRoomChange(reconnecting, true, true, false, true);
    } else if (contains(profile->avatarThumb(), "/FirstRun/")) {
        if (auto context = facade()) context->registerMediator(std::make_shared<AvatarSetupMediator>(false, false));
        PixelQueue::getInstance().loadPixel("//de." + Mapping::getInstance().mainDomain.str() +
                                            "/kalvo-web/partner/doiTrackingPixel.do?profileId=" + std::to_string(id));
        // The world may not exist yet at this point, so the delay is set from a watcher, which
        // looks the world up when it is called.
        Contexts::watch(contexts::World, [](const EventPtr&) {
            if (auto world = Contexts::available(contexts::World))
                world->as<IWorldController>().setGiftsDelay(kFirstSessionGiftsDelayMs);
        });
        if (auto analytics = Contexts::available(contexts::Analytics))
            analytics->as<IAnalytics>().trackPage(Text("/Client/Login/Firstsession"));
    } else if (contains(profile->avatarThumb(), "/Shared/DefaultAvatar/Type3/")) {
        if (auto context = facade()) context->registerMediator(std::make_shared<AvatarSetupMediator>(true, true));
    } else {
        // The login manager keeps the loader while it loads; its answers need nothing else.
        auto sexFromConfig = std::make_shared<SetAvatarSexIntoProfile>(profile);
        sessionStartState->configLoader = std::make_shared<AvatarConfigLoader>(static_cast<int32_t>(id));
        // Both handlers share one SetAvatarSexIntoProfile, which lives as long as the loader keeps
        // either of them.
        sessionStartState->configLoader->loadSelectedAvatarConfig(
            [sexFromConfig](const Value& event) { sexFromConfig->avatarConfigComplete(event); },
            [sexFromConfig](const Value& event) { sexFromConfig->avatarConfigFault(event); });
        // Within this start only the way with an own avatar sends the event; the two set-up ways
        // and the reconnect do not.
        if (auto context = facade()) context->dispatchEvent(std::make_shared<Event>(Text("login")));
        Contexts::load(contexts::Promotion);
        profile->setLoginRewardStatus(-1);
    }

    // 17 to 20: an imported profile picture, the page tracking, the friends of the social network
    if (!reconnectMode && !profile->pictureUrlForImport().isNull() && !profile->pictureUrlForImport().empty())
        if (auto context = facade()) {
            // The name is built from this context's own URI, so a further start in the same
            // context finds the name in use and does not create a second one.
            const Text name(context->getContextUri().str() + "::SSOProfileImageCropAndUpload");
            if (!context->contextExists(name))
                context->createContext(name, Text(contexts::SSOProfileImageCropAndUpload));
        }
    if (auto analytics = Contexts::available(contexts::Analytics))
        analytics->as<IAnalytics>().trackPage(Text("/Client/Login"));
    if (auto fenlo = Contexts::available(contexts::FenloTracker)) {
        // The tracker gets its values by position: name, account age information, session count,
        // and the level worked out from the fame points in place of the points.
        const Value values[] = {Value(profile->name()), Value(profile->accountInfoSince()),
                                Value(profile->sessionCount()), Value(calculateLevel(profile->famePoints()))};
        fenlo->as<IFenloTracker>().track(Text("onLogin"), Args(values));
    }
    if (auto loader = Contexts::available(contexts::SocialNetworkFriendsLoader))
        loader->as<ISocialNetworkFriendsLoader>().loadFriendProfiles();

    // 21: waiting rewards; the reconnect ends with their answer, whatever it is
    try {
        // One method serves both outcomes, with the bound flag telling success from failure.
        profileService()->claimRewards(makeResponder(weakly(&LoginMediator::rewardsAnswered, true),
                                                     weakly(&LoginMediator::rewardsAnswered, false)));
    } catch (const std::exception& e) {
        logger().warn("waiting rewards not claimed: {0}", {Value(Text(e.what()))});
        // When the claim cannot be sent no answer will come, so the failure is reported here;
        // otherwise a reconnect would wait for its callback without end.
        rewardsAnswered(false, Value());
    }
}

void LoginMediator::rewardsAnswered(bool ok, const Value& answer) {
    if (ok) {
        const Value rewards = resultOf(answer);
        // The rewards may come as a collection or as a plain array, which is copied into a
        // collection. Any other answer leaves the list null, and no popup is shown.
        auto list = rewards.as<platform::ArrayCollection>();
        if (!list)
            if (auto array = rewards.as<Array>()) {
                list = std::make_shared<platform::ArrayCollection>();
                for (const Value& reward : array->items()) list->addItem(reward);
            }
        // The task manager's context is resolved first and the popup is shown from its callback,
        // which holds the list until then. Empty lists do not cause the context to be resolved at
        // all.
        if (list && list->length() > 0)
            Contexts::resolve({Text(contexts::UserTaskManager)}, [list](const std::vector<Value>&) {
                if (auto tasks = Contexts::available(contexts::UserTaskManager))
                    tasks->as<ITasksUi>().showReactivationPopup(list);
            });
    }
    // The reconnect ends with the rewards' answer, whatever it is.
    if (!reconnecting.isNull() && onReconnected) {
        // The callback is moved out and the reconnect state cleared before the call, so a callback
        // that begins another reconnect sets fresh values which are not wiped afterwards.
        auto callback = std::move(onReconnected);
        reconnecting = Text();
        onReconnected.reset();
        callback->call({});
    }
    TimeLog::log("log in complete");
}

void LoginMediator::checkForFakeAvatarDir(const std::shared_ptr<IBaseProfileInfo>& baseProfile,
                                          const std::shared_ptr<IMyProfileInfo>& profile) {
    auto user = authUser ? authUser : sessionstart::authUser();
    if (!baseProfile || !profile) return;
    const Text& dir = baseProfile->avatarDir();
    // A null directory is passed on as an empty view, so it goes through the same validity check
    // as any other text.
    if (AvatarDirResetTool::isValidAvatarDir(dir.isNull() ? std::string_view() : dir.view(), profile->profileId()))
        return;
    AvatarDirResetTool::start(user, profile);
}

// Acts only on a session count of exactly 1, and needs the user's profile as well as the context;
// otherwise it leaves without effect.
void LoginMediator::initializeStuffIfFirstSession() {
    auto user = authUser ? authUser : sessionstart::authUser();
    auto profile = user ? user->profile() : nullptr;
    auto context = facade();
    if (!profile || !context || profile->sessionCount() != 1) return;
    context->registerMediator(std::make_shared<MyStuffInitializer>());
    // The id of the user's first room is made from the profile id: profile 815 gives "0-815-0".
    const Text firstRoom("0-" + std::to_string(profile->profileId()) + "-0");
    // When the profile's target already is this room, nothing is created here; the starter items
    // above are registered in either case.
    if (profile->targetIsrn() == firstRoom) return;
    auto rpc = std::dynamic_pointer_cast<IKalvoRPCManager>(rpcManager());
    // A placeholder for the two callbacks of the room request that need no reaction.
    auto nothing = std::make_shared<Function>([](Args) { return Value(); });
    // Holds the remote-call manager for as long as the request may take, since the picture is
    // saved only after the room has been created.
    auto created = std::make_shared<Function>([rpc](Args args) {
        // A room id instead of a description: the room was there already, with its picture.
        auto room = args.empty() ? nullptr : args[0].as<PlainRoomDescription>();
        if (room) RoomPreviewSaver::save(*room, rpc);
        return Value();
    });
    // Creating the room needs the world, so its context is resolved first. The callback still
    // checks for it and gives up quietly when it is absent.
    Contexts::resolve({Text(contexts::World)}, [nothing, created](const std::vector<Value>&) {
        auto world = Contexts::available(contexts::World);
        if (!world) return;
        world->as<IWorldController>().createAndJoinUserRoom(nullptr, nullptr, 0, 0, 0, false, nothing, created,
                                                            nothing);
    });
}

void LoginMediator::receivedDynamicLink(Text link) {
    if (link.isNull()) return;
    const std::string_view text = link.view();
    // The query starts after the last question mark: "a?b=1?iCode=7" is read as "iCode=7". A link
    // without one has no code and is ignored.
    const std::size_t question = text.rfind('?');
    if (question == std::string_view::npos) return;
    std::string_view query = text.substr(question + 1);
    Text code;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        // Without a further "&" the position is npos, and substr then takes all that is left as
        // the last pair.
        const std::string_view pair = query.substr(0, amp);
        const std::size_t eq = pair.find('=');
        if (pair.substr(0, eq) == "iCode") {
            // Only the first "=" separates name and value, so "iCode=ab=c" gives "ab=c". A bare
            // "iCode" gives an empty code, which ends the method below. The first match wins.
            code = Text(eq == std::string_view::npos ? std::string() : std::string(pair.substr(eq + 1)));
            break;
        }
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    if (code.isNull() || code.empty()) return;
    auto user = authUser ? authUser : sessionstart::authUser();
    const Text name = user ? user->name() : Text();
    try {
        // The code is decoded only now, after the split, so an escaped "&" (%26) within it does
        // not cut the pair in two.
        profileService()->requestFriendshipByInvitationCode(std::make_shared<FireAndForgetResponder>(),
                                                            percentDecoded(code), invitationMessage(name));
    } catch (const std::exception& e) {
        logger().warn("the invitation code was not sent: {0}", {Value(Text(e.what()))});
    }
}

}  // namespace kalvo
