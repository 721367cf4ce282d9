/*
 * Checks data that is split into pages, loaded from a server or cut from a local list, and the
 * pager bar and list that show it. For server paging, a recording subclass keeps each request's
 * responder, and the test answers it late, twice, with a fault or not at all. Local paging cuts
 * pages from a collection and must follow its changes. The controls read the current page from the
 * data object and redraw after its change event, so their tests call ui.validate() before looking
 * at labels or rows. Page numbers count from 0 in the data and from 1 in the bar's labels.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/MouseEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/ui/collections/ListCollectionView.h"
#include "platform/ui/collections/Sort.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "support/ui/UITestStage.h"
#include "uikit/events/PagerEvent.h"
#include "uikit/model/AbstractPageableData.h"
#include "uikit/model/ArrayCollectionPageableData.h"
#include "uikit/view/controls/PageableDataList.h"
#include "uikit/view/controls/PageableDataPager.h"

namespace kalvo {
namespace {

using platform::Runtime;

// Server paging as a subclass does it: the base's loadPage first, then the request, here
// recorded with its responder so the test answers it when and how it likes.
class RecordedPages : public AbstractPageableData {
public:
    // Holding the responder apart from the load lets a test answer requests in any order, more
    // than once, or after the data object is gone.
    struct Request {
        int32_t page;
        std::shared_ptr<IResponder> responder;
    };

    RecordedPages(int32_t itemsPerPage, bool loadFirstPage) : AbstractPageableData(itemsPerPage, loadFirstPage) {}

    std::vector<Request> requests;
    std::vector<int32_t> tokens;  // of the answers that reached pageResult or pageFault

protected:
    // The page number serves as the token, and the responder hands it back with the answer. A base
    // constructor can't reach this override, so the first load recorded for a create() with the
    // flag set must start after construction.
    void loadPage(int32_t page) override {
        AbstractPageableData::loadPage(page);
        requests.push_back({page, pageResponder(Value(page))});
    }
    // Notes the token before the base acts on the answer. As only accepted answers get here, the
    // tokens tell a dropped answer from one that was handled without effect.
    void pageResult(const Value& event, const Value& token) override {
        tokens.push_back(token.asInt());
        AbstractPageableData::pageResult(event, token);
    }
    void pageFault(const Value& event, const Value& token) override {
        tokens.push_back(token.asInt());
        AbstractPageableData::pageFault(event, token);
    }
};

// Counts the events of one type on a dispatcher.
struct Counter {
    // The listener captures this, so a Counter must stay where it was built and not be copied or
    // moved. count is declared before subscription so that it is 0 before the first event can
    // arrive.
    int count = 0;
    Subscription subscription;
    Counter(EventDispatcher& source, const char* type)
        : subscription(source.addEventListener(Text(type), [this](Event&) { ++count; })) {}
};

// Offset and total count items, not pages. size is the full page length and count the number of
// items really present, which differ on a last page: makePage(16, 8, 20, 4) is page 16 / 8 = 2 and
// holds the values 16 to 19.
std::shared_ptr<Page> makePage(int32_t offset, int32_t size, int32_t total, int32_t count) {
    auto page = std::make_shared<Page>();
    page->setOffset(offset);
    page->setSize(size);
    page->setTotal(total);
    ValueList items;
    for (int32_t i = 0; i < count; ++i) items.push_back(Value(offset + i));
    page->setItems(std::make_shared<ArrayCollection>(std::move(items)));
    return page;
}

// The answer as a remote call delivers it: a result event around the page.
Value answerWith(const std::shared_ptr<Page>& page) {
    return Value(std::make_shared<ResultEvent>(Value(page), nullptr, nullptr));
}

// Makes a runtime current for each test. The scope refers to the runtime, so it is declared after
// it and destroyed before it.
class ServerPaging : public ::testing::Test {
protected:
    Runtime runtime;
    Runtime::Scope scope{runtime};
};

TEST_F(ServerPaging, PageToSendsOneRequestAndItsAnswerMakesThatPageCurrentWithOneChange) {
    auto data = AbstractPageableData::create<RecordedPages>(8, false);
    EXPECT_TRUE(data->requests.empty()) << "without the flag nothing loads by itself";
    Counter changes(*data, "change");
    Counter pending(*data, "pagePendingChanged");

    // Asking for a page changes only the pending state. The page, the data and the change event
    // wait for the answer.
    data->pageTo(2);
    ASSERT_EQ(data->requests.size(), 1u);
    EXPECT_EQ(data->requests[0].page, 2);
    EXPECT_TRUE(data->pagePending());
    EXPECT_EQ(pending.count, 1);
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(data->page(), nullptr);

    auto page = makePage(16, 8, 20, 4);
    // A total of 20 items at 8 per page gives 3 pages, the last with 4 items. The pending event is
    // raised a second time when the flag drops, hence the count of 2.
    data->requests[0].responder->result(answerWith(page));
    EXPECT_EQ(data->currentPage(), 2);
    EXPECT_EQ(data->page(), page);
    EXPECT_EQ(data->data(), page->items()) << "data is the page's own list";
    EXPECT_EQ(data->data()->length(), 4u);
    EXPECT_EQ(data->totalPages(), 3);
    EXPECT_EQ(changes.count, 1);
    EXPECT_FALSE(data->pagePending());
    EXPECT_EQ(pending.count, 2);
    EXPECT_EQ(data->tokens, (std::vector<int32_t>{2})) << "the subclass's token comes back";
}

TEST_F(ServerPaging, OnlyTheAnswerOfTheLatestLoadCounts) {
    auto data = AbstractPageableData::create<RecordedPages>(8, false);
    Counter changes(*data, "change");
    data->pageTo(1);
    // The second load starts while the first is unanswered and takes its place. From here on only
    // the responder of page 2 may have an effect.
    data->pageTo(2);
    ASSERT_EQ(data->requests.size(), 2u);

    data->requests[0].responder->result(answerWith(makePage(8, 8, 40, 8)));
    EXPECT_EQ(changes.count, 0) << "the late answer for page 1 is dropped";
    EXPECT_EQ(data->page(), nullptr);
    EXPECT_TRUE(data->pagePending());
    // A late fault has to be dropped like a late result, or it would clear the data and end the
    // pending state of a load that is still running.
    data->requests[0].responder->fault(Value(Text("late fault")));
    EXPECT_EQ(changes.count, 0);
    EXPECT_TRUE(data->tokens.empty()) << "a dropped answer never reaches the subclass";

    auto page2 = makePage(16, 8, 40, 8);
    data->requests[1].responder->result(answerWith(page2));
    EXPECT_EQ(data->currentPage(), 2);
    EXPECT_EQ(data->page(), page2);
    EXPECT_EQ(changes.count, 1);

    // This second answer carries only 2 items, so taking it would show as a different page object.
    data->requests[1].responder->result(answerWith(makePage(16, 8, 40, 2)));
    EXPECT_EQ(data->page(), page2) << "a load is answered once";

    data->pageTo(3);
    // The responder is copied out first because the requests vector is destroyed along with the
    // data object. The copy then outlives its data, and answering it must not touch the freed
    // object.
    auto last = data->requests.back().responder;
    data.reset();
    last->result(answerWith(makePage(24, 8, 40, 8)));  // after its data is gone: nothing happens
}

TEST_F(ServerPaging, AFaultOrAnAnswerWithoutAPageLeavesNoPageAndEmptyDataAndRaisesChange) {
    // A fault and a result without a page take different ways in but must end in the same state,
    // so both run through the same checks.
    const std::vector<std::pair<const char*, std::function<void(IResponder&)>>> failures = {
        {"fault", [](IResponder& r) { r.fault(Value(Text("Server.Error"))); }},
        {"no page",
         [](IResponder& r) { r.result(Value(std::make_shared<ResultEvent>(Value::null(), nullptr, nullptr))); }},
    };
    for (const auto& [name, fail] : failures) {
        auto data = AbstractPageableData::create<RecordedPages>(8, true);
        ASSERT_EQ(data->requests.size(), 1u) << "the flag loads page 0 at once";
        data->requests[0].responder->result(answerWith(makePage(0, 8, 20, 8)));
        Counter changes(*data, "change");

        // The first answer gave 20 items at 8 per page, so 3 pages are known and pageForward() has
        // somewhere to go. Without that answer it would send nothing.
        data->pageForward();
        ASSERT_EQ(data->requests.size(), 2u) << name;
        fail(*data->requests[1].responder);
        EXPECT_EQ(data->page(), nullptr) << name;
        EXPECT_EQ(data->data()->length(), 0u) << name;
        EXPECT_EQ(changes.count, 1) << name;
        EXPECT_FALSE(data->pagePending()) << name;
        // The current page is the one that was asked for, although it failed to load. That is what
        // makes a retry with pageTo(currentPage()) possible, and such a call must not be skipped
        // as a move to the same page.
        EXPECT_EQ(data->currentPage(), 1) << name;

        data->pageTo(data->currentPage());
        EXPECT_EQ(data->requests.size(), 3u) << name << ": asking again loads again";
    }
}

TEST_F(ServerPaging, MovesStopAtTheEndsAndBadInputIsRefused) {
    // Until an answer has brought a total, the number of pages is unknown and neither move sends a
    // request. pageTo(0) does, and is the way to start.
    auto data = AbstractPageableData::create<RecordedPages>(10, false);
    data->pageBackward();
    data->pageForward();
    EXPECT_TRUE(data->requests.empty()) << "page 0 and no known pages: nowhere to go";

    // 25 items at 10 per page make pages 0 to 2. The answers are given one by one because each
    // move starts from the page and total the last answer set.
    data->pageTo(0);
    data->requests[0].responder->result(answerWith(makePage(0, 10, 25, 10)));
    data->pageBackward();
    EXPECT_EQ(data->requests.size(), 1u) << "pageBackward on page 0 sends nothing";
    data->pageForward();
    ASSERT_EQ(data->requests.size(), 2u);
    EXPECT_EQ(data->requests[1].page, 1);
    data->requests[1].responder->result(answerWith(makePage(10, 10, 25, 10)));
    data->pageForward();
    data->requests[2].responder->result(answerWith(makePage(20, 10, 25, 5)));
    data->pageForward();
    EXPECT_EQ(data->requests.size(), 3u) << "nothing beyond the last page";
    data->pageBackward();
    EXPECT_EQ(data->requests.back().page, 1);

    // A negative page and a page length of 0 throw instead of being clamped. A page past the end
    // isn't covered here; the local paging cases clamp it.
    EXPECT_THROW(data->pageTo(-1), Error);
    EXPECT_THROW(AbstractPageableData::create<RecordedPages>(0, false), Error);
}

// Each value equals its index, so the numbers on a page also tell which places of the list it
// covers.
std::shared_ptr<ArrayCollection> numbers(int count) {
    ValueList items;
    for (int i = 0; i < count; ++i) items.push_back(Value(i));
    return std::make_shared<ArrayCollection>(std::move(items));
}

std::vector<int> shown(const ArrayCollectionPageableData& data) {
    std::vector<int> out;
    for (const Value& v : data.data()->items()) out.push_back(v.asInt());
    return out;
}

// The upper end is left out: range(0, 3) gives 0, 1, 2.
std::vector<int> range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i < to; ++i) out.push_back(i);
    return out;
}

TEST(LocalPaging, PagesFollowMovesPageSizeAndChangesOfTheList) {
    // One row is a whole scenario: build the list, go to startPage, run act, then compare page,
    // totalPages, the items shown and the number of change events.
    struct Case {
        const char* name;
        int items;
        int32_t itemsPerPage;
        bool keepPage;
        int32_t startPage;
        std::function<void(ArrayCollection& list, ArrayCollectionPageableData& data)> act;
        int32_t page;
        int32_t totalPages;
        std::vector<int> shown;
        int changes;
    };
    const auto none = [](ArrayCollection&, ArrayCollectionPageableData&) {};
    // A new page length keeps the first visible item in view: page 1 of 25 starts at item 25,
    // which at 5 per page is page 25 / 5 = 5. When the list changes, keepPage holds the page
    // number, not the items: -1 put in front shifts everything by one, so page 1 then shows 24,
    // 25, 26. Without keepPage a change leads back to page 0. A kept page that no longer exists is
    // clamped to the last one, and an empty list has 0 pages with the current page at 0.
    const std::vector<Case> cases = {
        {"26 by 25, first page", 26, 25, false, 0, none, 0, 2, range(0, 25), 0},
        {"26 by 25, last page", 26, 25, false, 1, none, 1, 2, {25}, 0},
        {"forward", 26, 25, false, 0, [](auto&, auto& d) { d.pageForward(); }, 1, 2, {25}, 1},
        {"forward at the end", 26, 25, false, 1, [](auto&, auto& d) { d.pageForward(); }, 1, 2, {25}, 0},
        {"backward at the start", 26, 25, false, 0, [](auto&, auto& d) { d.pageBackward(); }, 0, 2, range(0, 25), 0},
        {"pageTo beyond the end", 26, 25, false, 0, [](auto&, auto& d) { d.pageTo(7); }, 1, 2, {25}, 1},
        {"5 per page from page 0", 26, 25, false, 0, [](auto&, auto& d) { d.setItemsPerPage(5); }, 0, 6, range(0, 5),
         1},
        {"5 per page from page 1", 26, 25, false, 1, [](auto&, auto& d) { d.setItemsPerPage(5); }, 5, 6, {25}, 1},
        {"remove on the last page, kept", 27, 25, true, 1, [](auto& l, auto&) { l.removeItemAt(26); }, 1, 2, {25}, 1},
        {"last page emptied, kept: clamped", 26, 25, true, 1, [](auto& l, auto&) { l.removeItemAt(25); }, 0, 1,
         range(0, 25), 1},
        {"remove on the last page, not kept", 27, 25, false, 1, [](auto& l, auto&) { l.removeItemAt(26); }, 0, 2,
         range(0, 25), 1},
        {"add before the page, kept",
         27,
         25,
         true,
         1,
         [](auto& l, auto&) { l.addItemAt(Value(-1), 0); },
         1,
         2,
         {24, 25, 26},
         1},
        {"a new list, kept: clamped",
         27,
         25,
         true,
         1,
         [](auto&, auto& d) { d.setAllItems(numbers(3)); },
         0,
         1,
         {0, 1, 2},
         1},
        {"emptied", 27, 25, true, 1, [](auto& l, auto&) { l.removeAll(); }, 0, 0, {}, 1},
        {"refresh signals even when alike", 27, 25, true, 1, [](auto&, auto& d) { d.refresh(); }, 1, 2, {25, 26}, 1},
    };
    for (const Case& c : cases) {
        auto list = numbers(c.items);
        auto data = ArrayCollectionPageableData::create(list, c.itemsPerPage, c.keepPage);
        // The move to the start page comes before the counter is attached, so only the events
        // caused by act are counted.
        data->pageTo(c.startPage);
        Counter changes(*data, "change");
        c.act(*list, *data);
        EXPECT_EQ(data->currentPage(), c.page) << c.name;
        EXPECT_EQ(data->totalPages(), c.totalPages) << c.name;
        EXPECT_EQ(shown(*data), c.shown) << c.name;
        EXPECT_EQ(changes.count, c.changes) << c.name;
    }
}

TEST(LocalPaging, RefreshAppliesTheSortOfTheListOnceAndKeepsOneDataList) {
    auto view = ListCollectionView::create(numbers(7));
    auto data = ArrayCollectionPageableData::create(view, 3, true);
    // Keeps the list object from before the first move, to compare at the end: moves and refreshes
    // must refill this object and not replace it.
    const auto list = data->data();
    data->pageForward();
    EXPECT_EQ(shown(*data), (std::vector<int>{3, 4, 5}));

    // Sorted downwards the seven numbers read 6 to 0. Page 1 at 3 per page covers places 3 to 5,
    // which now hold 3, 2, 1. The counters are attached after setSort(), so they see the refresh
    // alone.
    view->setSort(std::make_shared<platform::Sort>(std::vector<platform::SortField>{{.descending = true}}));
    Counter changes(*data, "change");
    int resets = 0;
    auto heard = collectionEvents(*list).addEventListener(Text("collectionChange"), [&](Event&) { ++resets; });
    // Refreshing the data also refreshes the view under it, which reports a change of its own.
    // That must be folded into one change event and one collectionChange.
    data->refresh();
    EXPECT_EQ(shown(*data), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(changes.count, 1) << "the view's own refresh is not a second change";
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(data->data(), list) << "a view bound to data keeps its list";
    EXPECT_THROW(data->setItemsPerPage(0), Error);
}

// page counts from 0, while numbers and marked are the labels in the bar, counted from 1: page 5
// is marked "6".
struct BarCase {
    int items;  // by 1 per page: as many pages
    int32_t page;
    bool firstAndLast;
    std::vector<std::string> numbers;
    std::string marked;
    bool backEnabled, forwardEnabled;
};

std::vector<std::string> labels(const std::vector<platform::ButtonPtr>& links) {
    std::vector<std::string> out;
    for (const auto& link : links) out.emplace_back(link->label().view());
    return out;
}

TEST(PageableDataPager, ShowsAWindowOfPagerPagesNumbersAroundTheCurrentPage) {
    // The window of 3 centres on the current page and is pushed back inside at the ends: page 5 of
    // 12 gives 5, 6, 7, page 0 gives 1, 2, 3 and page 11 gives 10, 11, 12. With fewer pages than
    // the window there are fewer links, and a single page disables both directions.
    const std::vector<BarCase> cases = {
        {1, 0, false, {"1"}, "1", false, false},          {3, 0, true, {"1", "2", "3"}, "1", false, true},
        {3, 2, false, {"1", "2", "3"}, "3", true, false}, {12, 0, true, {"1", "2", "3"}, "1", false, true},
        {12, 5, true, {"5", "6", "7"}, "6", true, true},  {12, 11, true, {"10", "11", "12"}, "12", true, false},
    };
    for (const BarCase& c : cases) {
        const std::string name = std::to_string(c.items) + " pages at " + std::to_string(c.page);
        testing::UITestStage ui(600, 100);
        auto data = ArrayCollectionPageableData::create(numbers(c.items), 1);
        data->pageTo(c.page);
        auto pager = ui.add(std::make_shared<PageableDataPager>());
        pager->setPagerPages(3);
        pager->setHasFirstAndLastPageLink(c.firstAndLast);
        pager->setPageableData(data);
        ui.validate();

        const auto links = pager->pageLinks();
        EXPECT_EQ(labels(links), c.numbers) << name;
        for (const auto& link : links)
            EXPECT_EQ(link->selected(), std::string(link->label().view()) == c.marked)
                << name << " " << link->label().view();
        EXPECT_EQ(pager->previousPageLink()->enabled(), c.backEnabled) << name;
        EXPECT_EQ(pager->nextPageLink()->enabled(), c.forwardEnabled) << name;
        // The first and last links exist even when switched off and are only left out of the
        // display, so the check is on their parent and not on the pointer.
        EXPECT_EQ(pager->firstPageLink()->parent() != nullptr, c.firstAndLast) << name;
        EXPECT_EQ(pager->lastPageLink()->parent() != nullptr, c.firstAndLast) << name;
        if (c.firstAndLast) {
            EXPECT_EQ(pager->firstPageLink()->enabled(), c.backEnabled) << name;
            EXPECT_EQ(pager->lastPageLink()->enabled(), c.forwardEnabled) << name;
        }
    }
}

TEST(PageableDataPager, AClickRaisesThePageChosenAndMovesTheDataUnlessPrevented) {
    testing::UITestStage ui(600, 100);
    auto data = ArrayCollectionPageableData::create(numbers(12), 1);
    auto pager = ui.add(std::make_shared<PageableDataPager>());
    pager->setPagerPages(3);
    pager->setHasFirstAndLastPageLink(true);
    pager->setPageableData(data);
    ui.validate();

    std::vector<int32_t> chosen;
    bool prevent = false;
    // The cast relies on PAGE_CHANGE being raised with a PagerEvent. nextPage is the page asked
    // for, counted from 0. The listener runs before the data moves, which is why preventDefault()
    // can still stop it.
    auto heard = pager->addEventListener(Text(PagerEvent::PAGE_CHANGE), [&](Event& e) {
        chosen.push_back(static_cast<PagerEvent&>(e).nextPage);
        if (prevent) e.preventDefault();
    });
    // Clicks the centre of the link in stage coordinates, then runs a pass so that the next
    // statement sees the bar rebuilt for the new page.
    const auto clickOn = [&](const platform::ButtonPtr& link) {
        const auto at = link->localToGlobal({link->width() / 2, link->height() / 2});
        ui.click(at.x, at.y);
        ui.validate();
    };

    // Index 2 is the link labelled "3", which is page 2. The window then moves to 2, 3, 4, so the
    // current page sits at index 1 for the next click.
    clickOn(pager->pageLinks()[2]);
    EXPECT_EQ(chosen, (std::vector<int32_t>{2}));
    EXPECT_EQ(data->currentPage(), 2);
    EXPECT_EQ(labels(pager->pageLinks()), (std::vector<std::string>{"2", "3", "4"})) << "the bar follows the data";

    clickOn(pager->pageLinks()[1]);
    EXPECT_EQ(chosen.size(), 1u) << "the current page takes no click";
    // The last of 12 pages is 11, and one step back from it is 10. The ignored click on the
    // current page adds nothing in between.
    clickOn(pager->lastPageLink());
    clickOn(pager->previousPageLink());
    EXPECT_EQ(chosen, (std::vector<int32_t>{2, 11, 10}));
    EXPECT_EQ(data->currentPage(), 10);

    prevent = true;
    clickOn(pager->firstPageLink());
    EXPECT_EQ(chosen.back(), 0);
    EXPECT_EQ(data->currentPage(), 10) << "a prevented choice keeps the page";

    // An empty list has no pages, so the bar has no number links and neither direction is enabled.
    data->setAllItems(numbers(0));
    ui.validate();
    EXPECT_TRUE(pager->pageLinks().empty());
    EXPECT_FALSE(pager->nextPageLink()->enabled());
    EXPECT_FALSE(pager->previousPageLink()->enabled());
}

// The rows a paged list draws now, by their labels.
std::vector<std::string> rowLabels(const PageableDataList& list) {
    std::vector<std::string> out;
    // The cast is to a reference, so a renderer that isn't a ListItemRenderer throws std::bad_cast
    // and fails the test instead of giving an empty label.
    for (const auto& r : list.visibleRenderers())
        out.emplace_back(dynamic_cast<const ListItemRenderer&>(*r).text().view());
    return out;
}

TEST(PageableDataList, ShowsTheCurrentPageAndFollowsEveryMoveAndChange) {
    testing::UITestStage ui(300, 400);
    // One list object kept for good, its content replaced per page: the rows must be taken again.
    auto local = ArrayCollectionPageableData::create(numbers(7), 3);
    auto list = ui.add(std::make_shared<PageableDataList>());
    list->setPageableData(local);
    ui.validate();
    // The row count was never set here; it comes from the 3 items per page of the data.
    EXPECT_EQ(list->rowCount(), 3) << "a page tall";
    EXPECT_EQ(rowLabels(*list), (std::vector<std::string>{"0", "1", "2"}));
    // Seven items at 3 per page leave only item 6 on page 2, so the two rows left over from the
    // fuller page have to go.
    local->pageTo(2);
    ui.validate();
    EXPECT_EQ(rowLabels(*list), (std::vector<std::string>{"6"}));
    local->setAllItems(numbers(2));
    ui.validate();
    EXPECT_EQ(rowLabels(*list), (std::vector<std::string>{"0", "1"}));

    // Server pages come as new lists: the list takes each one.
    auto remote = AbstractPageableData::create<RecordedPages>(2, true);
    // The first request of the remote data is still unanswered. The rows of the local data must
    // disappear now and not stay until the answer comes.
    list->setPageableData(remote);
    ui.validate();
    EXPECT_TRUE(rowLabels(*list).empty()) << "no page yet";
    remote->requests.back().responder->result(answerWith(makePage(10, 2, 4, 2)));
    ui.validate();
    EXPECT_EQ(rowLabels(*list), (std::vector<std::string>{"10", "11"}));
    remote->pageTo(1);
    remote->requests.back().responder->result(answerWith(makePage(12, 2, 4, 2)));
    ui.validate();
    EXPECT_EQ(rowLabels(*list), (std::vector<std::string>{"12", "13"}));
    // The old data is no longer followed.
    local->pageTo(0);
    ui.validate();
    EXPECT_EQ(rowLabels(*list), (std::vector<std::string>{"12", "13"}));
    // Null is allowed and detaches the list from its data, which leaves it without rows.
    list->setPageableData(nullptr);
    ui.validate();
    EXPECT_TRUE(rowLabels(*list).empty());
}

TEST(PageableDataList, AClickOnARowRaisesItsIndexInThePageAndSelectsOnlyWhenSelectable) {
    // The click event must be the same in both runs; only the selection may depend on the flag.
    for (const bool selectable : {true, false}) {
        testing::UITestStage ui(300, 400);
        auto data = ArrayCollectionPageableData::create(numbers(10), 4);
        // Page 1 of ten numbers at 4 per page holds 4 to 7, so row 2 shows item 6. The expected
        // pair {2, 6} shows that rowIndex counts within the page and not within the whole list.
        data->pageTo(1);
        auto list = ui.add(std::make_shared<PageableDataList>());
        list->selectable = selectable;
        list->setPageableData(data);
        list->setActualSize(200, 4 * list->rowHeight());
        ui.validate();
        std::vector<std::pair<int32_t, int>> clicks;
        auto heard = list->addEventListener(Text(ListItemClickEvent::ITEM_CLICK), [&](Event& e) {
            auto& click = static_cast<ListItemClickEvent&>(e);
            clicks.emplace_back(click.rowIndex, click.item.asInt());
        });
        const auto row = list->indexToItemRenderer(2);
        ASSERT_TRUE(row);
        const auto at = row->localToGlobal({row->width() / 2, row->height() / 2});
        ui.click(at.x, at.y);
        EXPECT_EQ(clicks, (std::vector<std::pair<int32_t, int>>{{2, 6}})) << selectable;
        // -1 means no row is selected, which is the expected state when selectable is false
        // although the click was reported.
        EXPECT_EQ(list->selectedIndex(), selectable ? 2 : -1);
        // Below the last row nothing is clicked.
        data->pageTo(2);
        ui.validate();
        ui.click(at.x, at.y + 3 * list->rowHeight());
        EXPECT_EQ(clicks.size(), 1u) << selectable;
    }
}

}  // namespace
}  // namespace kalvo
