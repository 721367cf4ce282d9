/*
 * Defines two events of the group windows, one with a free-form Value as its payload and one with
 * a fixed text. The type string tells a listener what happened, so the raiser and the listener
 * have to use the same constant. Neither event bubbles or can be cancelled unless the caller asks
 * for it. Both clone themselves with type, payload and flags, so that a copy behaves like the
 * first when it is dispatched.
 */
#pragma once

#include "platform/events/Event.h"
#include "platform/value/Value.h"

namespace kalvo::groups {

// What the views of a group window report to its mediator (and to each other): the type names
// what happened, data carries the details (a plain object with named fields, or null).
class GroupsViewEvent : public platform::Event {
public:
    static constexpr const char* CREATE_GROUP = "createGroup";
    static constexpr const char* LEAVE_GROUP = "leaveGroup";
    static constexpr const char* DELETE_GROUP = "deleteGroup";
    static constexpr const char* INVITE_USER_TO_GROUP = "inviteUserToGroup";
    static constexpr const char* KICK_USER_FROM_GROUP = "kickUserFromGroup";
    static constexpr const char* PROMOTE_USER_GROUP = "promoteUserGroup";
    static constexpr const char* DEMOTE_USER_GROUP = "demoteUserGroup";
    static constexpr const char* CHAT_GROUP = "chatGroup";
    // The strings do not always follow the constant names: this one is "viewChangedToInfo". Use
    // the constant, not a string guessed from its name.
    static constexpr const char* GROUP_INFO_VIEW_CHANGE = "viewChangedToInfo";
    static constexpr const char* GROUP_CHALLENGE_HISTORY_VIEW_CHANGE = "viewChangedToChallengeHistory";
    static constexpr const char* GROUP_GLOBAL_HIGHSCORE_VIEW_CHANGE = "viewChangeGlobalHighscore";
    static constexpr const char* GROUP_HIGHSCORE_VIEW_CHANGE = "viewChangeHighscore";
    static constexpr const char* GROUP_VIEW_CHANGE_SHOP_AVATAR = "groupViewChangeShopAvatar";
    static constexpr const char* GROUP_VIEW_CHANGE_SHOP_ROOM = "groupViewChangeShopRoom";
    static constexpr const char* GROUP_VIEW_CHANGE_SHOP_FURNITURE = "groupViewChangeShopFurniture";
    // Each outcome of an invitation is a type of its own. A listener for USER_INVITED_FAULT
    // therefore does not hear USER_INVITED_FAULT_COOL_DOWN; it has to be added for each one it
    // handles.
    static constexpr const char* USER_INVITED_SUCCESS = "userInvitedSuccess";
    static constexpr const char* USER_INVITED_FAULT = "userInvitedFault";
    static constexpr const char* USER_INVITED_FAULT_INVITE_YOUR_OWN = "userInvitedFaultInviteYourOwn";
    static constexpr const char* USER_INVITED_FAULT_INVITE_MEMBER_OF_OWN_GROUP = "userInvitedFaultMemberOfOwnGroup";
    static constexpr const char* USER_INVITED_FAULT_MAX_MEMBER_REACHED = "userInvitedFaultMaxMemberReached";
    static constexpr const char* USER_INVITED_FAULT_COOL_DOWN = "userInvitedFaultCoolDown";
    static constexpr const char* USER_INVITED_FAULT_ALREADY_INVITED_TO_GROUP = "userInvitedFaultAlreadyInvitedToGroup";
    static constexpr const char* USER_INVITED_FAULT_BLOCKED_INVITATIONS = "userInvitedFaultBlockedInvitations";
    static constexpr const char* REPORT_GROUP = "reportGroup";
    static constexpr const char* RELOAD_CHALLENGE_OVERVIEW = "reloadChallengeOverview";
    static constexpr const char* CREATE_GROUP_FAULT = "createGroupFault";
    static constexpr const char* UPDATE_GROUP_NAME_CONTAIN_BAD_WORD = "updateGroupNameContainBadWord";
    static constexpr const char* PROMOTE_TO_LEADER = "promoteToLeader";
    // Here data is the image itself, not an object with named fields: requestChallengeImage passes
    // data() straight on as the picture.
    static constexpr const char* CHALLENGE_IMAGE_LOADED = "challengeImageLoaded";
    static constexpr const char* LEAGUE_BAR_ROLL_OVER = "leagueBarRollOver";
    static constexpr const char* LEAGUE_BAR_ROLL_OUT = "leagueBarRollOut";

    // With the type alone, data is null and the event stays at its target. Pass bubbles as true
    // when a listener sits on a parent of the raising view.
    explicit GroupsViewEvent(Text type, Value data = Value::null(), bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), data_(std::move(data)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // A reference into the event; copy the Value to keep it beyond the event's life.
    const Value& data() const { return data_; }
    std::shared_ptr<platform::Event> clone() const override {
        return std::make_shared<GroupsViewEvent>(type(), data_, bubbles(), cancelable());
    }

private:
    Value data_;
};

// Asks for a help page: targetURL is a path on the operator's site.
class GroupOpenFAQEvent : public platform::Event {
public:
    static constexpr const char* OPEN_FAQ = "openFAQ";

    // The type is not preset, so the caller passes OPEN_FAQ itself, and the target has no default.
    GroupOpenFAQEvent(Text type, Text targetURL, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), targetURL_(std::move(targetURL)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& targetURL() const { return targetURL_; }
    std::shared_ptr<platform::Event> clone() const override {
        return std::make_shared<GroupOpenFAQEvent>(type(), targetURL_, bubbles(), cancelable());
    }

private:
    Text targetURL_;
};

}  // namespace kalvo::groups
