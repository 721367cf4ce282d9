/*
 * Declares one final alert class for each kind of notice, all of the same shape on top of
 * AlertProvider. The classes declare no data of their own and inherit the base's constructors; two
 * overrides set them apart. describe is given an AlertLook to fill, and act is given the index of
 * a button. Both are protected, so a view such as AlertView goes through the base's look() and
 * press(index) instead. The index counts from 0 in the order of look.buttons, so the two overrides
 * of a class have to agree on that order.
 */
#pragma once

#include <cstddef>

#include "module/alert/providers/AlertProvider.h"

namespace kalvo {

// The alert of each kind of notice. Each is made with the notice's message and the facade of
// "com.kalvo::Alert"; its buttons act through action links or the contexts they name.

// --- Friendships, chat and interactions

class FriendshipOfferMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    // Names this exact class without needing an object of it. Each alert declares its own, since
    // an inherited one would answer for the base.
    static const ClassInfo& classInfoStatic();
    // Virtual, so code that holds only an AlertProvider pointer still gets the concrete class.
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    // Gets the look by reference and returns nothing. AlertView reads title, text,
    // pictureProfileId, picture and buttons from a look; a pictureProfileId above 0 wins over
    // picture there.
    void describe(AlertLook& look) override;
    // The index is the place of the pressed label among the look's buttons. If Accept and Decline
    // are described in that order, 0 is Accept and 1 is Decline; changing the order in describe
    // alone would swap what the buttons do.
    bool act(std::size_t index) override;
};

// The English table words this as news, with the new friend as {0}, and has no accept or decline
// label under the FriendshipAccepted keys.
class FriendshipOfferAcceptanceMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// FriendEnteredRoomAlertText has one place to fill, {0}, for the friend. The room is not part of
// that text.
class FriendEnteredRoomMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// A class beside MessageNotificationProvider, not a base of it: both are final, so a change to the
// overrides of one does not reach the other.
class PrivateChatMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// Draws a stored private-message notice in the notification panel (such notices never pop up):
// who wrote, and "Reply", which opens the chat with them.
class MessageNotificationProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// InteractionAlertText names only who acted, as {0}; which interaction it was has no place in that
// text.
class InteractionReceivedMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// --- Events

class EventInvitationMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// EventReminderAlertText has no placeholder, so the text by itself does not say which event is
// about to start.
class EventReminderMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// Cannot share code with EventReminderMessageProvider by deriving from it, as that class is final.
// A change meant for both kinds of reminder has to be made in each.
class TopEventReminderMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// --- Gifts, coins, purchases and rewards

class GiftAcceptedMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

class GiftReceivedMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// The table has a separate text for a gift to the room, FunctionalGiftAlertText, but no separate
// title; GiftReceivedAlertTitle is the one that stands beside it.
class FunctionalHloGiftReceivedMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// DebitAlertText has no placeholder, so an amount passed along with it would have no place to
// show. TopUpAlertText does take the number of coins.
class DebitMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// TopUpAlertText puts {0} before the word coins, so a value of 50 reads: 50 coins have been added
// to your account.
class TopUpMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

class BuyableObjectBoughtMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// AlertButtonGoThere is listed next to this alert's texts, but its key names no single alert, so
// rewording it changes the button wherever the key is used.
class RewardActiveMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// --- VIP membership

class VipStatusExpiredMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// --- Rooms, visits, help and the own stream

class UserRoomEnteredMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// UserProfileVisitedAlertText takes one value, the visitor, where UserRoomEnteredAlertText takes
// two, the visitor and the room. The titles read the same but have separate keys.
class UserProfileVisitedMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

class WaitingRoomMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// AskForHelpAlertText speaks of a friend and has no {0}, so the text alone does not tell who is
// asking.
class AskForHelpMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// HelpCompletedAlertText takes three values in a fixed order: the helper, what the help was with,
// and where. Swapped values would still give a whole sentence, only a false one.
class ActivityHelpCompletedMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// The matching texts are filed under CommentAlert, not under the name of this class.
class ActivityCommentMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// --- Tasks, badges, moderation and the client

class TaskCompletedMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// AlertBadgeContext takes the badge as {0}: with Dancer it reads, You received the Dancer badge.
class BadgeAchievmentMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// UserMutedAlertText counts {0} in seconds, so a time held in milliseconds has to be divided by
// 1000 first: 90000 becomes 90.
class UserMutedMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

class OutdatedPlayerMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// The English table has a title for this kind, GenericAlertTitle, but no text under a Generic key,
// so the wording of the notice has to come from somewhere other than that table.
class GenericUserMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// --- Style contest

class AvatarContestVotingEndsMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// The contest alerts have one title and one button label between them in the English table; only
// the descriptions are separate, by the endings _1hour, _Start and _ended.
class AvatarContestEndedMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// AvatarContestAlertDescription_Start has no placeholder, while the _1hour and _ended descriptions
// take {0}.
class AvatarContestNextContestStartsMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// --- Groups

class TopChallengerMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// Of the group kinds, this is the one with button labels of its own in the table: Accept, Ignore
// and View. If all three are described, act can be given 0, 1 or 2.
class GroupInvitationMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

// The English texts for a disabled, deleted or disqualified group, an ended challenge and a
// removal are fixed sentences without {0}, so none of them names the group.
class GroupDisableMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

class GroupDeletedMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

class GroupDisqualifiedMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

class GroupChallengeEndedMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

class GroupKickedMessageProvider final : public AlertProvider {
public:
    using AlertProvider::AlertProvider;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void describe(AlertLook& look) override;
    bool act(std::size_t index) override;
};

}  // namespace kalvo
