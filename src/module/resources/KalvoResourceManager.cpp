/*
 * Turns a chosen language into a locale, builds the ordered chain the registry looks texts up in,
 * and asks a pluggable loader for bundles the new locale lacks. The selected locale, folder, chain
 * and loader sit in one state per runtime that the static functions share; the language list, the
 * partner tag and the snapshot of built-in bundles belong to the member. A selection stores the
 * locale, rebuilds the chain, requests bundles and then tells the product host, in that order. The
 * loader has to be set before a selection for that selection to fetch anything.
 */
#include "module/resources/KalvoResourceManager.h"

#include <algorithm>
#include <cctype>

#include "core/mapping/Mapping.h"
#include "core/shop/ProductHost.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Coerce.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

namespace {

// What the client keeps class-wide about locales.
struct LocaleState {
    Text selected;
    Text folder{KalvoResourceManager::kDefaultLocaleFolder};
    // The chain last handed to the registry; empty until the first rebuild.
    std::vector<Text> chain;
    KalvoResourceManager::BundleLoader loader;
};

LocaleState& locales() {
    return platform::perRuntime<LocaleState>();
}

// An empty name fails. The cast matters because isalnum is undefined for negative char values,
// which bytes outside ASCII can be.
bool isWordName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    });
}

// "xx_YY", or the special locale: the only locales that may go into a bundle address.
bool isLocaleName(std::string_view locale) {
    if (locale == KalvoResourceManager::kResourceLocale) return true;
    auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    // The size is tested first, so the indexes after it stay in range. "fr_FR" passes; "fr" and
    // "fr_fr" do not.
    return locale.size() == 5 && lower(locale[0]) && lower(locale[1]) && locale[2] == '_' && upper(locale[3]) &&
           upper(locale[4]);
}

}  // namespace

// The snapshot of "en_US" names is taken once, here. A bundle registered for "en_US" later is not
// in it and so counts as one to fetch for other locales.
KalvoResourceManager::KalvoResourceManager()
    : defaultBundles_(ResourceManager::getInstance().getBundleNamesForLocale(Text(DEFAULT_LOCALE))),
      languages_(makeArray({Value(Text(DEFAULT_LOCALE))})) {}

void KalvoResourceManager::setBundleLoader(BundleLoader loader) {
    locales().loader = std::move(loader);
}

void KalvoResourceManager::selectLanguage(Text language) {
    const Text locale(Mapping::localeForLanguage(language.view()));
    auto& state = locales();
    // Ends a repeated selection before any request, so a bundle that failed to load is not asked
    // for again by selecting the same locale twice in a row.
    if (!state.selected.isNull() && state.selected == locale) return;
    state.selected = locale;
    rebuildLocaleChain();
    // "en_US" is skipped because the names to fetch are read from its own bundles. The product
    // host is told next, without a wait for downloads the loader has started.
    if (state.selected != DEFAULT_LOCALE) loadMissingBundles(state.selected);
    ProductHost::getInstance().changeLanguage();
}

void KalvoResourceManager::loadBundle(const Text& bundleName, const Text& locale) {
    auto& registry = ResourceManager::getInstance();
    const auto& loader = locales().loader;
    // A locale or name of another shape would go unchecked into a bundle address; its texts fall
    // back along the chain instead.
    if (!loader || !isLocaleName(locale.view()) || !isWordName(bundleName.view())) return;
    // A bundle still being downloaded is not in the registry yet, so the loader itself has to
    // ignore a second request for it.
    if (registry.getResourceBundle(locale, bundleName)) return;
    loader(registry, bundleName, locale);
}

void KalvoResourceManager::loadMissingBundles(const Text& locale) {
    auto has = [](const std::vector<Text>& names, const Text& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // With a snapshot of {core} and "en_US" now holding {core, shop}, only shop is requested for
    // the new locale.
    for (const auto& name : ResourceManager::getInstance().getBundleNamesForLocale(Text(DEFAULT_LOCALE)))
        if (!has(defaultBundles_, name)) loadBundle(name, locale);
}

Text KalvoResourceManager::currentLocale() {
    return locales().selected;
}

Text KalvoResourceManager::currentLanguage() {
    const Text& locale = locales().selected;
    if (locale.isNull()) return Text();
    const auto cut = locale.view().find('_');
    // "fr_FR" gives "fr"; a locale without "_", such as "resource", comes back whole.
    return cut == std::string_view::npos ? locale : Text(locale.view().substr(0, cut));
}

void KalvoResourceManager::setLanguages(std::shared_ptr<Array> value) {
    languages_ = std::move(value);
    rebuildLocaleChain();
}

void KalvoResourceManager::setAffiliate(Text value) {
    affiliate_ = std::move(value);
    rebuildLocaleChain();
}

Text KalvoResourceManager::LOCALE_FOLDER() {
    return localeFolder();
}

Text KalvoResourceManager::localeFolder() {
    return locales().folder;
}

void KalvoResourceManager::setLOCALE_FOLDER(Text value) {
    // Takes effect for paths built from now on; bundles already loaded are neither dropped nor
    // fetched again.
    locales().folder = std::move(value);
}

std::vector<Text> KalvoResourceManager::localeChain() {
    return locales().chain;
}

void KalvoResourceManager::rebuildLocaleChain() {
    auto& state = locales();
    if (state.selected == kResourceLocale) {
        // No "en_US" follows here, so texts missing in this locale have no fallback in the chain.
        state.chain = {state.selected};
    } else {
        // The first language counts only while nothing is selected, and it then stays selected
        // when the list changes. It is used as it stands, without the language mapping of
        // selectLanguage, and no bundles are requested for it here.
        if (state.selected.isNull() && languages_ && languages_->length() > 0)
            state.selected = coerceText(languages_->items().front());
        state.chain.clear();
        // Keeps "en_US" from appearing twice: "fr_FR" gives {fr_FR, en_US}, while "en_US" or no
        // selection gives {en_US}.
        if (!state.selected.isNull() && state.selected != DEFAULT_LOCALE) state.chain.push_back(state.selected);
        state.chain.push_back(Text(DEFAULT_LOCALE));
    }
    // The bundles follow the chain, and their listeners hear of a new one.
    ResourceManager::getInstance().setLocaleChain(state.chain);
}

}  // namespace kalvo
