#include "module/activity/ActivityTexts.h"

#include "uikit/view/controls/LocaleText.h"

namespace kalvo {

namespace {

constexpr EnglishText kEnglish[] = {
    {"alert", "StreamWindowTitle", "{0}'s Stream"},
    {"alert", "streamFloodProtection", "You are writing too fast. Please wait a moment before you comment again."},
    {"alert", "generalServerError", "Something went wrong. Please try again later."},
    {"alert", "DeleteConfirmation", "This item will be deleted!"},
    {"alert", "defaultHLOTitleHelpCompleted", "an item"},
    {"alert", "EmotigramShopAcceptButton", "Choose"},
    {"alert", "EmotigramShopCategory1", "Love and Friendship"},
    {"alert", "activityStreamShowAll", "All"},
    {"alert", "activityStreamShowComments", "Comments"},
    {"alert", "activityStreamShowMore", "Show more"},
    {"alert", "activityStreamPostComment", "Post"},
    {"alert", "activityStreamEmotigram", "Emotigram"},
    {"alert", "activityStreamPublish", "Publish"},
    {"alert", "activityStreamDelete", "Delete"},
    {"alert", "activityStreamSettings", "Settings"},
    {"alert", "activityStreamPostFeedback", "Your comment has been posted."},
    {"alert", "activityStreamSettingsTitle", "Who may see your stream"},
    {"alert", "activityStreamPrivacy_EVERYBODY", "Everybody"},
    {"alert", "activityStreamPrivacy_FRIENDS", "Friends"},
    {"alert", "activityStreamPrivacy_NOBODY", "Nobody"},
    {"toolbar", "generalCancelButtonLabel", "Cancel"},
    {"toolbar", "generalOkayButtonLabel", "OK"},
};

}  // namespace

Text activityText(std::string_view key, Args params) {
    return localeText("alert", key, params, kEnglish);
}

Text activityText(std::string_view bundle, std::string_view key, Args params) {
    return localeText(bundle, key, params, kEnglish);
}

}  // namespace kalvo
