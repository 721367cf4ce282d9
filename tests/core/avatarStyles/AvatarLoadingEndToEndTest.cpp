/*
 * Runs avatar loading from the stored description to the extracted item slots, against a
 * repository and a shop served over loopback. Each test first puts encoded objects or failures
 * into the repository, then starts a loader and drives the loop until an event arrives. The
 * description loader fills in missing references and bases or builds a substitute; the
 * configuration loader fetches the configuration that the chosen style refers to; the
 * configuration then looks its SKUs up at the shop. The resolver and the instance cache are
 * installed through static setters, so the fixture must set them before a loader runs.
 */
#include <memory>
#include <string>
#include <vector>

#include "core/avatar/ShopAvatarConfigDelegate.h"
#include "core/avatarStyles/AvatarConfigLoader.h"
#include "core/builder/PathBuilder.h"
#include "core/cache/InstanceCache.h"
#include "core/or/ObjectByUriLoader.h"
#include "core/or/ObjectRefImpl.h"
#include "core/or/ReferenceResolver.h"
#include "core/or/ResourceRefImpl.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/CatalogueClientClasses.h"
#include "domain/catalogue/IProduct.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/services/AccountingServices.gen.h"
#include "domain/services/Services.gen.h"
#include "domain/services/ShopService.gen.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/events/Event.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "support/client/ProfileCacheTest.h"
#include "support/world/services/RepositoryService.h"

namespace kalvo::profiletest {
namespace {

using kalvo::testing::RepositoryService;

// User id 1000, padded to nine digits and split into groups of three, gives `000/001/000`.
constexpr const char* kDir = "object:/User/000/001/000/";

// A null `base` leaves the address unset, whereas "" sets an empty one. The text of `ref` is not
// used: a non-null value only adds an `ObjectRef` without an address, which the loader has to fill
// in.
std::shared_ptr<AvatarStyle> style(const char* name, const char* base, const char* ref = nullptr) {
    auto s = std::make_shared<AvatarStyle>();
    s->setName(Text(name));
    if (base) s->setAvatarBaseUri(Text(base));
    if (ref) s->setAvatarConfigRef(std::make_shared<ObjectRef>());
    return s;
}

// A `selected` of -1 stands for no selection, so the loader has to find the style by other means.
std::shared_ptr<AvatarDescription> description(std::vector<std::shared_ptr<AvatarStyle>> styles, int32_t selected) {
    auto d = std::make_shared<AvatarDescription>();
    auto list = std::make_shared<ArrayCollection>();
    for (auto& s : styles) list->addItem(Value(std::static_pointer_cast<Object>(s)));
    d->setAvatarStyles(list);
    d->setSelectedIndex(selected);
    return d;
}

std::vector<std::shared_ptr<AvatarStyle>> stylesOf(const std::shared_ptr<AvatarDescription>& d) {
    std::vector<std::shared_ptr<AvatarStyle>> out;
    for (const Value& v : d->avatarStyles()->items()) out.push_back(v.as<AvatarStyle>());
    return out;
}

// The signed-on user 1000 with the repository, the shop's owned items and products and the
// server log, over loopback; configurations look their items up at the shop.
class AvatarLoading : public ProfileCacheTest {
protected:
    AvatarLoading() : repository(world, "s1.kalvo.test") {
        // The implementation classes are registered under the aliases of the plain ones, so
        // decoded objects arrive as, for example, `AvatarConfigImpl`, which the casts in the tests
        // depend on.
        runtime.classes().registerAlias(ObjectRef::ALIAS, ObjectRefImpl::classInfoStatic());
        runtime.classes().registerAlias(ResourceRef::ALIAS, ResourceRefImpl::classInfoStatic());
        CatalogueClientClasses::registerAll(runtime.classes());
        runtime.classes().registerAlias(AvatarConfig::ALIAS, AvatarConfigImpl::classInfoStatic());
        runtime.classes().registerClass(ShopService::classInfoStatic());
        runtime.classes().registerClass(EmailService::classInfoStatic());
        // The repository service is looked up when the resolver calls this function, not when the
        // fixture is built.
        resolver = std::make_shared<ReferenceResolver>(*loop, [this] {
            return std::dynamic_pointer_cast<ObjectRepository>(manager->getRemoteService(Text("ObjectRepository")));
        });
        InstanceCache::setResolver(resolver);
        ObjectByUriLoader::setResolver(resolver);
        ResourceRefImpl::setResolver(resolver);
        cache = std::make_shared<InstanceCache>(manager);
        ObjectRefImpl::setInstanceCache(cache);
        ShopAvatarConfigDelegate::install(manager);
        // Log calls must be answered here because the tests count them and search their arguments
        // for codes.
        world.setHandler("EmailService", "log", [](const WorldCall&) { return WorldReply::ok(); });

        // Substitutes take their names from this text, with places counted from 1: the first style
        // is "Style 1".
        auto toolbar = std::make_shared<ResourceBundle>(Text("en_US"), Text("toolbar"));
        toolbar->set(Text("defaultStyleName"), Value(Text("Style {0}")));
        ResourceManager::getInstance().addResourceBundle(toolbar);
        auto own = compact(kOwnId, "Own");
        // This directory is the source of the substitute's base: without host and `swf` it becomes
        // `s3:/User/000/001/000/Styles/3`.
        own->setAvatarDir(Text("http://files.kalvo.test/User/000/001/000/Styles/3/swf"));
        host->updateBaseProfileInfo(own);
        me->setSex(std::make_shared<Sex>(Text(Sex::UNKNOWN_VALUE)));
    }
    // Encodes with the current runtime's class registry, so the aliases must be registered before
    // the first call. The string is built from a byte range, which keeps zero bytes inside it.
    static std::string amf(const Value& v) {
        platform::Amf3Writer w(Runtime::current().classes());
        w.writeValue(v);
        return std::string(w.bytes().begin(), w.bytes().end());
    }
    void put(const std::string& uri, const std::shared_ptr<Object>& object) { repository.put(uri, amf(Value(object))); }
    void putTemplates() {
        auto templates = std::make_shared<AvatarSelectedTemplates>();
        templates->setNakedMaleTemplateName(Text("nakedM"));
        templates->setNakedFemaleTemplateName(Text("nakedF"));
        put("object:/Shared/AvatarTemplates/SelectedTemplates", templates);
    }
    // The resolver sends at frame ticks, which a manual clock only gives when moved.
    bool waitFrames(const std::function<bool()>& until) {
        // Each round gives one frame, so that waiting requests go out, and then lets the loop run
        // for the answers. After 400 rounds it gives up and returns the condition's last value.
        // The condition is evaluated many times and must have no side effects.
        for (int i = 0; i < 400 && !until(); ++i) {
            loop->runFrames(1);
            loop->runUntil(until, 25);
        }
        return until();
    }
    // Expects exactly one event, a result. The pointer is null if the record is of another type,
    // so callers check it before use.
    std::shared_ptr<AvatarDescription> described(const std::shared_ptr<Outcome>& outcome) {
        EXPECT_TRUE(waitFrames([&] { return !outcome->events.empty(); }));
        EXPECT_EQ(outcome->events, std::vector<std::string>{"result"});
        return outcome->record.as<AvatarDescription>();
    }
    // Searches the raw arguments of each log call for the two known codes and returns those found
    // in call order; a call with neither code adds nothing.
    std::vector<std::string> logCodes() const {
        std::vector<std::string> out;
        for (const auto& call : world.calls("EmailService", "log"))
            for (const char* code : {AvatarDescriptionLoader::NULL_BASE_CODE.data(),
                                     AvatarDescriptionLoader::NULL_DESCRIPTION_CODE.data()})
                if (call.arguments.find(code) != std::string::npos) out.push_back(code);
        return out;
    }

    RepositoryService repository;
    std::shared_ptr<ReferenceResolver> resolver;
    std::shared_ptr<InstanceCache> cache;
};

TEST_F(AvatarLoading, StylesGetTheirConfigurationNamesAndMissingBasesTheNakedTemplateOfTheSex) {
    // The three styles cover a base with an empty reference, no base with an empty reference, and
    // a base with no reference at all. Index 1 selects the one without a base.
    put(std::string(kDir) + "AvatarDescription",
        description({style("one", "s3:/User/000/001/000/Styles/1", "x"), style("two", nullptr, "x"),
                     style("three", "s3:/User/000/001/000/Styles/3")},
                    1));
    putTemplates();
    auto loader = std::make_shared<AvatarDescriptionLoader>(kOwnId);
    // The loop does not run between the two calls or before both listeners are attached, so the
    // answer can't arrive too early.
    auto first = pendingOf([&] { loader->getAvatarDescription(); });
    auto second = pendingOf([&] { loader->getAvatarDescription(); });
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->sameAs(*second));  // a call during the fetch waits for the same one
    EXPECT_EQ(first->message(), "AvatarDescription 1000 pending");
    auto heardFirst = listen(*first);
    auto heardSecond = listen(*second);
    auto got = described(heardFirst);
    ASSERT_TRUE(got);
    EXPECT_EQ(heardSecond->events, std::vector<std::string>{"result"});
    // Both callers get the very same object, not equal copies.
    EXPECT_EQ(heardSecond->record.identity(), got.get());

    const auto styles = stylesOf(got);
    ASSERT_EQ(styles.size(), 3u);
    // The first configuration has no number; the count starts with 2 at the second style.
    const std::vector<std::string> refs = {"AvatarConfig", "AvatarConfig2", "AvatarConfig3"};
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(styles[i]->avatarConfigRef()->uri().str(), kDir + refs[i]);
    // The user's sex is UNKNOWN: the female template; the answer came with status 200.
    EXPECT_EQ(styles[1]->avatarBaseUri(), "s3:/Shared/AvatarTemplates/nakedF");
    EXPECT_EQ(styles[0]->avatarBaseUri(), "s3:/User/000/001/000/Styles/1");
    EXPECT_TRUE(got->success());
    EXPECT_EQ(me->avatarDescription(), got);
    // The log call travels separately from the description, hence its own wait. Only style "two"
    // lacks a base, so there is one entry.
    ASSERT_TRUE(wait([&] { return world.callCount("EmailService", "log") == 1; }));
    EXPECT_EQ(logCodes(), std::vector<std::string>{"IllegalState.nullAvatarBaseUri"});

    // Trusted now: no fetch until a reload is asked.
    EXPECT_EQ(loader->getAvatarDescription(), got);
    // The selected index 1 leads to the second style, compared by identity.
    EXPECT_EQ(loader->getCurrentlySelectedAvatarStyle(), styles[1]);
    // The second argument forces the fetch even though a description is at hand.
    auto reload = pendingOf([&] { loader->getAvatarDescription(0, true); });
    ASSERT_TRUE(reload);
    ASSERT_TRUE(described(listen(*reload)));
}

TEST_F(AvatarLoading, WhatCannotBeFetchedGivesTheUntrustedSubstituteFromTheAvatarDirectory) {
    // With no description stored, the loader has to build one with a single style from the
    // profile's avatar directory.
    repository.putFailing(std::string(kDir) + "AvatarDescription");
    auto loader = std::make_shared<AvatarDescriptionLoader>(kOwnId);
    auto pending = pendingOf([&] { loader->getAvatarDescription(); });
    ASSERT_TRUE(pending);
    auto got = described(listen(*pending));
    ASSERT_TRUE(got);
    const auto styles = stylesOf(got);
    ASSERT_EQ(styles.size(), 1u);
    EXPECT_EQ(styles[0]->avatarBaseUri(), "s3:/User/000/001/000/Styles/3");
    EXPECT_EQ(styles[0]->avatarConfigRef()->uri().str(), std::string(kDir) + "AvatarConfig");
    EXPECT_EQ(styles[0]->name(), "Style 1");
    EXPECT_EQ(got->selectedIndex(), 0);
    EXPECT_FALSE(got->success());  // the fetch answered 404
    EXPECT_EQ(me->avatarDescription(), got);

    // A style without base and no template list: the substitute again, untrusted.
    put(std::string(kDir) + "AvatarDescription", description({style("bare", "")}, -1));
    // An empty base counts as missing, so the loader needs a naked template. With that list
    // failing as well, it drops the stored style "bare" and falls back to "Style 1".
    repository.putFailing("object:/Shared/AvatarTemplates/SelectedTemplates");
    auto again = pendingOf([&] { loader->getAvatarDescription(); });  // an untrusted one is fetched again
    ASSERT_TRUE(again);
    auto substitute = described(listen(*again));
    ASSERT_TRUE(substitute);
    EXPECT_EQ(stylesOf(substitute)[0]->name(), "Style 1");
    EXPECT_FALSE(substitute->success());

    // The substitute's configuration is missing too: the fault function hears of it, once.
    repository.putFailing(std::string(kDir) + "AvatarConfig");
    auto configs = std::make_shared<AvatarConfigLoader>(kOwnId);
    std::vector<std::string> heard;
    // The fault function must receive a real `FaultEvent`; another value would be noted as "?" and
    // fail the comparison.
    configs->loadSelectedAvatarConfig([&](const Value&) { heard.push_back("result"); },
                                      [&](const Value& e) { heard.push_back(e.as<FaultEvent>() ? "fault" : "?"); });
    ASSERT_TRUE(waitFrames([&] { return !heard.empty(); }));
    // The condition never holds, so the loop runs the whole time, and a second report would show
    // up in `heard`.
    loop->runUntil([] { return false; }, 100);
    EXPECT_EQ(heard, std::vector<std::string>{"fault"});
}

TEST_F(AvatarLoading, TheFirstStylesConfigurationExtractsOwnedItemsAndItemsStillToBuy) {
    // No style is selected, and `AvatarConfig2` is stored empty below. The items found later
    // therefore prove that the first style's configuration was the one loaded.
    put(std::string(kDir) + "AvatarDescription",
        description({style("one", "s3:/a"), style("two", "s3:/User/000/001/000/Styles/3")}, -1));
    auto config = std::make_shared<AvatarConfigImpl>();
    auto skus = makeObject();
    // The space is deliberate test data: "h 1" must still find the shop's SKU "h1".
    skus->set(Text("head"), Value(makeArray({Value("h 1")})));
    skus->set(Text("torso"), Value(makeArray({Value("t1"), Value("gone")})));
    config->setCompressedSkus(skus);
    put(std::string(kDir) + "AvatarConfig", config);
    put(std::string(kDir) + "AvatarConfig2", std::make_shared<AvatarConfigImpl>());
    shop.addLineItem("avatar", 77, {.id = 5, .sku = "h1"});
    shop.addLineItem("room", 78, {.id = 6, .sku = "t1"});  // owned, but not as an avatar item
    // The product gives "t1" something to be bought as; "gone" has no such entry.
    shop.addProduct({.id = 6, .sku = "t1"});

    auto loader = std::make_shared<AvatarConfigLoader>(kOwnId);
    std::vector<std::string> heard;
    Value loaded;
    // The event is kept as well, because the configuration is read from its result after the wait.
    loader->loadSelectedAvatarConfig([&](const Value& e) { heard.push_back("result"), loaded = e; },
                                     [&](const Value&) { heard.push_back("fault"); });
    ASSERT_TRUE(waitFrames([&] { return !heard.empty(); }));
    ASSERT_EQ(heard, std::vector<std::string>{"result"});
    auto got = loaded.as<ResultEvent>()->result.as<AvatarConfigImpl>();
    ASSERT_TRUE(got);

    int extracted = 0;
    // The listener is attached before `extract` starts, so the event can't be missed.
    auto s = got->addEventListener(Text("extracted"), [&](Event&) { ++extracted; });
    got->extract(false);
    ASSERT_TRUE(wait([&] { return extracted > 0; }));
    // Running on after the first event would reveal a second one.
    loop->runUntil([] { return false; }, 100);
    EXPECT_EQ(extracted, 1);
    ASSERT_EQ(got->head()->length(), 1u);
    auto owned = std::dynamic_pointer_cast<ILineItem>(got->head()->items()[0].asObject());
    // 77 is the id of the owned line item, not of its product, which has 5.
    EXPECT_EQ(owned->id(), 77);
    EXPECT_TRUE(owned->inPossession());
    // "t1" is owned only as a room item, so it appears as an avatar item still to buy, built from
    // the product.
    ASSERT_EQ(got->torso()->length(), 1u);  // no product for "gone"
    auto toBuy = std::dynamic_pointer_cast<ILineItem>(got->torso()->items()[0].asObject());
    EXPECT_EQ(toBuy->product()->sku(), "t1");
    EXPECT_FALSE(toBuy->inPossession());
    // Slots without SKUs hold empty lists rather than null.
    for (const auto& list : {got->hair(), got->trouser(), got->feet(), got->extra(), got->animation(),
                             got->appearanceEffect(), got->defaultTorso()})
        EXPECT_EQ(list->length(), 0u);

    // With none selected, the style shown is the one whose files are the avatar directory.
    PathBuilder::setS3Bases(Text("http://cdn.kalvo.com"), Text("http://secure.kalvo.com"));
    // `Styles/3` matches the base of "two". The later `Styles/9` matches no style, so the first
    // one, "one", is taken.
    host->getBaseProfileInfo(kOwnId)->setAvatarDir(Text("http://files.kalvo.com/User/000/001/000/Styles/3/swf"));
    EXPECT_EQ(loader->descriptionLoader()->getCurrentlySelectedAvatarStyle()->name(), "two");
    host->getBaseProfileInfo(kOwnId)->setAvatarDir(Text("http://files.kalvo.com/User/000/001/000/Styles/9/swf"));
    EXPECT_EQ(loader->descriptionLoader()->getCurrentlySelectedAvatarStyle()->name(), "one");
}

// The configuration is built directly here, without repository or loader, so the failing shop call
// is the only cause of the empty slots.
TEST_F(AvatarLoading, AFailedLookupStillEndsTheExtractionWithEmptySlots) {
    world.script("ShopService", "getLineItems", 1, WorldReply::failure("Server.Processing", "down"));
    auto config = std::make_shared<AvatarConfigImpl>();
    auto skus = makeObject();
    skus->set(Text("head"), Value(makeArray({Value("h1")})));
    config->setCompressedSkus(skus);
    int extracted = 0;
    auto s = config->addEventListener(Text("extracted"), [&](Event&) { ++extracted; });
    config->extract(false);
    ASSERT_TRUE(wait([&] { return extracted > 0; }));
    EXPECT_EQ(extracted, 1);
    for (const auto& list : {config->head(), config->hair(), config->torso(), config->appearanceEffect()}) {
        // Checked first because the next line dereferences the list; a failed lookup must still
        // leave a list in each slot.
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->length(), 0u);
    }
    // After the failed lookup of owned items the products are not asked for, so "h1" is not
    // offered for sale although it may be owned.
    EXPECT_EQ(world.callCount("ShopService", "getProductsBySku"), 0);
}

}  // namespace
}  // namespace kalvo::profiletest
