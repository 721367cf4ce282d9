#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/creatorAvatar/controller/AvatarCreatorMediator.h"
#include "platform/util/Subscription.h"

namespace kalvo {
class AvatarDescription;
class AvatarDescriptionLoader;
class ObjectRefImpl;
namespace platform {
class ChangeWatcher;
}
}  // namespace kalvo

namespace kalvo::snapshot {

class SnapshotAvatar;
class SnapshotAvatarControlls;
class SnapshotMediator;

// One avatar of the photo booth: a creator view with its camera at height 0 that finds the
// profile's avatar description, builds the worn style's configuration (the own one fetched anew at
// each entry, a friend's with the products of its SKUs) and shows it in the window under its
// controls. It takes itself out of the booth when its controls close it or its data can't be had.
class SnapshotAvatarMediator : public AvatarCreatorMediator {
public:
    static constexpr std::string_view NAME_PREFIX = "SnapshotAvatarMediator-";

    SnapshotAvatarMediator(int32_t profileId, bool isOwn);
    ~SnapshotAvatarMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return name_; }
    void initialize() override;
    void dispose() override;

    int32_t profileId() const { return profileId_; }
    bool isOwn() const { return isOwn_; }
    const std::shared_ptr<SnapshotAvatar>& avatarView() const { return view_; }
    const std::shared_ptr<SnapshotAvatarControlls>& controls() const { return controls_; }

private:
    void waitForProfile();
    void loadAvatarDescription();
    void loadName();
    void useDescription(const std::shared_ptr<AvatarDescription>& description);
    void configArrived(const Value& data, bool foreign);
    void configAnswered(bool foreign, const Value& answer);
    void extract(const std::shared_ptr<Object>& config, bool foreign);
    void renderingComplete();
    void forward(platform::Event& e);
    // Leaves the context; the disposal does the rest.
    void removeFromSnapshot();

    int32_t profileId_;
    bool isOwn_;
    Text name_;
    bool disposedHere_ = false;
    std::weak_ptr<SnapshotMediator> parent_;
    std::shared_ptr<SnapshotAvatar> view_;
    std::shared_ptr<SnapshotAvatarControlls> controls_;
    std::vector<std::shared_ptr<platform::ChangeWatcher>> changeWatchers_;
    std::vector<Subscription> controlListeners_;
    Subscription renderingComplete_, profileArrival_, extracted_;
    std::shared_ptr<AvatarDescriptionLoader> descriptionLoader_;
    std::shared_ptr<ObjectRefImpl> configRef_;
    std::shared_ptr<Object> config_;
};

}  // namespace kalvo::snapshot
