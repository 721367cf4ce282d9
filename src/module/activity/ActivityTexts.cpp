#include "module/activity/ActivityTexts.h"

#include "module/activity/Activity.texts.h"
#include "texts/Shared.texts.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo {

namespace {

namespace alert = texts::alert;
namespace toolbar = texts::toolbar;

constexpr EnglishText kEnglish[] = {
    {alert::BUNDLE, alert::keys::StreamWindowTitle, "{0}'s Stream"},
    {alert::BUNDLE, alert::keys::streamFloodProtection,
     "You are writing too fast. Please wait a moment before you comment again."},
    {alert::BUNDLE, alert::keys::generalServerError, "Something went wrong. Please try again later."},
    {alert::BUNDLE, alert::keys::DeleteConfirmation, "This item will be deleted!"},
    {alert::BUNDLE, alert::keys::defaultHLOTitleHelpCompleted, "an item"},
    {alert::BUNDLE, alert::keys::EmotigramShopAcceptButton, "Choose"},
    {alert::BUNDLE, alert::keys::EmotigramShopCategory1, "Love and Friendship"},
    {alert::BUNDLE, alert::keys::activityStreamShowAll, "All"},
    {alert::BUNDLE, alert::keys::activityStreamShowComments, "Comments"},
    {alert::BUNDLE, alert::keys::activityStreamShowMore, "Show more"},
    {alert::BUNDLE, alert::keys::activityStreamPostComment, "Post"},
    {alert::BUNDLE, alert::keys::activityStreamEmotigram, "Emotigram"},
    {alert::BUNDLE, alert::keys::activityStreamPublish, "Publish"},
    {alert::BUNDLE, alert::keys::activityStreamDelete, "Delete"},
    {alert::BUNDLE, alert::keys::activityStreamSettings, "Settings"},
    {alert::BUNDLE, alert::keys::activityStreamPostFeedback, "Your comment has been posted."},
    {alert::BUNDLE, alert::keys::activityStreamSettingsTitle, "Who may see your stream"},
    {alert::BUNDLE, alert::keys::activityStreamPrivacy_EVERYBODY, "Everybody"},
    {alert::BUNDLE, alert::keys::activityStreamPrivacy_FRIENDS, "Friends"},
    {alert::BUNDLE, alert::keys::activityStreamPrivacy_NOBODY, "Nobody"},
    {toolbar::BUNDLE, toolbar::keys::generalCancelButtonLabel, "Cancel"},
    {toolbar::BUNDLE, toolbar::keys::generalOkayButtonLabel, "OK"},
};

}  // namespace

// Keys of the toolbar bundle, such as those for Cancel and OK, must go through the overload that
// names the bundle: here they would be looked up in alert, where the table has no row for them.
Text activityText(std::string_view key, Args params) {
    return localeText(alert::BUNDLE, key, params, kEnglish);
}

Text activityText(std::string_view bundle, std::string_view key, Args params) {
    return localeText(bundle, key, params, kEnglish);
}

}  // namespace kalvo
