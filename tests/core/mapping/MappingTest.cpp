/*
 * Pins the values and lookups of the Mapping singleton: affiliate tags and worlds to domains,
 * languages to locales, device locales to affiliates. Domain, world and affiliate lookups answer
 * nullopt on a miss, so a caller can tell "not in the table" from a real entry. The later cases
 * change the singleton and watch what its setters cause, which is change events and the masking of
 * trace lines. GoogleTest builds a new fixture per case, so every case has its own Runtime.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/mapping/Mapping.h"
#include "core/mapping/MappingChangeEvent.h"
#include "core/mapping/WorldType.h"
#include "platform/log/Log.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

class MappingTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the runtime exists before getInstance() is
    // called; keep it first.
    Runtime runtime;
    Mapping& mapping = Mapping::getInstance();
};

TEST_F(MappingTest, StartValues) {
    EXPECT_EQ(mapping.runtimeVersion, "unset");
    EXPECT_EQ(mapping.scriptsVersion, "unknown");
    EXPECT_EQ(mapping.resourceBasePath, "");
    EXPECT_FALSE(mapping.isHttps);
    EXPECT_TRUE(mapping.mainDomain.isNull());
    EXPECT_EQ(Mapping::repositorySku, "OBJECTFROMREPOSITORY");
    const auto& colours = Mapping::chatColors;
    // The colour is a random pick, so only its membership in the list can be checked.
    EXPECT_NE(std::find(colours.begin(), colours.end(), mapping.randomChatColor), colours.end());
    EXPECT_EQ(colours[3], 0x009900u);
}

TEST_F(MappingTest, AffiliateTagsChooseTheDomain) {
    // Two tags may share a domain (kalvo_us and en both give 3). An unknown or empty tag gives
    // nullopt, not a default domain.
    const std::pair<std::string_view, std::optional<uint32_t>> cases[] = {
        {"kalvo_us", 3},  {"kalvo_pt", 17},           {"kalvo_de", 1},
        {"kalvo_se", 12}, {"kalvo_latino", 13},       {"kalvo_int", 14},
        {"en", 3},        {"kalvo_xx", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [tag, domain] : cases) EXPECT_EQ(mapping.domainIdForAffiliate(tag), domain) << tag;
    EXPECT_EQ(mapping.labelForDomainId(12), "se");
    EXPECT_EQ(mapping.labelForDomainId(2), std::nullopt);  // a partner edition: configuration
    EXPECT_EQ(mapping.domainMappings.size(), 11u);
}

TEST_F(MappingTest, WorldsMapToTheirDomains) {
    EXPECT_EQ(mapping.domainOfWorld(0, 9), 9u);  // world 0: the user's current domain
    // The table wins over the second argument: world 57 gives 1 although 9 was passed. An unlisted
    // id such as 9999 gives nullopt and does not fall back to that argument.
    EXPECT_EQ(mapping.domainOfWorld(57, 9), 1u);
    EXPECT_EQ(mapping.domainOfWorld(120, 1), 17u);
    EXPECT_EQ(mapping.domainOfWorld(6, 1), 5u);
    EXPECT_EQ(mapping.domainOfWorld(9999, 1), std::nullopt);
    EXPECT_EQ(mapping.world(1)->label, "DEWorld");
    EXPECT_EQ(mapping.world(14)->label, "Commercial Zone DE");
    EXPECT_EQ(mapping.world(14)->worldType, WorldType::COMMERCIAL_WORLD);
    EXPECT_EQ(mapping.world(53)->label, "Neustadt SE");
    EXPECT_EQ(mapping.world(65)->worldType, WorldType::OUTDOOR_WORLD);
    EXPECT_TRUE(mapping.world(6)->worldType.empty());
    // Ten domains with one world of each type, plus the one world of domain 5; ids unique.
    EXPECT_EQ(mapping.worldMappings.size(), 61u);
    // A set drops duplicates, so equal sizes prove that no id occurs twice.
    std::set<int32_t> ids;
    for (const auto& w : mapping.worldMappings) ids.insert(w.id);
    EXPECT_EQ(ids.size(), mapping.worldMappings.size());
}

TEST_F(MappingTest, LanguagesAndDeviceLocales) {
    EXPECT_EQ(Mapping::localeForLanguage("se"), "sv_SE");
    EXPECT_EQ(Mapping::localeForLanguage("sv"), "sv_SE");  // the language list's Swedish code
    EXPECT_EQ(Mapping::localeForLanguage("cn"), "cn");
    EXPECT_EQ(Mapping::localeForLanguage("gr"), "gr_GR");
    // Every listed language reaches a locale: its own entry or itself.
    for (auto language : Mapping::languages) EXPECT_FALSE(Mapping::localeForLanguage(language).empty());
    // The region counts: es_MX goes to kalvo_latino, while plain es goes to kalvo_es.
    EXPECT_EQ(mapping.affiliateForDeviceLocale("es_MX"), "kalvo_latino");
    EXPECT_EQ(mapping.affiliateForDeviceLocale("es"), "kalvo_es");
    EXPECT_EQ(mapping.affiliateForDeviceLocale("haw"), "kalvo_us");
    EXPECT_EQ(mapping.affiliateForDeviceLocale("sv"), "kalvo_se");
    EXPECT_EQ(mapping.affiliateForDeviceLocale("lt"), std::nullopt);  // partner edition: configuration
    EXPECT_EQ(mapping.cafftagDeviceMappings.size(), 46u);
    EXPECT_EQ(mapping.caftagMappings.size(), 9u);
}

TEST_F(MappingTest, WatchedSettingsAnnounceRealChangesOnly) {
    // Declared before the subscription because the handler writes into it by reference, so it has
    // to outlive the handler.
    std::vector<std::string> events;
    auto sub =
        mapping.staticEventDispatcher().addEventListener(Text(MappingChangeEvent::PROPERTY_CHANGE), [&](Event& e) {
            auto& change = static_cast<MappingChangeEvent&>(e);
            events.push_back(change.property().str() + "=" + toDisplayText(change.newValue()).str());
        });
    mapping.setSocialNetworkFriendInfosLoaded(true);
    // The flag is already true, so this call adds no second entry to the expected list.
    mapping.setSocialNetworkFriendInfosLoaded(true);
    mapping.mainDomain = Text("kalvo.example");  // a plain setting announces nothing
    mapping.setModalDialogRequestsObjectHide(true);
    // Leaves no entry either: false does not change the value.
    mapping.setDialogRequestsVideoHide(false);
    mapping.setSsoAvatarTemplateName(Text("female"));
    EXPECT_EQ(events, (std::vector<std::string>{"socialNetworkFriendInfosLoaded=true",
                                                "modalDialogRequestsObjectHide=true", "ssoAvatarTemplateName=female"}));
}

TEST_F(MappingTest, SecretsNeverReachALogLine) {
    std::vector<std::string> traces;
    auto sub = Log::instance().onTrace([&](const Text& t) { traces.push_back(t.str()); });
    mapping.setAc(Text("ac-cookie-1"));
    mapping.setSignOnToken(Text("sso-token-2"));
    mapping.setSecret(Text("sso-secret-3"));
    trace(Text("ac-cookie-1 sso-token-2 sso-secret-3"));
    mapping.setAc(Text("ac-cookie-4"));  // renewed: the new one is masked
    mapping.clearSignOnSecrets();
    trace(Text("ac-cookie-4 sso-token-2"));
    // The second line shows that masking outlasts the setting: sso-token-2 is still hidden after
    // clearSignOnSecrets(), although signOnToken() is null by then.
    EXPECT_EQ(traces, (std::vector<std::string>{"******** ******** ********", "******** ********"}));
    EXPECT_TRUE(mapping.signOnToken().isNull());
    EXPECT_EQ(mapping.ac(), "ac-cookie-4");
}

TEST_F(MappingTest, RuntimeVersionForLogRecords) {
    // The start value "unset" is not passed on as a version; the result is empty until a real one
    // is set.
    EXPECT_EQ(mapping.runtimeVersionForLogs(true), "");
    mapping.runtimeVersion = Text("2.0.1");
    EXPECT_EQ(mapping.runtimeVersionForLogs(true), "2.0.1");
    EXPECT_EQ(mapping.runtimeVersionForLogs(false), "");
}

}  // namespace
}  // namespace kalvo
