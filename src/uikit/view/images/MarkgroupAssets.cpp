/*
 * Builds a catalogue of drawn placeholder-style badges and lets callers look them up by text key.
 * Two constant tables drive it: one describes each picture, the other maps keys, grouped by
 * family, to positions in the first. A class template turns every picture row into its own class
 * with its own ClassInfo, and one shared array holds those ClassInfo pointers in table order.
 * Registration with the class registry and the key maps both read that array, so either may run
 * first. No picture is drawn until a ClassInfo's factory creates an object, whose base constructor
 * then does the drawing.
 */
#include "uikit/view/images/MarkgroupAssets.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "platform/value/ClassInfo.h"

namespace kalvo {

namespace {

// One row describes one picture completely. The rows are constexpr because the Picture template
// reads them by index as a compile-time argument. A grey or disabled variant is a full row of its
// own, so nothing is derived from the coloured one: MarkOperator uses glyph 0 while
// MarkOperatorGrey uses glyph 1.
struct PictureSpec {
    // Becomes the qualified name of the generated class and is the name checked against the
    // registry, so it has to be unique in the table: a second row with the same name would be
    // skipped at registration.
    const char* className;
    // Size of the badge in the drawing's own units. The corner rounding and the white mark are
    // both scaled from the shorter of the two.
    double width, height;
    // Background fill as 0xRRGGBB; the mark on top is white whatever this value is, so a very
    // light colour would hide it.
    uint32_t color;
    int glyph;  // the white mark on the badge, 0 to 4
};

// Selects which of the catalogue's maps a key goes into. Keys need to be unique only within one
// family, because each family has a separate map. A new enumerator also needs a case in the
// MarkgroupAssets constructor, otherwise its keys end up among the animations.
enum class Family { MarkGroup, Emote, MenuItem, Teaser, GroupFrame, Animation, Toolbar, Icon };

// Links one lookup key to one picture. Several rows may carry the same index, which is how one
// picture serves many keys without being described twice.
struct KeySpec {
    Family family;
    const char* key;
    // The link is purely positional. Inserting or removing a picture in the middle shifts every
    // later one, so the indices here would silently point at neighbours; appending at the end
    // keeps them valid. The value must stay below kPictureCount, since the lookup in the
    // constructor does not check it.
    std::size_t picture;  // index in kPictures
};

// The pictures: one art class each; keys that share a picture name the same entry.
constexpr PictureSpec kPictures[] = {
    {"com.kalvo.uikit.icons::MarkOperator", 16, 16, 0xE53939, 0},
    {"com.kalvo.uikit.icons::MarkOperatorGrey", 16, 16, 0x696969, 1},
    {"com.kalvo.uikit.icons::MarkAdministrator", 16, 16, 0x9DE539, 2},
    {"com.kalvo.uikit.icons::MarkAdministratorGrey", 16, 16, 0x7D7D7D, 3},
    {"com.kalvo.uikit.icons::MarkStar", 16, 16, 0x39E5C8, 4},
    {"com.kalvo.uikit.icons::MarkStarGrey", 16, 16, 0xA3A3A3, 0},
    {"com.kalvo.uikit.icons::MarkHost", 16, 16, 0x6439E5, 1},
    {"com.kalvo.uikit.icons::MarkHostGrey", 16, 16, 0xA0A0A0, 2},
    {"com.kalvo.uikit.icons::MarkEntertainer", 16, 16, 0xE53972, 3},
    {"com.kalvo.uikit.icons::MarkEntertainerGrey", 16, 16, 0x8B8B8B, 4},
    {"com.kalvo.uikit.icons::MarkPartnerOperatorA", 16, 16, 0xD7E539, 0},
    {"com.kalvo.uikit.icons::MarkPartnerOperatorAGrey", 16, 16, 0x747474, 1},
    {"com.kalvo.uikit.icons::MarkPartnerOperatorB", 16, 16, 0x39E58F, 2},
    {"com.kalvo.uikit.icons::MarkPartnerOperatorBGrey", 16, 16, 0x818181, 3},
    {"com.kalvo.uikit.icons::MarkPartnerOperatorC", 16, 16, 0x3948E5, 4},
    {"com.kalvo.uikit.icons::MarkPartnerOperatorCGrey", 16, 16, 0xB1B1B1, 0},
    {"com.kalvo.uikit.icons::MarkDj", 16, 16, 0xE539AC, 1},
    {"com.kalvo.uikit.icons::MarkDjGrey", 16, 16, 0xADADAD, 2},
    {"com.kalvo.uikit.icons::MarkInfoSign", 16, 16, 0xE5BA39, 3},
    {"com.kalvo.uikit.icons::MarkGuideGrey", 16, 16, 0x636363, 4},
    {"com.kalvo.uikit.icons::MarkJournalist", 16, 16, 0x39E555, 0},
    {"com.kalvo.uikit.icons::MarkJournalistGrey", 16, 16, 0x6F6F6F, 1},
    {"com.kalvo.uikit.icons::MarkHalo", 16, 16, 0x3981E5, 2},
    {"com.kalvo.uikit.icons::MarkHaloGrey", 16, 16, 0xC3C3C3, 3},
    {"com.kalvo.uikit.icons::MarkRadioPresenter", 16, 16, 0xE439E5, 4},
    {"com.kalvo.uikit.icons::MarkRadioPresenterGrey", 16, 16, 0xABABAB, 0},
    {"com.kalvo.uikit.icons::MarkAstrologer", 16, 16, 0xE58039, 1},
    {"com.kalvo.uikit.icons::MarkAstrologerGrey", 16, 16, 0x525252, 2},
    {"com.kalvo.uikit.icons::MarkDatingAdviser", 16, 16, 0x56E539, 3},
    {"com.kalvo.uikit.icons::MarkDatingAdviserGrey", 16, 16, 0x757575, 4},
    {"com.kalvo.uikit.icons::MarkGirlsTopics", 16, 16, 0x39BBE5, 0},
    {"com.kalvo.uikit.icons::MarkGirlsTopicsGrey", 16, 16, 0xCDCDCD, 1},
    {"com.kalvo.uikit.icons::MarkSportsReporter", 16, 16, 0xAB39E5, 2},
    {"com.kalvo.uikit.icons::MarkSportsReporterGrey", 16, 16, 0xA5A5A5, 3},
    {"com.kalvo.uikit.icons::MarkStoryReader", 16, 16, 0xE54639, 4},
    {"com.kalvo.uikit.icons::MarkStoryReaderGrey", 16, 16, 0x616161, 0},
    {"com.kalvo.uikit.icons::MarkElite", 16, 16, 0x90E539, 1},
    {"com.kalvo.uikit.icons::MarkEliteGrey", 16, 16, 0x7B7B7B, 2},
    {"com.kalvo.uikit.icons::MarkTestPicture", 16, 16, 0x39E5D6, 3},
    {"com.kalvo.uikit.icons::MarkTestPictureGrey", 16, 16, 0xABABAB, 4},
    {"com.kalvo.uikit.icons::MarkBroadcaster", 16, 16, 0x7139E5, 0},
    {"com.kalvo.uikit.icons::MarkBroadcasterGrey", 16, 16, 0x9F9F9F, 1},
    {"com.kalvo.uikit.icons::MarkFire", 16, 16, 0xE53965, 2},
    {"com.kalvo.uikit.icons::MarkFireGrey", 16, 16, 0x838383, 3},
    {"com.kalvo.uikit.icons::MarkTeamLeader", 16, 16, 0xC9E539, 4},
    {"com.kalvo.uikit.icons::MarkTeamLeaderGrey", 16, 16, 0x787878, 0},
    {"com.kalvo.uikit.icons::MarkTrophy", 16, 16, 0x39E59C, 1},
    {"com.kalvo.uikit.icons::MarkTrophyGrey", 16, 16, 0x898989, 2},
    {"com.kalvo.uikit.icons::MarkTrusted", 16, 16, 0x393AE5, 3},
    {"com.kalvo.uikit.icons::MarkTrustedGrey", 16, 16, 0xADADAD, 4},
    {"com.kalvo.uikit.icons::MarkChampionshipCup", 16, 16, 0xE5399E, 0},
    {"com.kalvo.uikit.icons::MarkChampionshipCupGrey", 16, 16, 0xA5A5A5, 1},
    {"com.kalvo.uikit.icons::MarkWeddingRings", 16, 16, 0xE5C739, 2},
    {"com.kalvo.uikit.icons::MarkWeddingRingsGrey", 16, 16, 0x676767, 3},
    {"com.kalvo.uikit.icons::MarkOlympicFlame", 16, 16, 0x39E563, 4},
    {"com.kalvo.uikit.icons::MarkTorchGrey", 16, 16, 0x6D6D6D, 0},
    {"com.kalvo.uikit.icons::MarkRelayBaton", 16, 16, 0x3973E5, 1},
    {"com.kalvo.uikit.icons::MarkRelayBatonGrey", 16, 16, 0xBFBFBF, 2},
    {"com.kalvo.uikit.icons::MarkBronzeMedal", 16, 16, 0xE539D8, 3},
    {"com.kalvo.uikit.icons::MarkBronzeMedalGrey", 16, 16, 0xADADAD, 4},
    {"com.kalvo.uikit.icons::MarkSilverMedal", 16, 16, 0xE58E39, 0},
    {"com.kalvo.uikit.icons::MarkSilverMedalGrey", 16, 16, 0x565656, 1},
    {"com.kalvo.uikit.icons::MarkGoldMedal", 16, 16, 0x49E539, 2},
    {"com.kalvo.uikit.icons::MarkGoldMedalGrey", 16, 16, 0x737373, 3},
    {"com.kalvo.uikit.icons::MarkModerationMarkOne", 16, 16, 0x39ADE5, 4},
    {"com.kalvo.uikit.icons::MarkModerationMarkOneGrey", 16, 16, 0xD0D0D0, 0},
    {"com.kalvo.uikit.icons::MarkModerationMarkTwo", 16, 16, 0xB839E5, 1},
    {"com.kalvo.uikit.icons::MarkModerationMarkTwoGrey", 16, 16, 0xA6A6A6, 2},
    {"com.kalvo.uikit.icons::MarkModerationMarkThree", 16, 16, 0xE55439, 3},
    {"com.kalvo.uikit.icons::MarkModerationMarkThreeGrey", 16, 16, 0x595959, 4},
    {"com.kalvo.uikit.icons::MarkImmediateKick", 16, 16, 0x82E539, 0},
    {"com.kalvo.uikit.icons::MarkImmediateKickGrey", 16, 16, 0x7A7A7A, 1},
    {"com.kalvo.uikit.icons::MenuActivityStream", 20, 20, 0x39E5E3, 2},
    {"com.kalvo.uikit.icons::MenuBeamMeTo", 20, 20, 0xE5B139, 3},
    {"com.kalvo.uikit.icons::MenuBeamMeToOffline", 20, 20, 0x7F39E5, 4},
    {"com.kalvo.uikit.icons::MenuBlockUser", 20, 20, 0x39E54D, 0},
    {"com.kalvo.uikit.icons::MenuDance", 20, 20, 0xE53957, 1},
    {"com.kalvo.uikit.icons::MenuEmote", 20, 20, 0x3989E5, 2},
    {"com.kalvo.uikit.icons::MenuFlirtGame", 20, 20, 0xBCE539, 3},
    {"com.kalvo.uikit.icons::MenuFriendship", 20, 20, 0xDC39E5, 4},
    {"com.kalvo.uikit.icons::MenuGames", 20, 20, 0x39E5AA, 0},
    {"com.kalvo.uikit.icons::MenuInteractions", 20, 20, 0xE57839, 1},
    {"com.kalvo.uikit.icons::MenuKiss", 20, 20, 0x4539E5, 2},
    {"com.kalvo.uikit.icons::MenuMakeGift", 20, 20, 0x5FE539, 3},
    {"com.kalvo.uikit.icons::MenuMemoryGame", 20, 20, 0xE53991, 4},
    {"com.kalvo.uikit.icons::MenuNoFriendship", 20, 20, 0x39C3E5, 0},
    {"com.kalvo.uikit.icons::MenuOpenSettings", 20, 20, 0xE5D539, 1},
    {"com.kalvo.uikit.icons::MenuOpenShop", 20, 20, 0xA339E5, 2},
    {"com.kalvo.uikit.icons::MenuPenaltyGame", 20, 20, 0x39E570, 3},
    {"com.kalvo.uikit.icons::MenuPlayFourWins", 20, 20, 0xE53E39, 4},
    {"com.kalvo.uikit.icons::MenuPlayRockPaperScissors", 20, 20, 0x3966E5, 0},
    {"com.kalvo.uikit.icons::MenuPrivateChat", 20, 20, 0x98E539, 1},
    {"com.kalvo.uikit.icons::MenuThrowCake", 20, 20, 0xE539CA, 2},
    {"com.kalvo.uikit.icons::MenuThrowHighFive", 20, 20, 0x39E5CD, 3},
    {"com.kalvo.uikit.icons::MenuThrowKiss", 20, 20, 0xE59B39, 4},
    {"com.kalvo.uikit.icons::MenuThrowParty", 20, 20, 0x6939E5, 0},
    {"com.kalvo.uikit.icons::MenuThrowPillow", 20, 20, 0x3BE539, 1},
    {"com.kalvo.uikit.icons::MenuThrowRain", 20, 20, 0xE5396D, 2},
    {"com.kalvo.uikit.icons::MenuThrowRose", 20, 20, 0x399FE5, 3},
    {"com.kalvo.uikit.icons::MenuWinkingFace", 20, 20, 0xD2E539, 4},
    {"com.kalvo.uikit.icons::MenuUnblockUser", 20, 20, 0xC639E5, 0},
    {"com.kalvo.uikit.icons::MenuVisitRoom", 20, 20, 0x39E594, 1},
    {"com.kalvo.uikit.icons::MenuWavingHand", 20, 20, 0xE56239, 2},
    {"com.kalvo.uikit.icons::MenuStyleContest", 20, 20, 0x3942E5, 3},
    {"com.kalvo.uikit.icons::MenuVisitRoomGrey", 20, 20, 0xB0B0B0, 4},
    {"com.kalvo.uikit.icons::GroupFeatureIcon", 20, 20, 0xE539A7, 0},
    {"com.kalvo.uikit.icons::EmoteAngel", 20, 20, 0x39D9E5, 1},
    {"com.kalvo.uikit.icons::EmoteAngry", 20, 20, 0xE5BF39, 2},
    {"com.kalvo.uikit.icons::EmoteDevil", 20, 20, 0x8D39E5, 3},
    {"com.kalvo.uikit.icons::EmoteInLove", 20, 20, 0x39E55A, 4},
    {"com.kalvo.uikit.icons::EmoteLol", 20, 20, 0xE5394A, 0},
    {"com.kalvo.uikit.icons::EmoteParty", 20, 20, 0x397CE5, 1},
    {"com.kalvo.uikit.icons::EmoteSad", 20, 20, 0xAEE539, 2},
    {"com.kalvo.uikit.icons::EmoteSmirk", 20, 20, 0xE539E0, 3},
    {"com.kalvo.uikit.icons::EmoteTongue", 20, 20, 0x39E5B7, 4},
    {"com.kalvo.uikit.icons::EmoteAmazed", 20, 20, 0xE58539, 0},
    {"com.kalvo.uikit.icons::EmoteFlower", 20, 20, 0x5339E5, 1},
    {"com.kalvo.uikit.icons::EmoteHappy", 20, 20, 0x51E539, 2},
    {"com.kalvo.uikit.icons::EmoteKiss2", 20, 20, 0xE53983, 3},
    {"com.kalvo.uikit.icons::EmoteScared", 20, 20, 0x39B5E5, 4},
    {"com.kalvo.uikit.icons::EmoteThumbsup", 20, 20, 0xE5E239, 0},
    {"com.kalvo.uikit.icons::EmoteToomuchinformation", 20, 20, 0xB039E5, 1},
    {"com.kalvo.uikit.icons::EmoteCry", 20, 20, 0x39E57E, 2},
    {"com.kalvo.uikit.icons::TeaserContactImporter", 74, 72, 0xE54C39, 3},
    {"com.kalvo.uikit.icons::TeaserFacebook", 74, 72, 0x3958E5, 4},
    {"com.kalvo.uikit.icons::TeaserWexa", 74, 72, 0x8BE539, 0},
    {"com.kalvo.uikit.icons::TeaserJasp", 74, 72, 0xE539BD, 1},
    {"com.kalvo.uikit.icons::TeaserPerEmail", 74, 72, 0x39E5DB, 2},
    {"com.kalvo.uikit.icons::TeaserHanvolt", 74, 72, 0xE5A939, 3},
    {"com.kalvo.uikit.icons::TeaserSorvat", 74, 72, 0x7739E5, 4},
    {"com.kalvo.uikit.icons::TeaserNative", 74, 72, 0x39E544, 0},
    {"com.kalvo.uikit.icons::GroupFrameWood", 64, 64, 0xE53960, 1},
    {"com.kalvo.uikit.icons::GroupFrameBronze", 64, 64, 0x3992E5, 2},
    {"com.kalvo.uikit.icons::GroupFrameSilver", 64, 64, 0xC4E539, 3},
    {"com.kalvo.uikit.icons::GroupFrameGold", 64, 64, 0xD439E5, 4},
    {"com.kalvo.uikit.icons::GroupFramePlatinum", 64, 64, 0x39E5A1, 0},
    {"com.kalvo.uikit.icons::GroupFrameDiamond", 64, 64, 0xE56F39, 1},
    {"com.kalvo.uikit.icons::GroupFrameMaster", 64, 64, 0x3D39E5, 2},
    // The toolbar entries and their pop-ups.
    {"com.kalvo.uikit.icons::ToolbarIconSearch", 40, 40, 0x2E86DE, 0},
    {"com.kalvo.uikit.icons::ToolbarIconTasksBadgesAndHighscore", 40, 40, 0xF5A623, 1},
    {"com.kalvo.uikit.icons::ToolbarIconEvent", 40, 40, 0xE84393, 2},
    {"com.kalvo.uikit.icons::ToolbarIconEventDisabled", 40, 40, 0x8E8E8E, 2},
    {"com.kalvo.uikit.icons::ToolbarIconGroup", 40, 40, 0x27AE60, 3},
    {"com.kalvo.uikit.icons::ToolbarIconGroupDisabled", 40, 40, 0x9A9A9A, 3},
    {"com.kalvo.uikit.icons::ToolbarIconCart", 40, 40, 0xE67E22, 4},
    {"com.kalvo.uikit.icons::ToolbarIconShop", 40, 40, 0x8E44AD, 0},
    {"com.kalvo.uikit.icons::ToolbarIconUserRoom", 40, 40, 0xC0392B, 1},
    {"com.kalvo.uikit.icons::IconSettings35x35", 35, 35, 0x34495E, 2},
    {"com.kalvo.uikit.icons::Lautstaerke1", 40, 40, 0x16A085, 3},
    {"com.kalvo.uikit.icons::Lautstaerke3", 40, 40, 0x7F8C8D, 4},
    {"com.kalvo.uikit.icons::NewsTitleLogo", 50, 30, 0xD35400, 0},
    {"com.kalvo.uikit.icons::ToolbarIconHighscore", 40, 40, 0xF1C40F, 1},
    {"com.kalvo.uikit.icons::ToolbarIconBadges", 40, 40, 0x1ABC9C, 2},
    {"com.kalvo.uikit.icons::ToolbarIconUserTasks", 40, 40, 0x3498DB, 3},
    {"com.kalvo.uikit.icons::ToolbarIconRoomShop", 40, 40, 0x9B59B6, 4},
    {"com.kalvo.uikit.icons::ToolbarIconWorldShop", 40, 40, 0x2ECC71, 0},
    {"com.kalvo.uikit.icons::ToolbarIconAvatarShop", 40, 40, 0xE74C3C, 1},
    // The notification centre: its toolbar entry, its tabs and its hint bubble.
    {"com.kalvo.uikit.icons::ToolbarIconNotification", 40, 40, 0x2980B9, 0},
    {"com.kalvo.uikit.icons::IconHelpNeededInRoom", 24, 24, 0xF39C12, 3},
    {"com.kalvo.uikit.icons::FriendshipIcon", 24, 24, 0xE84A8A, 0},
    {"com.kalvo.uikit.icons::IconMegaphone24x24", 24, 24, 0x16A0C5, 1},
    {"com.kalvo.uikit.icons::NotificationIcon", 24, 24, 0x3C8DDB, 4},
    {"com.kalvo.uikit.icons::EventIcon", 24, 24, 0xC0398B, 2},
    {"com.kalvo.uikit.icons::GroupFeature_Icon_24x24", 24, 24, 0x2FAE5F, 3},
    {"com.kalvo.uikit.icons::BuddyIcon", 24, 24, 0x8E6CC8, 0},
    {"com.kalvo.uikit.icons::BubbleGeneric", 40, 40, 0x4BA3E3, 1},
    // The room video window's toolbar button.
    {"com.kalvo.uikit.icons::YouTubeToolbarIconActive", 40, 40, 0xE62117, 2},
    // The room chooser's toolbar entry.
    {"com.kalvo.uikit.icons::ToolbarIconRoomChooser", 40, 40, 0x2C7A7B, 3},
};

// Row order has no effect on lookups, only family, key and index do. Sharing crosses families:
// index 82 serves both leftMenu_kissIcon and emote_kiss_Icon, and index 76 serves
// leftMenu_danceIcon and eight of the animation keys. Changing the picture at such an index
// therefore changes every key that uses it. The key text need not resemble the class name, as with
// leftMenu_winkIcon, whose index 102 is MenuWavingHand, so follow the index when tracing a key.
constexpr KeySpec kKeys[] = {
    {Family::MarkGroup, "markgroup2_slot1_image", 0},
    {Family::MarkGroup, "markgroup2_slot1_image_grey", 1},
    {Family::MarkGroup, "markgroup2_slot2_image", 2},
    {Family::MarkGroup, "markgroup2_slot2_image_grey", 3},
    {Family::MarkGroup, "markgroup2_slot3_image", 4},
    {Family::MarkGroup, "markgroup2_slot3_image_grey", 5},
    {Family::MarkGroup, "markgroup2_slot4_image", 6},
    {Family::MarkGroup, "markgroup2_slot4_image_grey", 7},
    {Family::MarkGroup, "markgroup2_slot5_image", 8},
    {Family::MarkGroup, "markgroup2_slot5_image_grey", 9},
    {Family::MarkGroup, "markgroup2_slot6_image", 10},
    {Family::MarkGroup, "markgroup2_slot6_image_grey", 11},
    {Family::MarkGroup, "markgroup2_slot7_image", 12},
    {Family::MarkGroup, "markgroup2_slot7_image_grey", 13},
    {Family::MarkGroup, "markgroup2_slot8_image", 14},
    {Family::MarkGroup, "markgroup2_slot8_image_grey", 15},
    {Family::MarkGroup, "markgroup2_slot9_image", 16},
    {Family::MarkGroup, "markgroup2_slot9_image_grey", 17},
    {Family::MarkGroup, "markgroup2_slot10_image", 18},
    {Family::MarkGroup, "markgroup2_slot10_image_grey", 19},
    {Family::MarkGroup, "markgroup2_slot11_image", 20},
    {Family::MarkGroup, "markgroup2_slot11_image_grey", 21},
    {Family::MarkGroup, "markgroup2_slot12_image", 22},
    {Family::MarkGroup, "markgroup2_slot12_image_grey", 23},
    {Family::MarkGroup, "markgroup2_slot13_image", 24},
    {Family::MarkGroup, "markgroup2_slot13_image_grey", 25},
    {Family::MarkGroup, "markgroup2_slot14_image", 26},
    {Family::MarkGroup, "markgroup2_slot14_image_grey", 27},
    {Family::MarkGroup, "markgroup2_slot15_image", 28},
    {Family::MarkGroup, "markgroup2_slot15_image_grey", 29},
    {Family::MarkGroup, "markgroup2_slot16_image", 30},
    {Family::MarkGroup, "markgroup2_slot16_image_grey", 31},
    {Family::MarkGroup, "markgroup2_slot17_image", 32},
    {Family::MarkGroup, "markgroup2_slot17_image_grey", 33},
    {Family::MarkGroup, "markgroup2_slot18_image", 34},
    {Family::MarkGroup, "markgroup2_slot18_image_grey", 35},
    {Family::MarkGroup, "markgroup2_slot19_image", 36},
    {Family::MarkGroup, "markgroup2_slot19_image_grey", 37},
    {Family::MarkGroup, "markgroup2_slot20_image", 38},
    {Family::MarkGroup, "markgroup2_slot20_image_grey", 39},
    {Family::MarkGroup, "markgroup2_slot21_image", 40},
    {Family::MarkGroup, "markgroup2_slot21_image_grey", 41},
    {Family::MarkGroup, "markgroup2_slot22_image", 42},
    {Family::MarkGroup, "markgroup2_slot22_image_grey", 43},
    {Family::MarkGroup, "markgroup2_slot23_image", 44},
    {Family::MarkGroup, "markgroup2_slot23_image_grey", 45},
    {Family::MarkGroup, "markgroup2_slot24_image", 46},
    {Family::MarkGroup, "markgroup2_slot24_image_grey", 47},
    {Family::MarkGroup, "markgroup3_slot1_image", 48},
    {Family::MarkGroup, "markgroup3_slot1_image_grey", 49},
    {Family::MarkGroup, "markgroup3_slot2_image", 50},
    {Family::MarkGroup, "markgroup3_slot2_image_grey", 51},
    {Family::MarkGroup, "markgroup3_slot3_image", 52},
    {Family::MarkGroup, "markgroup3_slot3_image_grey", 53},
    {Family::MarkGroup, "markgroup3_slot4_image", 54},
    {Family::MarkGroup, "markgroup3_slot4_image_grey", 55},
    {Family::MarkGroup, "markgroup3_slot5_image", 56},
    {Family::MarkGroup, "markgroup3_slot5_image_grey", 57},
    {Family::MarkGroup, "markgroup3_slot6_image", 58},
    {Family::MarkGroup, "markgroup3_slot6_image_grey", 59},
    {Family::MarkGroup, "markgroup3_slot7_image", 60},
    {Family::MarkGroup, "markgroup3_slot7_image_grey", 61},
    {Family::MarkGroup, "markgroup3_slot8_image", 62},
    {Family::MarkGroup, "markgroup3_slot8_image_grey", 63},
    {Family::MarkGroup, "markgroup3_slot9_image", 20},
    {Family::MarkGroup, "markgroup3_slot9_image_grey", 21},
    {Family::MarkGroup, "markgroup3_slot10_image", 22},
    {Family::MarkGroup, "markgroup3_slot10_image_grey", 23},
    {Family::MarkGroup, "markgroup3_slot11_image", 16},
    {Family::MarkGroup, "markgroup3_slot11_image_grey", 17},
    {Family::MarkGroup, "markgroup3_slot12_image_grey", 19},
    {Family::MarkGroup, "markgroup3_slot13_image", 8},
    {Family::MarkGroup, "markgroup3_slot13_image_grey", 9},
    {Family::MarkGroup, "markgroup3_slot14_image", 24},
    {Family::MarkGroup, "markgroup3_slot14_image_grey", 25},
    {Family::MarkGroup, "markgroup3_slot15_image", 26},
    {Family::MarkGroup, "markgroup3_slot15_image_grey", 27},
    {Family::MarkGroup, "markgroup3_slot16_image", 28},
    {Family::MarkGroup, "markgroup3_slot16_image_grey", 29},
    {Family::MarkGroup, "markgroup3_slot17_image", 30},
    {Family::MarkGroup, "markgroup3_slot17_image_grey", 31},
    {Family::MarkGroup, "markgroup3_slot18_image", 32},
    {Family::MarkGroup, "markgroup3_slot18_image_grey", 33},
    {Family::MarkGroup, "markgroup3_slot19_image", 34},
    {Family::MarkGroup, "markgroup3_slot19_image_grey", 35},
    {Family::MarkGroup, "markgroup4_slot1_image", 64},
    {Family::MarkGroup, "markgroup4_slot1_image_grey", 65},
    {Family::MarkGroup, "markgroup4_slot2_image", 66},
    {Family::MarkGroup, "markgroup4_slot2_image_grey", 67},
    {Family::MarkGroup, "markgroup4_slot3_image", 68},
    {Family::MarkGroup, "markgroup4_slot3_image_grey", 69},
    {Family::MarkGroup, "markgroup4_slot4_image", 70},
    {Family::MarkGroup, "markgroup4_slot4_image_grey", 71},
    {Family::MenuItem, "leftMenu_activityStreamIcon", 72},
    {Family::MenuItem, "leftMenu_beamMeToIcon", 73},
    {Family::MenuItem, "leftMenu_beamMeToOfflineIcon", 74},
    {Family::MenuItem, "leftMenu_blockUserIcon", 75},
    {Family::MenuItem, "leftMenu_danceIcon", 76},
    {Family::MenuItem, "leftMenu_emoteIcon", 77},
    {Family::MenuItem, "leftMenu_flirtGameIcon", 78},
    {Family::MenuItem, "leftMenu_friendshipIcon", 79},
    {Family::MenuItem, "leftMenu_gamesIcon", 80},
    {Family::MenuItem, "leftMenu_interactionsIcon", 81},
    {Family::MenuItem, "leftMenu_kissIcon", 82},
    {Family::MenuItem, "leftMenu_makeGiftIcon", 83},
    {Family::MenuItem, "leftMenu_memoryGameIcon", 84},
    {Family::MenuItem, "leftMenu_noFriendshipIcon", 85},
    {Family::MenuItem, "leftMenu_openSettingsIcon", 86},
    {Family::MenuItem, "leftMenu_openShopIcon", 87},
    {Family::MenuItem, "leftMenu_penaltyGameIcon", 88},
    {Family::MenuItem, "leftMenu_playFourWinsIcon", 89},
    {Family::MenuItem, "leftMenu_playRockPaperScissorsIcon", 90},
    {Family::MenuItem, "leftMenu_privateChatIcon", 91},
    {Family::MenuItem, "leftMenu_throwCakeIcon", 92},
    {Family::MenuItem, "leftMenu_throwHighFiveIcon", 93},
    {Family::MenuItem, "leftMenu_throwKissIcon", 94},
    {Family::MenuItem, "leftMenu_throwPartyIcon", 95},
    {Family::MenuItem, "leftMenu_throwPillowIcon", 96},
    {Family::MenuItem, "leftMenu_throwRainIcon", 97},
    {Family::MenuItem, "leftMenu_throwRoseIcon", 98},
    {Family::MenuItem, "leftMenu_twinkleIcon", 99},
    {Family::MenuItem, "leftMenu_unblockUserIcon", 100},
    {Family::MenuItem, "leftMenu_visitRoomIcon", 101},
    {Family::MenuItem, "leftMenu_winkIcon", 102},
    {Family::MenuItem, "leftMenu_styleContestIcon", 103},
    {Family::MenuItem, "leftMenu_visitRoomIcon_grey", 104},
    {Family::MenuItem, "inviteToGroupIcon", 105},
    {Family::MenuItem, "visitGroupIcon", 105},
    {Family::Emote, "emote_angel_Icon", 106},
    {Family::Emote, "emote_angry_Icon", 107},
    {Family::Emote, "emote_devil_Icon", 108},
    {Family::Emote, "emote_inLove_Icon", 109},
    {Family::Emote, "emote_kiss_Icon", 82},
    {Family::Emote, "emote_lol_Icon", 110},
    {Family::Emote, "emote_party_Icon", 111},
    {Family::Emote, "emote_sad_Icon", 112},
    {Family::Emote, "emote_smirk_Icon", 113},
    {Family::Emote, "emote_tongue_Icon", 114},
    {Family::Emote, "emote_amazed_Icon", 115},
    {Family::Emote, "emote_flower_Icon", 116},
    {Family::Emote, "emote_happy_Icon", 117},
    {Family::Emote, "emote_kiss2_Icon", 118},
    {Family::Emote, "emote_scared_Icon", 119},
    {Family::Emote, "emote_thumbsup_Icon", 120},
    {Family::Emote, "emote_toomuchinformation_Icon", 121},
    {Family::Emote, "emote_cry_Icon", 122},
    {Family::Teaser, "teaser_contactImporter_Image", 123},
    {Family::Teaser, "teaser_facebook_Image", 124},
    {Family::Teaser, "teaser_wexa_Image", 125},
    {Family::Teaser, "teaser_jasp_Image", 126},
    {Family::Teaser, "teaser_perEmail_Image", 127},
    {Family::Teaser, "teaser_hanvolt_Image", 128},
    {Family::Teaser, "teaser_sorvat_Image", 129},
    {Family::Teaser, "teaser_native_Image", 130},
    {Family::GroupFrame, "group_frame_WOOD", 131},
    {Family::GroupFrame, "group_frame_BRONZE", 132},
    {Family::GroupFrame, "group_frame_SILVER", 133},
    {Family::GroupFrame, "group_frame_GOLD", 134},
    {Family::GroupFrame, "group_frame_PLATINUM", 135},
    {Family::GroupFrame, "group_frame_DIAMOND", 136},
    {Family::GroupFrame, "group_frame_MASTER", 137},
    {Family::Animation, "still", 76},
    {Family::Animation, "walk", 76},
    {Family::Animation, "sit", 76},
    {Family::Animation, "lie", 76},
    {Family::Animation, "dance", 76},
    {Family::Animation, "idle1", 76},
    {Family::Animation, "idle2", 76},
    {Family::Animation, "appear", 76},
    {Family::Animation, "wave", 102},
    {Family::Toolbar, "ToolbarIconSearch", 138},
    {Family::Toolbar, "ToolbarIconTasksBadgesAndHighscore", 139},
    {Family::Toolbar, "ToolbarIconEvent", 140},
    {Family::Toolbar, "ToolbarIconEventDisabled", 141},
    {Family::Toolbar, "ToolbarIconGroup", 142},
    {Family::Toolbar, "ToolbarIconGroupDisabled", 143},
    {Family::Toolbar, "ToolbarIconCart", 144},
    {Family::Toolbar, "ToolbarIconShop", 145},
    {Family::Toolbar, "ToolbarIconUserRoom", 146},
    {Family::Toolbar, "IconSettings35x35", 147},
    {Family::Toolbar, "Lautstaerke1", 148},
    {Family::Toolbar, "Lautstaerke3", 149},
    {Family::Toolbar, "NewsTitleLogo", 150},
    {Family::Toolbar, "ToolbarIconHighscore", 151},
    {Family::Toolbar, "ToolbarIconBadges", 152},
    {Family::Toolbar, "ToolbarIconUserTasks", 153},
    {Family::Toolbar, "ToolbarIconRoomShop", 154},
    {Family::Toolbar, "ToolbarIconWorldShop", 155},
    {Family::Toolbar, "ToolbarIconAvatarShop", 156},
    {Family::Toolbar, "ToolbarIconNotification", 157},
    {Family::Icon, "IconHelpNeededInRoom", 158},
    {Family::Icon, "FriendshipIcon", 159},
    {Family::Icon, "IconMegaphone24x24", 160},
    {Family::Icon, "NotificationIcon", 161},
    {Family::Icon, "EventIcon", 162},
    {Family::Icon, "GroupFeature_Icon_24x24", 163},
    {Family::Icon, "BuddyIcon", 164},
    {Family::Icon, "BubbleGeneric", 165},
    {Family::Toolbar, "YouTubeToolbarIconActive", 166},
    {Family::Toolbar, "ToolbarIconRoomChooser", 167},
};

// Taken from the table itself, which has 168 rows with indices 0 to 167. It sizes both the pointer
// array and the index sequence, so a row appended to kPictures gets its class without further
// edits.
constexpr std::size_t kPictureCount = std::size(kPictures);

// One class per picture.
template <std::size_t N>
class Picture final : public CataloguePicture {
public:
    // All drawing is done by the base constructor; the template only feeds it row N. Picture<138>,
    // for example, passes 40, 40, 0x2E86DE and 0, which gives a blue 40 by 40 badge with a white
    // circle.
    Picture() : CataloguePicture(kPictures[N].width, kPictures[N].height, kPictures[N].color, kPictures[N].glyph) {}
    static const ClassInfo& classInfoStatic() {
        // A function-local static, so each N has exactly one ClassInfo, built on first use and
        // kept at the same address until the program ends. That lets the catalogue and its callers
        // hold plain pointers to it without owning anything. Asking for the base's ClassInfo in
        // the initialiser makes sure that one is constructed first.
        static const ClassInfo info(
            {.qualifiedName = kPictures[N].className, .base = &CataloguePicture::classInfoStatic(), .factory = [] {
                 // Picture here means the current instantiation, so the factory of row N creates
                 // row N's picture. Each call makes and draws a new object; nothing is cached. The
                 // cast to Object gives all factories the same return type, while the shared
                 // pointer still destroys the full Picture.
                 return std::static_pointer_cast<Object>(std::make_shared<Picture>());
             }});
        return info;
    }
    // Makes an object report its own row's class even when it is held through a CataloguePicture
    // or Object pointer; the static function alone could not be reached that way.
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// Expands the index pack into one classInfoStatic call per picture. The braces keep the pack's
// order, so element i belongs to kPictures[i], and the indices in kKeys depend on that. The pack
// must hold 0 to kPictureCount - 1: a shorter one would leave null pointers at the end of the
// array, a longer one would not compile.
template <std::size_t... N>
std::array<const ClassInfo*, kPictureCount> pictureClasses(std::index_sequence<N...>) {
    // Calling the functions here builds all ClassInfo objects at once, but creates no picture, as
    // the factories are only stored.
    return {&Picture<N>::classInfoStatic()...};
}

// The single access point to the class array, shared by registration and the key catalogue so that
// both hand out the same ClassInfo for a picture.
const std::array<const ClassInfo*, kPictureCount>& pictures() {
    // Filled on the first call rather than at program start, so it also works when the caller is
    // itself a static initialiser in another source file. Later calls return the same array.
    static const auto all = pictureClasses(std::make_index_sequence<kPictureCount>());
    return all;
}

}  // namespace

// --- CataloguePicture

CataloguePicture::CataloguePicture(double w, double h, uint32_t color, int glyph) : color_(color) {
    Graphics& g = graphics();
    g.beginFill(color);
    // The corner value is a quarter of the shorter side, so small and large badges look alike: 4
    // for a 16 by 16 mark, 18 for a 74 by 72 teaser and 7.5 for the 50 by 30 logo.
    g.drawRoundRect(0, 0, w, h, std::min(w, h) / 4);
    g.endFill();
    // The mark is centred and reaches r from the centre in each direction. Using the shorter side
    // keeps it inside a badge that is not square: 50 by 30 gives the centre 25, 15 and r = 8.4, so
    // the mark spans 6.6 to 23.4 vertically. At 40 by 40, r is 11.2, which leaves a margin of 8.8
    // on each side.
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.28;
    // Opens a second fill for the mark. Each case below only adds outlines to it, and the endFill
    // after the switch closes it for all of them, so a new case must not end the fill itself.
    g.beginFill(0xFFFFFF);
    switch (glyph) {
        case 0:
            g.drawCircle(cx, cy, r);
            break;
        // A diamond: top, right, bottom, left and back to the top. For a 16 by 16 badge r is 4.48,
        // so the corners are 8, 3.52, then 12.48, 8, then 8, 12.48 and 3.52, 8. The last line
        // returns to the start so that the outline is closed explicitly.
        case 1:
            g.moveTo(cx, cy - r);
            g.lineTo(cx + r, cy);
            g.lineTo(cx, cy + r);
            g.lineTo(cx - r, cy);
            g.lineTo(cx, cy - r);
            break;
        // A plus sign made of a horizontal and a vertical bar, each 2r long and a third of that
        // thick. Starting r / 3 before the centre puts the bar's middle on it: with r = 11.2 the
        // horizontal bar is 22.4 wide and about 7.5 high.
        case 2:
            g.drawRect(cx - r, cy - r / 3, 2 * r, 2 * r / 3);
            g.drawRect(cx - r / 3, cy - r, 2 * r / 3, 2 * r);
            break;
        // A triangle pointing up, with its tip r above the centre and its base, 2r wide, r below
        // it. As in the diamond, the path ends where it began.
        case 3:
            g.moveTo(cx, cy - r);
            g.lineTo(cx + r, cy + r);
            g.lineTo(cx - r, cy + r);
            g.lineTo(cx, cy - r);
            break;
        // A square with sides of 2r. This is glyph 4 of the table, and any value outside 0 to 3
        // draws it too, so a wrong number still shows a mark instead of a bare badge.
        default:
            g.drawRect(cx - r, cy - r, 2 * r, 2 * r);
            break;
    }
    g.endFill();
}

// Makes the pictures available by class name through the given registry. It passes on the
// ClassInfo objects from pictures(), which live until the program ends, so the registry may refer
// to them for that long.
void registerCataloguePictures(platform::ClassRegistry& classes) {
    // A name that is already present is left alone, so the function can run more than once on the
    // same registry, and a class registered earlier under that name keeps its place. The key
    // catalogue is not affected by this: its lookups still give the ClassInfo from this array.
    for (const ClassInfo* info : pictures())
        if (!classes.findClass(info->qualifiedName())) classes.registerClass(*info);
}

// --- MarkgroupAssets

const MarkgroupAssets& MarkgroupAssets::instance() {
    static const MarkgroupAssets catalogue;
    return catalogue;
}

// Sorts the rows of kKeys into one map per family, replacing each index by the ClassInfo pointer
// at that position. It needs no registry, so keys can be resolved before or without
// registerCataloguePictures. Since it calls pictures(), that array is complete before the
// catalogue is, and is destroyed after it at program exit.
MarkgroupAssets::MarkgroupAssets() {
    for (const KeySpec& k : kKeys) {
        // The lambda is called on the spot, because a reference has to be bound when it is
        // declared and cannot be assigned from inside a switch. Its return type is spelled out as
        // Map&; with a deduced type it would return a copy, and the entries would go into a
        // temporary.
        Map& map = [&]() -> Map& {
            switch (k.family) {
                case Family::MarkGroup:
                    return markGroups_;
                case Family::Emote:
                    return emotes_;
                case Family::MenuItem:
                    return menuItems_;
                case Family::Teaser:
                    return teasers_;
                case Family::GroupFrame:
                    return groupFrames_;
                case Family::Toolbar:
                    return toolbarIcons_;
                case Family::Icon:
                    return icons_;
                // Leaves the switch for the return below it. There is no default case, so a
                // compiler that warns about unhandled enumerators can point out a family added
                // later; the final return also gives every path of the lambda a result.
                case Family::Animation:
                    break;
            }
            return animations_;
        }();
        // The text is copied into the map's key, while the value is a non-owning pointer. As an
        // example, the row for "wave" stores the ClassInfo of Picture<102> in animations_. A
        // standard map's emplace does not overwrite, so if a key appeared twice in one family, the
        // earlier row would win.
        map.emplace(k.key, pictures()[k.picture]);
    }
}

// The lookup behind the families: the caller chooses the map, and a key that belongs to another
// family is simply not found. The result is null for an unknown or empty key, so it has to be
// checked before use. A non-null result stays valid until program exit and must not be deleted.
const ClassInfo* MarkgroupAssets::find(const Map& map, std::string_view key) {
    // The view is copied into a string because the map is searched by its own key type. The copy
    // also takes exactly the view's length, so the key passed in need not end with a null
    // character.
    auto it = map.find(std::string(key));
    return it == map.end() ? nullptr : it->second;
}

}  // namespace kalvo
