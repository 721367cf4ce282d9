/*
 * Turns a collection of payment providers into pages of tabs. Setters and the collection and
 * locale listeners set flags and invalidate; commitProperties then works in a fixed order: rebuild
 * the entries, position the page, apply a method marked too early, preselect a tab, clear the
 * flags. The full tab list stays in entries_, and selected_ indexes it, while the list control
 * gets a separate collection with the current page's entries, so indices are converted by
 * currentPage_ * TABS_PER_PAGE in both directions.
 */
#include "module/billingV2/view/BillingToggleButtonBar.h"

#include <algorithm>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "module/billingV2/events/PaymentEvent.h"
#include "module/billingV2/model/PaymentProvider.h"
#include "module/billingV2/model/PaymentTabData.h"
#include "module/billingV2/view/BillingArt.h"
#include "module/billingV2/view/BillingTeaserListItemRenderer.h"
#include "module/billingV2/view/BillingTexts.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ClassObject.h"
#include "runtime/context/Contexts.h"
#include "texts/Shared.texts.h"
#include "texts/Texts.gen.h"

namespace kalvo::billing {

namespace {

constexpr std::string_view kBoaCompra = "boaCompra";

// The own profile's current country, for the BoaCompra tabs' pictures.
Text currentCountry() {
    // Each step may be missing: without a user host, an authUser or a profile the country is
    // empty.
    if (auto users = Contexts::available(contexts::User))
        if (auto user = users->as<IUserHost>().authUser())
            if (auto profile = user->profile()) return profile->currentCountry();
    return Text("");
}

// Null for an entry that is no PaymentTabData or that has no provider, so callers check the
// result.
std::shared_ptr<PaymentProvider> providerOf(const Value& entry) {
    auto* tab = entry.asPtr<PaymentTabData>();
    return tab ? tab->teaserProvider() : nullptr;
}

}  // namespace

BillingToggleButtonBar::BillingToggleButtonBar() {
    setPercentHeight(100);
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
}

BillingToggleButtonBar::~BillingToggleButtonBar() = default;

void BillingToggleButtonBar::createChildren() {
    platform::Canvas::createChildren();
    if (tabList_) return;
    tabList_ = std::make_shared<kalvo::List>();
    tabList_->setName(Text("tabList"));
    // The list's own indicators are off because the row renderer shows hover and selection through
    // its background.
    tabList_->displayListCaretIndicator = false;
    tabList_->displayListHighlightIndicator = false;
    tabList_->displayListSelectionIndicator = false;
    tabList_->setWidth(TAB_WIDTH);
    tabList_->setRowHeight(TAB_HEIGHT);
    tabList_->setRowCount(TABS_PER_PAGE);
    tabList_->setHeight(TAB_HEIGHT * TABS_PER_PAGE);
    tabList_->setStyle(Text("borderStyle"), Value(Text("none")));
    // The list keeps the renderer factory, so a shared pointer captured in it would make the list
    // own itself and never be freed.
    std::weak_ptr<platform::ListBase> owner = tabList_;
    tabList_->setItemRenderer([owner] {
        auto row = std::make_shared<BillingTeaserListItemRenderer>();
        row->setOwner(owner);
        return std::static_pointer_cast<platform::UIComponent>(row);
    });
    listeners_.push_back(tabList_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                    weakly(this, &BillingToggleButtonBar::listClicked)));
    addChild(tabList_);

    previousButton_ = std::make_shared<uikit::Button>();
    previousButton_->setName(Text("previousPageButton"));
    previousButton_->setIcon(classValue(PageToggleButtonUpIcon::classInfoStatic()));
    previousButton_->setWidth(TAB_WIDTH);
    previousButton_->setHeight(PREVIOUS_BUTTON_ROOM);
    // Both page buttons stay hidden until positionPage knows the page and the number of tabs.
    previousButton_->setVisible(false);
    listeners_.push_back(previousButton_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                           weakly(this, &BillingToggleButtonBar::previousPage)));
    addChild(previousButton_);

    nextButton_ = std::make_shared<uikit::Button>();
    nextButton_->setName(Text("nextPageButton"));
    nextButton_->setStyle(Text("labelPlacement"), Value(Text("left")));
    nextButton_->setWidth(TAB_WIDTH);
    // 20 + 68 * 6 + 4 = 432: the place fits the list in its lowered position on later pages, so
    // the button stays put when the list moves.
    nextButton_->setY(PREVIOUS_BUTTON_ROOM + TAB_HEIGHT * TABS_PER_PAGE + 4);
    nextButton_->setVisible(false);
    listeners_.push_back(nextButton_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                       weakly(this, &BillingToggleButtonBar::nextPage)));
    addChild(nextButton_);

    listeners_.push_back(texts::resources().addEventListener(Text(platform::ResourceManager::CHANGE),
                                                             platform::weakly(platform::weakOf(this),
                                                                              [](BillingToggleButtonBar* bar, Event&) {
                                                                                  {
                                                                                      bar->localeChanged_ = true;
                                                                                      bar->invalidateProperties();
                                                                                  }
                                                                              }),
                                                             platform::weakOf(this)));
}

void BillingToggleButtonBar::setAvailableTabs(std::shared_ptr<ArrayCollection> tabs) {
    if (tabs == availableTabs_) return;
    // Drops the listener on the old collection before the new one is stored, so later changes to
    // the old one no longer trigger a rebuild here.
    tabListener_.reset();
    availableTabs_ = std::move(tabs);
    if (availableTabs_)
        tabListener_ =
            collectionEvents(*availableTabs_)
                .addEventListener(Text(platform::CollectionEvent::COLLECTION_CHANGE),
                                  weakly(this, &BillingToggleButtonBar::tabsChanged), platform::weakOf(this));
    tabsChanged();
}

// Sets a flag and leaves the work to commitProperties, so several collection changes before it
// cost one rebuild.
void BillingToggleButtonBar::tabsChanged() {
    tabsChanged_ = true;
    invalidateProperties();
}

void BillingToggleButtonBar::setCurrentPage(int32_t page) {
    if (page == currentPage_) return;
    currentPage_ = page;
    pageChanged_ = true;
    invalidateProperties();
}

// Setting preselect_ makes the next commitProperties select and announce the new page's first tab,
// for example entry 6 on page 1. A plain setCurrentPage turns the page without that.
void BillingToggleButtonBar::nextPage() {
    preselect_ = true;
    setCurrentPage(currentPage_ + 1);
}

void BillingToggleButtonBar::previousPage() {
    // Leaves before preselect_ is set; otherwise a later commit would announce a tab although no
    // page was turned.
    if (currentPage_ == 0) return;
    preselect_ = true;
    setCurrentPage(currentPage_ - 1);
}

void BillingToggleButtonBar::commitProperties() {
    platform::Canvas::commitProperties();
    if (!tabList_ || !(pageChanged_ || tabsChanged_ || localeChanged_)) return;
    // localeChanged_ starts as true, so the first commit sets the label as well.
    if (localeChanged_) nextButton_->setLabel(texts::toolbar::moreOptions);
    // A page change alone reuses the entries. A locale change rebuilds them because their pictures
    // come from a locale bundle.
    if (availableTabs_ && (!entries_ || localeChanged_ || tabsChanged_)) buildEntries();
    if (availableTabs_) positionPage();
    if (entries_ && !pendingMethod_.isNull()) {
        const Text pending = std::move(pendingMethod_);
        pendingMethod_ = Text();
        const auto before = selected_;
        // If the marked method has a tab, selected_ changes and the preselection is dropped, so
        // the first tab does not replace it. If it has none, the first tab is still preselected.
        markPaymentMethodActive(pending);
        if (selected_ != before) preselect_ = false;
    }
    if (preselect_ && entries_ && entries_->length() > static_cast<std::size_t>(currentPage_) * TABS_PER_PAGE) {
        auto first = providerOf(entries_->getItemAt(static_cast<std::size_t>(currentPage_) * TABS_PER_PAGE));
        if (first) {
            // Marking is silent, so the choice is announced separately.
            markPaymentMethodActive(first->paymentMethod());
            announce(first);
        }
    }
    preselect_ = false;
    // markPaymentMethodActive may have set pageChanged_ during this pass, but it has already
    // positioned the page, so clearing the flag avoids doing that again.
    pageChanged_ = tabsChanged_ = localeChanged_ = false;
}

void BillingToggleButtonBar::buildEntries() {
    ValueList items;
    const Text country = currentCountry();
    for (const Value& item : availableTabs_->items()) {
        auto provider = item.as<PaymentProvider>();
        // Skipped items get no entry, so an entry's index can be lower than its index in
        // availableTabs_.
        if (!provider) continue;
        const std::string method(provider->paymentMethod().view());
        std::string suffix;
        // Methods that start with this prefix have a picture per country: boaCompra with country
        // XX gives the key teaser_boaCompra_XX_topUpImage. Other methods get no country part.
        if (method.starts_with(kBoaCompra)) suffix = "_" + std::string(country.view());
        items.push_back(Value(
            std::make_shared<PaymentTabData>(toolbarObject("teaser_" + method + suffix + "_topUpImage"), provider)));
    }
    // The selected tab keeps its method across a rebuild.
    auto selected = selectedProvider();
    entries_ = std::make_shared<ArrayCollection>(std::move(items));
    selected_ = -1;
    // Compares the provider objects themselves; if the selected one is no longer among the
    // entries, selected_ stays -1.
    for (std::size_t i = 0; selected && i < entries_->length(); ++i)
        if (providerOf(entries_->getItemAt(i)) == selected) selected_ = static_cast<int>(i);
}

void BillingToggleButtonBar::positionPage() {
    const int tabs = entries_ ? static_cast<int>(entries_->length()) : 0;
    const int first = currentPage_ * TABS_PER_PAGE;
    const bool later = currentPage_ > 0;
    previousButton_->setVisible(later);
    tabList_->setY(later ? PREVIOUS_BUTTON_ROOM : 0);
    // The list shows the page's rows from the page's first tab on; the entries are not rebuilt.
    ValueList page;
    // With 13 tabs, page 1 shows entries 6 to 11 and page 2 entry 12 alone.
    for (int i = first; i < std::min(tabs, first + TABS_PER_PAGE); ++i)
        page.push_back(entries_->getItemAt(static_cast<std::size_t>(i)));
    tabList_->setDataProvider(std::make_shared<ArrayCollection>(std::move(page)));
    // Comes after the new data provider, since the selected index counts the rows of the page now
    // shown.
    showSelection();
    // With 13 tabs the button shows on page 0 (13 > 6) and page 1 (13 > 12), but not on page 2 (13
    // > 18 fails).
    nextButton_->setVisible(tabs > TABS_PER_PAGE * (currentPage_ + 1));
}

void BillingToggleButtonBar::showSelection() {
    const int first = currentPage_ * TABS_PER_PAGE;
    // Entry 8 is row 2 on page 1; on another page the list gets -1 and no row looks selected.
    const bool onPage = selected_ >= first && selected_ < first + TABS_PER_PAGE;
    tabList_->setSelectedIndex(onPage ? selected_ - first : -1);
    redrawRows();
}

void BillingToggleButtonBar::markPaymentMethodActive(const Text& method) {
    if (!entries_ || !tabList_) {
        // A method opened before the first fill stays the selected one once the tabs exist.
        pendingMethod_ = method;
        return;
    }
    // Ends the call when a listener marks the method that the bar has just announced. The page is
    // not touched in this case.
    if (auto selected = selectedProvider(); selected && selected->paymentMethod() == method) return;
    for (std::size_t i = 0; i < entries_->length(); ++i) {
        auto provider = providerOf(entries_->getItemAt(i));
        if (!provider || provider->paymentMethod() != method) continue;
        selected_ = static_cast<int>(i);
        // Entry 8 gives 8 / 6 = page 1. A method without a tab never gets here and leaves the
        // selection as it was.
        const auto page = static_cast<int32_t>(i) / TABS_PER_PAGE;
        if (page != currentPage_) {
            setCurrentPage(page);
            // Shows the page and its selection at once instead of waiting for the next
            // commitProperties.
            positionPage();
        } else {
            showSelection();
        }
        return;
    }
}

std::shared_ptr<PaymentProvider> BillingToggleButtonBar::selectedProvider() const {
    if (!entries_ || selected_ < 0 || static_cast<std::size_t>(selected_) >= entries_->length()) return nullptr;
    return providerOf(entries_->getItemAt(static_cast<std::size_t>(selected_)));
}

void BillingToggleButtonBar::listClicked(Event& e) {
    auto* mouse = dynamic_cast<platform::MouseEvent*>(&e);
    if (!mouse || !tabList_) return;
    // The event carries stage coordinates, while the row lookup needs the list's own.
    const auto at = tabList_->globalToLocal({mouse->stageX, mouse->stageY});
    chooseTab(tabList_->rowAtPoint(at.x, at.y));
}

void BillingToggleButtonBar::chooseTab(int index) {
    // Row 2 on page 1 is entry 6 + 2 = 8. The check below rejects a row outside the page or past
    // the last tab, as on a partly filled page.
    const int tab = currentPage_ * TABS_PER_PAGE + index;
    if (!entries_ || index < 0 || index >= TABS_PER_PAGE || static_cast<std::size_t>(tab) >= entries_->length()) return;
    selected_ = tab;
    showSelection();
    // selected_ is set before the announcement, so listeners already see the new choice. Clicking
    // the selected tab announces it again.
    announce(providerOf(entries_->getItemAt(static_cast<std::size_t>(tab))));
}

// Rows ask the list for the selection when they redraw, so both the old and the new selected row
// need this to change their background.
void BillingToggleButtonBar::redrawRows() {
    for (const auto& row : tabList_->visibleRenderers()) row->invalidateDisplayList();
}

void BillingToggleButtonBar::announce(const std::shared_ptr<PaymentProvider>& provider) {
    if (!provider) return;
    dispatchEvent(std::make_shared<PaymentEvent>(Text(PaymentEvent::PAYMENT_PROVIDER_SELECTED), provider));
}

}  // namespace kalvo::billing
