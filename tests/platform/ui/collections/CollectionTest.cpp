/*
 * Checks collections, their sorting and the sorted and filtered views on top of them, mainly
 * through the change events they send. An edit to a list produces an event with a kind, a location
 * and the elements concerned; a view listens to its list and sends its own events with positions
 * in the view. Recorder turns such events into short strings, and names() does the same for
 * elements, so that tables of cases can state expected results as text. A sort or filter set on a
 * view takes effect only at refresh(), after which the view follows the list by itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/loop/Random.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/ui/collections/ListCollectionView.h"
#include "platform/ui/collections/Sort.h"
#include "platform/value/Coerce.h"
#include "platform/value/Date.h"
#include "platform/value/Error.h"

namespace kalvo::platform {
namespace {

Value row(const char* name, int32_t n) {
    auto o = makeObject();
    o->set(Text("name"), Value(name));
    o->set(Text("n"), Value(n));
    return Value(o);
}

// Joins the "name" of each object, or the display text of any other value, with commas. Tests
// compare order through this string, so rows that must be told apart need different names.
std::string names(const ValueList& items) {
    std::string out;
    for (const Value& v : items) {
        if (!out.empty()) out += ",";
        out += v.isObject() ? v.asObject()->get("name").asText().str() : toDisplayText(v).str();
    }
    return out;
}

// Every change event a dispatcher sends, in order.
struct Recorder {
    std::vector<CollectionChange> changes;
    Subscription sub;
    void listen(EventDispatcher& d) {
        // The handler captures this, so a Recorder must stay at its address while the handler can
        // still run.
        sub = d.addEventListener(Text(CollectionEvent::COLLECTION_CHANGE),
                                 [this](Event& e) { changes.push_back(static_cast<CollectionEvent&>(e).change()); });
    }
    // Gives one word per change, separated by spaces: "add@3" is an addition at 3, and "move@2<1"
    // a move to 2 from 1. Changes that concern the whole collection carry location -1, as in
    // "reset@-1".
    std::string kinds() const {
        std::string out;
        for (const auto& c : changes) {
            if (!out.empty()) out += " ";
            out += CollectionEvent::kindName(c.kind).str() + "@" + std::to_string(c.location);
            if (c.kind == CollectionChangeKind::Move) out += "<" + std::to_string(c.oldLocation);
        }
        return out;
    }
};

TEST(CollectionEventsTest, EachListOperationAnnouncesItsKindLocationAndElements) {
    struct Case {
        const char* what;
        std::function<void(ArrayCollection&)> op;
        const char* kinds;
        const char* items;
    };
    // Built once and put into each case's list at index 1, so itemUpdated can find it there and
    // report update@1. The row "z" is in no list and is reported at -1.
    const Value b = row("b", 2);
    const Case cases[] = {
        {"addItem", [](ArrayCollection& c) { c.addItem(row("x", 9)); }, "add@3", "x"},
        {"addItemAt", [](ArrayCollection& c) { c.addItemAt(row("x", 9), 1); }, "add@1", "x"},
        {"setItemAt", [](ArrayCollection& c) { c.setItemAt(row("x", 9), 2); }, "replace@2", "x"},
        {"removeItemAt", [](ArrayCollection& c) { c.removeItemAt(0); }, "remove@0", "a"},
        {"removeAll", [](ArrayCollection& c) { c.removeAll(); }, "reset@-1", ""},
        {"setSource", [](ArrayCollection& c) { c.setSource(makeArray({row("y", 1)})); }, "reset@-1", ""},
        {"itemUpdated", [&](ArrayCollection& c) { c.itemUpdated(b, "n", Value(1), Value(2)); }, "update@1", "b"},
        {"itemUpdated of a stranger", [](ArrayCollection& c) { c.itemUpdated(row("z", 0)); }, "update@-1", "z"},
        {"a bad index changes nothing", [](ArrayCollection& c) { EXPECT_THROW(c.removeItemAt(3), Error); }, "", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case starts from a new list, so no operation sees the effects of an earlier one.
        auto list = std::make_shared<ArrayCollection>(ValueList{row("a", 1), b, row("c", 3)});
        Recorder rec;
        rec.listen(collectionEvents(*list));
        k.op(*list);
        EXPECT_EQ(rec.kinds(), k.kinds);
        ValueList items;
        // Elements of all recorded changes are joined in order. Both resets are expected to carry
        // none, which is why their column is empty.
        for (const auto& c : rec.changes) items.insert(items.end(), c.items.begin(), c.items.end());
        EXPECT_EQ(names(items), k.items);
    }
}

TEST(CollectionEventsTest, ReplaceCarriesTheOldElementAndUpdateTheProperty) {
    auto list = std::make_shared<ArrayCollection>(ValueList{Value("a"), Value("b")});
    Recorder rec;
    rec.listen(collectionEvents(*list));
    list->setItemAt(Value("B"), 1);
    list->itemUpdated(Value("a"), "size", Value(1), Value(2));
    ASSERT_EQ(rec.changes.size(), 2u);
    EXPECT_EQ(rec.changes[0].oldValue.asText().str(), "b");
    EXPECT_EQ(rec.changes[1].property.str(), "size");
    EXPECT_EQ(toNumber(rec.changes[1].oldValue), 1);
    EXPECT_EQ(toNumber(rec.changes[1].newValue), 2);
}

TEST(CollectionEventsTest, TheEventNamesTheCollectionAsTargetAndAListenerMayDropIt) {
    auto list = std::make_shared<ArrayCollection>();
    Object* target = nullptr;
    Subscription sub =
        collectionEvents(*list).addEventListener(Text(CollectionEvent::COLLECTION_CHANGE), [&](Event& e) {
            target = e.target();
            list.reset();  // the last owner lets go
        });
    std::weak_ptr<ArrayCollection> weak = list;
    ArrayCollection* raw = list.get();
    // Called through raw because the listener resets list during this very call. Afterwards raw
    // serves only as an address to compare, since the collection is gone by then.
    raw->addItem(Value(1));
    EXPECT_EQ(target, raw);
    EXPECT_TRUE(weak.expired());
}

TEST(CollectionEventsTest, ListenersWithAnOwnerDoNotKeepItAlive) {
    auto list = std::make_shared<ArrayCollection>();
    auto owner = std::make_shared<int>(0);
    int calls = 0;
    // The last argument ties the listener to owner. Once owner is reset, the second addItem is not
    // counted and the listener no longer shows up on the list.
    Subscription sub = collectionEvents(*list).addEventListener(
        Text(CollectionEvent::COLLECTION_CHANGE), [&calls](Event&) { ++calls; }, std::weak_ptr<void>(owner));
    list->addItem(Value(1));
    owner.reset();
    list->addItem(Value(2));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(collectionEvents(*list).hasEventListener(CollectionEvent::COLLECTION_CHANGE));

    // A view is held by its owner only: the list it watches does not keep it.
    auto view = ListCollectionView::create(list);
    std::weak_ptr<ListCollectionView> weakView = view;
    view.reset();
    EXPECT_TRUE(weakView.expired());
    list->addItem(Value(3));  // nobody left to hear it
}

TEST(SortTest, FieldsGiveAStrictWeakOrderForEveryKindOfValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto date = [](double t) { return Value(std::make_shared<Date>(t)); };
    struct Case {
        const char* what;
        SortField field;
        ValueList in;
        const char* out;
    };
    // A field without a name compares the elements themselves. The numeric flag overrides the kind
    // of value: texts "10", "9", "100" become 9, 10, 100, while numbers compared as texts become
    // 10, 100, 9. Descending reverses the place of null too, so it comes first.
    const Case cases[] = {
        {"numbers by value", {}, {Value(10), Value(9.5), Value(-1), Value(100)}, "-1,9.5,10,100"},
        {"texts by code unit", {}, {Value("b"), Value("B"), Value("a"), Value("10"), Value("9")}, "10,9,B,a,b"},
        {"numeric texts", {.numeric = true}, {Value("10"), Value("9"), Value("100")}, "9,10,100"},
        {"numbers as texts", {.numeric = false}, {Value(10), Value(9), Value(100)}, "10,100,9"},
        {"case-insensitive keeps list order of equals",
         {.caseInsensitive = true},
         {Value("b"), Value("A"), Value("a"), Value("B")},
         "A,a,b,B"},
        {"case-insensitive beyond ASCII",
         {.caseInsensitive = true},
         {Value("\xc3\xa9t\xc3\xa9"), Value("\xc3\x89t\xc3\xa9"), Value("\xc3\xa0"), Value("\xd0\x91"),
          Value("\xd0\xb0")},
         "\xc3\xa0,\xc3\xa9t\xc3\xa9,\xc3\x89t\xc3\xa9,\xd0\xb0,\xd0\x91"},
        {"descending", {.descending = true}, {Value(1), Value(3), Value(2)}, "3,2,1"},
        {"null and undefined last", {}, {Value(), Value(2), Value::null(), Value(1)}, "1,2,undefined,null"},
        {"null first when descending", {.descending = true}, {Value(2), Value::null(), Value(1)}, "null,2,1"},
        {"NaN after numbers, before null", {}, {Value(nan), Value(3), Value::null(), Value(1)}, "1,3,NaN,null"},
        {"mixed kinds by kind", {}, {Value(true), Value("x"), Value(2), Value(false)}, "2,x,false,true"},
        {"dates by time", {}, {date(300), date(100), date(200)}, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Sort sort({k.field});
        // Sorting works in place, so it gets a copy; k.in is still needed for the checks below.
        ValueList items = k.in;
        sort.sort(items);
        // An empty expected text marks the dates case, which is checked by time instead of by
        // display text.
        if (k.out[0] != 0) {
            EXPECT_EQ(names(items), k.out);
        } else {  // dates
            EXPECT_EQ(items[0].as<Date>()->time(), 100);
            EXPECT_EQ(items[2].as<Date>()->time(), 300);
        }
        // A strict weak order: irreflexive, antisymmetric and transitive over the case's values.
        for (const Value& a : k.in) {
            EXPECT_EQ(sort.compare(a, a), 0);
            for (const Value& b : k.in) {
                // Demands an exact negation, so compare has to return results of equal size in
                // both directions, not just of opposite sign.
                EXPECT_EQ(sort.compare(a, b), -sort.compare(b, a));
                for (const Value& c : k.in) {
                    // Equality is included, so ties have to be transitive as well. The cases hold
                    // at most five values, which keeps the loop to 125 triples.
                    if (sort.compare(a, b) <= 0 && sort.compare(b, c) <= 0) {
                        EXPECT_LE(sort.compare(a, c), 0);
                    }
                }
            }
        }
    }
}

TEST(SortTest, SeveralFieldsThenAFunction) {
    ValueList items = {row("b", 2), row("a", 2), row("c", 1), row("A", 1)};
    Sort byN(
        {SortField{.name = Text("n"), .descending = true}, SortField{.name = Text("name"), .caseInsensitive = true}});
    byN.sort(items);
    // n descending puts b and a (2) before c and A (1). Within each pair the name decides without
    // regard to case, giving a, b and then A, c.
    EXPECT_EQ(names(items), "a,b,A,c");
    Sort byLength([](const Value& a, const Value& b) {
        return static_cast<int>(a.asObject()->get("name").asText().str().size()) -
               static_cast<int>(b.asObject()->get("name").asText().str().size());
    });
    byLength.sort(items);
    EXPECT_EQ(names(items), "a,b,A,c");  // all equal: the order stays
}

class ViewTest : public ::testing::Test {
protected:
    // The names run in the order of n, from a = 1 to f = 6, so a view sorted by n reads
    // alphabetically. The list itself is deliberately out of order.
    std::shared_ptr<ArrayCollection> list = std::make_shared<ArrayCollection>(
        ValueList{row("d", 4), row("a", 1), row("f", 6), row("b", 2), row("e", 5), row("c", 3)});
    ListCollectionViewPtr view = ListCollectionView::create(list);
    Recorder rec;

    // Sets the sort without applying it; the caller has to refresh the view.
    void sortByN(bool descending = false) {
        view->setSort(std::make_shared<Sort>(
            std::vector<SortField>{SortField{.name = Text("n"), .descending = descending, .numeric = true}}));
    }
    void evenOnly() {
        view->setFilterFunction([](const Value& v) { return toInt32(v.asObject()->get("n")) % 2 == 0; });
    }
};

TEST_F(ViewTest, SortAndFilterApplyAtRefreshAndFollowTheListWithViewPositions) {
    sortByN();
    evenOnly();
    EXPECT_EQ(names(view->toArray()), "d,a,f,b,e,c");  // nothing applies before refresh
    rec.listen(*view);
    EXPECT_TRUE(view->refresh());
    EXPECT_EQ(names(view->toArray()), "b,d,f");
    EXPECT_EQ(view->length(), 3u);
    // Positions are those of the view: b, d, f are shown, so f is at 2. In the other direction,
    // view position 0 is b, which sits at 3 in the list.
    EXPECT_EQ(view->getItemIndex(list->getItemAt(2)), 2);   // f
    EXPECT_EQ(view->getItemIndex(list->getItemAt(1)), -1);  // a is filtered out
    EXPECT_EQ(view->sourceIndex(0), 3u);

    struct Step {
        const char* what;
        std::function<void()> op;
        const char* shown;
        const char* kinds;
    };
    // Starts odd and therefore hidden. It lives outside the table because a later step keeps
    // changing the same object.
    Value g = row("g", 3);
    // The steps share one list and one view, so each builds on the state the previous one left and
    // their order matters. In the first, x ties with d at 4 and lands behind it, as it does in the
    // list: b, d, x, f, hence add@2.
    const Step steps[] = {
        {"an added element goes to its sorted place", [&] { list->addItem(row("x", 4)); }, "b,d,x,f", "add@2"},
        {"a filtered element is not announced", [&] { list->addItemAt(row("y", 7), 0); }, "b,d,x,f", ""},
        {"removing a shown element", [&] { list->removeItemAt(1); }, "b,x,f", "remove@1"},  // d
        {"removing a hidden one", [&] { list->removeItemAt(0); }, "b,x,f", ""},             // y
        {"replace in place", [&] { list->setItemAt(row("F", 6), 1); }, "b,x,F", "replace@2"},
        {"replace that moves", [&] { list->setItemAt(row("z", 0), 1); }, "z,b,x", "remove@2 add@0"},
        {"an update that moves",
         [&] {
             Value b = view->getItemAt(1);
             b.asObject()->set(Text("n"), Value(10));
             // The object already holds its new n when the view hears of it. With 10, b passes x
             // (4) and goes from position 1 to 2 in z, x, b.
             list->itemUpdated(b, "n", Value(2), Value(10));
         },
         "z,x,b", "move@2<1"},
        {"an update that hides",
         [&] {
             Value x = view->getItemAt(1);
             x.asObject()->set(Text("n"), Value(5));
             // 5 is odd, so the filter drops x from the view and a remove is announced, although
             // the list still holds x.
             list->itemUpdated(x, "n");
         },
         "z,b", "remove@1"},
        {"an update that shows",
         [&] {
             list->addItem(g);
             g.asObject()->set(Text("n"), Value(8));
             // Adding g with 3 announced nothing. With 8 it passes the filter and appears between
             // z (0) and b (10), so the update of the list arrives as an add in the view.
             list->itemUpdated(g, "n");
         },
         "z,g,b", "add@1"},
        {"an update in place", [&] { list->itemUpdated(g, "name"); }, "z,g,b", "update@1"},
        {"edits through the view reach the list", [&] { view->removeItemAt(0); }, "g,b", "remove@0"},
        {"a reset of the list re-applies both",
         [&] {
             list->setSource(makeArray({row("p", 4), row("q", 2), row("r", 1)}));
         },
         "q,p", "reset@-1"},
        {"a descending refresh",
         [&] {
             sortByN(true);
             view->refresh();
         },
         "p,q", "refresh@-1"},
        {"removeAll with a filter leaves the hidden", [&] { view->removeAll(); }, "", "remove@1 remove@0"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Cleared before each step, so kinds() shows only the events of that step.
        rec.changes.clear();
        s.op();
        EXPECT_EQ(names(view->toArray()), s.shown);
        EXPECT_EQ(rec.kinds(), s.kinds);
    }
    // removeAll on the view took out only the shown p and q. It went from the back, remove@1 and
    // then remove@0, so each location was valid when announced.
    EXPECT_EQ(names(list->items()), "r");
}

TEST_F(ViewTest, WithoutSortOrFilterEventsPassThroughAndIndicesAreTheLists) {
    sortByN();
    view->refresh();
    // Removing the sort also needs a refresh; after it the view shows the list's own order and its
    // indices.
    view->setSort(nullptr);
    view->refresh();
    rec.listen(*view);
    view->addItemAt(row("x", 0), 2);
    EXPECT_EQ(names(view->toArray()), "d,a,x,f,b,e,c");
    EXPECT_EQ(rec.kinds(), "add@2");
    // The view holds seven elements, so 7 is past the last one to read. For an insertion 7 would
    // still mean the end, and 8 is the first bad index.
    EXPECT_THROW(view->getItemAt(7), Error);
    EXPECT_THROW(view->addItemAt(Value(1), 8), Error);
}

TEST_F(ViewTest, AddItemAtPutsTheElementBeforeTheOneShownThere) {
    evenOnly();
    view->refresh();
    EXPECT_EQ(names(view->toArray()), "d,f,b");
    // View position 1 shows f, which is at 2 in the list. The new row goes in there, not at list
    // index 1.
    view->addItemAt(row("x", 8), 1);  // before f in the list
    EXPECT_EQ(names(list->items()), "d,a,x,f,b,e,c");
    EXPECT_EQ(names(view->toArray()), "d,x,f,b");
    view->addItemAt(row("y", 0), 4);  // at the end
    EXPECT_EQ(names(view->toArray()), "d,x,f,b,y");
}

// Random edits: after each one the view shows what a fresh refresh shows, and a mirror built
// only from the view's events shows the same (so every location was right).
TEST_F(ViewTest, RandomEditsKeepTheViewAndItsEventsExact) {
    for (bool filtered : {false, true}) {
        SCOPED_TRACE(filtered ? "sorted and filtered" : "sorted");
        // The list is emptied before the view is refreshed, so the empty mirror matches the view
        // when listening starts.
        list->setSource(makeArray());
        sortByN();
        if (filtered) evenOnly();
        view->refresh();
        // Declared before the subscription, so it outlives the handler that refers to it.
        ValueList mirror;
        Subscription sub = view->addEventListener(Text(CollectionEvent::COLLECTION_CHANGE), [&](Event& e) {
            const CollectionChange& c = static_cast<CollectionEvent&>(e).change();
            const auto at = mirror.begin() + c.location;
            switch (c.kind) {
                case CollectionChangeKind::Add:
                    mirror.insert(at, c.items[0]);
                    break;
                case CollectionChangeKind::Remove:
                    mirror.erase(at);
                    break;
                case CollectionChangeKind::Replace:
                    *at = c.items[0];
                    break;
                case CollectionChangeKind::Move: {
                    Value v = mirror[c.oldLocation];
                    // The new location counts positions after the removal, so erase has to come
                    // first. For move@2<1 on z, b, x: erasing b leaves z, x, and inserting at 2
                    // gives z, x, b.
                    mirror.erase(mirror.begin() + c.oldLocation);
                    mirror.insert(mirror.begin() + c.location, v);
                    break;
                }
                // An update keeps the element in its place, so the mirror has nothing to change.
                case CollectionChangeKind::Update:
                    break;
                default:
                    // Resets and refreshes name no single position, so the mirror is read afresh
                    // from the view.
                    mirror = view->toArray();
            }
        });
        Random random(7);
        int32_t serial = 0;
        for (int step = 0; step < 400; ++step) {
            const std::size_t n = list->length();
            const auto pick = [&](std::size_t bound) {
                // The cast comes before the subtraction, so a bound of 0 would give -1 instead of
                // wrapping round. Callers pass at least 1.
                return static_cast<std::size_t>(random.intRange(0, static_cast<int64_t>(bound) - 1));
            };
            const auto number = [&] { return Value(static_cast<int32_t>(random.intRange(0, 9))); };
            // The serial number makes each name unique, so comparing names also reveals when rows
            // with the same n are swapped. Such ties are frequent, as n is drawn from a small
            // range.
            const Value fresh = row(("r" + std::to_string(serial++)).c_str(), 0);
            fresh.asObject()->set(Text("n"), number());
            // An empty list has nothing to remove, replace or update, so an addition is forced.
            switch (n == 0 ? 0 : random.intRange(0, 4)) {
                case 0:
                    list->addItemAt(fresh, pick(n + 1));
                    break;
                case 1:
                    list->removeItemAt(pick(n));
                    break;
                case 2:
                    list->setItemAt(fresh, pick(n));
                    break;
                default: {
                    Value v = list->getItemAt(pick(n));
                    // Changed in place before itemUpdated, so the view has to find the row's old
                    // position without relying on its present n.
                    v.asObject()->set(Text("n"), number());
                    list->itemUpdated(v, "n");
                }
            }
            // A view made from scratch with the same sort and filter gives the expected order,
            // independent of the edits the tested view has followed step by step.
            auto reference = ListCollectionView::create(list);
            reference->setSort(view->sort());
            reference->setFilterFunction(view->filterFunction());
            reference->refresh();
            ASSERT_EQ(names(view->toArray()), names(reference->toArray())) << "step " << step;
            // Events that name a wrong location would make the mirror drift from the view, even
            // where the view itself is right.
            ASSERT_EQ(names(mirror), names(view->toArray())) << "step " << step;
        }
        view->setFilterFunction(nullptr);
    }
}

}  // namespace
}  // namespace kalvo::platform
