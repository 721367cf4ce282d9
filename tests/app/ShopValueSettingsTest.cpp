#include <gtest/gtest.h>

#include <string>

#include "app/AppOptions.h"
#include "app/ClientHost.h"
#include "platform/value/Error.h"

namespace kalvo::app {
namespace {

// The shops' currency values come from the settings file: whole numbers of 0 or more, with the
// defaults the small world uses (1 fame point per coin, 10 coins per dime).
TEST(ShopValueSettingsTest, TheCurrencyValuesAreSettingsWithDefaults) {
    struct Case {
        const char* key;
        const char* value;
        double coins, dimes;
        bool refused;
    } const cases[] = {
        {"coins-famepoints", "3", 3, 10, false},  {"dimes-value-factor", "25", 1, 25, false},
        {"dimes-value-factor", "0", 1, 0, false}, {"coins-famepoints", "-1", 0, 0, true},
        {"coins-famepoints", "two", 0, 0, true},  {"dimes-value-factor", "", 0, 0, true},
    };
    const StartupSettings defaults = ClientHost::settingsFrom(AppOptions{});
    EXPECT_EQ(defaults.coinsFamePoints, 1);
    EXPECT_EQ(defaults.dimesValueFactor, 10);
    for (const auto& c : cases) {
        AppOptions options;
        options.settings[c.key] = c.value;
        if (c.refused) {
            EXPECT_THROW(ClientHost::settingsFrom(options), Error) << c.key << " " << c.value;
            continue;
        }
        const StartupSettings s = ClientHost::settingsFrom(options);
        EXPECT_EQ(s.coinsFamePoints, c.coins) << c.key << " " << c.value;
        EXPECT_EQ(s.dimesValueFactor, c.dimes) << c.key << " " << c.value;
    }
}

}  // namespace
}  // namespace kalvo::app
