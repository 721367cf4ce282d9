#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/creatorAvatar/threeDee/DaeLoader.h"
#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"

namespace kalvo {

// The models of the current appearance by mesh resource name, and the loads still on their way.
// Reading, testing and iterating see only loaded models. A loader assigned to replace a model
// whose own replacement is still loading takes over what that one was to replace, and that
// load is cancelled: the newest model replaces the one shown before both changes.
//
// Events: "daeLoaded" (a DAELoadedEvent with the model and its key), "daeLoadFailed" (a load
// that ended without a model; the model it was to replace stays), "removeFromAnimation" (a
// KalvoVMDataEvent with the component of a model of a mesh with an action, from
// deleteLoadedDAE), and "complete" once no load is pending after a load ended or was cancelled.
class DaeMap : public platform::EventDispatcher {
public:
    static constexpr const char* REMOVE_FROM_ANIMATION = "removeFromAnimation";

    DaeMap() = default;
    ~DaeMap() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    KalvoDAEPtr get(const Text& key) const;
    bool has(const Text& key) const { return get(key) != nullptr; }
    // Keys and models of the loaded models, in the order they were loaded.
    std::vector<Text> keys() const;
    std::vector<KalvoDAEPtr> values() const;
    std::size_t size() const { return loaded_.size(); }

    // Registers a pending load under key; none does nothing.
    void set(const Text& key, const DaeLoaderPtr& loader);
    // Takes out and disposes the loaded model under key, and cancels a load pending under it.
    void remove(const Text& key);

    bool hasPendingDae() const { return !pending_.empty(); }
    bool hasPendingDaeOFSameType(const Text& acType) const;
    Text getPendingDaeByType(const Text& acType) const;

    // Takes out the loaded model under key, announcing "removeFromAnimation" first when its
    // mesh carries an action.
    void deleteLoadedDAE(const Text& key);
    void disposeLoadedDAE();
    void disposeLoadingDAE();
    void dispose();

private:
    struct Pending {
        DaeLoaderPtr loader;
        Subscription loaded, failed;
    };
    void loadEnded(const std::string& key, const DAELoadedEvent& event);
    void cancel(std::map<std::string, Pending>::iterator it);
    void completeIfIdle();
    std::vector<std::pair<std::string, KalvoDAEPtr>>::iterator find(const std::string& key);

    std::vector<std::pair<std::string, KalvoDAEPtr>> loaded_;
    std::map<std::string, Pending> pending_;
};

}  // namespace kalvo
