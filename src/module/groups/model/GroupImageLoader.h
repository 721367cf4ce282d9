#pragma once

#include <memory>

#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"

namespace kalvo {
class GroupChallengeObjectiveType;
namespace platform {
class URLLoader;
}
}  // namespace kalvo

namespace kalvo::groups {

// Downloads picture bytes through the persistent cache's image store: "imageLoaded" (a bubbling
// KalvoVMDataEvent with the bytes) or "errorOnImageLoad" (no data). One download at a time: a
// second load closes the first, whose outcome is never reported.
class GroupImageLoader : public platform::EventDispatcher {
public:
    static constexpr const char* IMAGE_LOADED = "imageLoaded";
    static constexpr const char* ERROR_LOADING = "errorOnImageLoad";

    GroupImageLoader();
    ~GroupImageLoader() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // An empty or null URL does nothing.
    void load(const Text& url);
    bool isLoading() const { return loader_ != nullptr; }

private:
    void finished(const platform::URLLoader* loader, bool ok);

    std::shared_ptr<platform::URLLoader> loader_;
    std::vector<Subscription> listening_;
};

// The picture of a challenge's objective, reported as a bubbling "challengeImageLoaded" whose
// data holds challengeType and one of image (a built-in icon class, or null), product (FI) or
// badge (BADGE). Icons are reported before determineLoadingUrl returns, products and badges on the
// server's answer; a fault, a null badge or no objective type report nothing.
class ChallengeImageLoader : public GroupImageLoader {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void determineLoadingUrl(const std::shared_ptr<GroupChallengeObjectiveType>& type, const Text& id);

    // The built-in icon of an objective type; null for types without one.
    static const ClassInfo* iconOf(std::string_view type);

private:
    void report(const Text& type, const char* key, Value value);
};

}  // namespace kalvo::groups
