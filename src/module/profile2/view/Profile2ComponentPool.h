#pragma once

#include <memory>
#include <vector>

namespace kalvo {

class ProfileWindowView;

// The windows of closed profiles, kept for the next profile opened: a window taken from the pool
// is reset, so it is ready as a fresh one. One pool per runtime.
class Profile2ComponentPool {
public:
    static Profile2ComponentPool& getInstance();

    std::shared_ptr<ProfileWindowView> getProfileFromPool();
    void returnProfileIntoPool(const std::shared_ptr<ProfileWindowView>& view);
    std::size_t size() const { return free_.size(); }

private:
    // A few windows are worth keeping; more only hold memory.
    static constexpr std::size_t MAX_POOLED = 4;
    std::vector<std::shared_ptr<ProfileWindowView>> free_;
};

}  // namespace kalvo
