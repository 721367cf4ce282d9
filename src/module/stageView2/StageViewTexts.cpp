/*
 * Looks up one display text by bundle and key, passing localeText the parameters and a built-in
 * English table to fall back on. The table is private to this file, so a caller reaches these rows
 * through stageViewText.
 */
#include "module/stageView2/StageViewTexts.h"

#include "uikit/view/controls/LocaleText.h"

namespace kalvo {

namespace {

// Each row holds bundle, key and text, and a row is found by the bundle and key together, so both
// must match what callers pass letter for letter, including the spelling "prfile". A changed key
// here would leave its caller without the English wording. The mark {0} stands for the first
// parameter: "Rooms {0}" with 7 is meant to read "Rooms 7". Keep the marks when rewording.
// Neighbouring quoted pieces join into one string, so the space at the end of a piece is needed to
// keep two words apart.
constexpr EnglishText kEnglish[] = {
    {"stageView", "acceptRoomButton", "Build Room"},
    {"stageView", "addRoomButton", "Insert new room"},
    {"stageView", "closeStageViewButton", "Close"},
    {"stageView", "defaultTitle", "My 3D Home"},
    {"stageView", "deleteTooltip",
     "Drag the room here in order to remove from it from your 3D Home. You can then find it in your inventory \"my "
     "rooms\"."},
    {"stageView", "deletionText",
     "If you delete this room it will be removed from your 3D Home! The room and its contents will be placed into "
     "your inventory. Deletion will occur immediately on clicking \"Ok\"."},
    {"stageView", "editButton", "Edit 3D Home"},
    {"stageView", "editModeExplanation", "Rearrange your 3D Home by dragging a room to the desired location."},
    {"stageView", "editModeSave", "Save"},
    {"stageView", "emptyText",
     "This Kalvoer has no other Room in the 3D Home. Look under left tab titled 'Favorites'."},
    {"stageView", "favoriteText", "Drag favorite rooms here"},
    {"stageView", "favoriteTooltip", "Add Favorite Room"},
    {"stageView", "favorites", "F A V O R I T E S"},
    {"stageView", "homeValueTeaserTooltip", "HomeValue: ${0}"},
    {"stageView", "homeValue_less", "less than yours!"},
    {"stageView", "homeValue_more", "more than yours!"},
    {"stageView", "homeValue_same", "This Home has the same value as yours!"},
    {"stageView", "introductionBubble", "Click here to enter your 3D home!"},
    {"stageView", "inventoryButton", "Insert own room"},
    {"stageView", "lockedRoomInfo", "Reach level {0} to unlock this room."},
    {"stageView", "noFavoriteText", "This Kalvoer has no favorite rooms"},
    {"stageView", "npc_HouseName", "Give your 3D Home a truly unique name - make it stand out!"},
    {"stageView", "npc_HouseName_Share", "It's time for a housewarming party!  Invite your friends!"},
    {"stageView", "otherStageViewTitle", "{0}'s 3D Home"},
    {"stageView", "roomNumber", "Rooms {0}"},
    {"stageView", "unlinkedTextAfter", "Ready! Now click to enter"},
    {"stageView", "unlinkedTextBefore", "Click to build your new room"},
    {"stageView", "upcomingLink", "Next rooms"},
    {"stageView", "upcomingText",
     "Level up! It\u2019s worth it! The following rooms and tons of cool items are waiting for you:"},
    {"stageView", "upcomingTooltip", "Click to see all rooms"},
    {"prfile", "illegalUserText", "This user's account has been deleted. Their rooms can no longer be visited."},
    {"world", "createRoomInvalidTag",
     "This room could not be built from the item you chose. Please try again or choose another room."},
};

}  // namespace

// Wraps the parameters in Args and hands over the whole table; the choice between a loaded bundle
// and the English row is made inside localeText. Texts without a mark can leave params at its
// empty default.
Text stageViewText(std::string_view bundle, std::string_view key, ValueList params) {
    return localeText(bundle, key, Args(params), kEnglish);
}

}  // namespace kalvo
