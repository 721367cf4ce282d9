/*
 * Holds the trigger names as compile-time constants, together with an array that lists them for
 * code that needs to walk through the whole set. A caller hands a constant to reportUserTasks or
 * reportUserTask, which passes its text on unchanged. The constants' own names are for the C++
 * side only and can be renamed freely, while the texts are matched outside the program and must
 * stay as they are.
 */
#pragma once

#include <array>
#include <string_view>

namespace kalvo {

// The names of the things a user can do that complete user tasks, reported to taskCompleted of
// "com.kalvo::UserTaskManager". They are compared exactly with the completion triggers the server
// sends, so every letter, its case and every other character counts (TRIGGER_QUEST_GARDEN_SECOND_2W
// ends in a blank and a tab).
struct UserTaskTrigger {
    // Each view points at a string literal, which lives as long as the program, so a view may be
    // stored beyond the call that received it.
    static constexpr std::string_view TRIGGER_FETCH_SYSTEM_GIFT = "triggerFetchSystemGift";
    static constexpr std::string_view TRIGGER_ENTER_OWN_ROOM = "triggerEnterOwnRoom";
    static constexpr std::string_view TRIGGER_USE_PUBLIC_CHAT = "triggerUsePublicChat";
    static constexpr std::string_view TRIGGER_RENDER_AVATAR = "triggerRenderAvatar";
    static constexpr std::string_view TRIGGER_UPLOAD_PROFILE_PIC = "triggerUploadProfilePic";
    static constexpr std::string_view TRIGGER_MAKE_A_FRIEND = "triggerMakeAFriend";
    static constexpr std::string_view TRIGGER_READ_BLOG = "triggerReadBlog";
    static constexpr std::string_view TRIGGER_COMPLETE_PROFILE = "triggerCompleteProfile";
    static constexpr std::string_view TRIGGER_COMPLETE_CITY = "triggerCompleteCity";
    static constexpr std::string_view TRIGGER_VISIT_SHOPPING_CENTER = "triggerVisitShoppingCenter";
    static constexpr std::string_view TRIGGER_VISIT_MUSIC_CORNER = "triggerVisitMusicCorner";
    static constexpr std::string_view TRIGGER_UPLOAD_PHOTO = "triggerUploadPhoto";
    static constexpr std::string_view TRIGGER_WON_A_GAME = "triggerWonAGame";
    // Written "Userroom" with a small r, unlike the "UserRoom" in the next text.
    static constexpr std::string_view TRIGGER_EDIT_USERROOM = "triggerEditUserroom";
    // Does not follow the pattern of its neighbour: "FIRST" is in capitals and "Edit" comes last.
    // The text can't be derived from the constant's name, so copy it from here.
    static constexpr std::string_view TRIGGER_EDIT_FIRST_USERROOM = "triggerFIRSTUserRoomEdit";
    // The text has an "A" that the constant's name lacks.
    static constexpr std::string_view TRIGGER_WON_QUIZ = "triggerWonAQuiz";
    static constexpr std::string_view TRIGGER_POST_A_VIDEO = "triggerPostAVideo";
    static constexpr std::string_view TRIGGER_GIVE_A_GIFT = "triggerGiveAGift";
    // From here on two styles are mixed: some texts repeat the constant's name in capitals with
    // underscores, others are in camel case. Code that builds a text from a constant's name, or
    // brings all texts to one case, would produce names that match nothing.
    static constexpr std::string_view TRIGGER_INVITE_FRIENDS = "TRIGGER_INVITE_FRIENDS";
    // Differs from the text above only by "CHAT_"; the two are separate triggers, and reporting
    // one does not report the other.
    static constexpr std::string_view TRIGGER_INVITE_CHAT_FRIENDS = "TRIGGER_INVITE_CHAT_FRIENDS";
    static constexpr std::string_view TRIGGER_FULLSCREEN = "triggerFullscreen";
    static constexpr std::string_view TRIGGER_CRACK_SAFE = "TRIGGER_CRACK_SAFE";
    static constexpr std::string_view TRIGGER_QUEST_CAKE = "TRIGGER_QUEST_CAKE";
    static constexpr std::string_view TRIGGER_SEARCH_USER = "triggerSearchUser";
    static constexpr std::string_view TRIGGER_STYLE_VOTE = "triggerStyleVote";
    static constexpr std::string_view TRIGGER_STYLE_SUBMISSION = "triggerStyleSubmission";
    static constexpr std::string_view TRIGGER_WATER_PLANT = "TRIGGER_WATER_PLANT";
    // The text has a capital Z in "GameZone", though the constant's name runs the words together.
    static constexpr std::string_view TRIGGER_VISIT_GAMEZONE = "triggerVisitGameZone";
    static constexpr std::string_view TRIGGER_QUEST_GARDEN_MAIN = "TRIGGER_QUEST_GARDEN_MAIN";
    static constexpr std::string_view TRIGGER_VISIT_ARCADE_HALL = "triggerVisitArcadeHall";
    static constexpr std::string_view TRIGGER_VISIT_PET_SHOP = "triggerVisitPetShop";
    // This text is also the beginning of the two SECOND_2 texts below, so a comparison by prefix
    // would take those for this one; compare whole texts.
    static constexpr std::string_view TRIGGER_QUEST_GARDEN_SECOND = "TRIGGER_QUEST_GARDEN_SECOND";
    static constexpr std::string_view TRIGGER_RETENTIONJOB_FARM = "TRIGGER_RETENTIONJOB_FARM";
    static constexpr std::string_view TRIGGER_UNLOCK_STYLE = "triggerUnlockStyle";
    static constexpr std::string_view TRIGGER_OFFER_WALL = "triggerOfferWall";
    // The only text that starts with "Trigger_", and its remaining words differ from the
    // constant's name as well.
    static constexpr std::string_view TRIGGER_SOCIAL_STREAM_PROFILE = "Trigger_OtherProfileViaSocialStream";
    static constexpr std::string_view TRIGGER_HOSPITAL_COMPLETE = "TRIGGER_HOSPITAL_COMPLETE";
    static constexpr std::string_view TRIGGER_QUEST_GARDEN_SECOND_2 = "TRIGGER_QUEST_GARDEN_SECOND_2";
    // With the blank and the tab this text has 31 characters, the one above 29. Trimming white
    // space, in an editor or in code that handles triggers, would make the two equal and lose this
    // trigger.
    static constexpr std::string_view TRIGGER_QUEST_GARDEN_SECOND_2W = "TRIGGER_QUEST_GARDEN_SECOND_2 \t";
    static constexpr std::string_view TRIGGER_QUEST_JUNGLE = "TRIGGER_QUEST_JUNGLE";
    static constexpr std::string_view TRIGGER_QUEST_TREASURE = "TRIGGER_QUEST_TREASURE";
    static constexpr std::string_view TRIGGER_RETENTIONJOB_KITCHEN = "TRIGGER_RETENTIONJOB_KITCHEN";
    static constexpr std::string_view TRIGGER_TASK_ORIENTROOM = "TRIGGER_TASK_ORIENTROOM";
    // Spelled with a k, as is "AFRIKA" in the next text; changing either to the English spelling
    // would break the match.
    static constexpr std::string_view TRIGGER_RETENTIONJOB_ARKTIS = "TRIGGER_RETENTIONJOB_ARKTIS";
    static constexpr std::string_view TRIGGER_RETENTIONJOB_AFRIKA = "TRIGGER_RETENTIONJOB_AFRIKA";
    static constexpr std::string_view TRIGGER_RETENTIONJOB_POPCORN = "TRIGGER_RETENTIONJOB_POPCORN";
    // The last of 47 names. A new name also has to be entered in the array below and its size
    // raised: one entry too many fails to compile, but a size larger than the list compiles and
    // leaves empty views at the end.
    static constexpr std::string_view TRIGGER_VISIT_NBA = "triggerVisitNBA";

    // Every name above, in that order.
    static constexpr std::array<std::string_view, 47> all = {
        TRIGGER_FETCH_SYSTEM_GIFT,
        TRIGGER_ENTER_OWN_ROOM,
        TRIGGER_USE_PUBLIC_CHAT,
        TRIGGER_RENDER_AVATAR,
        TRIGGER_UPLOAD_PROFILE_PIC,
        TRIGGER_MAKE_A_FRIEND,
        TRIGGER_READ_BLOG,
        TRIGGER_COMPLETE_PROFILE,
        TRIGGER_COMPLETE_CITY,
        TRIGGER_VISIT_SHOPPING_CENTER,
        TRIGGER_VISIT_MUSIC_CORNER,
        TRIGGER_UPLOAD_PHOTO,
        TRIGGER_WON_A_GAME,
        TRIGGER_EDIT_USERROOM,
        TRIGGER_EDIT_FIRST_USERROOM,
        TRIGGER_WON_QUIZ,
        TRIGGER_POST_A_VIDEO,
        TRIGGER_GIVE_A_GIFT,
        TRIGGER_INVITE_FRIENDS,
        TRIGGER_INVITE_CHAT_FRIENDS,
        TRIGGER_FULLSCREEN,
        TRIGGER_CRACK_SAFE,
        TRIGGER_QUEST_CAKE,
        TRIGGER_SEARCH_USER,
        TRIGGER_STYLE_VOTE,
        TRIGGER_STYLE_SUBMISSION,
        TRIGGER_WATER_PLANT,
        TRIGGER_VISIT_GAMEZONE,
        TRIGGER_QUEST_GARDEN_MAIN,
        TRIGGER_VISIT_ARCADE_HALL,
        TRIGGER_VISIT_PET_SHOP,
        TRIGGER_QUEST_GARDEN_SECOND,
        TRIGGER_RETENTIONJOB_FARM,
        TRIGGER_UNLOCK_STYLE,
        TRIGGER_OFFER_WALL,
        TRIGGER_SOCIAL_STREAM_PROFILE,
        TRIGGER_HOSPITAL_COMPLETE,
        TRIGGER_QUEST_GARDEN_SECOND_2,
        TRIGGER_QUEST_GARDEN_SECOND_2W,
        TRIGGER_QUEST_JUNGLE,
        TRIGGER_QUEST_TREASURE,
        TRIGGER_RETENTIONJOB_KITCHEN,
        TRIGGER_TASK_ORIENTROOM,
        TRIGGER_RETENTIONJOB_ARKTIS,
        TRIGGER_RETENTIONJOB_AFRIKA,
        TRIGGER_RETENTIONJOB_POPCORN,
        TRIGGER_VISIT_NBA,
    };
};

}  // namespace kalvo
