#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/List.h"

namespace kalvo::billing {

class PaymentProvider;

// The column of method tabs at the left of the payment window: six tabs to a page, with buttons
// to the previous and the next page. It announces a chosen method as "paymentProviderSelected"
// (a PaymentEvent with the method, no bundle): on a click on a tab, and by preselecting the first
// tab of a page when the bar is first filled and whenever the user pages. Marking a method
// active (the window does, after every change of the selected method) only selects its tab and
// turns to its page, silently.
class BillingToggleButtonBar : public platform::Canvas {
public:
    static constexpr int TABS_PER_PAGE = 6;
    static constexpr double TAB_WIDTH = 137;
    static constexpr double TAB_HEIGHT = 68;
    // The room the previous-page button takes above the list on later pages.
    static constexpr double PREVIOUS_BUTTON_ROOM = 20;

    BillingToggleButtonBar();
    ~BillingToggleButtonBar() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // PaymentProvider records, in tab order.
    const std::shared_ptr<ArrayCollection>& availableTabs() const { return availableTabs_; }
    void setAvailableTabs(std::shared_ptr<ArrayCollection> tabs);
    int32_t currentPage() const { return currentPage_; }
    void setCurrentPage(int32_t page);
    // Selects the tab of the method and turns to its page; nothing before the tabs are built.
    void markPaymentMethodActive(const Text& method);

    // The user's paging (the page buttons' clicks).
    void nextPage();
    void previousPage();
    // A click on the tab at index of the page shown.
    void chooseTab(int index);

    // The tab entries (PaymentTabData), null before the first build.
    const std::shared_ptr<ArrayCollection>& entries() const { return entries_; }
    const std::shared_ptr<kalvo::List>& tabList() const { return tabList_; }
    // The method of the selected tab, or null.
    std::shared_ptr<PaymentProvider> selectedProvider() const;

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    void tabsChanged();
    void buildEntries();
    void positionPage();
    void listClicked(Event& e);
    void showSelection();
    void redrawRows();
    void announce(const std::shared_ptr<PaymentProvider>& provider);

    std::shared_ptr<ArrayCollection> availableTabs_;
    int32_t currentPage_ = 0;
    std::shared_ptr<ArrayCollection> entries_;
    // The index of the selected tab among the entries, -1 for none.
    int selected_ = -1;
    // A method marked active before the entries existed.
    Text pendingMethod_;
    bool preselect_ = true;
    bool pageChanged_ = false;
    bool tabsChanged_ = false;
    bool localeChanged_ = true;

    std::shared_ptr<kalvo::List> tabList_;
    std::shared_ptr<uikit::Button> nextButton_;
    std::shared_ptr<uikit::Button> previousButton_;
    Subscription tabListener_;
    std::vector<Subscription> listeners_;
};

using BillingToggleButtonBarPtr = std::shared_ptr<BillingToggleButtonBar>;

}  // namespace kalvo::billing
