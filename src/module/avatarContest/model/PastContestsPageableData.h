#pragma once

#include <memory>

#include "uikit/model/AbstractPageableData.h"

namespace kalvo {

class AvatarContestService;

// The finished contests, nine a page from the server, the first page asked for at once. Made
// through AbstractPageableData::create; without a service given it takes the contest service of
// the remote-call manager.
class PastContestsPageableData : public AbstractPageableData {
public:
    static constexpr int32_t PAGE_SIZE = 9;

    explicit PastContestsPageableData(std::shared_ptr<AvatarContestService> service = nullptr);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void loadPage(int32_t page) override;

private:
    std::shared_ptr<AvatarContestService> service_;
};

}  // namespace kalvo
