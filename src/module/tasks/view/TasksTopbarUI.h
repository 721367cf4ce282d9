#pragma once

#include <memory>
#include <vector>

#include "platform/ui/containers/Box.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class IUserData;
class ProgressPoints;

// The tasks' part of the top bar: fame points with the level star, social points with the
// prestige badge and helps with their counter beside the buoy. The amounts follow the own
// profile of userData (the point animators count over them); a click on one raises
// "showLevelInfo", "showPrestigeInfo" or "showHelpInfo".
class TasksTopbarUI : public platform::HBox {
public:
    static constexpr const char* SHOW_LEVEL_INFO = "showLevelInfo";
    static constexpr const char* SHOW_PRESTIGE_INFO = "showPrestigeInfo";
    static constexpr const char* SHOW_HELP_INFO = "showHelpInfo";
    static constexpr double GAP = 8;

    // The three amounts are the ones the point animators count.
    TasksTopbarUI(std::shared_ptr<ProgressPoints> famePointsWithLevel,
                  std::shared_ptr<ProgressPoints> socialPointsWithPrestige,
                  std::shared_ptr<ProgressPoints> helpsWithCounter);
    ~TasksTopbarUI() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<IUserData>& userData() const { return userData_; }
    // Binds the amounts to this user's profile, now and whenever the profile or its help
    // record changes; null releases the user.
    void setUserData(std::shared_ptr<IUserData> user);

    const std::shared_ptr<ProgressPoints>& famePointsWithLevel() const { return fame_; }
    const std::shared_ptr<ProgressPoints>& socialPointsWithPrestige() const { return social_; }
    const std::shared_ptr<ProgressPoints>& helpsWithCounter() const { return helps_; }
    // The level star, the prestige badge and the buoy (made with the children).
    std::shared_ptr<platform::UIComponent> star() const;
    std::shared_ptr<platform::UIComponent> pUi() const;
    std::shared_ptr<platform::UIComponent> buoy() const;

protected:
    void createChildren() override;

private:
    void bindProfile();
    void bindHelps();
    void showAmounts();

    std::shared_ptr<ProgressPoints> fame_, social_, helps_;
    std::shared_ptr<IUserData> userData_;
    Subscription profileReplaced_;
    std::vector<Subscription> profileChanges_;
    Subscription helpChanges_;
    std::vector<Subscription> clicks_;
};

}  // namespace kalvo
