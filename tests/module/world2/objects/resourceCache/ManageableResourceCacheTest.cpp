/*
 * Exercises a client-side cache of server resources through its context stub, with the test giving
 * the server's answers by hand. A request is reduced to the identifiers the cache lacks and goes
 * out as a prime; the responder hears when the answer comes, or within the call if nothing is
 * missing. What is cached depends on both the class and the prime type. The tests go through
 * direct primes, single lookups that throw while pending, queues that merge requests, and purging.
 * Responders write one line each into a shared list, so the comparisons cover order as well as
 * content.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "domain/WorldServices.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "module/world2/WorldServicesFixture.h"
#include "module/world2/objects/resourceCache/ManageableResourceCacheManager.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ClassObject.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"

namespace kalvo::worldservices {
namespace {

// Makes a new object each time. The cache rewrites identifiers in the objects it is given, and a
// new object shows that a hit depends on the identifier and not on the pointer.
std::shared_ptr<ProductTag> tag(const std::string& identifier) {
    auto t = std::make_shared<ProductTag>();
    t->setIdentifier(Text(identifier));
    return t;
}

std::shared_ptr<Array> tags(const std::vector<std::shared_ptr<ProductTag>>& list) {
    auto array = makeArray();
    for (const auto& t : list) array->push(Value(std::static_pointer_cast<Object>(t)));
    return array;
}

std::shared_ptr<ClassObject> tagClass() {
    // Each call makes a new class object, so the cache has to recognise the class by what it
    // describes and not by the identity of this object.
    return std::make_shared<ClassObject>(ProductTag::classInfoStatic());
}

// The identifiers of the items of a list, an array collection or a single resource, bare or in a
// result event.
std::vector<std::string> identifiers(const Value& value) {
    // The event is unwrapped first, so that the steps below see the same kinds of value in both
    // cases.
    Value list = value;
    if (auto event = value.as<platform::ResultEvent>()) list = event->result;
    if (auto single = std::dynamic_pointer_cast<IClientManageableResource>(list.asObject()))
        return {single->identifier().str()};
    // A value that is neither kind of list leaves this empty, so the result has no identifiers.
    ValueList items;
    if (auto c = list.as<ArrayCollection>()) items = ValueList(c->items());
    if (auto a = list.as<Array>()) items = a->items();
    std::vector<std::string> out;
    for (const Value& v : items) {
        auto r = std::dynamic_pointer_cast<IClientManageableResource>(v.asObject());
        // An item that is not a resource shows up as "?" instead of being skipped, so it fails the
        // comparison.
        out.push_back(r ? r->identifier().str() : "?");
    }
    return out;
}

// The resource cache in "com.kalvo::ManageabaleResourceCache"; the server answers each prime
// with fresh resources of the identifiers it was sent, unless a test answers otherwise.
class ManageableResourceCacheTest : public WorldServicesTest {
protected:
    // The cache is reached by its context name, so the tests go through the stub like a real
    // caller.
    ManageableResourceCacheTest() { client.context(contexts::ManageabaleResourceCache, cache); }
    IManageableResourceCacheManager::Stub manager() {
        return IManageableResourceCacheManager::Stub(Contexts::get(contexts::ManageabaleResourceCache));
    }
    // Counts from the start of the test and is collected anew on each call. The numbers expected
    // below are therefore running totals.
    std::vector<testing::RecordingRPCManager::Call*> primes() { return callsOf("prime"); }
    // What a prime sent: its identifiers.
    static std::vector<std::string> sent(const testing::RecordingRPCManager::Call& call) {
        // The resources are the second argument of the remote call.
        return identifiers(call.args.at(1));
    }
    // Answers a prime with new tags of the identifiers given.
    void answerPrime(testing::RecordingRPCManager::Call& call, const std::vector<std::string>& ids) {
        // The answer holds new objects and may differ from what was asked, which lets a test leave
        // an identifier out.
        std::vector<std::shared_ptr<ProductTag>> answered;
        for (const auto& id : ids) answered.push_back(tag(id));
        answer(call, Value(std::make_shared<ArrayCollection>(tags(answered))));
    }
    // A responder that writes "<who> <ids...>" or "<who> fault <code>: <text>".
    std::shared_ptr<IResponder> caller(const std::string& who) {
        // The handlers capture the fixture, so they may be called only while it lives. An answer
        // without resources writes the name alone, as for "alone" and "empty" in the queue test.
        return std::make_shared<Responder>(
            [this, who](const Value& v) {
                std::string line = who;
                for (const auto& id : identifiers(v)) line += " " + id;
                heard.push_back(line);
            },
            [this, who](const Value& v) {
                auto event = v.as<FaultEvent>();
                heard.push_back(who + " fault " +
                                (event ? event->fault->faultCode.str() + ": " + event->fault->faultString.str() : "?"));
            });
    }

    std::shared_ptr<ManageableResourceCacheManager> cache = std::make_shared<ManageableResourceCacheManager>();
    // Grows until a test clears it, which is done between steps so that a comparison covers one
    // step only.
    std::vector<std::string> heard;
};

TEST_F(ManageableResourceCacheTest, IdentifiersAreSentInLowerCaseAndARepeatIsAnsweredWithinTheCall) {
    auto male = tag("Sex:Male");
    auto dog = tag("pet:Dog");
    manager().primeResources(tagClass(), tags({male, dog}), PrimeType::LOCALIZED_AND_RESOLVED, caller("first"));
    // Both tags go out in a single call, in the order they were given.
    ASSERT_EQ(primes().size(), 1u);
    EXPECT_EQ(sent(*primes()[0]), (std::vector<std::string>{"sex:male", "pet:dog"}));
    EXPECT_EQ(male->identifier(), "sex:male") << "the caller's own object";
    EXPECT_EQ(dog->identifier(), "pet:dog");
    EXPECT_TRUE(heard.empty());
    answerPrime(*primes()[0], {"sex:male", "pet:dog"});
    EXPECT_EQ(heard, (std::vector<std::string>{"first sex:male pet:dog"}));

    heard.clear();
    // "SEX:MALE" differs from the first request in letter case and object, yet it is found because
    // both are reduced to "sex:male".
    manager().primeResources(tagClass(), tags({tag("SEX:MALE"), tag("pet:dog")}), PrimeType::LOCALIZED_AND_RESOLVED,
                             caller("again"));
    EXPECT_EQ(primes().size(), 1u) << "nothing sent";
    EXPECT_EQ(heard, (std::vector<std::string>{"again sex:male pet:dog"})) << "answered within the call";
}

TEST_F(ManageableResourceCacheTest, OnlyWhatIsMissingIsSentAndTheAnswerListsTheServersItemsFirst) {
    manager().primeResources(tagClass(), tags({tag("a")}), PrimeType::LOCALIZED, caller("a"));
    answerPrime(*primes()[0], {"a"});
    heard.clear();
    manager().primeResources(tagClass(), tags({tag("a"), tag("b")}), PrimeType::LOCALIZED, caller("ab"));
    ASSERT_EQ(primes().size(), 2u);
    EXPECT_EQ(sent(*primes()[1]), (std::vector<std::string>{"b"}));
    answerPrime(*primes()[1], {"b"});
    // Asked for a and b, the caller gets "b a": first what the server has just sent, then what was
    // cached.
    EXPECT_EQ(heard, (std::vector<std::string>{"ab b a"}));

    // Another prime type of the same class is a cache of its own.
    manager().primeResources(tagClass(), tags({tag("a")}), PrimeType::RESOLVED, caller("resolved"));
    // The tag a is cached as localized only, so asking for it as resolved goes to the server
    // again.
    ASSERT_EQ(primes().size(), 3u);
    EXPECT_EQ(sent(*primes()[2]), (std::vector<std::string>{"a"}));
}

TEST_F(ManageableResourceCacheTest, WhichPrimeTypesAResourceIsCachedUnderDependsOnHowItCame) {
    struct Case {
        const char* how;
        bool primed;  // else added by addResourcesToCache
        std::shared_ptr<PrimeType> type;
        // The flags say under which of the three prime types the resource must be found
        // afterwards.
        bool localized, resolved, both;
    };
    // The rows for localized and resolved differ. A primed resource is found under all three
    // types, whereas an added one is missing under resolved alone.
    const std::vector<Case> cases = {
        {"primed localized", true, PrimeType::LOCALIZED, true, false, false},
        {"primed resolved", true, PrimeType::RESOLVED, false, true, false},
        {"primed localized and resolved", true, PrimeType::LOCALIZED_AND_RESOLVED, true, true, true},
        {"added localized", false, PrimeType::LOCALIZED, true, false, false},
        {"added localized and resolved", false, PrimeType::LOCALIZED_AND_RESOLVED, true, false, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // A new identifier for each case keeps resources cached by earlier cases from answering
        // the probe.
        const std::string id = "Tag" + std::to_string(++n);
        if (c.primed) {
            // A prime may be sent without a responder; the answer is cached all the same.
            manager().primeResources(tagClass(), tags({tag(id)}), c.type, nullptr);
            answerPrime(*primes().back(), {"tag" + std::to_string(n)});
        } else {
            manager().addResourcesToCache(tags({tag(id)}), c.type);
        }
        auto probe = tag(id);
        EXPECT_EQ(manager().hasResource(probe, tagClass(), PrimeType::LOCALIZED), c.localized);
        EXPECT_EQ(manager().hasResource(probe, tagClass(), PrimeType::RESOLVED), c.resolved);
        EXPECT_EQ(manager().hasResource(probe, tagClass(), PrimeType::LOCALIZED_AND_RESOLVED), c.both);
    }
    // Three of the five cases prime, and the fifteen probes add nothing to that count.
    EXPECT_EQ(primes().size(), 3u) << "hasResource never asks the server";
}

TEST_F(ManageableResourceCacheTest, GetResourceWaitsForThePrimeAndEveryWaiterIsAnsweredOnce) {
    // Stored as "known", so the request for "KNOWN" finds it and returns at once without a prime.
    manager().addResourcesToCache(tags({tag("Known")}), PrimeType::LOCALIZED);
    auto known = manager().getResource(tag("KNOWN"), tagClass(), PrimeType::LOCALIZED);
    ASSERT_NE(known, nullptr);
    EXPECT_EQ(known->identifier(), "known");
    EXPECT_TRUE(primes().empty());

    // Expects the lookup to throw, then hangs a responder on the error. The error is caught as a
    // non-const reference because the responder is added to it.
    auto wait = [&](const std::string& who, const std::string& id) {
        try {
            manager().getResource(tag(id), tagClass(), PrimeType::LOCALIZED);
            ADD_FAILURE() << who << " was not pending";
        } catch (ItemPendingError& pending) {
            EXPECT_STREQ(pending.what(), ("resource item " + id + " is pending.").c_str());
            pending.addResponder(caller(who));
        }
    };
    wait("first", "x");
    wait("second", "x");
    ASSERT_EQ(primes().size(), 1u) << "the second request joins the first";
    answerPrime(*primes()[0], {"x"});
    // One answer reaches both waiters, in the order in which they asked.
    EXPECT_EQ(heard, (std::vector<std::string>{"first x", "second x"}));
    // The resource is cached now, so the same lookup returns it instead of throwing.
    EXPECT_NE(manager().getResource(tag("x"), tagClass(), PrimeType::LOCALIZED), nullptr);

    // A failed prime answers every waiter with the load error; the next request primes again.
    heard.clear();
    wait("failing", "y");
    // The waiter does not see the server's code "Call.Failed" but a load error that names the
    // resource.
    fail(*primes().back(), "Call.Failed");
    EXPECT_EQ(heard, (std::vector<std::string>{"failing fault resource.loadError: error while loading resource: y"}));
    wait("retry", "y");
    // One prime for x and two for y: the failure is not remembered, so the retry sends a new one.
    EXPECT_EQ(primes().size(), 3u);
}

TEST_F(ManageableResourceCacheTest, APrimeFaultReachesTheCallerUnchangedAndCachesNothing) {
    manager().primeResources(tagClass(), tags({tag("a")}), PrimeType::LOCALIZED, caller("a"));
    fail(*primes()[0], "IllegalState.Broken");
    // In contrast to a waiter of getResource(), the caller gets the server's own code and text
    // here.
    EXPECT_EQ(heard, (std::vector<std::string>{"a fault IllegalState.Broken: refused"}));
    EXPECT_FALSE(manager().hasResource(tag("a"), tagClass(), PrimeType::LOCALIZED));
}

TEST_F(ManageableResourceCacheTest, AQueueSendsOneCallPerClassAndTypeAndEachRequesterHearsOfItsOwn) {
    // The queue belongs to this object. Another new object, as used below, has none.
    auto owner = Value(makeObject());
    auto queue = manager().getPrimeQueue(owner);
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(manager().getPrimeQueue(owner), queue) << "one queue per owner";
    EXPECT_TRUE(manager().hasPrimeQueue(owner));
    EXPECT_FALSE(manager().hasPrimeQueue(Value(makeObject())));

    queue->executePrimeQueue();
    EXPECT_TRUE(primes().empty()) << "an empty queue sends nothing";

    // The first three entries share class and type and so become one call. "B" and "b" are the
    // same identifier after lowering, which leaves a, b and c. The entry "empty" waits with its
    // group, whereas "alone" is the only one of its type and has nothing to wait for.
    queue->queuePrimeRequest(tagClass(), tags({tag("a"), tag("B")}), PrimeType::LOCALIZED, caller("first"));
    queue->queuePrimeRequest(tagClass(), tags({tag("b"), tag("c")}), PrimeType::LOCALIZED, caller("second"));
    queue->queuePrimeRequest(tagClass(), tags({}), PrimeType::LOCALIZED, caller("empty"));
    queue->queuePrimeRequest(tagClass(), tags({}), PrimeType::LOCALIZED_AND_RESOLVED, caller("alone"));
    EXPECT_TRUE(primes().empty()) << "queuing sends nothing";
    queue->executePrimeQueue();
    ASSERT_EQ(primes().size(), 1u);
    EXPECT_EQ(sent(*primes()[0]), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"alone"})) << "an entry with nothing to send answers at once";
    heard.clear();
    answerPrime(*primes()[0], {"c", "a"});  // the server lacks b
    // Each requester hears only of what it asked for, in the order of queuing: the first loses b,
    // the second gets c, and "empty" hears without identifiers.
    EXPECT_EQ(heard, (std::vector<std::string>{"first a", "second c", "empty"}));

    // A second run answers from the cache within the call.
    heard.clear();
    queue->queuePrimeRequest(tagClass(), tags({tag("C"), tag("a")}), PrimeType::LOCALIZED, caller("cached"));
    queue->executePrimeQueue();
    EXPECT_EQ(primes().size(), 1u);
    // Both are cached, and the answer follows the order asked for, with "C" reported in lower
    // case.
    EXPECT_EQ(heard, (std::vector<std::string>{"cached c a"}));

    // A fault reaches every requester.
    heard.clear();
    queue->queuePrimeRequest(tagClass(), tags({tag("d")}), PrimeType::LOCALIZED, caller("d1"));
    queue->queuePrimeRequest(tagClass(), tags({tag("e")}), PrimeType::LOCALIZED, caller("d2"));
    queue->executePrimeQueue();
    // The two entries travel in one call, so one fault has to be passed on to both.
    fail(*primes().back(), "Call.Failed");
    EXPECT_EQ(heard, (std::vector<std::string>{"d1 fault Call.Failed: refused", "d2 fault Call.Failed: refused"}));

    manager().releasePrimeQueue(owner);
    EXPECT_FALSE(manager().hasPrimeQueue(owner));
    // The queue is still held by the test's pointer, but after the release it takes no more
    // requests.
    EXPECT_THROW(queue->queuePrimeRequest(tagClass(), tags({tag("f")}), PrimeType::LOCALIZED, nullptr), Error);
}

TEST_F(ManageableResourceCacheTest, APurgedClassIsPrimedAtTheServerAgain) {
    manager().primeResources(tagClass(), tags({tag("a")}), PrimeType::LOCALIZED_AND_RESOLVED, nullptr);
    answerPrime(*primes()[0], {"a"});
    // The tag was primed as localized and resolved and is therefore cached under all three types.
    // One purge of the class has to clear each of them.
    manager().purgeCache(tagClass(), false);
    for (auto type : {PrimeType::LOCALIZED, PrimeType::RESOLVED, PrimeType::LOCALIZED_AND_RESOLVED})
        EXPECT_FALSE(manager().hasResource(tag("a"), tagClass(), type)) << type->val().str();
    manager().primeResources(tagClass(), tags({tag("a")}), PrimeType::LOCALIZED_AND_RESOLVED, caller("again"));
    ASSERT_EQ(primes().size(), 2u);

    // Fills the cache again, so that the complete purge, which is given no class, has something to
    // remove.
    answerPrime(*primes()[1], {"a"});
    manager().purgeCacheComplete(false);
    EXPECT_FALSE(manager().hasResource(tag("a"), tagClass(), PrimeType::LOCALIZED));
}

}  // namespace
}  // namespace kalvo::worldservices
