/*
 * Loads ranking lists by category and period and publishes them through highscoreData, which also
 * holds the current selection and the loading flag. A load records the selection first, then
 * either publishes a stored reply that has not expired or asks the gaming service. Replies carry
 * the pair they were requested for and are matched against the selection on arrival, so the
 * selection must be set before a request goes out. An accepted reply is stored under its pair with
 * an expiry time worked out from the server's countdown.
 */
#include "module/highscore/HighscoreController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "domain/Shared.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "module/highscore/Highscore.texts.h"
#include "module/highscore/HighscoreProxy.h"
#include "module/highscore/HighscoreServerData.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

// This is 3,153,600,000 seconds, about 3.15e12 milliseconds, which fits easily in int64_t but not
// in a 32-bit integer.
constexpr double kMaxSeconds = 100.0 * 365 * 24 * 3600;

// The page name of a category; BOOST, DIMES and unknown categories have none.
std::string_view categoryPage(std::string_view category) {
    static constexpr std::pair<std::string_view, std::string_view> names[] = {{"FAME_POINTS", "FP"},
                                                                              {"HOME_VALUE", "HV"},
                                                                              {"LEVEL", "Level"},
                                                                              {"PRODUCT", "Product"},
                                                                              {"SOCIAL_POINTS", "SocialPoints"},
                                                                              {"PRESTIGE", "Prestige"}};
    for (const auto& [val, name] : names)
        if (val == category) return name;
    return {};
}

// An empty result marks an unknown period, which pagePath() and track() take to mean that there is
// nothing to track.
std::string_view periodSuffix(std::string_view period) {
    if (period == "DAILY") return "/daily/Display";
    if (period == "WEEKLY") return "/weekly/Display";
    if (period == "ALLTIME") return "/allTime/Display";
    return {};
}

std::shared_ptr<HighscoreRank> rankOf(const Value& v) {
    return v.as<HighscoreRank>();
}

// The entries of the reply's list, whether it came as an array or a collection; anything else that
// is not a rank is left out.
std::vector<std::shared_ptr<HighscoreRank>> ranksOf(const Value& list) {
    std::vector<std::shared_ptr<HighscoreRank>> out;
    // Points into storage owned by the list, so it is valid only while the caller's value lives,
    // which covers this call.
    const ValueList* items = nullptr;
    if (auto array = list.as<Array>())
        items = &array->items();
    else if (auto collection = list.as<platform::ArrayCollection>())
        items = &collection->items();
    if (!items) return out;
    out.reserve(items->size());
    for (const auto& item : *items)
        if (auto rank = rankOf(item)) out.push_back(std::move(rank));
    return out;
}

}  // namespace

HighscoreController::HighscoreController() = default;

HighscoreController::~HighscoreController() = default;

void HighscoreController::initialize() {
    // A proxy assigned beforehand is kept. If the lookup finds none of the right type,
    // highscoreData stays null and the load and refresh calls return without doing anything.
    if (!highscoreData && facade())
        highscoreData = std::dynamic_pointer_cast<HighscoreProxy>(facade()->retrieveProxy(Text(HighscoreProxy::NAME)));
}

// LEVEL with WEEKLY gives "/Client/highscore/Level/weekly/Display". Only the period can make the
// whole path empty; a category without a page name just leaves its part blank.
std::string HighscoreController::pagePath(std::string_view category, std::string_view period) {
    const std::string_view suffix = periodSuffix(period);
    if (suffix.empty()) return {};
    return "/Client/highscore/" + std::string(categoryPage(category)) + std::string(suffix);
}

// FAME_POINTS with DAILY becomes "FAME_POINTS_DAILY". The key is built from the values, so
// separate objects for the same pair share one cache entry.
std::string HighscoreController::keyOf(const HighscoreCategory& category, const HighscoreType& period) {
    return category.val().str() + "_" + period.val().str();
}

// Compares values, not pointers, because callers may create new category and period objects for
// each load. A true result also guarantees that highscoreData is set, which the reply handlers
// rely on.
bool HighscoreController::isSelected(const std::shared_ptr<HighscoreCategory>& category,
                                     const std::shared_ptr<HighscoreType>& period) const {
    if (!highscoreData || !category || !period) return false;
    const auto& current = highscoreData->currentCategory();
    const auto& currentPeriod = highscoreData->currentPeriod();
    return current && currentPeriod && current->val() == category->val() && currentPeriod->val() == period->val();
}

void HighscoreController::track(const HighscoreCategory& category, const HighscoreType& period) {
    const std::string path = pagePath(category.val().str(), period.val().str());
    if (path.empty()) return;
    if (auto analytics = available<IAnalytics>(contexts::Analytics)) analytics->trackPage(Text(path));
}

void HighscoreController::loadDataForCategoryAndPeriod(std::shared_ptr<HighscoreCategory> category,
                                                       std::shared_ptr<HighscoreType> period) {
    if (!highscoreData || !category || !period) return;
    highscoreData->setCurrentCategory(category);
    highscoreData->setCurrentPeriod(period);
    // Runs before the cache lookup, so a list shown from the cache is tracked too, whereas a
    // refresh is not.
    track(*category, *period);
    auto cached = loadedDataDictionary_.find(keyOf(*category, *period));
    // The comparison is strict: a list that expires at 1,060,000 ms is served at 1,059,999 and
    // fetched again at 1,060,000.
    if (cached != loadedDataDictionary_.end() && cached->second->timeForNextUpdate > loop().clock().nowMs()) {
        highscoreData->setActualData(cached->second);
        return;
    }
    request(category, period);
}

void HighscoreController::refreshCurrentlySelectedHighscore() {
    if (!highscoreData || !highscoreData->currentCategory() || !highscoreData->currentPeriod()) return;
    request(highscoreData->currentCategory(), highscoreData->currentPeriod());
}

void HighscoreController::request(const std::shared_ptr<HighscoreCategory>& category,
                                  const std::shared_ptr<HighscoreType>& period) {
    auto service = remote<GamingService>();
    // Returns before the loading flag is raised, since without a service no reply would come to
    // lower it.
    if (!service) return;
    highscoreData->setIsLoadingData(true);
    // The requested pair travels with the responder, so a late reply can be told apart.
    service->getHighscores(
        responder(&HighscoreController::highscoresArrived, &HighscoreController::highscoresFailed, category, period),
        category, period);
}

// A reply that is not an object still produces a stored and published result: an empty one with 0
// seconds, which is already expired at the next load.
void HighscoreController::highscoresArrived(const std::shared_ptr<HighscoreCategory>& category,
                                            const std::shared_ptr<HighscoreType>& period, const Value& answer) {
    // A reply for a list no longer selected is neither kept nor shown.
    if (!isSelected(category, period)) return;
    auto reply = platform::resultOf(answer).as<Object>();
    auto data = std::make_shared<HighscoreServerData>();
    double seconds = 0;
    if (reply) {
        data->userScoreEntry = rankOf(reply->get("ownRank"));
        data->previousUserScoreEntry = rankOf(reply->get("previousUserRank"));
        data->top500Entries = ranksOf(reply->get("top500"));
        // Fractions of a second are dropped. The finite check and the clamp must both come before
        // the cast to int64_t below, since converting NaN or an out-of-range double to an integer
        // is undefined behaviour.
        seconds = std::trunc(platform::toNumber(reply->get("secondsToNextUpdate")));
        // Missing or not a number counts as 0: such a list is never served from the cache.
        if (!std::isfinite(seconds)) seconds = 0;
        // A server value beyond any running time is held at a century, so the sum cannot overflow.
        seconds = std::clamp(seconds, -kMaxSeconds, kMaxSeconds);
    }
    // At a clock of 1,000,000 ms, a countdown of 90.7 seconds is cut to 90 and gives 1,090,000. A
    // negative countdown gives a time in the past, so the list is fetched again on its next load.
    data->timeForNextUpdate = loop().clock().nowMs() + static_cast<int64_t>(seconds) * 1000;
    loadedDataDictionary_[keyOf(*category, *period)] = data;
    // The data is set before the flag is lowered, so whoever reacts to the end of loading finds
    // the new list in place.
    highscoreData->setActualData(data);
    highscoreData->setIsLoadingData(false);
}

void HighscoreController::highscoresFailed(const std::shared_ptr<HighscoreCategory>& category,
                                           const std::shared_ptr<HighscoreType>& period, const Value&) {
    // The list stays as it was; the selected list is no longer loading, so the window does not spin
    // forever. The remote-call manager has reported the fault.
    if (isSelected(category, period)) highscoreData->setIsLoadingData(false);
}

}  // namespace kalvo
