/*
 * Shows a group's past challenges as a list, or a picture with a text when there are none. The
 * constructor makes all parts, so the setters can be called before createChildren attaches them.
 * The data array decides which of the two is visible, and updateDisplayList places both whichever
 * one shows. The host and the portrait flag are handed on to the list.
 */
#include "module/groups/view/GroupsChallengeHistoryPanel.h"

#include <algorithm>
#include <utility>

#include "module/groups/Groups.texts.h"
#include "module/groups/model/GroupUtils.h"
#include "module/groups/view/GroupChallengeHistoryList.h"
#include "module/groups/view/IGroupsViewHost.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"

namespace kalvo::groups {

namespace {}  // namespace

GroupsChallengeHistoryPanel::GroupsChallengeHistoryPanel()
    : statisticsText_(std::make_shared<platform::Label>()),
      historyList_(std::make_shared<GroupChallengeHistoryList>()),
      coffeeCanvas_(std::make_shared<platform::Canvas>()),
      coffeeText_(std::make_shared<platform::Label>()),
      coffeeImage_(std::make_shared<platform::Image>()) {
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    statisticsText_->setName(Text("statisticsText"));
    statisticsText_->setStyleName(Text("whiteFontBold20"));
    statisticsText_->setStyle(Text("textAlign"), Value(Text("right")));
    statisticsText_->setText(texts::groups::Group_Challenge_History_Headline);
    historyList_->setName(Text("historyList"));
    coffeeCanvas_->setName(Text("coffeeCanvas"));
    coffeeCanvas_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    coffeeCanvas_->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    coffeeText_->setName(Text("coffeeText"));
    coffeeText_->setStyleName(Text("whiteFont14"));
    coffeeText_->setStyle(Text("textAlign"), Value(Text("center")));
    coffeeImage_->setName(Text("coffeeImage"));
    coffeeImage_->setSource(Value(Text("com.kalvo.uikit.assets::GroupHistoryEmpty")));
    // Gives coffeeText_ its first wording, the one for another group, so the text is filled before
    // an owner calls the setter.
    setIsOwnGroup(false);
}

GroupsChallengeHistoryPanel::~GroupsChallengeHistoryPanel() = default;

void GroupsChallengeHistoryPanel::setHost(std::shared_ptr<IGroupsViewHost> host) {
    host_ = std::move(host);
    historyList_->setHost(host_);
}

void GroupsChallengeHistoryPanel::createChildren() {
    Canvas::createChildren();
    // The parent serves as the mark that the parts are already attached, so a repeated call adds
    // nothing twice.
    if (statisticsText_->parent()) return;
    addChild(statisticsText_);
    addChild(historyList_);
    coffeeCanvas_->addChild(coffeeImage_);
    coffeeCanvas_->addChild(coffeeText_);
    addChild(coffeeCanvas_);
}

void GroupsChallengeHistoryPanel::setChallengeHistoryDataArray(std::shared_ptr<platform::ArrayCollection> list) {
    data_ = std::move(list);
    historyList_->setDataProvider(data_);
    // Both visibilities are read from data_, so they must follow its assignment. They are always
    // opposite: three entries show the list, none or a null array show the picture and text.
    coffeeCanvas_->setVisible(showsEmptyState());
    historyList_->setVisible(!showsEmptyState());
}

bool GroupsChallengeHistoryPanel::showsEmptyState() const {
    return !data_ || data_->length() == 0;
}

void GroupsChallengeHistoryPanel::setIsOwnGroup(bool v) {
    isOwnGroup_ = v;
    coffeeText_->setText(v ? texts::groups::GroupChallengeHistory_No_History_Yet_Text()
                           : texts::groups::GroupChallengeHistory_No_History_Yet_Other_Text());
    coffeeText_->setVisible(true);
}

void GroupsChallengeHistoryPanel::setPortrait(bool v) {
    portrait_ = v;
    historyList_->setPortrait(v);
}

void GroupsChallengeHistoryPanel::reset() {
    historyList_->resetItems();
}

void GroupsChallengeHistoryPanel::updateDisplayList(double w, double h) {
    Canvas::updateDisplayList(w, h);
    statisticsText_->setActualSize(std::max(0.0, w - 20), 26);
    statisticsText_->move(10, 6);
    // At w = 300 and h = 400 the list is 280 by 350 at (10, 40), which leaves 10 at the sides and
    // below. The lower bound of 0 keeps a very small panel from producing negative sizes.
    historyList_->setActualSize(std::max(0.0, w - 20), std::max(0.0, h - 50));
    historyList_->move(10, 40);
    // The empty state sits centred, below the middle.
    constexpr double width = 200, pictureHeight = 90, textHeight = 60;
    coffeeCanvas_->setActualSize(width, pictureHeight + textHeight);
    // At w = 600 and h = 400 the box lands at (200, 180): centred across, with its top 20 above
    // the middle line.
    coffeeCanvas_->move((w - width) / 2, h / 2 - 20);
    coffeeImage_->setWidth(120);
    coffeeImage_->setHeight(pictureHeight);
    // Positions in here are relative to coffeeCanvas_: the 120 wide picture starts at 40 within
    // the width of 200.
    coffeeImage_->move((width - 120) / 2, 0);
    coffeeText_->setWidth(width);
    coffeeText_->setHeight(textHeight);
    coffeeText_->move(0, pictureHeight + 5);
}

}  // namespace kalvo::groups
