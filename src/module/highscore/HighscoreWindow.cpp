/*
 * Shows one ranking list with its category and period tabs, a countdown to the next update and an
 * area for the signed-on user. Data comes in through the proxy's events: a property change runs
 * showList, a new list also runs handleActualDataChanged, and both lead to showOwnArea. A user
 * without an entry gets a placeholder row and a hint built from the own profile or inventory.
 * Clicks leave the model alone and go out as HighscoreSelectionEvent; the end of the countdown
 * goes out as REFRESH.
 */
#include "module/highscore/HighscoreWindow.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/profile/ProfileHost.h"
#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "module/highscore/Highscore.texts.h"
#include "module/highscore/HighscoreProxy.h"
#include "module/highscore/HighscoreRankItemRenderer.h"
#include "module/highscore/HighscoreSelectionEvent.h"
#include "module/highscore/HighscoreServerData.h"
#include "module/highscore/IHighscoreHost.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/containers/ScrollBar.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/List.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Pending.h"
#include "runtime/context/Contexts.h"
#include "uikit/model/TabConfig.h"
#include "uikit/view/controls/AmountText.h"
#include "uikit/view/controls/IconToggleButtonBar.h"
#include "uikit/view/controls/LocaleText.h"
#include "uikit/view/controls/ToggleButtonBarRemindingSelection.h"
#include "uikit/view/images/KitArt.h"

namespace kalvo {

namespace {

constexpr double PAD = 10, GAP = 6;

// The category tabs, in their order: text key, icon and category.
struct CategoryTab {
    const char* key;
    const char* icon;
    const char* category;
};
constexpr CategoryTab kCategoryTabs[] = {
    {"tabTitleFP", "com.kalvo.uikit.assets::HighscoreTabFamePoints", "FAME_POINTS"},
    {"tabTitleHV", "com.kalvo.uikit.assets::HighscoreTabHomeValue", "HOME_VALUE"},
    {"tabTitleBoost", "com.kalvo.uikit.assets::IconBooster24x24", "BOOST"},
    {"tabTitleLevel", "com.kalvo.uikit.assets::HighscoreTabLevel", "LEVEL"},
    {"tabTitleDimes", "com.kalvo.uikit.assets::DimesGreyIcon24x24", "DIMES"},
    {"tabTitleSocialPoints", "com.kalvo.uikit.assets::HighscoreTabSocialPoints", "SOCIAL_POINTS"},
};

struct PeriodTab {
    texts::TextRef<0> label;
    const char* period;
};
// The period names are compared with the model's in selectTabs, and "ALLTIME" also decides about
// hints and placeholder scores.
constexpr PeriodTab kPeriodTabs[] = {{texts::highscore::filterTitleDaily, "DAILY"},
                                     {texts::highscore::filterTitleWeekly, "WEEKLY"},
                                     {texts::highscore::filterTitleAllTime, "ALLTIME"}};

// The categories whose hint counts the gap to the list's last entry.
bool countsGap(std::string_view category) {
    return category == "BOOST" || category == "FAME_POINTS" || category == "HOME_VALUE" || category == "LEVEL" ||
           category == "PRODUCT" || category == "SOCIAL_POINTS";
}

}  // namespace

// Makes and fills the parts without adding them to the window; createChildren does that. The parts
// thus exist from the start, and setHost and setProxy may be called before the window is shown.
HighscoreWindow::HighscoreWindow()
    : tabConfigs_(std::make_shared<ArrayCollection>()),
      shownEntries_(std::make_shared<ArrayCollection>()),
      categoryBar_(std::make_shared<IconToggleButtonBar>()),
      timeBar_(std::make_shared<ToggleButtonBarRemindingSelection>()),
      timeBox_(std::make_shared<platform::HBox>()),
      timeCaption_(std::make_shared<platform::Label>()),
      timeLeft_(std::make_shared<platform::Label>()),
      list_(std::make_shared<platform::List>()),
      scrollBar_(std::make_shared<platform::ScrollBar>(platform::ScrollBarDirection::Vertical)),
      noDataHint_(std::make_shared<platform::Label>()),
      hintCanvas_(std::make_shared<platform::Canvas>()),
      hintLabel_(std::make_shared<platform::Label>()),
      previousUser_(std::make_shared<HighscoreRankItemAdditional>()),
      ownUser_(std::make_shared<HighscoreRankItemAdditional>()),
      loading_(std::make_shared<TickContainer>()) {
    setAutomationName(Text("HighscoreWindow"));
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setShowCloseButton(true);
    setShowMinimizeButton(false);
    setResizable(false);
    setLayout(platform::PanelLayout::Absolute);
    categoryBar_->setName(Text("categoryToggleButtonBar"));
    categoryBar_->setResourceBundleName(Text(texts::highscore::BUNDLE));
    categoryBar_->setShowLabelInButton(Text(IconToggleButtonBar::SHOW_ALL));
    for (const auto& tab : kCategoryTabs) {
        auto config = std::make_shared<TabConfig>(Text(tab.key));
        config->tabIcon = Value(Text(tab.icon));
        config->data = Value(Text(tab.category));
        tabConfigs_->addItem(Value(config));
    }
    categoryBar_->setTabConfigs(tabConfigs_);
    timeBar_->setName(Text("timeToggleButtonBar"));
    auto periods = std::make_shared<ArrayCollection>();
    for (const auto& tab : kPeriodTabs) {
        // The bar shows "label"; periodClicked and selectTabs read the period back from "type".
        auto item = makeObject();
        item->set(Text("label"), Value(tab.label()));
        item->set(Text("type"), Value(std::make_shared<HighscoreType>(Text(tab.period))));
        periods->addItem(Value(item));
    }
    timeBar_->setDataProvider(periods);
    timeBox_->setName(Text("timeToNextUpdateHBox"));
    timeCaption_->setName(Text("timeToNextUpdateLabelText"));
    timeCaption_->setText(texts::highscore::timerNextUpdate);
    timeLeft_->setName(Text("timeToNextUpdateLabelTime"));
    timeLeft_->setText(Text("---"));
    list_->setName(Text("mainHighscoreList"));
    list_->setRowHeight(HighscoreRankItemRenderer::ROW_HEIGHT);
    list_->setRowCount(static_cast<int>(ROWS_SHOWN));
    list_->setDataProvider(shownEntries_);
    scrollBar_->setName(Text("mainHighscoreListScrollBar"));
    noDataHint_->setName(Text("noDataHint"));
    noDataHint_->setText(texts::highscore::errorNoList);
    noDataHint_->setVisible(false);
    hintCanvas_->setName(Text("hintCanvas"));
    hintLabel_->setName(Text("hintLabel"));
    previousUser_->setName(Text("previousUser"));
    previousUser_->setStyle(Text("rankBackgroundColor"),
                            Value(static_cast<double>(HighscoreRankItemAdditional::PREVIOUS_COLOR)));
    previousUser_->setStyle(Text("rankBackgroundRollOverColor"),
                            Value(static_cast<double>(HighscoreRankItemAdditional::PREVIOUS_ROLL_OVER_COLOR)));
    previousUser_->setVisible(false);
    ownUser_->setName(Text("ownUser"));
    // No roll-over style here, so this row keeps its colour under the mouse, unlike the previous
    // user's.
    ownUser_->setStyle(Text("rankBackgroundColor"), Value(static_cast<double>(HighscoreRankItemRenderer::OWN_COLOR)));
    loading_->setName(Text("loadingIndicator"));
    loading_->setVisible(false);
}

HighscoreWindow::~HighscoreWindow() = default;

// Null when the host is gone or has no user.
std::shared_ptr<IUserData> HighscoreWindow::signedOnUser() const {
    auto host = host_.lock();
    return host ? host->ownUser() : nullptr;
}

void HighscoreWindow::setHost(std::weak_ptr<IHighscoreHost> host) {
    host_ = std::move(host);
    equipRows();
}

// The list's factory copies the model and host of this moment, so this has to run again whenever
// either changes, as setHost and setProxy do. The rows get weak pointers and don't keep the model
// or the host alive.
void HighscoreWindow::equipRows() {
    const std::weak_ptr<HighscoreProxy> model = proxy_;
    list_->setItemRenderer([model, host = host_] {
        auto row = std::make_shared<HighscoreRankItemRenderer>();
        row->setModel(model);
        row->setHost(host);
        return std::static_pointer_cast<platform::UIComponent>(row);
    });
    for (const auto& row : {previousUser_, ownUser_}) {
        row->setModel(model);
        row->setHost(host_);
    }
}

void HighscoreWindow::setProxy(std::shared_ptr<HighscoreProxy> proxy) {
    // Setting the same proxy again would otherwise add a second set of listeners.
    if (proxy == proxy_) return;
    // The old model's subscriptions go before the new model is stored, so its events no longer
    // reach the window.
    modelListening_.clear();
    proxy_ = std::move(proxy);
    const auto weak = platform::weakOf(this);
    equipRows();
    if (!proxy_) return;
    // Above the controls that show the list, so the placeholder is there before they are.
    modelListening_.push_back(proxy_->events().addEventListener(Text(HighscoreProxy::ACTUAL_DATA_CHANGED),
                                                                weakly(weak, &HighscoreWindow::handleActualDataChanged),
                                                                false, 100));
    // Runs for the loading flag, category and period as well, which keeps the loading indicator
    // and the hint up to date.
    modelListening_.push_back(proxy_->events().addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE),
                                                                weakly(weak, &HighscoreWindow::showList)));
    // A list that is already in the model raised its event before anyone listened here, so it is
    // taken over by hand.
    if (proxy_->actualData()) handleActualDataChanged();
}

void HighscoreWindow::createChildren() {
    KalvoWindow::createChildren();
    // A parent means the children were added by an earlier call; going on would add them and their
    // listeners twice.
    if (categoryBar_->parent()) return;
    addChild(categoryBar_);
    addChild(timeBar_);
    timeBox_->addChild(timeCaption_);
    timeBox_->addChild(timeLeft_);
    addChild(timeBox_);
    addChild(list_);
    addChild(scrollBar_);
    addChild(noDataHint_);
    hintCanvas_->addChild(hintLabel_);
    addChild(hintCanvas_);
    addChild(previousUser_);
    addChild(ownUser_);
    addChild(loading_);
    listenToParts();
    // A list that arrived before the window was first shown gets its placeholder and hint now,
    // with the signed-on user at hand.
    if (proxy_ && proxy_->actualData()) handleActualDataChanged();
}

// Called once, from createChildren. The handlers hold the window weakly, so they don't keep it
// alive through its own parts.
void HighscoreWindow::listenToParts() {
    const auto weak = platform::weakOf(this);
    listening_.push_back(categoryBar_->addEventListener(Text(platform::ToggleButtonBar::ITEM_CLICK),
                                                        weakly(weak, [](HighscoreWindow* self, platform::Event& e) {
                                                            if (auto* click = dynamic_cast<TabBarItemEvent*>(&e))
                                                                self->categoryClicked(click->index);
                                                        })));
    listening_.push_back(timeBar_->addEventListener(Text(platform::ToggleButtonBar::ITEM_CLICK),
                                                    weakly(weak, [](HighscoreWindow* self, platform::Event& e) {
                                                        if (auto* click = dynamic_cast<TabBarItemEvent*>(&e))
                                                            self->periodClicked(click->index);
                                                    })));
    // The target check leaves out events of other objects: the countdown starts and stops with the
    // window itself.
    listening_.push_back(addEventListener(Text(platform::Event::ADDED_TO_STAGE),
                                          weakly(weak, [](HighscoreWindow* self, platform::Event& e) {
                                              if (e.target() == self) self->initializeTimer();
                                          })));
    listening_.push_back(addEventListener(Text(platform::Event::REMOVED_FROM_STAGE),
                                          weakly(weak, [](HighscoreWindow* self, platform::Event& e) {
                                              if (e.target() == self) self->stopTimer();
                                          })));
    // List and scroll bar follow each other: scrolling either one sets the position of the other.
    listening_.push_back(
        scrollBar_->addEventListener(Text(platform::Event::SCROLL), weakly(weak, &HighscoreWindow::syncList)));
    listening_.push_back(
        list_->addEventListener(Text(platform::Event::SCROLL), weakly(weak, &HighscoreWindow::syncScrollBar)));
}

// Empty without a proxy or a selection. An empty category matches no tab.
std::string HighscoreWindow::currentCategory() const {
    const auto& category = proxy_ ? proxy_->currentCategory() : nullptr;
    return category ? category->val().str() : std::string();
}

// Empty without a proxy or a selection, which hintFor and the placeholder then treat as a period
// other than all-time.
std::string HighscoreWindow::currentPeriod() const {
    const auto& period = proxy_ ? proxy_->currentPeriod() : nullptr;
    return period ? period->val().str() : std::string();
}

// --- a new list

void HighscoreWindow::handleActualDataChanged() {
    auto data = proxy_ ? proxy_->actualData() : nullptr;
    // The placeholder is made before showList, which would otherwise show the one of the previous
    // list in the own row.
    if (data && !data->userScoreEntry) {
        generateOwnUserFakedHighscoreRank();
        // The amount for this category comes from the inventory and may arrive later;
        // commitProperties then makes the placeholder anew.
        if (currentCategory() == "PRODUCT") provideFIAmount();
    }
    showList();
    // After the controls have taken the new list: the tabs follow the model, the list scrolls to
    // the own entry.
    callLater(weakly(this, &HighscoreWindow::followList));
    // Off the stage the countdown waits for ADDED_TO_STAGE.
    if (onStage()) initializeTimer();
}

void HighscoreWindow::showList() {
    auto data = proxy_ ? proxy_->actualData() : nullptr;
    const bool loadingData = proxy_ && proxy_->isLoadingData();
    ValueList entries;
    if (data) {
        entries.reserve(data->top500Entries.size());
        for (const auto& entry : data->top500Entries) entries.emplace_back(entry);
    }
    // Compares entry by entry, with the length first so that std::equal stays within both lists.
    // An unchanged list keeps its data provider and with it the scroll position, for instance when
    // just the loading flag changed.
    const bool sameList = entries.size() == shownEntries_->length() &&
                          std::equal(entries.begin(), entries.end(), shownEntries_->items().begin(),
                                     [](const Value& a, const Value& b) { return strictEquals(a, b); });
    if (!sameList) {
        // A new list starts at its top; the own entry is scrolled to once the rows are made.
        shownEntries_ = std::make_shared<ArrayCollection>(std::move(entries));
        list_->setDataProvider(shownEntries_);
    }
    // An empty list while a call is outstanding isn't reported as missing yet.
    noDataHint_->setVisible(!loadingData && shownEntries_->length() == 0);
    loading_->setVisible(loadingData);
    syncScrollBar();
    showOwnArea();
}

// Fills the two slots below the list from the current data. It is called from several places, so
// it has to give the same result when nothing has changed.
void HighscoreWindow::showOwnArea() {
    auto data = proxy_ ? proxy_->actualData() : nullptr;
    const auto own = data ? data->userScoreEntry : nullptr;
    const auto& ownRow = own ? own : fakedHighscoreRank_;
    // Giving a row its present item again would clear its name and picture and look the profile up
    // once more.
    if (!strictEquals(ownUser_->data(), ownRow ? Value(ownRow) : Value()))
        ownUser_->setData(ownRow ? Value(ownRow) : Value());
    // The top slot: the previous user's entry beside an own entry, else the hint to a user
    // without one.
    const auto previous = data && own ? data->previousUserScoreEntry : nullptr;
    // The previous user's row and the hint share one place, so exactly one of them is visible.
    previousUser_->setVisible(previous != nullptr);
    if (previous && !strictEquals(previousUser_->data(), Value(previous))) previousUser_->setData(Value(previous));
    hintCanvas_->setVisible(!previous);
    Text hint("");
    if (data && !own) {
        const std::string category = currentCategory();
        // Stays unset for an empty list, and hintFor then has no hint for the all-time period.
        std::optional<double> last;
        if (!data->top500Entries.empty()) last = data->top500Entries.back()->score();
        const Hint h = hintFor(category, currentPeriod(), last, ownFigure(category));
        if (!h.key.empty()) {
            // A named local, because Args is given its address and findText reads through it.
            const Value amount(h.amount);
            // Null where the bundle has no such hint.
            hint = findText(texts::highscore::BUNDLE, h.key, h.amount.isNull() ? Args{} : Args(&amount, 1));
        }
    }
    hintLabel_->setText(hint);
}

// Picks the text key and amount for a user who isn't in the list. With "HOME_VALUE", a last score
// of 1200 and an own figure of 900, the gap is 300 and the key "userNotTop500_HOME_VALUE"; an own
// figure of 1300 gives -100 and the key "userWouldHaveBeentop500". Periods other than all-time get
// "userNotRanked" whatever the figures are. An empty key means no hint.
HighscoreWindow::Hint HighscoreWindow::hintFor(std::string_view category, std::string_view period,
                                               std::optional<double> lastScore, std::optional<double> ownFigure) {
    if (period != "ALLTIME") return {"userNotRanked", Text()};
    if (!lastScore) return {};
    double gap = 0;
    if (countsGap(category)) {
        // Not known yet (the inventory still loading): nothing to say.
        if (!ownFigure) return {};
        // Cut to a whole number, so a gap of 0.5 counts as none.
        gap = std::trunc(*lastScore - *ownFigure);
    }
    // Also taken by a category that countsGap leaves out, whose gap stays 0, and by a gap that is
    // not a number.
    if (!(gap > 0)) return {"userWouldHaveBeentop500", Text()};
    Text amount;
    if (category == "BOOST")
        amount = AmountText::amount("energy", gap);
    else if (category == "FAME_POINTS")
        amount = AmountText::famepoints(gap);
    else if (category == "SOCIAL_POINTS")
        amount = AmountText::socialpoints(gap);
    else
        amount = platform::toDisplayText(Value(gap));
    // The category name is part of the text key, so a category added to countsGap needs a text of
    // that name in the bundle.
    return {"userNotTop500_" + std::string(category), amount};
}

// The signed-on user's current value in a category, or nothing when it isn't known: no user or
// profile, a level still loading, or a category without a figure.
std::optional<double> HighscoreWindow::ownFigure(std::string_view category) const {
    // A negative fiAmount_ means that no amount has been read yet; 0 is a real amount.
    if (category == "PRODUCT") return fiAmount_ < 0 ? std::nullopt : std::optional<double>(fiAmount_);
    auto user = signedOnUser();
    auto profile = user ? user->profile() : nullptr;
    if (!profile) return std::nullopt;
    if (category == "FAME_POINTS") return profile->famePoints();
    if (category == "HOME_VALUE") return profile->homeValue();
    if (category == "BOOST") return profile->energy();
    if (category == "DIMES") return profile->dimes();
    if (category == "SOCIAL_POINTS") return profile->socialPoints();
    if (category == "LEVEL") {
        // The level of the own compact profile; unknown while it is loading.
        auto host = ProfileHost::getInstance();
        if (!host) return std::nullopt;
        // A pending profile gives the empty fallback instead of an exception, so the hint is
        // simply left out for now.
        return readOr(
            [&]() -> std::optional<double> {
                auto base = host->getBaseProfileInfo(user->profileId(), true);
                return base ? std::optional<double>(base->level()) : std::nullopt;
            },
            std::optional<double>());
    }
    return std::nullopt;
}

// Stands in for the own entry that the list lacks. Rank -1 makes the row show "---" without a
// medal, and profile id 0, when nobody is signed on, keeps it from looking up a profile.
void HighscoreWindow::generateOwnUserFakedHighscoreRank() {
    auto user = signedOnUser();
    auto rank = std::make_shared<HighscoreRank>();
    rank->setRank(-1);
    rank->setProfileId(user ? user->profileId() : 0);
    if (currentPeriod() != "ALLTIME") {
        // Outside the all-time lists the marker makes the row show "---" as its score.
        rank->setScore(HighscoreRankItemRenderer::NO_SCORE);
    } else if (const auto figure = ownFigure(currentCategory())) {
        rank->setScore(*figure);
    }
    // A new object takes the old one's place each time, so the comparison in showOwnArea sees a
    // change and the row is filled again.
    fakedHighscoreRank_ = std::move(rank);
    showOwnArea();
}

// Just clears the flag, which lets a later provideFIAmount ask for the inventory again; nothing is
// retried from here.
void HighscoreWindow::inventoryFailed() {
    waitingForInventory_ = false;
}

// The flag is cleared before reading, so that provideFIAmount can start another load should the
// inventory still not be there.
void HighscoreWindow::inventoryArrived() {
    waitingForInventory_ = false;
    provideFIAmount();
}

// The bar's position may lie between two rows; 3.6 scrolls the list to row 4.
void HighscoreWindow::syncList() {
    list_->setVerticalScrollPosition(static_cast<int>(std::lround(scrollBar_->scrollPosition())));
}

// Runs later than the change of data, by way of callLater, so it reads the model again instead of
// relying on what it held then.
void HighscoreWindow::followList() {
    selectTabs();
    scrollToPosition();
}

// Reads the own amount for the "PRODUCT" category in up to two waits: for the inventory to load,
// then for the amount itself. A changed amount is stored and handed to commitProperties, which
// refreshes the own area and calls back here.
void HighscoreWindow::provideFIAmount() {
    auto host = host_.lock();
    if (!host) return;
    auto inventory = host->functionalItemInventory();
    if (!inventory) {
        // One load at a time: further calls while it runs are answered by inventoryArrived.
        if (waitingForInventory_) return;
        // Set before the call, so that a callback that runs straight away can clear it; set
        // afterwards, it would stay on and block later loads.
        waitingForInventory_ = true;
        // Not loaded: the next look at the amount asks for it again.
        host->loadFunctionalItemInventory(weakly(this, &HighscoreWindow::inventoryArrived),
                                          weakly(this, &HighscoreWindow::inventoryFailed));
        return;
    }
    const Text sku = texts::highscore::fiProductSku();
    uint32_t amount = 0;
    const auto weak = platform::weakOf(this);
    // False while the amount is pending; this method then runs again as a whole once it can be
    // read.
    const bool read = readOrRetry([&] { amount = inventory->getFunctionalItemAmount(sku); },
                                  weakly(weak, &HighscoreWindow::provideFIAmount));
    // Compared as signed 64 bits, so that no amount can equal a negative fiAmount_, which stands
    // for not known. An unchanged amount stops here, which ends the round trip through
    // commitProperties.
    if (!read || static_cast<int64_t>(amount) == fiAmount_) return;
    fiAmount_ = amount;
    fiAmountChanged_ = true;
    invalidateProperties();
}

void HighscoreWindow::commitProperties() {
    KalvoWindow::commitProperties();
    if (!fiAmountChanged_) return;
    fiAmountChanged_ = false;
    auto data = proxy_ ? proxy_->actualData() : nullptr;
    // The placeholder holds a copy of the figure, so a new amount needs a new placeholder.
    if (data && !data->userScoreEntry) generateOwnUserFakedHighscoreRank();
    showOwnArea();
    // An equal amount ends the chain.
    if (currentCategory() == "PRODUCT") provideFIAmount();
}

// Brings both bars in line with the model, which may have been changed by something other than a
// click. An index is set just when it differs, and a value without a tab, such as the category
// "PRODUCT", leaves the bar's selection as it is.
void HighscoreWindow::selectTabs() {
    const std::string category = currentCategory();
    for (std::size_t i = 0; i < tabConfigs_->length(); ++i) {
        auto tab = tabConfigs_->getItemAt(i).as<TabConfig>();
        if (!tab || tab->data.asText().str() != category) continue;
        if (categoryBar_->selectedIndex() != static_cast<int>(i)) categoryBar_->setSelectedIndex(static_cast<int>(i));
        break;
    }
    const std::string period = currentPeriod();
    const auto& periods = timeBar_->dataProvider();
    for (std::size_t i = 0; periods && i < periods->length(); ++i) {
        auto item = periods->getItemAt(i).as<Object>();
        auto type = item ? item->get("type").as<HighscoreType>() : nullptr;
        if (!type || type->val().str() != period) continue;
        if (timeBar_->selectedIndex() != static_cast<int>(i)) timeBar_->setSelectedIndex(static_cast<int>(i));
        break;
    }
}

// Does nothing without a signed-on user or an own entry, or when that entry's rank is beyond 500
// and so not among the rows.
void HighscoreWindow::scrollToPosition() {
    auto data = proxy_ ? proxy_->actualData() : nullptr;
    auto user = signedOnUser();
    if (!data || data->top500Entries.empty() || !data->userScoreEntry || data->userScoreEntry->rank() >= 501 || !user)
        return;
    const auto& entries = data->top500Entries;
    // Searched by profile id, so the index is the entry's real place in the list rather than one
    // worked out from its rank.
    const auto own = std::find_if(entries.begin(), entries.end(),
                                  [&](const auto& entry) { return entry && entry->profileId() == user->profileId(); });
    if (own == entries.end()) return;
    list_->scrollToIndex(static_cast<int>(own - entries.begin()));
    // Sets the bar directly instead of counting on a scroll event from the list.
    syncScrollBar();
}

// The range runs from 0 to the list's last position, with ROWS_SHOWN as the page. It is set before
// the position, which has to lie within it.
void HighscoreWindow::syncScrollBar() {
    const double max = list_->maxVerticalScrollPosition();
    scrollBar_->setScrollProperties(ROWS_SHOWN, 0, max);
    scrollBar_->setScrollPosition(list_->verticalScrollPosition());
}

// --- tabs

void HighscoreWindow::categoryClicked(int index) {
    // The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
    auto tab = index >= 0 && static_cast<std::size_t>(index) < tabConfigs_->length()
                   ? tabConfigs_->getItemAt(static_cast<std::size_t>(index)).as<TabConfig>()
                   : nullptr;
    if (!tab || !proxy_) return;
    // The clicked category goes out with the model's present period. The proxy isn't touched here;
    // the window changes when the model does.
    dispatchEvent(std::make_shared<HighscoreSelectionEvent>(Text(HighscoreSelectionEvent::UPDATE_HIGHSCORE),
                                                            std::make_shared<HighscoreCategory>(tab->data.asText()),
                                                            proxy_->currentPeriod()));
}

void HighscoreWindow::periodClicked(int index) {
    const auto& periods = timeBar_->dataProvider();
    if (!periods || !proxy_ || index < 0 || static_cast<std::size_t>(index) >= periods->length()) return;
    auto item = periods->getItemAt(static_cast<std::size_t>(index)).as<Object>();
    auto type = item ? item->get("type").as<HighscoreType>() : nullptr;
    if (!type) return;
    // The mirror of categoryClicked: a new period with the present category, which is null before
    // the first selection.
    dispatchEvent(std::make_shared<HighscoreSelectionEvent>(Text(HighscoreSelectionEvent::UPDATE_HIGHSCORE),
                                                            proxy_->currentCategory(), type));
}

// --- the countdown

HighscoreWindow::Steps HighscoreWindow::stepsFor(int64_t leftMs) {
    if (leftMs > MINUTE_MS) {
        // Counts whole minutes but leaves the last stretch to seconds. With 5.5 minutes left this
        // gives floor(4.5) = 4 steps; the 1.5 minutes that remain give floor(0.5) = 0, raised to 1
        // step, and the last half minute then goes by in 30 steps of a second.
        const auto minutes = static_cast<int64_t>(std::floor(static_cast<double>(leftMs) / MINUTE_MS - 1));
        return {MINUTE_MS, std::max<int64_t>(1, minutes)};
    }
    // Cut toward zero: a list already due counts one second.
    return {SECOND_MS, std::max<int64_t>(1, leftMs / SECOND_MS)};
}

// Starts the countdown from the model's time, replacing one that is running. Without a list or a
// time for its next update, nothing is started.
void HighscoreWindow::initializeTimer() {
    if (step_.pending()) stopTimer();
    auto data = proxy_ ? proxy_->actualData() : nullptr;
    if (!data || data->timeForNextUpdate == 0) return;
    // Negative when the list is already due; stepsFor then gives a single second, after which
    // runStep asks for a refresh.
    const int64_t left = data->timeForNextUpdate - platform::EventLoop::current().clock().nowMs();
    const Steps steps = stepsFor(left);
    // Four steps of a minute are shown as 240 seconds.
    showTimeLeft(steps.count * steps.stepMs / SECOND_MS);
    runStep(steps.stepMs, steps.count);
}

// Dropping step_ ends the whole chain, because each step is scheduled by the one before it.
void HighscoreWindow::stopTimer() {
    step_.reset();
    timeLeft_->setText(Text("---"));
}

// Waits one step and then either schedules the next or ends the stretch. With 4 one-minute steps,
// the first to elapse shows 180 seconds and goes on with 3.
void HighscoreWindow::runStep(int64_t stepMs, int64_t left) {
    const auto weak = platform::weakOf(this);
    step_ = platform::EventLoop::current().setTimeout(
        stepMs, weakly(weak, [stepMs, left](HighscoreWindow* self) {
            if (left > 1) {
                self->showTimeLeft((left - 1) * stepMs / SECOND_MS);
                self->runStep(stepMs, left - 1);
                return;
            }
            self->step_.reset();
            auto data = self->proxy_ ? self->proxy_->actualData() : nullptr;
            // The steps may end before the update is due, since stepsFor leaves a rest. The
            // countdown then starts again with what the clock says, which also evens out late
            // timeouts.
            if (data && data->timeForNextUpdate > platform::EventLoop::current().clock().nowMs()) {
                self->initializeTimer();
                return;
            }
            self->timeLeft_->setText(Text("---"));
            // The window doesn't fetch the list itself; a new countdown begins when new data
            // arrives.
            self->dispatchEvent(std::make_shared<platform::Event>(Text(REFRESH)));
        }));
}

// Held between 0 and the largest 32-bit value before narrowing, so a long wait can't wrap to a
// negative number. Without a converter the plain count of seconds is shown.
void HighscoreWindow::showTimeLeft(int64_t seconds) {
    const auto clamped = static_cast<int32_t>(std::clamp<int64_t>(seconds, 0, INT32_MAX));
    auto host = host_.lock();
    auto converter = host ? host->converter() : std::nullopt;
    timeLeft_->setText(converter ? converter->convertSecondsTo_d_h_min_sec_HigherThanZero(clamped, true)
                                 : platform::toDisplayText(Value(clamped)));
}

// --- layout

void HighscoreWindow::updateDisplayList(double w, double h) {
    KalvoWindow::updateDisplayList(w, h);
    // A window 600 wide leaves 580 between the margins; one narrower than both margins gives 0
    // instead of a negative width.
    const double inner = std::max(0.0, w - 2 * PAD);
    // The category tabs share the window's width: wider labels narrow the buttons rather than
    // push the last ones behind a scroll bar.
    if (categoryBar_->limitWidth() != inner) categoryBar_->setLimitWidth(inner);
    const double barHeight = categoryBar_->getExplicitOrMeasuredHeight();
    categoryBar_->setActualSize(std::min(inner, categoryBar_->getExplicitOrMeasuredWidth()), barHeight);
    categoryBar_->move(PAD, 0);
    // From here y moves down the window: tabs, then periods and countdown side by side, then the
    // list, then the own area.
    double y = barHeight + GAP;
    const double periodHeight = timeBar_->getExplicitOrMeasuredHeight();
    timeBar_->setActualSize(timeBar_->getExplicitOrMeasuredWidth(), periodHeight);
    timeBar_->move(PAD, y);
    const double timeWidth = timeBox_->getExplicitOrMeasuredWidth();
    timeBox_->setActualSize(timeWidth, timeBox_->getExplicitOrMeasuredHeight());
    // Set against the right margin, but not further left than the left one.
    timeBox_->move(std::max(PAD, w - PAD - timeWidth), y);
    // Period bar and countdown share a line, so the taller of the two sets where the list begins.
    y += std::max(periodHeight, timeBox_->getExplicitOrMeasuredHeight()) + GAP;
    const double rowsWidth = std::max(0.0, inner - platform::ScrollBar::THICKNESS);
    // Fixed by the number of rows and independent of h, so a change to the row height or
    // ROWS_SHOWN has to fit the window's height.
    const double listHeight = ROWS_SHOWN * HighscoreRankItemRenderer::ROW_HEIGHT;
    list_->setActualSize(rowsWidth, listHeight);
    list_->move(PAD, y);
    scrollBar_->setActualSize(platform::ScrollBar::THICKNESS, listHeight);
    scrollBar_->move(PAD + rowsWidth, y);
    const double hintWidth = noDataHint_->getExplicitOrMeasuredWidth();
    const double hintHeight = noDataHint_->getExplicitOrMeasuredHeight();
    noDataHint_->setActualSize(hintWidth, hintHeight);
    // Centred over the rows, without the scroll bar's width.
    noDataHint_->move(std::round(PAD + (rowsWidth - hintWidth) / 2), std::round(y + (listHeight - hintHeight) / 2));
    y += listHeight + GAP;
    const double slot = HighscoreRankItemRenderer::ROW_HEIGHT;
    hintCanvas_->setActualSize(rowsWidth, slot);
    hintCanvas_->move(PAD, y);
    const double labelHeight = hintLabel_->getExplicitOrMeasuredHeight();
    hintLabel_->setActualSize(rowsWidth - 2 * PAD, labelHeight);
    hintLabel_->move(PAD, std::round((slot - labelHeight) / 2));
    // The same place and size as hintCanvas_; showOwnArea sees to it that one of them is hidden.
    previousUser_->setActualSize(rowsWidth, slot);
    previousUser_->move(PAD, y);
    ownUser_->setActualSize(rowsWidth, slot);
    // Directly below the upper slot, without a gap.
    ownUser_->move(PAD, y + slot);
    // Tied to the window's bottom right corner instead of the running y.
    loading_->setX(std::round(w - PAD - TickContainer::SIZE));
    loading_->setY(std::round(h - PAD - TickContainer::SIZE));
}

}  // namespace kalvo
