#include "module/alert/providers/AlertProviders.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "domain/Messages.gen.h"
#include "domain/Shared.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "module/alert/Alert.texts.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

std::string id(int32_t value) {
    return std::to_string(value);
}

// Calls into a context once it is there, loading it when needed; nothing happens when it fails.
template <class I, class Fn>
void whenReady(std::string_view context, Fn fn) {
    // The callback may run after act has returned and the alert has ended, so fn must own what it
    // needs; the callers here capture by value and do not capture the provider.
    Contexts::resolve({Text(context)}, [fn = std::move(fn)](const std::vector<Value>& proxies) {
        // An empty result, or a first entry that is not a CallProxy, gives null here, and fn is
        // then skipped without any report.
        if (auto proxy = proxies.empty() ? nullptr : proxies[0].as<CallProxy>()) fn(typename I::Stub(proxy));
    });
}

// Appends instead of replacing the list. That still gives a single button, because look() hands
// describe a new AlertLook each time.
void profileButton(AlertLook& look) {
    look.buttons.push_back(texts::alert::AlertButtonProfile());
}

}  // namespace

// --- Friendships, chat and interactions

void FriendshipOfferMessageProvider::describe(AlertLook& look) {
    // messageAs gives null for a message of another class and the result is used at once, so this
    // provider must be made with a FriendshipOfferMessage. The same holds for the other providers
    // that read their message through messageAs.
    const int32_t other = messageAs<FriendshipOfferMessage>()->profileId();
    look.title = texts::alert::FriendshipOfferAlertTitle();
    // userName may first return the unknown text; once the name has loaded, the views are shown
    // again and describe runs anew. As press runs describe too, it must do nothing but fill the
    // look.
    look.text = texts::alert::FriendshipOfferAlertText(Value(userName(other)));
    look.pictureProfileId = other;
    // Accept is index 0 and decline is index 1; act relies on this order.
    look.buttons = {texts::alert::FriendshipOfferAlertAccept(), texts::alert::FriendshipOfferAlertDecline()};
}

bool FriendshipOfferMessageProvider::act(std::size_t index) {
    auto user = ownUser();
    // Without an own user the offer is neither accepted nor declined, yet the alert still ends.
    if (!user) return true;
    const int32_t other = messageAs<FriendshipOfferMessage>()->profileId();
    // Anything but 0 declines. Coming through press, that can only be 1, because the look has two
    // buttons.
    if (index == 0)
        user->acceptFriendship(other);
    else
        user->cancelFriendship(other);
    return true;
}

void FriendshipOfferAcceptanceMessageProvider::describe(AlertLook& look) {
    const int32_t other = messageAs<FriendshipOfferAcceptanceMessage>()->profileId();
    look.title = texts::alert::FriendshipAcceptedAlertTitle();
    look.text = texts::alert::FriendshipAcceptedAlertText(Value(userName(other)));
    look.pictureProfileId = other;
    profileButton(look);
}

bool FriendshipOfferAcceptanceMessageProvider::act(std::size_t) {
    runAction("action://profile/" + id(messageAs<FriendshipOfferAcceptanceMessage>()->profileId()));
    return true;
}

void FriendEnteredRoomMessageProvider::describe(AlertLook& look) {
    const int32_t other = messageAs<FriendEnteredRoomMessage>()->profileId();
    look.title = texts::alert::FriendEnteredRoomAlertTitle();
    look.text = texts::alert::FriendEnteredRoomAlertText(Value(userName(other)));
    look.pictureProfileId = other;
    profileButton(look);
}

bool FriendEnteredRoomMessageProvider::act(std::size_t) {
    runAction("action://profile/" + id(messageAs<FriendEnteredRoomMessage>()->profileId()));
    return true;
}

// The sender is both the name in the text and the target of the reply, so act reads the same
// senderId again.
void PrivateChatMessageProvider::describe(AlertLook& look) {
    const int32_t sender = messageAs<PrivateChatMessage>()->senderId();
    look.title = texts::alert::PrivateChatAlertTitle();
    look.text = texts::alert::PrivateChatAlertText(Value(userName(sender)));
    look.pictureProfileId = sender;
    look.buttons = {texts::alert::AlertButtonReply()};
}

bool PrivateChatMessageProvider::act(std::size_t) {
    runAction("action://chat/" + id(messageAs<PrivateChatMessage>()->senderId()));
    return true;
}

// Shows the same texts and button as the private chat alert, but this message class names the
// sender in profileId instead of senderId. A change to the wording of one alert changes the other
// as well.
void MessageNotificationProvider::describe(AlertLook& look) {
    const int32_t sender = messageAs<MessageNotification>()->profileId();
    look.title = texts::alert::PrivateChatAlertTitle();
    look.text = texts::alert::PrivateChatAlertText(Value(userName(sender)));
    look.pictureProfileId = sender;
    look.buttons = {texts::alert::AlertButtonReply()};
}

bool MessageNotificationProvider::act(std::size_t) {
    runAction("action://chat/" + id(messageAs<MessageNotification>()->profileId()));
    return true;
}

void InteractionReceivedMessageProvider::describe(AlertLook& look) {
    // The interaction names its user as the server sent it.
    const int32_t other = platform::toInt32(message()->get("senderId"));
    look.title = texts::alert::InteractionAlertTitle();
    look.text = texts::alert::InteractionAlertText(Value(userName(other)));
    // An id of 0 or below becomes 0, which the look takes as no picture.
    look.pictureProfileId = other > 0 ? other : 0;
    // The button depends on the same test as the picture. With senderId 0 the text names an
    // unknown user and there is no button, so press(0) returns false and no link to profile 0 is
    // run.
    if (other > 0) profileButton(look);
}

bool InteractionReceivedMessageProvider::act(std::size_t) {
    runAction("action://profile/" + id(platform::toInt32(message()->get("senderId"))));
    return true;
}

// --- Events

void EventInvitationMessageProvider::describe(AlertLook& look) {
    // Also the alert of an update, which carries the same fields.
    const int32_t inviter = platform::toInt32(message()->get("profileId"));
    // Reading the fields by name rather than through messageAs lets one provider serve both the
    // invitation and the update, whatever their classes.
    look.title = texts::alert::EventInvitationAlertTitle();
    look.text = texts::alert::EventInvitationAlertText(Value(userName(inviter)));
    look.pictureProfileId = inviter;
    look.buttons = {texts::alert::AlertButtonShowEvent()};
}

bool EventInvitationMessageProvider::act(std::size_t) {
    runAction("action://event/" + id(platform::toInt32(message()->get("eventId"))));
    return true;
}

// The text takes no values, so this look does not wait for a name and shows no picture. The
// event's id is needed only when the button is pressed.
void EventReminderMessageProvider::describe(AlertLook& look) {
    look.title = texts::alert::EventReminderAlertTitle();
    look.text = texts::alert::EventReminderAlertText();
    look.buttons = {texts::alert::AlertButtonShowEvent()};
}

bool EventReminderMessageProvider::act(std::size_t) {
    runAction("action://event/" + id(messageAs<EventReminderMessage>()->eventId()));
    return true;
}

// Differs from the plain reminder in its title, its text and the message class that supplies the
// event's id; the link has the same form.
void TopEventReminderMessageProvider::describe(AlertLook& look) {
    look.title = texts::alert::TopEventReminderAlertTitle();
    look.text = texts::alert::TopEventReminderAlertText();
    look.buttons = {texts::alert::AlertButtonShowEvent()};
}

bool TopEventReminderMessageProvider::act(std::size_t) {
    runAction("action://event/" + id(messageAs<TopEventReminderMessage>()->eventId()));
    return true;
}

// --- Gifts, coins, purchases and rewards

void GiftAcceptedMessageProvider::describe(AlertLook& look) {
    // Here profileId supplies the name and the picture, and act uses it again for the profile
    // link.
    const int32_t other = messageAs<GiftAcceptedMessage>()->profileId();
    look.title = texts::alert::GiftAcceptedAlertTitle();
    look.text = texts::alert::GiftAcceptedAlertText(Value(userName(other)));
    look.pictureProfileId = other;
    profileButton(look);
}

bool GiftAcceptedMessageProvider::act(std::size_t) {
    runAction("action://profile/" + id(messageAs<GiftAcceptedMessage>()->profileId()));
    return true;
}

void GiftReceivedMessageProvider::describe(AlertLook& look) {
    // A gift or a pet gift: both name the giver so.
    const int32_t sender = platform::toInt32(message()->get("senderProfileId"));
    look.title = texts::alert::GiftReceivedAlertTitle();
    look.text = texts::alert::GiftReceivedAlertText(Value(userName(sender)));
    // Same rule as for interactions: an id that is not positive shows no picture. The button
    // stays, because it opens the messages and does not need the giver's id.
    look.pictureProfileId = sender > 0 ? sender : 0;
    look.buttons = {texts::alert::AlertButtonShowGift()};
}

bool GiftReceivedMessageProvider::act(std::size_t) {
    // Only opens the messages; the gift is not accepted here.
    runAction("action://openMessages");
    return true;
}

void FunctionalHloGiftReceivedMessageProvider::describe(AlertLook& look) {
    const int32_t sender = platform::toInt32(message()->get("senderProfileId"));
    look.title = texts::alert::GiftReceivedAlertTitle();
    // Apart from this text, the look is the same as that of an ordinary gift, and so is the
    // action.
    look.text = texts::alert::FunctionalGiftAlertText(Value(userName(sender)));
    look.pictureProfileId = sender > 0 ? sender : 0;
    look.buttons = {texts::alert::AlertButtonShowGift()};
}

bool FunctionalHloGiftReceivedMessageProvider::act(std::size_t) {
    runAction("action://openMessages");
    return true;
}

// A notice for reading only: with no buttons in the look, press(0) finds index 0 not below a size
// of 0 and returns false.
void DebitMessageProvider::describe(AlertLook& look) {
    look.title = texts::alert::DebitAlertTitle();
    look.text = texts::alert::DebitAlertText();
}

bool DebitMessageProvider::act(std::size_t) {
    return true;
}

void TopUpMessageProvider::describe(AlertLook& look) {
    look.title = texts::alert::TopUpAlertTitle();
    // The amount goes into the text as the message gives it, without conversion or formatting
    // here: a top-up of 20 passes 20.
    look.text = texts::alert::TopUpAlertText(Value(messageAs<TopUpMessage>()->toppedUpAmount()));
}

bool TopUpMessageProvider::act(std::size_t) {
    return true;
}

void BuyableObjectBoughtMessageProvider::describe(AlertLook& look) {
    look.title = texts::alert::BuyableBoughtAlertTitle();
    look.text = texts::alert::BuyableBoughtAlertText();
}

bool BuyableObjectBoughtMessageProvider::act(std::size_t) {
    return true;
}

void RewardActiveMessageProvider::describe(AlertLook& look) {
    look.title = texts::alert::RewardActiveAlertTitle();
    look.text = texts::alert::RewardActiveAlertText();
    // The button appears only when there is a room to go to. Since press checks the look first,
    // this test also keeps act from building a link out of a null isrn; if it is loosened, act
    // needs a test of its own.
    if (!messageAs<LocalRewardActiveMessage>()->isrn().isNull()) look.buttons = {texts::alert::AlertButtonGoThere()};
}

bool RewardActiveMessageProvider::act(std::size_t) {
    // The isrn is put into the link as it stands, without escaping.
    runAction("action://joinroom/" + messageAs<LocalRewardActiveMessage>()->isrn().str());
    return true;
}

// --- VIP membership

void VipStatusExpiredMessageProvider::describe(AlertLook& look) {
    look.title = texts::alert::VipExpiredAlertTitle();
    look.text = texts::alert::VipExpiredAlertText();
    look.buttons = {texts::alert::VipExpiredAlertButton()};
}

bool VipStatusExpiredMessageProvider::act(std::size_t) {
    // The link carries no id, so nothing from the message is read for this action.
    runAction("action://vipscreen");
    return true;
}

// --- Rooms, visits, help and the own stream

void UserRoomEnteredMessageProvider::describe(AlertLook& look) {
    auto m = messageAs<UserRoomEnteredMessage>();
    look.title = texts::alert::UserRoomEnteredAlertTitle();
    // Two names from different sources: the visitor's comes from the profile cache and may arrive
    // late, while the second is carried by the message and is there at once.
    look.text = texts::alert::UserRoomEnteredAlertText(Value(userName(m->senderId())), Value(m->name()));
    look.pictureProfileId = m->senderId();
    profileButton(look);
}

bool UserRoomEnteredMessageProvider::act(std::size_t) {
    runAction("action://profile/" + id(messageAs<UserRoomEnteredMessage>()->senderId()));
    return true;
}

// Unlike the room alert above, this text takes the visitor's name alone. The picture and the
// profile link use the same senderId.
void UserProfileVisitedMessageProvider::describe(AlertLook& look) {
    auto m = messageAs<UserProfileVisitedMessage>();
    look.title = texts::alert::UserProfileVisitedAlertTitle();
    look.text = texts::alert::UserProfileVisitedAlertText(Value(userName(m->senderId())));
    look.pictureProfileId = m->senderId();
    profileButton(look);
}

bool UserProfileVisitedMessageProvider::act(std::size_t) {
    runAction("action://profile/" + id(messageAs<UserProfileVisitedMessage>()->senderId()));
    return true;
}

void WaitingRoomMessageProvider::describe(AlertLook& look) {
    look.title = texts::alert::WaitingRoomAlertTitle();
    look.text = texts::alert::WaitingRoomAlertText();
    look.buttons = {texts::alert::WaitingRoomAlertButton()};
}

bool WaitingRoomMessageProvider::act(std::size_t) {
    // The link names no room, so the message is not consulted.
    runAction("action://stageview");
    return true;
}

void AskForHelpMessageProvider::describe(AlertLook& look) {
    look.title = texts::alert::AskForHelpAlertTitle();
    look.text = texts::alert::AskForHelpAlertText();
    // Same guard as for the active reward: without an isrn the alert is text only, and press does
    // not reach the link in act.
    if (!messageAs<AskForHelpMessage>()->isrn().isNull()) look.buttons = {texts::alert::AlertButtonHelp()};
}

bool AskForHelpMessageProvider::act(std::size_t) {
    runAction("action://joinroom/" + messageAs<AskForHelpMessage>()->isrn().str());
    return true;
}

void ActivityHelpCompletedMessageProvider::describe(AlertLook& look) {
    auto m = messageAs<ActivityHelpCompletedMessage>();
    look.title = texts::alert::HelpCompletedAlertTitle();
    // All three values come with the message, so no name is looked up and the text is complete
    // from the first showing. Their order must fit the placeholders of the text: user, item, room.
    look.text = texts::alert::HelpCompletedAlertText(Value(m->name()), Value(m->itemName()), Value(m->roomName()));
    look.pictureProfileId = m->profileId();
    look.buttons = {texts::alert::AlertButtonGoThere()};
}

bool ActivityHelpCompletedMessageProvider::act(std::size_t) {
    runAction("action://joinroom/" + messageAs<ActivityHelpCompletedMessage>()->isrn().str());
    return true;
}

void ActivityCommentMessageProvider::describe(AlertLook& look) {
    auto m = messageAs<ActivityCommentMessage>();
    look.title = texts::alert::CommentAlertTitle();
    // The commenter's name comes from the message, not from userName, so this alert does not wait
    // for the profile cache.
    look.text = texts::alert::CommentAlertText(Value(m->name()));
    look.pictureProfileId = m->profileId();
    look.buttons = {texts::alert::CommentAlertOpenButton()};
}

bool ActivityCommentMessageProvider::act(std::size_t) {
    // Opens the stream as a whole; the link does not say which comment the alert was about.
    runAction("action://activitystream");
    return true;
}

// --- Tasks, badges, moderation and the client

void TaskCompletedMessageProvider::describe(AlertLook& look) {
    look.title = texts::alert::TaskCompletedAlertTitle();
    look.text = messageAs<LocalTaskCompletedMessage>()->messageText();
    // Show is index 0 and share is index 1; act tells them apart by position.
    look.buttons = {texts::alert::TaskCompletedAlertShowButton(), texts::alert::TaskCompletedAlertShareButton()};
}

bool TaskCompletedMessageProvider::act(std::size_t index) {
    // The envelope alone holds the message now: the alert hands it back to the tasks.
    auto m = messageAs<LocalTaskCompletedMessage>();
    // Capturing m shares ownership of the message, which keeps it alive while the task context
    // loads, even if the provider and its alert are gone by then. The index is copied for the same
    // reason.
    whenReady<ITasksUi>(contexts::UserTaskManager, [m, index](ITasksUi::Stub tasks) {
        // Both branches pass the message itself, not an id. This is why
        // registerAlertProviderTypeBridges has to have run before: it registers the interface
        // under which the message crosses the call.
        if (index == 0)
            tasks.showOpenTasks(false, m);
        else
            tasks.showFeedDialog(m);
    });
    return true;
}

void BadgeAchievmentMessageProvider::describe(AlertLook& look) {
    auto m = messageAs<BadgeAchievementMessage>();
    look.title = texts::alert::AlertBadgeTitle();
    // The badge's title is preferred and its name is used only when the title is null.
    look.text = texts::alert::AlertBadgeContext(Value(m->title().isNull() ? m->name() : m->title()));
    look.buttons = {texts::alert::AlertButtonToBadgeDialog()};
}

bool BadgeAchievmentMessageProvider::act(std::size_t) {
    // Captures nothing, because the badge view is opened without saying which badge was earned.
    whenReady<ITasksUi>(contexts::UserTaskManager, [](ITasksUi::Stub tasks) { tasks.showBadges(); });
    return true;
}

void UserMutedMessageProvider::describe(AlertLook& look) {
    auto info = messageAs<ReprimandInfoMessage>()->reprimandInfo();
    look.title = texts::alert::UserMutedAlertTitle();
    // A notice without reprimand details still gives an alert, with a duration of 0 in its text.
    look.text = texts::alert::UserMutedAlertText(Value(info ? info->duration() : 0));
}

bool UserMutedMessageProvider::act(std::size_t) {
    return true;
}

void OutdatedPlayerMessageProvider::describe(AlertLook& look) {
    look.title = texts::alert::OutdatedPlayerAlertTitle();
    look.text = texts::alert::OutdatedPlayerAlertText();
}

bool OutdatedPlayerMessageProvider::act(std::size_t) {
    return true;
}

void GenericUserMessageProvider::describe(AlertLook& look) {
    // The server's notice brings its own title and text.
    const Text title = extraText("title");
    // A null or an empty title falls back to the general one, so the alert has a heading in either
    // case.
    look.title = title.isNull() || title.empty() ? texts::alert::GenericAlertTitle() : title;
    const Text body = extraText("message");
    // "message" comes first, and "text" is tried only when it is null. If both are absent, the
    // text stays null.
    look.text = body.isNull() ? extraText("text") : body;
}

bool GenericUserMessageProvider::act(std::size_t) {
    return true;
}

// --- Style contest

namespace {

// The contest's name as the server sent it, else a general one.
Text contestName(const Object& message) {
    const Value name = message.get("contestName");
    return name.isNullish() ? texts::alert::AvatarContestAlertDefaultName() : platform::toDisplayText(name);
}

}  // namespace

void AvatarContestVotingEndsMessageProvider::describe(AlertLook& look) {
    look.title = texts::alert::AvatarContestAlertTitle();
    // Differs from the ended alert only in this text; title, button and link are the same.
    look.text = texts::alert::AvatarContestAlertDescription_1hour(Value(contestName(*message())));
    look.buttons = {texts::alert::AvatarContestAlertButton()};
}

bool AvatarContestVotingEndsMessageProvider::act(std::size_t) {
    runAction("action://openAvatarContest");
    return true;
}

void AvatarContestEndedMessageProvider::describe(AlertLook& look) {
    look.title = texts::alert::AvatarContestAlertTitle();
    look.text = texts::alert::AvatarContestAlertDescription_ended(Value(contestName(*message())));
    look.buttons = {texts::alert::AvatarContestAlertButton()};
}

bool AvatarContestEndedMessageProvider::act(std::size_t) {
    runAction("action://openAvatarContest");
    return true;
}

void AvatarContestNextContestStartsMessageProvider::describe(AlertLook& look) {
    look.title = texts::alert::AvatarContestAlertTitle();
    // This text has no place for a name, so contestName is not called.
    look.text = texts::alert::AvatarContestAlertDescription_Start();
    look.buttons = {texts::alert::AvatarContestAlertButton()};
}

bool AvatarContestNextContestStartsMessageProvider::act(std::size_t) {
    runAction("action://openAvatarContest");
    return true;
}

// --- Groups

namespace {

// Takes the id by value, because the lambda may run after the message has been released. The
// controller expects text, so group 34 is passed as "34".
void openGroup(int32_t groupId) {
    whenReady<IGroupsController>(contexts::GroupsController, [groupId](IGroupsController::Stub groups) {
        groups.openOtherGroupById(Text(std::to_string(groupId)));
    });
}

// Needs no id: the controller itself finds the own group's view.
void openOwnGroup() {
    whenReady<IGroupsController>(contexts::GroupsController,
                                 [](IGroupsController::Stub groups) { groups.openOwnView(); });
}

}  // namespace

void TopChallengerMessageProvider::describe(AlertLook& look) {
    look.title = texts::alert::TopChallengerAlertTitle();
    look.text = texts::alert::TopChallengerAlertText();
}

bool TopChallengerMessageProvider::act(std::size_t) {
    return true;
}

void GroupInvitationMessageProvider::describe(AlertLook& look) {
    // The group's name as the server sent it; plain text, never markup.
    const Text name = extraText("groupName");
    look.title = texts::alert::Group_Invitation_Alert_Headline();
    look.text = texts::alert::Group_Invitation_Alert_Text(Value(name.isNull() ? Text("") : name));
    // Joining happens in the group's window, so the alert offers to view it.
    look.buttons = {texts::alert::Group_Invitation_Alert_Button_View(),
                    texts::alert::Group_Invitation_Alert_Button_Ignore()};
}

bool GroupInvitationMessageProvider::act(std::size_t index) {
    // Only View (index 0) does anything. Ignore (index 1) ends the alert without telling the
    // controller, so the invitation is not declined by it.
    if (index == 0) openGroup(messageAs<GroupInvitationMessage>()->groupId());
    return true;
}

void GroupDisableMessageProvider::describe(AlertLook& look) {
    look.title = texts::alert::Group_Disabled_Alert_Headline();
    look.text = texts::alert::Group_Disabled_Alert_Text();
    // Borrows the button text of the invitation, as the disqualified and challenge alerts do;
    // changing that text changes all four.
    look.buttons = {texts::alert::Group_Invitation_Alert_Button_View()};
}

bool GroupDisableMessageProvider::act(std::size_t) {
    // Opens the own group rather than one by id, so the message is not read here.
    openOwnGroup();
    return true;
}

// No buttons, unlike the disabled alert: no group view is offered after a deletion.
void GroupDeletedMessageProvider::describe(AlertLook& look) {
    look.title = texts::alert::Group_Deleted_Alert_Headline();
    look.text = texts::alert::Group_Deleted_Alert_Text();
}

bool GroupDeletedMessageProvider::act(std::size_t) {
    return true;
}

void GroupDisqualifiedMessageProvider::describe(AlertLook& look) {
    look.title = texts::alert::Group_Disqualified_Alert_Headline();
    look.text = texts::alert::Group_Disqualified_Alert_Text();
    look.buttons = {texts::alert::Group_Invitation_Alert_Button_View()};
}

bool GroupDisqualifiedMessageProvider::act(std::size_t) {
    // Same target as for a disabled group: the own view, with no id taken from the message.
    openOwnGroup();
    return true;
}

void GroupChallengeEndedMessageProvider::describe(AlertLook& look) {
    look.title = texts::alert::Group_ChallengeEnded_Alert_Headline();
    look.text = texts::alert::Group_ChallengeEnded_Alert_Text();
    look.buttons = {texts::alert::Group_Invitation_Alert_Button_View()};
}

bool GroupChallengeEndedMessageProvider::act(std::size_t) {
    // Opens the group by the id in the message, not through openOwnGroup, so the view is the one
    // the notice is about.
    openGroup(messageAs<GroupChallengeEndedMessage>()->groupId());
    return true;
}

// Text only, like the deletion alert, so press returns false for any index.
void GroupKickedMessageProvider::describe(AlertLook& look) {
    look.title = texts::alert::Group_Kicked_Alert_Headline();
    look.text = texts::alert::Group_Kicked_Alert_Text();
}

bool GroupKickedMessageProvider::act(std::size_t) {
    return true;
}

}  // namespace kalvo
