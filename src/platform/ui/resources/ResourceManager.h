#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/ui/resources/ResourceBundle.h"

namespace kalvo::platform {

class Runtime;

// The locale bundles of one runtime, by locale and bundle name, and the locale chain that
// lookups follow: each key is looked up in the chain's locales in turn, so a text missing from
// the selected locale's bundle comes from the next locale's bundle of that name. It dispatches
// "change" whenever what a lookup finds may have changed: a bundle added, replaced or removed
// (also at run time, once a module's bundle has loaded), or a different chain.
class ResourceManager : public EventDispatcher {
public:
    static constexpr const char* CHANGE = "change";
    static constexpr const char* DEFAULT_LOCALE = "en_US";

    ResourceManager();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The runtime's manager, made on first use.
    static ResourceManager& of(Runtime& runtime);
    static ResourceManager& getInstance();

    // Replaces a bundle of the same locale and name. A bundle without a locale or name is an Error.
    void addResourceBundle(ResourceBundlePtr bundle);
    void removeResourceBundle(const Text& locale, const Text& bundleName);
    ResourceBundlePtr getResourceBundle(const Text& locale, const Text& bundleName) const;
    // In name order.
    std::vector<Text> getLocales() const;
    std::vector<Text> getBundleNamesForLocale(const Text& locale) const;

    // Starts as "en_US" alone.
    const std::vector<Text>& localeChain() const { return chain_; }
    void setLocaleChain(std::vector<Text> chain);

    // The value under key in the first bundle of that name along the chain (or in locale alone,
    // when one is given) that has the key; undefined when none has.
    Value getObject(const Text& bundleName, const Text& key, const Text& locale = {}) const;
    // The same as text, with "{0}", "{1}" ... replaced by the parameters' texts (a placeholder
    // without a parameter stays as it is); null when no bundle has the key.
    Text getString(const Text& bundleName, const Text& key, Args parameters = {}, const Text& locale = {}) const;

    // Tells the listeners that texts changed.
    void update();

private:
    struct ByName {
        bool operator()(const Text& a, const Text& b) const { return a.view() < b.view(); }
    };
    std::map<Text, std::map<Text, ResourceBundlePtr, ByName>, ByName> bundles_;  // locale, then bundle name
    std::vector<Text> chain_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::ResourceManager;
}  // namespace kalvo
