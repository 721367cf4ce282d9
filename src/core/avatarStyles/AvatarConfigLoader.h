#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/avatarStyles/AvatarDescriptionLoader.h"

namespace kalvo {

class AvatarDescription;

// Loads the avatar configuration of a user's selected style (the first when none is selected),
// fetched anew from the repository: the result function gets a result event carrying the
// instance the repository-object cache holds, the fault function the fault event of a failed
// fetch. A request calls at most one of them, once.
class AvatarConfigLoader : public std::enable_shared_from_this<AvatarConfigLoader> {
public:
    using Callback = std::function<void(const Value& event)>;

    AvatarConfigLoader(int32_t profileId, uint32_t unused = 0);

    void loadSelectedAvatarConfig(Callback resultFunction, Callback faultFunction, int32_t loadPriority = 0);

    const std::shared_ptr<AvatarDescriptionLoader>& descriptionLoader() const { return descriptionLoader_; }

private:
    void descriptionArrived(uint64_t request, const std::shared_ptr<AvatarDescription>& description);
    void answer(uint64_t request, bool ok, const Value& event);

    std::shared_ptr<AvatarDescriptionLoader> descriptionLoader_;
    int32_t loadPriority_ = 0;
    Callback result_;
    Callback fault_;
    uint64_t request_ = 0;
};

}  // namespace kalvo
