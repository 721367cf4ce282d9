#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// The member of "com.kalvo::ResourceManager": which locale the client's texts come from, and
// the partner tag ("affiliate") of the running edition. The selected locale and the locale
// folder are class-wide (one per runtime), so they outlive the member.
class KalvoResourceManager : public ControllerMediator, public IKalvoResourceManager {
public:
    static constexpr std::string_view DEFAULT_LOCALE = "en_US";
    static constexpr std::string_view kDefaultAffiliate = "kalvo_de";
    static constexpr std::string_view kDefaultLocaleFolder = "locale/";
    // A selected locale that makes the chain this one locale alone.
    static constexpr std::string_view kResourceLocale = "resource";

    // Fetches one bundle for one locale and adds it to the registry it is given.
    using BundleLoader = std::function<void(ResourceManager& registry, const Text& bundleName, const Text& locale)>;

    KalvoResourceManager();

    // Who fetches the bundles a selected locale lacks; class-wide, none at first (then a missing
    // bundle falls back along the chain to "en_US").
    static void setBundleLoader(BundleLoader loader);
    // Has the loader fetch one bundle for one locale unless the registry holds it already (or the
    // names could not go into a bundle address); nothing without a loader.
    static void loadBundle(const Text& bundleName, const Text& locale);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text("KalvoResourceManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IKalvoResourceManager::desc};
    }
    void initialize() override {}
    void dispose() override {}

    // Maps the language to its locale (a language without entry is the locale itself) and
    // selects it; selecting the locale in force does nothing.
    void selectLanguage(Text language) override;
    // The selected locale up to its first "_"; null before one is selected.
    Text currentLanguage() override;
    Text currentLocale() override;
    std::shared_ptr<Array> languages() override { return languages_; }
    void setLanguages(std::shared_ptr<Array> value) override;
    Text affiliate() override { return affiliate_; }
    void setAffiliate(Text value) override;
    bool mode() override { return resourceMode_; }
    bool resourceMode() override { return resourceMode_; }
    void setResourceMode(bool value) override { resourceMode_ = value; }
    Text LOCALE_FOLDER() override;
    void setLOCALE_FOLDER(Text value) override;

    // The locales texts are looked up in, in order: the selected one, then "en_US".
    static std::vector<Text> localeChain();
    // The folder of the locale files, below the client's base address (class-wide).
    static Text localeFolder();

private:
    void rebuildLocaleChain();

    void loadMissingBundles(const Text& locale);

    // The bundles present for "en_US" when the member was made: built in, never fetched.
    std::vector<Text> defaultBundles_;
    std::shared_ptr<Array> languages_;
    Text affiliate_{kDefaultAffiliate};
    bool resourceMode_ = false;
};

}  // namespace kalvo
