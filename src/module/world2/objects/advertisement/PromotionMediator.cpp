/*
 * Fetches the promotions, keeps those for this client's target in ascending order, and puts them
 * into a modal dialog. initialize() must run first: it creates the dialog and the room change
 * counter and starts the fetch. The answer reaches fetchResult() or fetchFault(), and
 * promotionsReady_ tells the rest of the code whether the entries can be used. changeRoom() and
 * setGalleryMode() both lead to requestShowing(), which postpones a request that comes before the
 * answer. A finished fetch that leaves no entries ends in the deletion of the context, while a
 * failed one only hides the toolbar icon.
 */
#include "module/world2/objects/advertisement/PromotionMediator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/rpc/ServiceAnswers.h"
#include "core/utils/TimeUtils.h"
#include "domain/Log.gen.h"
#include "domain/WorldServices.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/Services.gen.h"
#include "module/world2/World2.texts.h"
#include "module/world2/objects/advertisement/PromotionConfig.h"
#include "module/world2/objects/advertisement/PromotionUI.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/UIComponent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"
#include "uikit/view/toolbar/IToolBar.h"

namespace kalvo {

namespace {

constexpr int64_t kDayMs = 86400000;

// Null when there is no user context or no user in it, so callers check before they read the
// profile.
std::shared_ptr<IUserData> authUser() {
    auto user = Contexts::available(contexts::User);
    return user ? user->as<IUserHost>().authUser() : nullptr;
}

Text languageNow() {
    auto resources = Contexts::available(contexts::ResourceManager);
    return resources ? resources->as<IKalvoResourceManager>().currentLanguage() : Text();
}

// Sorts by order, ascending; promotions without a numeric order go last, in their place.
void sortByOrder(std::vector<std::shared_ptr<Promotion>>& list) {
    // NaN compares false with every number, which would break the strict weak ordering
    // std::stable_sort requires. As infinity it sorts cleanly: orders 2, NaN, 1 become 1, 2, NaN.
    auto key = [](const std::shared_ptr<Promotion>& p) {
        return std::isnan(p->order()) ? std::numeric_limits<double>::infinity() : p->order();
    };
    std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
}

// Only real numbers match: a text "3" in the collection does not count as 3.
bool containsNumber(const Value& collection, int32_t number) {
    for (const Value& v : worldservices::answerItems(collection))
        if (v.isNumber() && toNumber(v) == number) return true;
    return false;
}

}  // namespace

// The null text set for the editor turns the filter in isForTarget() off. With none of the
// switches on, the client counts as "web".
PromotionMediator::PromotionMediator() {
    // The first switch that is on decides; the editor sees every promotion.
    if (features::on(features::editor))
        promotionTarget_ = Text();
    else if (features::on(features::desktop))
        promotionTarget_ = Text("desktop");
    else if (features::on(features::mobile))
        promotionTarget_ = Text("mobile");
    else
        promotionTarget_ = Text("web");
}

PromotionMediator::~PromotionMediator() = default;

void PromotionMediator::initialize() {
    disposed_ = false;
    dialog_ = std::make_shared<PromotionUI>();
    viewComponent_ = Value(std::static_pointer_cast<Object>(dialog_));
    auto user = authUser();
    auto profile = user ? user->profile() : nullptr;
    // Set before the bus registration below, because changeRoom() uses config_ without a null
    // check. A missing profile counts as 0 sessions and gives the longest wait, 5 room changes.
    config_ = PromotionConfig::generateConfig(profile ? profile->sessionCount() : 0);
    promotionsReady_ = false;
    if (auto bus = Contexts::available(contexts::WorldBus))
        bus->as<IBus>().registerInterest(Text("changeRoom"), facade()->getContext());
    fetch();
    // Remembered so that localeChanged() can tell a real change of language from a repeated event.
    currentLanguage_ = languageNow();
    localeChange_ = texts::resources().addEventListener(Text(platform::ResourceManager::CHANGE),
                                                        weakly(&PromotionMediator::localeChanged));
}

// disposed_ is set first: fetch answers and room changes that still arrive are then dropped, which
// matters because config_ is null from here on.
void PromotionMediator::dispose() {
    disposed_ = true;
    if (auto bus = Contexts::available(contexts::WorldBus); bus && facade())
        bus->as<IBus>().unregisterInterest(Text("changeRoom"), facade()->getContext());
    localeChange_.reset();
    dialogClose_.reset();
    config_.reset();
    promotionEntries_.clear();
    promotionsForClientTime_.clear();
}

// Clearing promotionsReady_ makes a showing requested during the fetch wait for the answer.
// Without a profile service the fault path runs at once, with a null fault.
void PromotionMediator::fetch() {
    promotionsReady_ = false;
    auto profiles = remote<ProfileService>();
    if (!profiles) {
        fetchFault(Value());
        return;
    }
    profiles->getPromotions(responder(&PromotionMediator::promotionsAnswered, &PromotionMediator::promotionsFailed));
}

void PromotionMediator::promotionsAnswered(const Value& answer) {
    if (!disposed_) fetchResult(answer);
}

void PromotionMediator::promotionsFailed(const Value& fault) {
    if (!disposed_) fetchFault(fault);
}

// A missing target, a missing visibility and an empty visibility all mean no restriction.
// Otherwise one listed name must equal the target exactly, including case.
bool PromotionMediator::isForTarget(const Promotion& promotion, const Text& target) {
    if (target.isNull() || target.empty()) return true;
    const Value& visibility = promotion.visibility();
    if (visibility.isNullish()) return true;
    if (visibility.isText()) {
        // A text names the targets separated by commas or blanks.
        const std::string text = coerceText(visibility).str();
        if (text.empty()) return true;
        // Walks "web, mobile" as "web" (0 to 3), an empty piece between comma and blank (4 to 4),
        // then "mobile" (5 to 11). Empty pieces never match, since the target is not empty here.
        // Whole pieces are compared, so "mob" does not match "mobile".
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find_first_of(", ", at);
            if (end == std::string::npos) end = text.size();
            if (text.compare(at, end - at, target.view()) == 0) return true;
            at = end + 1;
        }
        return false;
    }
    const ValueList targets = worldservices::answerItems(visibility);
    if (targets.empty()) return true;
    return std::any_of(targets.begin(), targets.end(), [&](const Value& v) { return coerceText(v) == target; });
}

// Replaces the former entries as a whole. Items that are not promotions are skipped.
void PromotionMediator::fetchResult(const Value& answer) {
    promotionsReady_ = true;
    promotionEntries_.clear();
    for (const Value& item : worldservices::answerItems(answer)) {
        auto promotion = item.as<Promotion>();
        if (promotion && isForTarget(*promotion, promotionTarget_)) promotionEntries_.push_back(promotion);
    }
    sortByOrder(promotionEntries_);
    if (openModalWhenPromotionsReceived_) {
        // Cleared before the call so that one postponed request opens the dialog once, and not
        // again after the next fetch.
        openModalWhenPromotionsReceived_ = false;
        requestShowing();
    }
}

// Reports the failure to the log service and hides the icon. promotionsReady_ stays false, so
// changeRoom() does not take the missing entries for an empty offer and keeps the context. A
// request made meanwhile stays pending until a later fetch succeeds.
void PromotionMediator::fetchFault(const Value& fault) {
    auto record = std::make_shared<LogMessage>();
    record->setShortMessage(Text("Error calling ProfileService.getPromotions()"));
    auto user = authUser();
    std::string message =
        "Error calling ProfileService.getPromotions() for user: " + std::to_string(user ? user->profileId() : 0);
    const Text& version = Mapping::getInstance().runtimeVersion;
    // The version line is added only when a runtime version has really been set.
    if (!version.isNull() && !version.empty() && version != "unset") message += "\n" + version.str();
    std::string faultText = "null";
    if (auto event = fault.as<FaultEvent>(); event && event->fault)
        faultText = "[FaultEvent fault=" + event->fault->faultCode.str() + " " + event->fault->faultString.str() + "]";
    else if (!fault.isNullish())
        faultText = platform::toDisplayText(fault).str();
    message += "\nfault: " + faultText;
    record->setMessage(Text(message));
    record->setFaultCode(Text(FAULT_CODE));
    record->setLogSeverity(LogSeverity::Error);
    if (auto email = remote<EmailService>()) email->log(std::make_shared<FireAndForgetResponder>(), record);
    setPromotionIconVisible(false);
}

void PromotionMediator::localeChanged() {
    if (disposed_) return;
    const Text language = languageNow();
    if (language == currentLanguage_) return;
    currentLanguage_ = language;
    fetch();
}

// Opening the gallery does not wait for room changes and leaves their count as it is. Passing
// false only changes the flag and closes nothing.
void PromotionMediator::setGalleryMode(bool value) {
    galleryMode_ = value;
    if (value) requestShowing();
}

// The room ids play no part, only the number of changes. With a limit of 5, the fifth change asks
// for a showing and the next count starts at 0, even if that request then shows nothing or is
// postponed.
void PromotionMediator::changeRoom(Text, Text) {
    if (disposed_) return;
    if (promotionsReady_ && promotionEntries_.empty()) {
        deleteOwnContext();
        return;
    }
    config_->changeRoom();
    if (config_->canOpen()) {
        config_->reset();
        requestShowing();
    }
}

// A promotion without a time configuration is in no window.
bool PromotionMediator::isInTimeWindow(Promotion& promotion, int32_t hour, int32_t minute, int32_t weekday) {
    auto config = promotion.timeConfig();
    if (!config) return false;
    // A window that ends at midnight reaches the end of the day.
    if (config->stopHour() == 0) config->setStopHour(24);
    // Both ends are inclusive to the minute: a window from 9:30 to 17:00 holds 9:30 and 17:00 but
    // not 9:29 or 17:01. With a stop hour of 0 left as it is, 23:15 would fail the second test; as
    // 24 it passes.
    const bool started = config->startHour() < hour || (config->startHour() == hour && config->startMinute() <= minute);
    const bool notStopped = config->stopHour() > hour || (config->stopHour() == hour && config->stopMinute() >= minute);
    return started && notStopped && containsNumber(config->activeWeekdays(), weekday);
}

void PromotionMediator::buildListForClientTime() {
    const double now = TimeUtils::currentTime()->time();
    const int64_t ms = static_cast<int64_t>(std::floor(now));
    // Rounds down for times before 1970 too, where plain integer division would round towards
    // zero. For ms = -1 this gives day -1 and 86399999 ms into it, which is 23:59.
    const int64_t days = ms >= 0 ? ms / kDayMs : (ms - kDayMs + 1) / kDayMs;
    const int64_t ofDay = ms - days * kDayMs;
    // For example, 34200000 ms into the day is hour 9, and the remaining 1800000 ms are minute 30.
    const auto hour = static_cast<int32_t>(ofDay / 3600000);
    const auto minute = static_cast<int32_t>(ofDay % 3600000 / 60000);
    // 1 January 1970 was a Thursday; Sunday, 0 on the clock, counts as 7.
    int32_t weekday = static_cast<int32_t>(((days + 4) % 7 + 7) % 7);
    // Day 3 after the epoch gives (3 + 4) % 7 = 0, a Sunday, and becomes 7 to match the numbering
    // of activeWeekdays.
    if (weekday == 0) weekday = 7;
    promotionsForClientTime_.clear();
    for (const auto& promotion : promotionEntries_)
        if (isInTimeWindow(*promotion, hour, minute, weekday)) promotionsForClientTime_.push_back(promotion);
    sortByOrder(promotionsForClientTime_);
    // The old index could lie beyond the end of the new list.
    promotionIndex_ = 0;
    listForClientTimeBuilt_ = true;
}

// The order of the checks matters: an empty list means "nothing offered" only once the answer is
// there, so the readiness check comes before the one that deletes the context.
void PromotionMediator::requestShowing() {
    if (disposed_) return;
    if (!promotionsReady_) {
        openModalWhenPromotionsReceived_ = true;
        return;
    }
    if (promotionEntries_.empty()) {
        setPromotionIconVisible(false);
        deleteOwnContext();
        return;
    }
    setPromotionIconVisible(true);
    if (!listForClientTimeBuilt_) buildListForClientTime();
    // Stays null in gallery mode and when no promotion fits the time. Only a single promotion is
    // tracked as displayed, not a gallery opening.
    std::shared_ptr<Promotion> taken;
    if (!galleryMode_ && !promotionsForClientTime_.empty()) {
        taken = promotionsForClientTime_[promotionIndex_];
        if (auto analytics = Contexts::available(contexts::Analytics))
            analytics->as<IAnalytics>().trackPage(
                Text(std::string(TRACK_PREFIX) + platform::toDisplayText(taken->id()).str() + "/Display"));
    }
    // Without a fitting promotion nothing opens, except the gallery, which opens even with an
    // empty list.
    if (!taken && !galleryMode_) return;
    ValueList list;
    for (const auto& p : promotionsForClientTime_) list.push_back(Value(std::static_pointer_cast<Object>(p)));
    dialog_->setGalleryMode(galleryMode_);
    dialog_->setPromotionList(makeArray(std::move(list)));
    dialog_->setPromotionOpenIndex(promotionIndex_);
    dialog_->setPromotion(galleryMode_ ? nullptr : taken);
    dialogClose_ =
        dialog_->addEventListener(Text(platform::TitleWindow::CLOSE), weakly(&PromotionMediator::dialogClosed));
    if (auto gui = Contexts::available(contexts::GuiManager)) gui->as<IGuiManager>().addModalDialog(dialog_, true);
    // With three promotions the index runs 0, 1, 2, 0. The check prevents a modulo by zero when an
    // empty gallery was opened. A gallery opening moves the index on as well.
    if (!promotionsForClientTime_.empty())
        promotionIndex_ = (promotionIndex_ + 1) % static_cast<uint32_t>(promotionsForClientTime_.size());
}

// Gallery mode lasts for one opening: with the flag cleared, the next showing after room changes
// presents a single promotion again. The dialog object is kept for reuse.
void PromotionMediator::dialogClosed() {
    galleryMode_ = false;
    dialog_->setGalleryMode(false);
    dialogClose_.reset();
    if (auto gui = Contexts::available(contexts::GuiManager)) gui->as<IGuiManager>().removeModalDialog(dialog_);
}

// Does nothing when the GUI manager, the toolbar or the icon is not there. The layout flag follows
// the visibility so that a hidden icon takes up no room.
void PromotionMediator::setPromotionIconVisible(bool visible) {
    auto gui = Contexts::available(contexts::GuiManager);
    auto toolbar = gui ? gui->as<IGuiManager>().getToolbar() : nullptr;
    auto icon = toolbar ? toolbar->getPromotionIcon() : nullptr;
    if (!icon) return;
    icon->setVisible(visible);
    icon->setIncludeInLayout(visible);
}

void PromotionMediator::deleteOwnContext() {
    if (auto own = facade()) own->deleteContext();
}

}  // namespace kalvo
