/*
 * Covers the strategies that copy product attributes onto a world object, and the registry that
 * finds a strategy by its type text. The copy tests hand a strategy a map with keys such as
 * "shared.price" and read the object's property under the bare name, "price". The fixture listens
 * on the object facade and keeps the arguments of the propertyChanged events, so written values
 * and their announcements can be checked together. The events pile up through a test, so later
 * counts include the earlier copies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/persistence/PersistenceUtil.h"
#include "module/world2/World2Fixture.h"
#include "module/world2/persistence/strategies/HLO.h"
#include "module/world2/persistence/strategies/MAVOneCounter.h"
#include "module/world2/persistence/strategies/OneCounter.h"
#include "module/world2/persistence/strategies/ProductAttributeCopy.h"
#include "module/world2/persistence/strategies/TwoCounters.h"
#include "module/world2/persistence/strategies/UserImage.h"
#include "module/world2/persistence/strategies/VideoScreen.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo {
namespace {

using testing::World2Test;

// The values go in as text, so a number or boolean read back later comes from the strategy's
// conversion and not from the test data.
std::shared_ptr<Object> attributes(std::initializer_list<std::pair<const char*, const char*>> entries) {
    auto map = makeObject();
    for (const auto& [k, v] : entries) map->set(Text(k), Value(Text(v)));
    return map;
}

TEST(PersistenceRegistry, SixKindsByTypeAndALaterRegistrationReplaces) {
    Runtime rt;
    const std::vector<std::shared_ptr<IPersistenceStrategy>> strategies = {
        std::make_shared<UserImage>(),     std::make_shared<OneCounter>(),  std::make_shared<TwoCounters>(),
        std::make_shared<MAVOneCounter>(), std::make_shared<VideoScreen>(), std::make_shared<HLO>()};
    const char* types[] = {"UserImage", "OneCounter", "TwoCounters", "MAVOneCounter", "VideoScreen", "HLO"};
    for (const auto& s : strategies) PersistenceUtil::registerPersistenceStrategy(s);
    for (std::size_t i = 0; i < strategies.size(); ++i) {
        EXPECT_EQ(strategies[i]->type(), types[i]);
        // Compares pointers: the registry must hand back the very instance that was registered.
        EXPECT_EQ(PersistenceUtil::getPersistenceStrategy(types[i]), strategies[i]);
    }
    auto again = std::make_shared<HLO>();
    PersistenceUtil::registerPersistenceStrategy(again);
    EXPECT_EQ(PersistenceUtil::getPersistenceStrategy("HLO"), again);
    EXPECT_EQ(PersistenceUtil::getPersistenceStrategy("OneCounter"), strategies[1]);
    // The lookup is case sensitive, and a type that is not registered gives a null pointer.
    EXPECT_FALSE(PersistenceUtil::getPersistenceStrategy("hlo"));
    {
        Runtime other;  // another client sees none of them
        EXPECT_FALSE(PersistenceUtil::getPersistenceStrategy("HLO"));
    }
}

TEST(ProductAttributeCopy, LeadingIntegerReadsAsTheRuntimeParsesIt) {
    // Leading spaces and a sign are accepted, 0x switches to base 16, and reading stops at the
    // first character that does not fit: "  -7px" gives -7 and "1.9" gives 1. A leading zero does
    // not mean octal, so "007" is 7.
    const std::pair<const char*, double> cases[] = {{"12", 12},     {"  -7px", -7}, {"+3", 3}, {"0x1F", 31},
                                                    {"-0x10", -16}, {"1.9", 1},     {"007", 7}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(ProductAttributeCopy::leadingInteger(text), expected) << text;
    // Without a single digit the result is NaN, even after a valid sign or prefix: "0x" is not 0.
    // NaN never equals itself, hence the isnan check.
    for (const char* none : {"", "abc", "-", "0x", " x1"})
        EXPECT_TRUE(std::isnan(ProductAttributeCopy::leadingInteger(none))) << none;
}

class StrategyAttributes : public World2Test {
protected:
    StrategyAttributes() {
        // The arguments are the property path, the old value and the new value, in that order. The
        // cast is unchecked, so the listener relies on propertyChanged arriving as a
        // KalvoVMArgumentEvent.
        sub = objectFacade->addEventListener(Text("propertyChanged"), [this](Event& e) {
            events.push_back(static_cast<KalvoVMArgumentEvent&>(e).arguments);
        });
    }
    Value property(std::string_view name) const { return object->properties()->get(name); }
    std::vector<ValueList> events;
    // Declared after events, so it is destroyed before the vector the listener appends to.
    Subscription sub;
};

TEST_F(StrategyAttributes, CountersConvertTheirPropertiesAndAnnounceEachCopy) {
    MAVOneCounter mav;
    // Keys starting with "shared." or "client." are copied without that prefix; the "server." key
    // and the bare title are passed over.
    mav.applyProductAttributes(object, attributes({{"shared.mavCounterMaxVal", "12"},
                                                   {"shared.ownerOnly", "1"},
                                                   {"client.mavAllowVirality", "1"},
                                                   {"client.actionTextEditAllow", "true"},
                                                   {"shared.price", "many"},
                                                   {"server.completionFamePoints", "5"},
                                                   {"title", "Clicker"}}));
    EXPECT_EQ(property("mavCounterMaxVal").asNumber(), 12);
    EXPECT_EQ(property("ownerOnly").asText(), "1");
    EXPECT_TRUE(property("mavAllowVirality").asBool());
    // For this flag the text "1" counts as true and the word "true" does not.
    EXPECT_FALSE(property("actionTextEditAllow").asBool());
    // A text that is no number is still stored and announced, as NaN.
    EXPECT_TRUE(std::isnan(property("price").asNumber()));
    EXPECT_FALSE(object->properties()->has("completionFamePoints"));
    EXPECT_FALSE(object->properties()->has("title"));
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0][0].asText(), "properties.mavCounterMaxVal");
    // The property did not exist before, so its old value is undefined.
    EXPECT_TRUE(events[0][1].isUndefined());
    EXPECT_EQ(events[0][2].asNumber(), 12);

    // The same name means another conversion for another kind.
    OneCounter one;
    one.applyProductAttributes(object,
                               attributes({{"client.counterMaxValue", "0x10"}, {"shared.mavCounterMaxVal", "3"}}));
    EXPECT_EQ(property("counterMaxValue").asNumber(), 16);
    EXPECT_EQ(property("mavCounterMaxVal").asText(), "3");
    // Five events from the first copy plus two from this one.
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[6][1].asNumber(), 12);  // the old value, then the new one
    EXPECT_EQ(events[6][2].asText(), "3");
}

TEST_F(StrategyAttributes, FunctionalItemsTakeTheirTitleAndTextsOnly) {
    // Replacing the whole property map announces nothing: the two events counted below both come
    // from the copy.
    object->setProperties(attributes({{"title", "Old"}}));
    HLO hlo;
    // Here the bare title is taken, unlike with the counter above, and "9" stays text because no
    // conversion applies.
    hlo.applyProductAttributes(object,
                               attributes({{"title", "New"}, {"client.textCeiling", "9"}, {"server.inputs", "1"}}));
    EXPECT_EQ(property("title").asText(), "New");
    EXPECT_EQ(property("textCeiling").asText(), "9");
    EXPECT_FALSE(object->properties()->has("inputs"));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0][0].asText(), "properties.title");
    EXPECT_EQ(events[0][1].asText(), "Old");
    EXPECT_EQ(events[0][2].asText(), "New");

    // Kinds that take nothing from the product, and a type without a strategy, change nothing.
    PersistenceUtil::registerPersistenceStrategy(std::make_shared<UserImage>());
    PersistenceUtil::applyProductAttributes(attributes({{"client.a", "1"}}), "UserImage", object);
    PersistenceUtil::applyProductAttributes(attributes({{"client.a", "1"}}), "Unknown", object);
    EXPECT_FALSE(object->properties()->has("a"));
    EXPECT_EQ(events.size(), 2u);

    // Without a context the copy still happens, silently.
    auto loose = std::make_shared<World2PersistableObjectImpl>();
    // This object was never given a context, so the facade the fixture listens on hears nothing
    // and the count stays at two.
    hlo.applyProductAttributes(loose, attributes({{"shared.x", "y"}}));
    EXPECT_EQ(loose->properties()->get("x").asText(), "y");
    EXPECT_EQ(events.size(), 2u);
}

}  // namespace
}  // namespace kalvo
