#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "module/world2/avatar/AppearanceEffectType.h"
#include "platform/events/EventDispatcher.h"
#include "platform/media/Loader.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class ResourceRefImpl;

// Loads the file of an appearance-effect product from the operator's repository and gives its
// root object: a content clip whose root class names a registered behaviour (a file brings no
// code). Ends in Event::COMPLETE with loadedContent, or in CANCEL: for a product name that is not
// a plain name, a file that fails, or content that is no appearance effect.
//
// It also carries the finish function of the effect it loads (onFinish). Made by getLoader.
class AppearanceEffectLoader : public EventDispatcher {
public:
    static constexpr const char* CANCEL = "cancel";
    // Where effect files lie: this folder, the product's sku, ".swf".
    static constexpr std::string_view kRepositoryFolder = "resource:/Shared/AppearanceEffects/";
    static constexpr int32_t kQueuePriority = 1000;

    static std::shared_ptr<AppearanceEffectLoader> getLoader(std::function<void()> onFinish = nullptr);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Letters, digits, "_" and "-" only, at least one: nothing else reaches a repository name.
    static bool isValidSku(std::string_view sku);
    // The repository name of the product's file; null for an invalid sku.
    static Text uriOf(std::string_view sku);

    // The finish function of the effect, as getLoader was given it; null for none.
    const std::function<void()>& onFinish() const { return onFinish_; }

    // Starts loading; a load still running is stopped first. The outcome is always dispatched
    // after this call returns.
    void load(const Text& sku, AppearanceEffectType effectType = AppearanceEffectType::APPEARANCE);
    // Ends loading; nothing is dispatched afterwards. The loaded content stays readable.
    void stop();

    // The file's root object once complete, else null.
    const std::shared_ptr<Object>& loadedContent() const { return loadedContent_; }
    bool isLoading() const { return loading_; }
    AppearanceEffectType effectType() const { return effectType_; }

private:
    void complete();
    void cancel();
    void cancelLater();
    // Cancels the load of that generation if it still runs.
    void cancelIfStill(uint64_t generation);

    std::function<void()> onFinish_;
    std::shared_ptr<ResourceRefImpl> ref_;
    LoaderPtr loader_;
    std::vector<Subscription> listening_;
    std::shared_ptr<Object> loadedContent_;
    AppearanceEffectType effectType_ = AppearanceEffectType::APPEARANCE;
    bool loading_ = false;
    // Tells a pending cancellation of an earlier load from the present one.
    uint64_t generation_ = 0;
};

}  // namespace kalvo
