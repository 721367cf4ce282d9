/*
 * Checks the texts ConverterUtil makes of durations and prices. The fixture registers one
 * converter in its own context, and the tests reach it through the stub looked up by that
 * context's name, so each call takes the proxy's path and not a direct one. The converter gets its
 * unit and currency texts from ToolbarTexts, which makes the expected strings depend on the map
 * there. The tables list inputs beside the exact text, with zero, negative and very long values
 * among them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/adapter/ILocaleBundles.h"
#include "core/utils/ConverterUtil.h"
#include "platform/value/Coerce.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

// The "toolbar" texts of one locale; "{0}" is filled from the first parameter.
class ToolbarTexts : public ILocaleBundles {
public:
    std::map<std::string, std::string> texts = {
        {"timeDay", "d"},
        {"timeHour", "h"},
        {"timeMinute", "min"},
        {"timeSecond", "s"},
        {"billing_currencySignEUR", "€"},
        {"billing_currencySignWithPriceEUR", "{0} €"},
        {"billing_currencySignWithPriceUSD", "${0}"},
    };
    // An unknown bundle or key gives a null Text. A found text has its first "{0}" replaced by the
    // first parameter, so "{0} €" with "19,99" becomes "19,99 €"; without parameters the
    // placeholder stays in the text.
    Text getString(const Text& bundle, const Text& key, const Value& parameters, const Value&) override {
        if (bundle != "toolbar") return Text();
        auto it = texts.find(key.str());
        if (it == texts.end()) return Text();
        std::string out = it->second;
        auto params = parameters.as<Array>();
        if (auto at = out.find("{0}"); at != std::string::npos && params && params->length() > 0)
            out.replace(at, 3, toDisplayText(params->items()[0]).str());
        return Text(out);
    }
    Value getObject(const Text&, const Text&, const Value&) override { return Value(); }
};

class ConverterUtilTest : public testing::CoreTest {
protected:
    ConverterUtilTest() { facade->createContext(Text(ConverterUtil::CONTEXT), Text(), {}, {converter}); }
    IConverterUtil::Stub stub() { return Contexts::get(ConverterUtil::CONTEXT)->as<IConverterUtil>(); }

    // Set by its initializer, which runs before the constructor's body, so the converter exists
    // when the context is created with it.
    std::shared_ptr<ConverterUtil> converter = std::make_shared<ConverterUtil>(std::make_shared<ToolbarTexts>());
};

constexpr int32_t kDay = 24 * 3600;

// Hours are not padded and do not roll over into days, while the minutes after the colon have two
// digits: 3725 = 1 * 3600 + 2 * 60 + 5 gives "1:02 h". Left-over seconds are cut, not rounded, so
// 59 stays "0:00 h".
TEST_F(ConverterUtilTest, DurationTexts) {
    struct Case {
        int32_t seconds;
        const char* hoursAndMinutes;
        const char* hms;
    } cases[] = {
        {3725, "1:02 h", "1h 2min 5sec"}, {45000, "12:30 h", "12h 30min 0sec"}, {59, "0:00 h", "0h 0min 59sec"},
        {0, "0:00 h", "0h 0min 0sec"},    {36000, "10:00 h", "10h 0min 0sec"},  {359999, "99:59 h", "99h 59min 59sec"},
        {-30, "0:00 h", "0h 0min 0sec"},  // past its end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stub().convertSecondsToHoursAndMinutes(c.seconds), c.hoursAndMinutes) << c.seconds;
        EXPECT_EQ(stub().convertSecondsTo_h_min_sec(c.seconds), c.hms) << c.seconds;
    }
}

TEST_F(ConverterUtilTest, DaysHoursMinutesAndSecondsFromTheFirstUnitAboveZero) {
    struct Case {
        int32_t seconds;
        // omitSeconds drops the seconds unless they are all there is, so 59 still gives "59s".
        // skipZero drops zero units after the first one too: a day and 60 seconds is "1d 1min"
        // with it and "1d 0h 1min 0s" without it.
        bool omitSeconds, skipZero;
        const char* text;
    } cases[] = {
        {kDay + 3600 + 60 + 1, false, false, "1d 1h 1min 1s"},
        {kDay + 3600 + 60 + 1, true, false, "1d 1h 1min"},
        {3600, false, false, "1h 0min 0s"},
        {3600, false, true, "1h"},
        {kDay + 60, false, true, "1d 1min"},
        {kDay + 60, false, false, "1d 0h 1min 0s"},
        {7200, true, true, "2h"},
        {0, false, false, "0s"},
        {59, true, false, "59s"},
        {59, true, true, "59s"},
        {-5, false, false, "0s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stub().convertSecondsTo_d_h_min_sec_HigherThanZero(c.seconds, c.omitSeconds, c.skipZero), c.text)
            << c.seconds << " " << c.omitSeconds << c.skipZero;
    }
    EXPECT_EQ(stub().convertSecondsTo_d_h_min_sec_HigherThanZero(60), "1min 0s");  // the defaults
}

TEST_F(ConverterUtilTest, PricesInTheCurrencysPattern) {
    struct Case {
        const char* separator;
        const char* currency;
        int32_t cents;
        // Drops the cents when they are zero. Without it 1000 keeps them as "10,00 €", yet 10000
        // loses them anyway.
        bool dropZeroCents;
        const char* text;
    } cases[] = {
        {",", "EUR", 1999, false, "19,99 €"},
        {",", "EUR", 10000, false, "100 €"},  // 100,00 is too long
        {",", "EUR", 1000, false, "10,00 €"},
        {",", "EUR", 1000, true, "10 €"},
        {".", "USD", 500, true, "$5"},
        {".", "USD", 123456, false, "$1234.56"},
        {" , ", "EUR", 5, false, "0,05 €"},
        {",", "EUR", -250, false, "-2,50 €"},
        {",", "EUR", 0, false, ""},
        {"", "EUR", 1999, false, ""},
        {",", "USD", 0, true, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stub().getFormatedPrice(Text(c.separator), Text(c.currency), c.cents, c.dropZeroCents), c.text)
            << c.separator << " " << c.cents;
    }
    // A null separator gives no price, just like the empty one in the table.
    EXPECT_EQ(stub().getFormatedPrice(Text(), Text("EUR"), 1999), "");

    auto price = stub().getPrice(1998.5, Text("EUR"), Text(" , "));  // halves round upward
    ASSERT_EQ(price->length(), 2u);
    EXPECT_EQ(price->items()[0].asText(), "19,99");
    EXPECT_EQ(price->items()[1].asText(), "€");
}

}  // namespace
}  // namespace kalvo
