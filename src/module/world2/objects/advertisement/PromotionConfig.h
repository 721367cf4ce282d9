#pragma once

#include <cstdint>
#include <memory>

namespace kalvo {

// When a promotion may open: after a number of room changes that grows shorter the more
// sessions the user has had, so that a newcomer first gets to know the world. Sessions 1 (and
// an unknown count): every 5th room change; sessions 2 to 9: every 3rd; from the 10th session
// on: every 2nd. reset() starts counting anew with the same number.
class PromotionConfig {
public:
    static constexpr int32_t FIRST_SESSION_CHANGES = 5;
    static constexpr int32_t EARLY_SESSION_CHANGES = 3;
    static constexpr int32_t REGULAR_CHANGES = 2;
    static constexpr int32_t REGULAR_FROM_SESSION = 10;

    static std::shared_ptr<PromotionConfig> generateConfig(int32_t sessionCount);

    explicit PromotionConfig(int32_t changesBeforeOpen) : changesBeforeOpen_(changesBeforeOpen) {}

    void changeRoom() { ++changes_; }
    bool canOpen() const { return changes_ >= changesBeforeOpen_; }
    void reset() { changes_ = 0; }
    int32_t changesBeforeOpen() const { return changesBeforeOpen_; }

private:
    int32_t changesBeforeOpen_;
    int32_t changes_ = 0;
};

}  // namespace kalvo
