/*
 * Fills the settings object with its built-in tables of domains, worlds, affiliate tags and
 * locales, and answers lookups over them. The lookups scan a table from the front and return the
 * first match, so a row appended later cannot override an earlier one with the same key. Setters
 * of secrets also register the value with the log, and setters of watched settings dispatch a
 * change event through changed(). The avatar test paths are reached by action name through a table
 * of member pointers.
 */
#include "core/mapping/Mapping.h"

#include <algorithm>

#include "core/mapping/MappingChangeEvent.h"
#include "core/mapping/WorldType.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

namespace {

// The labels are matched exactly, in lower case. There is no "us" row: domainIdForAffiliate turns
// "us" into "en" before it looks here.
std::vector<DomainMapping> neutralDomains() {
    return {{"de", 1},  {"en", 3},  {"fr", 4},      {"uk", 5},   {"es", 6}, {"pl", 9},
            {"it", 10}, {"se", 12}, {"latino", 13}, {"int", 14}, {"pt", 17}};
}

// One row of the world table, which neutralWorlds expands into six worlds.
struct DomainWorlds {
    uint32_t domain;
    std::string_view edition;    // the label suffix, in the edition's language
    std::array<int32_t, 6> ids;  // main, teen, music, game, commercial, outdoor
};

// Parallel to DomainWorlds::ids and to the labels in neutralWorlds: the same index must mean the
// same kind of world in all three, or worlds get the wrong type or name.
constexpr std::array<std::string_view, 6> sixTypes{WorldType::MAIN_WORLD,       WorldType::TEEN_WORLD,
                                                   WorldType::MUSIC_WORLD,      WorldType::GAME_WORLD,
                                                   WorldType::COMMERCIAL_WORLD, WorldType::OUTDOOR_WORLD};

// Ten rows of six worlds and the single world of domain 5 make 61 entries. In the row of domain 3,
// index 2 gives id 46, the label "Music Zone EN" and the type MUSIC_WORLD.
std::vector<WorldMapping> neutralWorlds() {
    static constexpr std::array<DomainWorlds, 10> rows{{{1, "DE", {1, 3, 16, 15, 14, 57}},
                                                        {3, "EN", {5, 19, 46, 18, 17, 58}},
                                                        {4, "FR", {13, 28, 26, 25, 24, 59}},
                                                        {6, "ES", {7, 23, 22, 21, 20, 60}},
                                                        {9, "PL", {34, 39, 37, 36, 35, 62}},
                                                        {10, "IT", {40, 44, 42, 41, 45, 63}},
                                                        {12, "SE", {52, 53, 55, 54, 56, 65}},
                                                        {13, "LATINO", {66, 67, 69, 68, 70, 71}},
                                                        {14, "INT", {72, 73, 75, 74, 76, 77}},
                                                        {17, "PT", {115, 116, 118, 117, 119, 120}}}};
    std::vector<WorldMapping> worlds;
    for (const auto& row : rows) {
        const std::string e(row.edition);
        std::array<std::string, 6> labels{e + "World",      "Teen World " + e,      "Music Zone " + e,
                                          "Game Zone " + e, "Commercial Zone " + e, "Outdoor " + e};
        // This domain's worlds have names of their own, in the same order as the types: "Club
        // Meile SE" is at index 2 and so gets id 55 and the music type.
        if (row.domain == 12)
            labels = {"Altstadt SE", "Neustadt SE", "Club Meile SE", "Zock Zone SE", "City Center SE", "Outdoor SE"};
        for (std::size_t i = 0; i < 6; ++i) worlds.push_back({row.ids[i], labels[i], row.domain, sixTypes[i]});
    }
    // The only world of its domain, and the only built-in one with an empty worldType.
    worlds.push_back({6, "UKWorld", 5, {}});
    return worlds;
}

// Label and data are the same text here, so a tag maps to itself.
std::vector<TagMapping> ownAffiliateTags() {
    std::vector<TagMapping> tags;
    for (std::string_view tag : {"kalvo_de", "kalvo_es", "kalvo_latino", "kalvo_us", "kalvo_int", "kalvo_fr",
                                 "kalvo_it", "kalvo_se", "kalvo_pl"})
        tags.push_back({std::string(tag), std::string(tag)});
    return tags;
}

// The label is the device's locale code and the data is the affiliate tag, the reverse of the
// argument order of add. Codes are compared whole: "es" gives "kalvo_es", "es_MX" gives
// "kalvo_latino", and "de_DE" has no row, so a caller that wants the plain language must ask again
// with "de".
std::vector<TagMapping> deviceLocaleTags() {
    std::vector<TagMapping> rows;
    auto add = [&](std::string_view tag, std::initializer_list<std::string_view> codes) {
        for (auto code : codes) rows.push_back({std::string(code), std::string(tag)});
    };
    add("kalvo_de", {"de", "gsw"});
    add("kalvo_us", {"en", "cy", "chr", "haw", "lkt"});
    add("kalvo_es", {"es", "gl", "eu", "ca_AD", "ca_ES"});
    add("kalvo_latino", {"es_419"});
    for (std::string_view country : {"AR", "BO", "CL", "CO", "CR", "CU", "DO", "EA", "EC", "ES", "GQ", "GT", "HN",
                                     "IC", "MX", "NI", "PA", "PE", "PH", "PR", "PY", "SV", "US", "UY", "VE"})
        rows.push_back({"es_" + std::string(country), "kalvo_latino"});
    add("kalvo_fr", {"fr", "br", "ca_FR"});
    add("kalvo_it", {"it", "ca_IT"});
    add("kalvo_pl", {"pl"});
    add("kalvo_pt", {"pt"});
    add("kalvo_se", {"sv"});
    return rows;
}

}  // namespace

// Needs a current event loop, whose random source picks the chat colour. affiliate2ProxyDomain is
// not filled here and starts empty.
Mapping::Mapping()
    : domainMappings(neutralDomains()),
      worldMappings(neutralWorlds()),
      caftagMappings(ownAffiliateTags()),
      cafftagDeviceMappings(deviceLocaleTags()),
      dispatcher_(std::make_shared<EventDispatcher>()) {
    auto& random = EventLoop::current().random();
    // The upper bound is the last index: ten colours give 0 to 9.
    randomChatColor = chatColors[static_cast<std::size_t>(random.intRange(0, chatColors.size() - 1))];
}

Mapping& Mapping::getInstance() {
    return platform::perRuntime<Mapping>();
}

// Built once and shared by the whole process, unlike the member tables, which each Mapping holds
// as its own copy.
const std::vector<std::pair<std::string_view, std::string_view>>& Mapping::languageLocaleMapping() {
    // "sv" is the Swedish code of the language list; "se" is kept for callers that use the domain label.
    static const std::vector<std::pair<std::string_view, std::string_view>> table{
        {"de", "de_DE"}, {"en", "en_US"}, {"gr", "gr_GR"}, {"fr", "fr_FR"}, {"es", "es_ES"},
        {"it", "it_IT"}, {"pl", "pl_PL"}, {"pt", "pt_PT"}, {"ru", "ru_RU"}, {"tr", "tr_TR"},
        {"se", "sv_SE"}, {"sv", "sv_SE"}, {"lt", "lt_LT"}};
    return table;
}

// "de" gives "de_DE". "cn" is in the languages list but has no row here, so it comes back as "cn".
std::string Mapping::localeForLanguage(std::string_view language) {
    for (const auto& [code, locale] : languageLocaleMapping())
        if (code == language) return std::string(locale);
    return std::string(language);
}

// The log gets the text from ac_, because value has been moved from by then. Writing to the field
// without this call would leave the new value unregistered with the log.
void Mapping::setAc(Text value) {
    ac_ = std::move(value);
    Log::instance().setSecret("ac", ac_.view());
}

// Registered under its own name, so it stands beside the other secrets instead of replacing them.
void Mapping::setSignOnToken(Text value) {
    signOnToken_ = std::move(value);
    Log::instance().setSecret("signOnToken", signOnToken_.view());
}

void Mapping::setSecret(Text value) {
    secret_ = std::move(value);
    Log::instance().setSecret("secret", secret_.view());
}

// Writes the fields directly, because the setters would also pass the new values to the log. ac_
// is not touched.
void Mapping::clearSignOnSecrets() {
    // The masks stay: the values may still sit in texts that are logged later.
    signOnToken_ = Text();
    secret_ = Text();
}

// All watched settings share one dispatcher, so the property name is what tells a listener which
// one changed. Call this after the field is stored, so that a listener reading the getter finds
// the new value.
void Mapping::changed(std::string_view property, Value oldValue, Value newValue) {
    dispatcher_->dispatchEvent(
        std::make_shared<MappingChangeEvent>(Text(property), std::move(oldValue), std::move(newValue)));
}

void Mapping::setSsoAvatarTemplateName(Text value) {
    // Setting the same value again dispatches nothing, so a listener may repeat it without
    // starting a loop.
    if (value == ssoAvatarTemplateName_) return;
    // Copied before the assignment overwrites it.
    Value old(ssoAvatarTemplateName_);
    ssoAvatarTemplateName_ = std::move(value);
    changed("ssoAvatarTemplateName", std::move(old), Value(ssoAvatarTemplateName_));
}

void Mapping::setSocialNetworkFriendInfosLoaded(bool value) {
    if (value == socialNetworkFriendInfosLoaded_) return;
    socialNetworkFriendInfosLoaded_ = value;
    // Past the equality test the old value can only be the opposite: a change to true reports
    // false, then true.
    changed("socialNetworkFriendInfosLoaded", Value(!value), Value(value));
}

void Mapping::setModalDialogRequestsObjectHide(bool value) {
    if (value == modalDialogRequestsObjectHide_) return;
    modalDialogRequestsObjectHide_ = value;
    changed("modalDialogRequestsObjectHide", Value(!value), Value(value));
}

void Mapping::setDialogRequestsVideoHide(bool value) {
    if (value == dialogRequestsVideoHide_) return;
    dialogRequestsVideoHide_ = value;
    changed("dialogRequestsVideoHide", Value(!value), Value(value));
}

// The comparison is exact: "de" gives 1, "DE" gives nothing.
std::optional<uint32_t> Mapping::domainIdForLabel(std::string_view label) const {
    for (const auto& row : domainMappings)
        if (row.label == label) return row.data;
    return std::nullopt;
}

// The reverse lookup: 3 gives "en". The label is returned as a copy, so later changes to the table
// do not affect it.
std::optional<std::string> Mapping::labelForDomainId(uint32_t domainId) const {
    for (const auto& row : domainMappings)
        if (row.data == domainId) return row.label;
    return std::nullopt;
}

std::optional<uint32_t> Mapping::domainIdForAffiliate(std::string_view affiliateTag) const {
    std::string_view label = affiliateTag;
    // The prefix is six characters long and optional. "kalvo_us" becomes "us", then "en", and
    // gives 3; a plain "us" gives the same.
    if (label.starts_with("kalvo_")) label.remove_prefix(6);
    if (label == "us") label = "en";
    return domainIdForLabel(label);
}

// The pointer leads into worldMappings, so do not keep it across an append, which may move the
// rows.
const WorldMapping* Mapping::world(int32_t worldId) const {
    for (const auto& row : worldMappings)
        if (row.id == worldId) return &row;
    return nullptr;
}

std::optional<uint32_t> Mapping::domainOfWorld(int32_t worldId, uint32_t currentDomain) const {
    // Answered before the table is searched. An unknown world gives nothing rather than the
    // current domain; world 46 gives 3 whatever currentDomain is.
    if (worldId == 0) return currentDomain;
    if (const auto* w = world(worldId)) return w->domain;
    return std::nullopt;
}

// Only the exact code is tried; the part before the underscore is not looked up by itself.
std::optional<std::string> Mapping::affiliateForDeviceLocale(std::string_view localeCode) const {
    for (const auto& row : cafftagDeviceMappings)
        if (row.label == localeCode) return row.data;
    return std::nullopt;
}

Text Mapping::runtimeVersionForLogs(bool installedApplication) const {
    // "unset" is the value the member starts with, so a version that was never assigned stays out
    // of the logs.
    if (!installedApplication || runtimeVersion.empty() || runtimeVersion == "unset") return Text("");
    return runtimeVersion;
}

namespace {

// The test path fields by sex and action.
Text Mapping::*animationTestPathField(bool female, std::string_view action) {
    // Member pointers name a field without an object, so one constant table serves both the reader
    // and the writer for any Mapping. The action names must stay in step with animationActions in
    // the header.
    struct Field {
        std::string_view action;
        Text Mapping::*female;
        Text Mapping::*male;
    };
    static constexpr Field fields[] = {
        {"still", &Mapping::animationFemaleStillPath, &Mapping::animationMaleStillPath},
        {"walk", &Mapping::animationFemaleWalkPath, &Mapping::animationMaleWalkPath},
        {"sit", &Mapping::animationFemaleSitPath, &Mapping::animationMaleSitPath},
        {"lie", &Mapping::animationFemaleLiePath, &Mapping::animationMaleLiePath},
        {"dance", &Mapping::animationFemaleDancePath, &Mapping::animationMaleDancePath},
        {"idle1", &Mapping::animationFemaleIdle1Path, &Mapping::animationMaleIdle1Path},
        {"idle2", &Mapping::animationFemaleIdle2Path, &Mapping::animationMaleIdle2Path},
        {"wave", &Mapping::animationFemaleWavePath, &Mapping::animationMaleWavePath},
    };
    // Names are compared exactly; null tells the callers that the action has no test path.
    for (const auto& f : fields)
        if (f.action == action) return female ? f.female : f.male;
    return nullptr;
}

}  // namespace

// An unknown action and a path that was never set both give a null text, so the result alone does
// not tell them apart.
Text Mapping::animationTestPath(bool female, std::string_view action) const {
    auto field = animationTestPathField(female, action);
    return field ? this->*field : Text();
}

bool Mapping::setAnimationTestPath(bool female, std::string_view action, Text path) {
    auto field = animationTestPathField(female, action);
    // Leaves every field as it was when the action is unknown.
    if (!field) return false;
    this->*field = std::move(path);
    return true;
}

}  // namespace kalvo
