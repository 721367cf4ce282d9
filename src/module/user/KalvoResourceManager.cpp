/*
 * Keeps the selected locale and derives from it the ordered chain in which texts are looked up.
 * Selection, folder and chain are shared by all instances, while the language list belongs to one
 * instance. A change of language or list runs rebuildLocaleChain, which hands the result to the
 * platform's ResourceManager.
 */
#include "module/user/KalvoResourceManager.h"

#include "core/mapping/Mapping.h"
#include "core/shop/ProductHost.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

// What the client keeps class-wide about locales.
struct LocaleState {
    Text selected;
    Text folder{KalvoResourceManager::kDefaultLocaleFolder};
    std::vector<Text> chain;
};

LocaleState& locales() {
    // Made on first use and held by the current Runtime, so the state belongs to that runtime and
    // not to the process.
    return Runtime::current().lazy<LocaleState>([] { return std::make_shared<LocaleState>(); });
}

}  // namespace

// No chain is built here: it stays empty until the first rebuild.
KalvoResourceManager::KalvoResourceManager() : languages_(makeArray({Value(Text(DEFAULT_LOCALE))})) {}

const ClassInfo& KalvoResourceManager::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.module.user::KalvoResourceManager",
         .base = &Object::classInfoStatic(),
         .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<KalvoResourceManager>()); }});
    return info;
}

void KalvoResourceManager::selectLanguage(Text language) {
    const Text locale(Mapping::localeForLanguage(language.view()));
    auto& state = locales();
    // Choosing the same locale again skips the rebuild and the product texts' change.
    if (!state.selected.isNull() && state.selected == locale) return;
    state.selected = locale;
    rebuildLocaleChain();
    // The client carries no locale bundle files, so there are none to fetch for the new locale;
    // the product texts follow the language all the same.
    ProductHost::getInstance().changeLanguage();
}

Text KalvoResourceManager::currentLocale() {
    return locales().selected;
}

Text KalvoResourceManager::currentLanguage() {
    const Text& locale = locales().selected;
    if (locale.isNull()) return Text();
    // "de_DE" gives "de"; a locale without an underscore is returned whole.
    const auto cut = locale.view().find('_');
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
    return locales().folder;
}

void KalvoResourceManager::setLOCALE_FOLDER(Text value) {
    locales().folder = std::move(value);
}

std::vector<Text> KalvoResourceManager::localeChain() {
    return locales().chain;
}

void KalvoResourceManager::rebuildLocaleChain() {
    auto& state = locales();
    // This locale stands alone in the chain, without the default as a fallback.
    if (state.selected == kResourceLocale) {
        state.chain = {state.selected};
    } else {
        // The first listed language becomes the selection only while there is none, and it stays
        // selected when the list changes later.
        if (state.selected.isNull() && languages_ && languages_->length() > 0)
            state.selected = coerceText(languages_->items().front());
        state.chain.clear();
        // The default locale closes the chain and appears once: another selection gives two
        // entries, the default itself or no selection gives one.
        if (!state.selected.isNull() && state.selected != DEFAULT_LOCALE) state.chain.push_back(state.selected);
        state.chain.push_back(Text(DEFAULT_LOCALE));
    }
    // The bundles follow the chain, and their listeners hear of a new one.
    ResourceManager::getInstance().setLocaleChain(state.chain);
}

}  // namespace kalvo
