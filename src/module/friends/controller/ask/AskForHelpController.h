#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "module/friends/controller/ask/BaseAskController.h"

namespace kalvo {

class BaseRoomDescription;

// One request for Helps for a room object, the member "AskForHloHelpController": the online
// friends the server names as having enough Helps first and selected, then the other online
// friends, then the offline ones, then those in the HELP cool-down; the request goes with the
// chosen ids, and the ids the server asked enter the HELP cool-down.
class AskForHelpController : public BaseAskController {
public:
    static constexpr std::string_view NAME = "AskForHloHelpController";

    AskForHelpController(int32_t neededHelpsCount, std::shared_ptr<BaseRoomDescription> roomDescription,
                         Text objectKey);
    ~AskForHelpController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;

    void askFriends(const std::vector<uint32_t>& profileIds) override;

protected:
    void friendsDataLoaded(const std::map<uint32_t, std::shared_ptr<IBaseProfileInfo>>& profiles) override;

private:
    void helpfulFriends(const Value& answer);
    void helpfulFriendsFailed(const Value& fault);
    void finishList(const std::vector<uint32_t>& helpfulIds);
    void asked(const Value& answer);
    void askFailed(const Value& fault);

    int32_t neededHelpsCount_;
    std::shared_ptr<BaseRoomDescription> roomDescription_;
    Text objectKey_;
    std::vector<std::shared_ptr<AskFriendInfo>> online_;
    std::vector<std::shared_ptr<AskFriendInfo>> unaskable_;
};

}  // namespace kalvo
