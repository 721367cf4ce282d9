/*
 * Draws one row of the rankings and fills in the user's name and picture once the profile is
 * known. setData only stores the item and marks the row; commitProperties then sets medal and
 * texts and starts lookUp, which ends in showProfile at once or later. updateDisplayList places
 * the parts and calls drawBackground. Model and host are held weakly, so a row copes with either
 * being gone. The second class replaces the background and the score text and keeps the rest.
 */
#include "module/highscore/HighscoreRankItemRenderer.h"

#include <algorithm>
#include <cmath>

#include "core/profile/ProfileHost.h"
#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "module/highscore/Highscore.texts.h"
#include "module/highscore/HighscoreProxy.h"
#include "module/highscore/IHighscoreHost.h"
#include "platform/display/MouseEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/controls/Alert.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"
#include "uikit/view/images/RankingArt.h"

namespace kalvo {

namespace {

constexpr double MEDAL_X = 6, RANK_X = 34, RANK_WIDTH = 44, PICTURE_X = 82, NAME_X = 124, SCORE_WIDTH = 110;

// Shown for a missing rank, name or score.
const Text& noText() {
    static const Text dashes("---");
    return dashes;
}

// Takes the names medalFor returns; an empty or other name gives null, and the row then has no
// medal.
std::shared_ptr<platform::DisplayObject> makeMedal(std::string_view name) {
    if (name == "IconContestGold") return std::make_shared<IconContestGold>();
    if (name == "IconContestSilver") return std::make_shared<IconContestSilver>();
    if (name == "IconContestBronze") return std::make_shared<IconContestBronze>();
    if (name == "IconContestRibbon") return std::make_shared<IconContestRibbon>();
    return nullptr;
}

}  // namespace

HighscoreRankItemRenderer::HighscoreRankItemRenderer()
    : rankLabel_(std::make_shared<platform::Label>()),
      picture_(std::make_shared<ProfileImage>()),
      nameLabel_(std::make_shared<platform::Label>()),
      scoreLabel_(std::make_shared<platform::Label>()) {
    setButtonMode(true);
    // The labels and the picture take no mouse events of their own, so a click on them counts as
    // one on the row.
    setMouseChildren(false);
    // Registered on the row itself: they live and die with it.
    click_ = addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event&) { openProfile(); });
    // The mouse changes just the background, so redrawing is enough and the texts and profile stay
    // as they are.
    overIn_ = addEventListener(Text(platform::MouseEvent::ROLL_OVER), [this](platform::Event&) {
        over_ = true;
        invalidateDisplayList();
    });
    overOut_ = addEventListener(Text(platform::MouseEvent::ROLL_OUT), [this](platform::Event&) {
        over_ = false;
        invalidateDisplayList();
    });
}

HighscoreRankItemRenderer::~HighscoreRankItemRenderer() = default;

// Rank 3 gives bronze, 4 to 9 the ribbon; 10, 0 and the placeholder's -1 give an empty name.
std::string_view HighscoreRankItemRenderer::medalFor(int32_t rank) {
    if (rank == 1) return "IconContestGold";
    if (rank == 2) return "IconContestSilver";
    if (rank == 3) return "IconContestBronze";
    if (rank >= 4 && rank <= 9) return "IconContestRibbon";
    return {};
}

// A score of 120 reads "+120" for "DAILY" and "120" for "ALLTIME", while -5 gets no plus in
// either. An empty period, as when no model is set, is treated like a daily one.
Text HighscoreRankItemRenderer::scoreText(double score, std::string_view period) {
    const Text digits = platform::toDisplayText(Value(score));
    // Daily and weekly lists count what was gained in the period.
    if (score >= 0 && period != "ALLTIME") return Text("+" + digits.str());
    return digits;
}

std::shared_ptr<HighscoreRank> HighscoreRankItemRenderer::rank() const {
    return data_.as<HighscoreRank>();
}

// False while the row is empty, the host is gone or nobody is signed on.
bool HighscoreRankItemRenderer::isOwnRow() const {
    auto r = rank();
    if (!r) return false;
    auto host = host_.lock();
    auto user = host ? host->ownUser() : nullptr;
    return user && user->profileId() == r->profileId();
}

void HighscoreRankItemRenderer::setData(const Value& item) {
    data_ = item;
    dataChanged_ = true;
    // Both passes are needed: the texts follow the item, and so does the background, since
    // isOwnRow depends on it.
    invalidateProperties();
    invalidateDisplayList();
}

void HighscoreRankItemRenderer::createChildren() {
    UIComponent::createChildren();
    for (const auto& label : {rankLabel_, nameLabel_, scoreLabel_}) {
        label->setSelectable(false);
        addChild(label);
    }
    rankLabel_->setName(Text("rankLabel"));
    nameLabel_->setName(Text("nameLabel"));
    scoreLabel_->setName(Text("scoreLabel"));
    rankLabel_->setStyle(Text("textAlign"), Value(Text("center")));
    scoreLabel_->setStyle(Text("textAlign"), Value(Text("right")));
    nameLabel_->setTruncateToFit(true);
    addChild(picture_);
}

Text HighscoreRankItemRenderer::shownScore(const HighscoreRank& r) const {
    auto model = model_.lock();
    const auto& period = model ? model->currentPeriod() : nullptr;
    return scoreText(r.score(), period ? period->val().view() : std::string_view());
}

void HighscoreRankItemRenderer::commitProperties() {
    UIComponent::commitProperties();
    // This pass can run for other reasons than a new item; without the check each would rebuild
    // the medal and ask for the profile again.
    if (!dataChanged_) return;
    dataChanged_ = false;
    // The medal belongs to the previous entry's rank, so it leaves the row before the new one is
    // chosen.
    if (medal_) {
        removeChild(medal_);
        medal_ = nullptr;
    }
    auto r = rank();
    // A row reused for another entry shows nobody until the new profile has arrived.
    picture_->setProfileInfo(nullptr);
    nameLabel_->setText(noText());
    if (!r) {
        rankLabel_->setText(noText());
        scoreLabel_->setText(noText());
        return;
    }
    if (auto medal = makeMedal(medalFor(r->rank()))) {
        medal_ = medal;
        addChild(medal_);
    }
    // The window's placeholder for a user without an entry carries rank -1.
    rankLabel_->setText(r->rank() == -1 ? noText() : platform::toDisplayText(Value(r->rank())));
    scoreLabel_->setText(shownScore(*r));
    // Comes after the name and picture were cleared, since a profile that is already at hand is
    // shown within this call.
    lookUp(r->profileId());
}

// Ids of 0 and below are not asked for: the window's placeholder has id 0 when nobody is signed
// on, and its name stays "---".
void HighscoreRankItemRenderer::lookUp(int32_t profileId) {
    auto host = ProfileHost::getInstance();
    if (!host || profileId <= 0) return;
    // The host either returns the profile or throws ItemPendingError while it is still on its way.
    try {
        showProfile(host->getBaseProfileInfo(profileId, true));
    } catch (const ItemPendingError& pending) {
        // Filled in when it arrives, if the row still shows the same entry.
        const Value key = data_;
        auto weak = platform::weakOf(this);
        ItemPendingError wait = pending;
        wait.addResponder(
            makeResponder(platform::weaklyGuarded(
                              weak, [key](HighscoreRankItemRenderer& self) { return strictEquals(self.data_, key); },
                              [](HighscoreRankItemRenderer* self, const Value& result) {
                                  self->showProfile(platform::resultOf(result).as<IBaseProfileInfo>());
                              }),
                          nullptr));
    }
}

// Null info clears the picture and puts the dashes back as the name.
void HighscoreRankItemRenderer::showProfile(const std::shared_ptr<IBaseProfileInfo>& info) {
    picture_->setProfileInfo(info);
    nameLabel_->setText(info && !info->name().isNull() ? info->name() : noText());
}

void HighscoreRankItemRenderer::measure() {
    UIComponent::measure();
    setMeasuredWidth(200);
    setMeasuredHeight(ROW_HEIGHT);
}

void HighscoreRankItemRenderer::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    auto& g = graphics();
    // Drawing adds to what is already there, so the old fill is cleared first.
    g.clear();
    drawBackground(g, w, h);
    g.beginFill(LINE_COLOR);
    g.drawRect(0, h - 1, w, 1);
    g.endFill();
    if (medal_) {
        medal_->setX(MEDAL_X);
        medal_->setY(std::round((h - RankingIcon::SIZE) / 2));
    }
    // The rank label's height serves all three labels, so their texts sit on one line.
    const double lineHeight = rankLabel_->getExplicitOrMeasuredHeight();
    const double textY = std::round((h - lineHeight) / 2);
    rankLabel_->setActualSize(RANK_WIDTH, lineHeight);
    rankLabel_->move(RANK_X, textY);
    picture_->setActualSize(PICTURE_SIZE, PICTURE_SIZE);
    picture_->move(PICTURE_X, std::round((h - PICTURE_SIZE) / 2));
    scoreLabel_->setActualSize(SCORE_WIDTH, lineHeight);
    // In a row 500 wide the score starts at 500 - 110 - 10 = 380 and the name gets 500 - 124 - 110
    // - 16 = 250, ending at 374, 6 before the score. In a narrow row the name shrinks to 0 and the
    // score goes no further left than NAME_X.
    scoreLabel_->move(std::max(NAME_X, w - SCORE_WIDTH - 10), textY);
    nameLabel_->setActualSize(std::max(0.0, w - NAME_X - SCORE_WIDTH - 16), lineHeight);
    nameLabel_->move(NAME_X, textY);
}

void HighscoreRankItemRenderer::drawBackground(platform::Graphics& g, double w, double h) {
    // Tested before the mouse state, so the own row keeps its colour under the mouse.
    if (isOwnRow()) {
        g.beginFill(OWN_COLOR);
    } else if (over_) {
        g.beginFill(ROLL_OVER_COLOR, ROLL_OVER_ALPHA);
    } else {
        // Transparent, yet it takes the mouse over the whole row.
        g.beginFill(0xFFFFFF, 0);
    }
    g.drawRect(0, 0, w, h);
    g.endFill();
}

// The host is asked for the profile before the close event goes out. The event is sent even when
// the host is gone; an empty row does nothing.
void HighscoreRankItemRenderer::openProfile() {
    auto r = rank();
    if (!r) return;
    if (auto host = host_.lock()) host->showProfile(r->profileId());
    dispatchEvent(std::make_shared<platform::Event>(Text(platform::CloseEvent::CLOSE), true));
}

void HighscoreRankItemAdditional::drawBackground(platform::Graphics& g, double w, double h) {
    const double base = getStyleNumber("rankBackgroundColor");
    const double over = getStyleNumber("rankBackgroundRollOverColor");
    // An unset style reads as NaN. Without a roll-over style the base colour stays under the
    // mouse, and without a base style the fill is transparent.
    const double color = rolledOver() && !std::isnan(over) ? over : base;
    if (std::isnan(color))
        g.beginFill(0xFFFFFF, 0);
    else
        g.beginFill(static_cast<uint32_t>(color));
    g.drawRect(0, 0, w, h);
    g.endFill();
}

// The marker is caught before the base class formats it, as scoreText would print it as a number.
Text HighscoreRankItemAdditional::shownScore(const HighscoreRank& r) const {
    // The placeholder outside the all-time lists, or without a figure of its own.
    if (r.score() == NO_SCORE || std::isnan(r.score())) return Text("---");
    return HighscoreRankItemRenderer::shownScore(r);
}

}  // namespace kalvo
