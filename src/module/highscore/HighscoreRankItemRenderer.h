#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/ui/UIComponent.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ListItemRenderer.h"
#include "platform/util/Subscription.h"
#include "uikit/view/images/ProfileImage.h"

namespace kalvo {

class HighscoreProxy;
class HighscoreRank;
class IBaseProfileInfo;

// One row of the rankings: the medal of the first nine ranks, the rank, the user's picture and
// name (from the profile cache, batched per frame) and the score at the right. The whole row
// takes the mouse; a click opens the user's profile and sends a bubbling close event, so the
// rankings window closes. The signed-on user's row is filled yellow, another row under the mouse
// a translucent white.
class IHighscoreHost;

class HighscoreRankItemRenderer : public platform::UIComponent, public IListItemRenderer {
public:
    static constexpr double ROW_HEIGHT = 45;
    static constexpr double PICTURE_SIZE = 35;
    static constexpr uint32_t OWN_COLOR = 0xFFDD44;
    static constexpr uint32_t ROLL_OVER_COLOR = 0xFFFFFF;
    static constexpr double ROLL_OVER_ALPHA = 0.65;
    static constexpr uint32_t LINE_COLOR = 0xC8C8C8;
    // The score of the own placeholder outside the all-time lists, shown as "---".
    static constexpr double NO_SCORE = -2147483647.0;

    HighscoreRankItemRenderer();
    ~HighscoreRankItemRenderer() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // A HighscoreRank, or nothing.
    const Value& data() const override { return data_; }
    void setData(const Value& item) override;
    // The model whose period decides the plus sign; set by the window that holds the row.
    void setModel(std::weak_ptr<HighscoreProxy> model) { model_ = std::move(model); }
    // Who tells the own user and opens a profile; set by the window that holds the row.
    void setHost(std::weak_ptr<IHighscoreHost> host) { host_ = std::move(host); }

    // The medal art of a rank, empty for none.
    static std::string_view medalFor(int32_t rank);
    // The score as the row shows it: a plus before gains of a daily or weekly list.
    static Text scoreText(double score, std::string_view period);

    // What tests look at.
    const ProfileImagePtr& picture() const { return picture_; }
    const std::shared_ptr<platform::DisplayObject>& medal() const { return medal_; }
    bool isOwnRow() const;
    bool rolledOver() const { return over_; }
    // Opens the row's profile and closes the rankings: what a click does.
    void openProfile();

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;
    // Fills the row's background; the own area's rows take theirs from styles.
    virtual void drawBackground(platform::Graphics& g, double w, double h);
    // The score text of this row's data.
    virtual Text shownScore(const HighscoreRank& rank) const;
    std::shared_ptr<HighscoreRank> rank() const;

private:
    void lookUp(int32_t profileId);
    void showProfile(const std::shared_ptr<IBaseProfileInfo>& info);

    Value data_;
    std::weak_ptr<HighscoreProxy> model_;
    std::weak_ptr<IHighscoreHost> host_;
    bool dataChanged_ = false;
    bool over_ = false;
    std::shared_ptr<platform::DisplayObject> medal_;
    std::shared_ptr<platform::Label> rankLabel_;
    ProfileImagePtr picture_;
    std::shared_ptr<platform::Label> nameLabel_;
    std::shared_ptr<platform::Label> scoreLabel_;
    Subscription click_, overIn_, overOut_;
};

// A row of the own area: the own entry or the previous user's. A score of the placeholder reads
// "---"; the background comes from the styles "rankBackgroundColor" and
// "rankBackgroundRollOverColor" (under the mouse, when set).
class HighscoreRankItemAdditional : public HighscoreRankItemRenderer {
public:
    static constexpr uint32_t PREVIOUS_COLOR = 0xDCE8FF;
    static constexpr uint32_t PREVIOUS_ROLL_OVER_COLOR = 0xF3F7FF;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void drawBackground(platform::Graphics& g, double w, double h) override;
    Text shownScore(const HighscoreRank& rank) const override;
};

}  // namespace kalvo
