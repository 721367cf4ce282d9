/*
 * Stores bundles in a map of maps, by locale and then bundle name, and resolves keys through it
 * along the locale chain. getString builds on getObject, which finds each bundle with
 * getResourceBundle. Adding or removing a bundle and setting a new chain end in update(), which
 * tells the listeners. Changing a bundle's entries in place does not, so whoever does that has to
 * call update() for the shown texts to follow.
 */
#include "platform/ui/resources/ResourceManager.h"

#include "platform/log/Log.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {

ResourceManager::ResourceManager() : chain_{Text(DEFAULT_LOCALE)} {}

ResourceManager& ResourceManager::of(Runtime& runtime) {
    return runtime.lazy<ResourceManager>([] { return std::make_shared<ResourceManager>(); });
}

ResourceManager& ResourceManager::getInstance() {
    return of(Runtime::current());
}

void ResourceManager::addResourceBundle(ResourceBundlePtr bundle) {
    if (!bundle || bundle->locale().empty() || bundle->bundleName().empty())
        throw Error(Text("a resource bundle needs a locale and a bundle name"));
    bundles_[bundle->locale()][bundle->bundleName()] = bundle;
    update();
}

void ResourceManager::removeResourceBundle(const Text& locale, const Text& bundleName) {
    auto it = bundles_.find(locale);
    // Listeners hear nothing when there was no such bundle to remove.
    if (it == bundles_.end() || it->second.erase(bundleName) == 0) return;
    // A locale without bundles is dropped, so getLocales lists only locales that still have one.
    if (it->second.empty()) bundles_.erase(it);
    update();
}

ResourceBundlePtr ResourceManager::getResourceBundle(const Text& locale, const Text& bundleName) const {
    auto it = bundles_.find(locale);
    if (it == bundles_.end()) return nullptr;
    auto found = it->second.find(bundleName);
    return found == it->second.end() ? nullptr : found->second;
}

std::vector<Text> ResourceManager::getLocales() const {
    std::vector<Text> out;
    for (const auto& [locale, names] : bundles_) out.push_back(locale);
    return out;
}

std::vector<Text> ResourceManager::getBundleNamesForLocale(const Text& locale) const {
    std::vector<Text> out;
    if (auto it = bundles_.find(locale); it != bundles_.end()) {
        for (const auto& [name, bundle] : it->second) out.push_back(name);
    }
    return out;
}

void ResourceManager::setLocaleChain(std::vector<Text> chain) {
    // Setting an equal chain again sends no event, which spares the listeners a needless lookup.
    if (chain == chain_) return;
    chain_ = std::move(chain);
    update();
}

Value ResourceManager::getObject(const Text& bundleName, const Text& key, const Text& locale) const {
    auto lookIn = [&](const Text& l) -> const Value* {
        ResourceBundlePtr bundle = getResourceBundle(l, bundleName);
        return bundle ? bundle->find(key.view()) : nullptr;
    };
    // A given locale is searched alone, without falling back to the chain.
    if (!locale.isNull()) {
        const Value* v = lookIn(locale);
        return v ? *v : Value();
    }
    for (const Text& l : chain_) {
        // The test is on the pointer, not the value: an entry that holds null still ends the
        // search and hides the same key in later locales.
        if (const Value* v = lookIn(l)) return *v;
    }
    return Value();
}

Text ResourceManager::getString(const Text& bundleName, const Text& key, Args parameters, const Text& locale) const {
    const Value v = getObject(bundleName, key, locale);
    // A missing key gives a null Text, which TextRef takes as the sign to use its English text. A
    // key whose value is null gives an empty text instead, so no fallback replaces it.
    if (v.isUndefined()) return Text();
    const Text text = v.isNull() ? Text("") : toDisplayText(v);
    return formatLogArgs(text.view(), parameters);
}

void ResourceManager::update() {
    if (hasEventListener(CHANGE)) dispatchEvent(std::make_shared<Event>(Text(CHANGE)));
}

}  // namespace kalvo::platform
