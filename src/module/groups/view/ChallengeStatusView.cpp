/*
 * Shows one group challenge as a box: texts, both groups' pictures and scores, reward row and
 * countdown. setGroupChallengeData is the entry point: it fills the parts, starts the countdown,
 * asks for the reward product and invalidates the view. commitProperties then decides through
 * applyLayout which parts are visible, and updateDisplayList places them by the includeInLayout
 * flags left there. Pictures and products may arrive late, so their callbacks hold the view
 * weakly, and product answers also carry a request number that must still match. The countdown
 * runs on two timers in turn, which share one subscription, and ends in a reload event.
 */
#include "module/groups/view/ChallengeStatusView.h"

#include <algorithm>
#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/Groups.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "framework/shop/events/ShopEvents.h"
#include "module/groups/Groups.texts.h"
#include "module/groups/events/GroupsViewEvent.h"
#include "module/groups/model/GroupChallengeData.h"
#include "module/groups/model/GroupUtils.h"
#include "module/groups/view/BadgeDisplay.h"
#include "module/groups/view/ChallengePicture.h"
#include "module/groups/view/GroupChallengeRewardBubble.h"
#include "module/groups/view/GroupImageView.h"
#include "module/groups/view/IGroupsViewHost.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/TimerEvent.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Coerce.h"
#include "platform/value/Pending.h"
#include "uikit/bubbles/ISimpleBubble.h"
#include "uikit/model/ProductUtils.h"
#include "uikit/view/images/LazyImage.h"

namespace kalvo::groups {

namespace {

constexpr double kRowHeight = 30;
// The score row and the objective's picture both start at this height, just below the challenge
// text, which is 24 high.
constexpr double kStatusTop = 34;
constexpr double kGap = 10;

std::shared_ptr<platform::Label> label(const char* name, const char* style, const char* align) {
    auto l = std::make_shared<platform::Label>();
    l->setName(Text(name));
    l->setStyleName(Text(style));
    l->setStyle(Text("textAlign"), Value(Text(align)));
    l->setSelectable(false);
    return l;
}

std::shared_ptr<GroupImageView> groupPicture(const char* name) {
    auto view = std::make_shared<GroupImageView>();
    view->setName(Text(name));
    // The picture gets a fixed square here; updateDisplayList sets the same size again on each
    // layout pass.
    view->setActualWidth(ChallengeStatusView::PICTURE_SIZE);
    view->setActualHeight(ChallengeStatusView::PICTURE_SIZE);
    view->setImageButtonsEnabled(false);
    return view;
}

bool statusIs(const GroupChallengeData& d, std::string_view value) {
    // Data without a status match no value, so a missing status counts as not cancelled.
    return d.challengeStatus() && d.challengeStatus()->val().view() == value;
}

}  // namespace

// All parts are built here and not in createChildren, because the setters write to them directly
// and may be called before the view has its children.
ChallengeStatusView::ChallengeStatusView()
    : ownImageCanvas_(std::make_shared<platform::Canvas>()),
      ownGroupImageView_(groupPicture("ownGroupImageView")),
      challengeTextCanvas_(std::make_shared<platform::Canvas>()),
      challengeText_(label("challengeText", "whiteFontBold14", "center")),
      objectiveHolder_(std::make_shared<platform::Canvas>()),
      challengeImage_(std::make_shared<LazyQueuedImage>()),
      remainingTimeTextCanvas_(std::make_shared<platform::HBox>()),
      timeLabel_(label("timeLabel", "whiteFont12", "left")),
      rewardLabel_(label("rewardLabel", "whiteFont12", "left")),
      coinsImage_(std::make_shared<platform::Image>()),
      productImage_(std::make_shared<LazyQueuedImage>()),
      canceledText_(label("canceledText", "whiteFontBold20", "center")),
      statusTextCanvas_(std::make_shared<platform::HBox>()),
      statusOwnText_(label("statusOwnText", "whiteFontBold20", "right")),
      statusVSText_(label("statusVSText", "whiteFontBold20", "center")),
      statusOtherText_(label("statusOtherText", "whiteFontBold20", "left")),
      otherImageCanvas_(std::make_shared<platform::Canvas>()),
      otherGroupImageView_(groupPicture("otherGroupImageView")),
      autoWinImage_(std::make_shared<platform::Image>()) {
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    for (auto* c :
         {ownImageCanvas_.get(), challengeTextCanvas_.get(), objectiveHolder_.get(), otherImageCanvas_.get()}) {
        c->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
        c->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    }
    ownImageCanvas_->setName(Text("ownImageCanvas"));
    otherImageCanvas_->setName(Text("otherImageCanvas"));
    challengeTextCanvas_->setName(Text("challengeTextCanvas"));
    objectiveHolder_->setName(Text("objectiveHolder"));
    // A click on the competitor's picture opens that group in its own window.
    otherGroupImageView_->setButtonMode(true);
    challengeImage_->setName(Text("lazyQueuedChallengeImage"));
    challengeImage_->setVisible(false);
    for (auto* row : {remainingTimeTextCanvas_.get(), statusTextCanvas_.get()}) {
        row->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
        row->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    }
    remainingTimeTextCanvas_->setName(Text("remainingTimeTextCanvas"));
    remainingTimeTextCanvas_->setStyle(Text("verticalAlign"), Value(Text("middle")));
    coinsImage_->setName(Text("coinsImage"));
    coinsImage_->setSource(Value(Text("com.kalvo.uikit.assets::GroupCoins_24x24")));
    coinsImage_->setWidth(24);
    coinsImage_->setHeight(24);
    productImage_->setName(Text("productImage"));
    productImage_->setWidth(40);
    productImage_->setHeight(50);
    // At this scale the 40 by 50 picture covers 26.4 by 33, which fits the reward row's height of
    // 36.
    productImage_->setScaleX(0.66);
    productImage_->setScaleY(0.66);
    canceledText_->setText(texts::groups::GroupInfo_Bottom_Challenge_ChallengeCancelled);
    canceledText_->setVisible(false);
    statusTextCanvas_->setName(Text("statusTextCanvas"));
    statusVSText_->setText(texts::groups::GroupInfo_Bottom_Challenge_Versus);
    statusOwnText_->setText(Text("0"));
    statusOtherText_->setText(Text("0"));
    autoWinImage_->setName(Text("autoWinImage"));
    autoWinImage_->setSource(Value(Text("com.kalvo.uikit.assets::GroupChallengeAutoWin")));
    autoWinImage_->setVisible(false);
}

ChallengeStatusView::~ChallengeStatusView() = default;

void ChallengeStatusView::listenToParts() {
    // The handlers need a weak reference to the view, and none can be had in the constructor,
    // where no shared_ptr owns the view yet. That is why createChildren calls this.
    const auto weak = platform::weakOf(this);
    const auto over = weakly(weak, &ChallengeStatusView::openRewardBubble);
    const auto out = weakly(weak, &ChallengeStatusView::closeRewardBubble);
    // Label and coins work as one hover area: either opens and closes the same bubble.
    for (platform::UIComponent* part : {static_cast<platform::UIComponent*>(rewardLabel_.get()),
                                        static_cast<platform::UIComponent*>(coinsImage_.get())}) {
        listening_.push_back(part->addEventListener(Text(platform::MouseEvent::ROLL_OVER), over));
        listening_.push_back(part->addEventListener(Text(platform::MouseEvent::ROLL_OUT), out));
    }
    listening_.push_back(productImage_->addEventListener(Text(platform::MouseEvent::ROLL_OVER),
                                                         weakly(weak, &ChallengeStatusView::productRollOver, true)));
    listening_.push_back(productImage_->addEventListener(Text(platform::MouseEvent::ROLL_OUT),
                                                         weakly(weak, &ChallengeStatusView::productRollOver, false)));
}

void ChallengeStatusView::createChildren() {
    Canvas::createChildren();
    // This check and the next one let createChildren run again without registering the handlers or
    // adding the parts a second time.
    if (listening_.empty()) listenToParts();
    if (ownImageCanvas_->parent()) return;
    ownImageCanvas_->addChild(ownGroupImageView_);
    addChild(ownImageCanvas_);
    objectiveHolder_->addChild(challengeImage_);
    addChild(objectiveHolder_);
    statusTextCanvas_->addChild(statusOwnText_);
    statusTextCanvas_->addChild(statusVSText_);
    statusTextCanvas_->addChild(statusOtherText_);
    addChild(statusTextCanvas_);
    remainingTimeTextCanvas_->addChild(timeLabel_);
    remainingTimeTextCanvas_->addChild(rewardLabel_);
    remainingTimeTextCanvas_->addChild(coinsImage_);
    remainingTimeTextCanvas_->addChild(productImage_);
    addChild(remainingTimeTextCanvas_);
    addChild(canceledText_);
    otherImageCanvas_->addChild(otherGroupImageView_);
    // Added after the group picture, so it lies over it in the same canvas.
    otherImageCanvas_->addChild(autoWinImage_);
    addChild(otherImageCanvas_);
    // The challenge text lies over the other parts.
    challengeTextCanvas_->addChild(challengeText_);
    addChild(challengeTextCanvas_);
}

// --- data

void ChallengeStatusView::setGroupChallengeData(std::shared_ptr<GroupChallengeData> data) {
    // The window hands the same data again on each return to the tab; only new data count down.
    if (data && data == data_) return;
    data_ = std::move(data);
    // Done ahead of the return for null data, so that clearing the data also ends the wait for the
    // old data's picture.
    imageWait_.reset();
    dataChanged_ = true;
    if (!data_) {
        invalidateProperties();
        invalidateDisplayList();
        return;
    }
    const double seconds = data_->timeUntilTheChallengeEnd();
    // An end that has passed gives 0 and not a negative number. The value must be set before the
    // texts below are made, since the challenge text and the time label both read
    // remainingTimeValue_.
    setRemainingTimeValue(seconds > 0 ? platform::toUint32(seconds) : 0);
    rewardProduct_.reset();
    productImage_->setSource(Value::null());
    // Makes answers to earlier requests stale: if request 4 is still loading when this becomes 5,
    // its guard compares 4 with 5 and drops the answer, so an old product can't appear with the
    // new data.
    ++productRequest_;
    if (!data_->chestSku().isNull() && !data_->chestSku().empty()) loadRewardProduct();
    // Must come before updateRowTexts, which puts lastResultText_ into the row for a next
    // challenge.
    if (data_->isChallengeResult()) updateLastResult();
    // The objective's picture may come later; a replaced data set's picture shows the data now shown.
    const auto weak = platform::weakOf(this);
    imageWait_ = data_->addEventListener(Text(GroupChallengeData::CHALLENGE_IMAGE_CHANGED),
                                         weakly(weak, &ChallengeStatusView::showImage));
    // A picture that is already there may bring no change event, so it is shown at once.
    if (!data_->challengeImage().isNullish()) showImage();
    challengeText_->setText(computeChallengeText());
    // Names of groups and challenges are shown as they are, never as markup.
    ownGroupImageView_->setGroupImageUrl(data_->ownGroupImageUrl());
    ownGroupImageView_->setGroupRankingCategory(data_->ownGroupRankingCategory());
    // Set after the URL, so that picture bytes handed in earlier are the last source given to the
    // view for this data set.
    if (groupImage_) ownGroupImageView_->setImageSource(groupImage_);
    otherGroupImageView_->setGroupId(data_->competitorGroupId());
    otherGroupImageView_->setGroupImageUrl(data_->competitorGroupImageUrl());
    otherGroupImageView_->setGroupRankingCategory(data_->competitorGroupRankingCategory());
    statusOwnText_->setText(formatContributions(data_->ownGroupScore()));
    statusOtherText_->setText(formatContributions(data_->competitorGroupScore()));
    // Needs the new countdown value, reward and last result, all of which are in place by now.
    updateRowTexts();
    invalidateProperties();
    invalidateDisplayList();
}

void ChallengeStatusView::setPortrait(bool v) {
    if (portrait_ == v) return;
    portrait_ = v;
    invalidateProperties();
    invalidateDisplayList();
}

void ChallengeStatusView::setGroupImageByteArray(std::shared_ptr<platform::ByteArray> bytes) {
    // Kept as well as shown, because setGroupChallengeData sets the group's URL for each new data
    // set and then applies these bytes again.
    groupImage_ = std::move(bytes);
    if (groupImage_) ownGroupImageView_->setImageSource(groupImage_);
}

const Text& ChallengeStatusView::challengeTextValue() const {
    return challengeText_->text();
}

Text ChallengeStatusView::computeChallengeText() const {
    if (!data_) return Text("");
    // The order matters: a result being calculated wins over everything else, and a next challenge
    // not yet announced must be caught before the general case, which would show a start time for
    // it.
    if (data_->isResultCalculating()) return texts::groups::GroupChallengeOverview_CalculatingResult();
    if (data_->isNextChallenge() && data_->isToBeAnnounced())
        return texts::groups::GroupChallengeOverview_ToBeAnnounced();
    if (data_->isNextChallenge())
        return texts::groups::GroupChallengeOverview_ChallengeStart(Value(GroupUtils::formatTime(remainingTimeValue_)));
    // A null name becomes an empty text before it reaches the label.
    return data_->name().isNull() ? Text("") : data_->name();
}

void ChallengeStatusView::updateLastResult() {
    const auto& result = data_->challengeResult();
    // Without a result the view stays empty, matches none of the three values and leaves the last
    // result text empty.
    const std::string_view r = result ? result->val().view() : std::string_view();
    if (r == GroupChallengeResult::WIN_VALUE)
        lastResultText_ = texts::groups::GroupChallengeOverview_LastChallengeWon();
    else if (r == GroupChallengeResult::DRAW_VALUE)
        lastResultText_ = texts::groups::GroupChallengeOverview_LastChallengeDraw();
    else if (r == GroupChallengeResult::LOOSE_VALUE)
        lastResultText_ = texts::groups::GroupChallengeOverview_LastChallengeLost();
    else
        lastResultText_ = Text("");
}

void ChallengeStatusView::updateRowTexts() {
    if (!data_) return;
    const Value reward(static_cast<double>(data_->challengeReward()));
    if (!data_->isNextChallenge()) {
        // A running challenge: the time to its end and what the winner gets.
        timeLabel_->setText(Text(texts::groups::GroupInfo_Bottom_Challenge_Time_Remaining().str() + " " +
                                 GroupUtils::formatTime(remainingTimeValue_).str()));
        rewardLabel_->setText(texts::groups::GroupChallengeOverview_WinnersReward(reward));
    } else {
        // For a next challenge the time stands in the challenge text instead, so this label is
        // free for the last result.
        timeLabel_->setText(lastResultText_);
        rewardLabel_->setText(texts::groups::GroupChallengeOverview_Reward(reward));
    }
}

// --- the objective's picture

void ChallengeStatusView::showImage() {
    // The data may have been cleared in the meantime; without them there is no record to read.
    if (!data_) return;
    // A first guess only: applyLayout sets the visibility again from the full state of the data at
    // the next commit.
    challengeImage_->setVisible(!data_->isNextChallenge() && !data_->isToBeAnnounced());
    // Size, scale and position go back to their defaults first, because an earlier product picture
    // leaves 50 by 50 at scale 0.6 behind.
    challengeImage_->setScaleX(1);
    challengeImage_->setScaleY(1);
    challengeImage_->setWidth(OBJECTIVE_SIZE);
    challengeImage_->setHeight(OBJECTIVE_SIZE);
    challengeImage_->setScaleContent(true);
    challengeImage_->move(0, 0);
    const Value record = data_->challengeImage();
    // Prestige, pet and unknown objectives show no picture here.
    const auto kind = showChallengePicture(record, *challengeImage_, *objectiveHolder_, badge_, shared_from_this(),
                                           {.badgeScale = 0.6, .badgeUp = 6});
    if (kind == ChallengePictureKind::Product) {
        // A product picture keeps its own content size in a box of 50 by 50, and the whole box is
        // scaled: 50 * 0.6 = 30, the same edge as OBJECTIVE_SIZE.
        challengeImage_->setScaleContent(false);
        challengeImage_->setWidth(50);
        challengeImage_->setHeight(50);
        challengeImage_->setScaleX(0.6);
        challengeImage_->setScaleY(0.6);
    }
}

// --- the reward product

void ChallengeStatusView::loadRewardProduct() {
    // Taken now and captured by the guard below, so the answer is compared with the number that
    // was current when the product was asked for. The host has to be set before the data: without
    // it nothing is requested, and setHost doesn't catch up on it later.
    const uint64_t request = productRequest_;
    const auto weak = platform::weakOf(this);
    // The functional items' data load on first use; only the data still shown take the product.
    if (!host_) return;
    host_->withProductData(platform::weaklyGuarded(
        weak, [request](ChallengeStatusView& s) { return s.data_ && s.productRequest_ == request; },
        &ChallengeStatusView::readRewardProduct));
}

void ChallengeStatusView::readRewardProduct(const std::shared_ptr<CallProxy>& pool,
                                            const std::shared_ptr<CallProxy>& cache) {
    // Reads data_ unchecked: both guarded calls that lead here have already made sure that there
    // are data and that the request is current.
    const Text sku = data_->chestSku();
    const uint64_t request = productRequest_;
    if (!cache) return;
    // The descriptors are asked for before the cache is read. A missing pool only skips this step,
    // while a missing cache ends the whole read.
    if (pool) pool->as<IHLONeedsPool>().loadHLObjectDescriptors(makeArray({Value(sku)}));
    const auto weak = platform::weakOf(this);
    // The retry calls this same method with the same pool and cache, so it repeats every step from
    // the descriptors on. Its guard is checked anew, and a data set replaced in the meantime ends
    // the chain.
    readOrRetry(
        [&] {
            auto skus = std::make_shared<ArrayCollection>();
            skus->addItem(Value(sku));
            cache->as<IProductCacheController>().setProductSkus(skus);
            rewardProduct_ = cache->as<IProductCacheController>().getProductBySku(sku);
            // A product without an image is still kept in rewardProduct_, so rolling over the
            // picture's place can report it.
            if (rewardProduct_)
                if (auto image = ProductUtils::getImage(rewardProduct_.get(), shared_from_this()))
                    productImage_->setSource(Value(image));
        },
        platform::weaklyGuarded(
            weak, [request](ChallengeStatusView& s) { return s.data_ && s.productRequest_ == request; },
            &ChallengeStatusView::readRewardProduct, pool, cache));
}

void ChallengeStatusView::productRollOver(bool over) {
    // Until the product has been read the event carries null, so its receivers must expect that.
    // The cast goes through Object, the type a Value is built from here.
    const Value product = rewardProduct_ ? Value(std::dynamic_pointer_cast<Object>(rewardProduct_)) : Value::null();
    dispatchEvent(std::make_shared<ShopItemEvent>(
        Text(over ? ShopItemEvent::SHOP_ITEM_ROLL_OVER : ShopItemEvent::SHOP_ITEM_ROLL_OUT), product,
        std::weak_ptr<platform::UIComponent>(productImage_), true));
}

// --- the reward bubble

void ChallengeStatusView::openRewardBubble() {
    // The check for an open bubble keeps a second roll-over, say from the label to the coins, from
    // opening another one. Data without a reward table open none.
    if (rewardBubble_ || !data_ || data_->rewardsByRatingCategory().isNullish()) return;
    auto bubbles = host_ ? host_->bubbleManager() : std::nullopt;
    if (!bubbles) return;
    auto content = std::make_shared<GroupChallengeRewardBubble>();
    content->rewardsByRatingCategory = data_->rewardsByRatingCategory();
    if (features::on(features::mobile)) {
        content->setScaleX(0.8);
        content->setScaleY(0.8);
    }
    // Attached to the coins even when the mouse is over the label, so the bubble has the same
    // anchor either way.
    rewardBubble_ = bubbles->createSimpleBubble(coinsImage_, Text("auto"), content, false);
}

void ChallengeStatusView::closeRewardBubble() {
    if (!rewardBubble_) return;
    // The member is emptied before the bubble is removed, so a further roll-out during the removal
    // finds nothing left to close.
    auto bubble = std::exchange(rewardBubble_, nullptr);
    if (auto bubbles = host_ ? host_->bubbleManager() : std::nullopt) bubbles->removeSimpleBubble(bubble);
}

// --- the countdown

void ChallengeStatusView::setRemainingTimeValue(uint32_t seconds) {
    remainingTimeValue_ = seconds;
    dispatchPropertyChange(Text("remainingTimeValue"), Value(), Value(static_cast<double>(seconds)));
    // While either timer exists only the value changes. A running countdown simply goes on from
    // the new number, and during the wait for the reload no new countdown starts.
    if (ticking_ || reloading_) return;
    // One tick a second until the countdown reaches 0, however large a later value is.
    ticking_ = std::make_unique<platform::Timer>(static_cast<double>(TICK_MS), 0);
    const auto weak = platform::weakOf(this);
    timerListening_ =
        ticking_->addEventListener(Text(platform::TimerEvent::TIMER), weakly(weak, &ChallengeStatusView::tick));
    ticking_->start();
}

void ChallengeStatusView::tick() {
    // Values above 1 just count down, as 3, 2, 1. The tick that finds 1, or a 0 set from the
    // start, takes the branch below, so a countdown from 3 ends on its third tick.
    if (remainingTimeValue_ > 1) {
        setRemainingTimeValue(remainingTimeValue_ - 1);
        updateRowTexts();
        // Only in this state does the challenge text contain the time; in the others it would be
        // set to the same words every second.
        if (data_ && data_->isNextChallenge() && !data_->isToBeAnnounced() && !data_->isResultCalculating())
            challengeText_->setText(computeChallengeText());
        return;
    }
    remainingTimeValue_ = 0;
    dispatchPropertyChange(Text("remainingTimeValue"), Value(), Value(0));
    updateRowTexts();
    // The subscription serves both timers, so the ticking one is let go before the member is used
    // for the waiting one.
    timerListening_.reset();
    ticking_->stop();
    ticking_.reset();
    // Ten ticks of 1000 ms, and only their completion is listened to: the reload is asked for ten
    // seconds after the countdown reached 0.
    reloading_ = std::make_unique<platform::Timer>(static_cast<double>(TICK_MS), RELOAD_TICKS);
    const auto weak = platform::weakOf(this);
    timerListening_ = reloading_->addEventListener(Text(platform::TimerEvent::TIMER_COMPLETE),
                                                   weakly(weak, &ChallengeStatusView::reloadDue));
    reloading_->start();
}

void ChallengeStatusView::reloadDue() {
    // Must come before the event. A handler may set new data at once, and setRemainingTimeValue
    // starts no countdown as long as reloading_ still exists.
    stopTimers();
    dispatchEvent(
        std::make_shared<GroupsViewEvent>(Text(GroupsViewEvent::RELOAD_CHALLENGE_OVERVIEW), Value::null(), true));
}

void ChallengeStatusView::stopTimers() {
    // Each step copes with a timer that isn't there, so this can be called at any time and more
    // than once. The remaining time keeps its value, and the next setRemainingTimeValue starts a
    // new countdown.
    timerListening_.reset();
    if (ticking_) ticking_->stop();
    if (reloading_) reloading_->stop();
    ticking_.reset();
    reloading_.reset();
}

void ChallengeStatusView::dispose() {
    stopTimers();
    // A picture that arrives after this no longer reaches showImage through the data's event.
    imageWait_.reset();
}

// --- layout

void ChallengeStatusView::commitProperties() {
    Canvas::commitProperties();
    applyLayout();
}

void ChallengeStatusView::applyLayout() {
    if (!data_) {
        // Without data just the reward row is hidden; the other parts keep the state they had.
        remainingTimeTextCanvas_->setVisible(false);
        return;
    }
    const GroupChallengeData& d = *data_;
    if (d.isResultCalculating()) challengeText_->setText(computeChallengeText());
    // Starts out visible, and the branches below hide it again where it doesn't belong. What
    // remains is a cancelled challenge, or one with a result that isn't the next challenge.
    challengeImage_->setVisible(true);
    autoWinImage_->setVisible(d.isAutoWin());
    ownImageCanvas_->setVisible(!(d.isNextChallenge() && d.isToBeAnnounced()) && !portrait_);
    // In landscape the canvas keeps its place even when the line above hides it, so the middle
    // column doesn't shift. In portrait it gives up its width.
    ownImageCanvas_->setIncludeInLayout(!portrait_);
    const bool cancelled = statusIs(d, ChallengeStatus::CANCELED_VALUE);
    canceledText_->setVisible(cancelled);
    const auto showRow = [&](bool shown) {
        remainingTimeTextCanvas_->setVisible(shown);
        coinsImage_->setVisible(shown);
        productImage_->setVisible(shown);
    };
    // The cancelled text and the reward row share the same place at the bottom, so the row has to
    // go when the text shows.
    if (cancelled) {
        showRow(false);
    } else {
        if (d.isResultCalculating()) {
            showRow(false);
            challengeImage_->setVisible(false);
        } else if (d.isToBeAnnounced()) {
            // An unannounced challenge keeps the row only if there is a last result to show in it.
            showRow(d.isChallengeResult());
            otherGroupImageView_->setVisible(false);
            challengeImage_->setVisible(false);
        } else if (!d.isChallengeResult()) {
            showRow(false);
            statusTextCanvas_->setVisible(false);
            ownGroupImageView_->setVisible(false);
            otherGroupImageView_->setVisible(false);
            challengeImage_->setVisible(false);
        } else {
            showRow(true);
            statusTextCanvas_->setVisible(true);
            ownGroupImageView_->setVisible(true);
            // With an automatic win there is no competitor to show, and the auto-win picture takes
            // the place.
            otherGroupImageView_->setVisible(!d.isAutoWin());
            if (d.isNextChallenge()) challengeImage_->setVisible(false);
        }
        // Read by updateDisplayList, which centres the text vertically when nothing has been
        // announced yet.
        challengeTextCentred_ = d.isToBeAnnounced();
    }
    // Has to come last, since it reads the visibilities set above. In landscape the canvas always
    // takes its space; in portrait it does so only when one of its two pictures shows.
    otherImageCanvas_->setIncludeInLayout(otherGroupImageView_->visible() || autoWinImage_->visible() || !portrait_);
}

void ChallengeStatusView::updateDisplayList(double w, double h) {
    Canvas::updateDisplayList(w, h);
    // Each side takes its picture and a gap, or nothing. With w = 500 and both shown, 114 and 116
    // go to the sides and 270 is left for the middle.
    const double ownWidth = ownImageCanvas_->includeInLayout() ? PICTURE_SIZE + kGap : 0;
    const double otherWidth = otherImageCanvas_->includeInLayout() ? AUTO_WIN_SIZE + kGap : 0;
    ownImageCanvas_->setActualSize(PICTURE_SIZE, PICTURE_SIZE);
    // Centred vertically, but never above the top edge: h = 140 gives 18, and any h below 104
    // gives 0.
    ownImageCanvas_->move(0, std::max(0.0, (h - PICTURE_SIZE) / 2));
    ownGroupImageView_->setActualSize(PICTURE_SIZE, PICTURE_SIZE);
    otherImageCanvas_->setActualSize(AUTO_WIN_SIZE, AUTO_WIN_SIZE);
    otherImageCanvas_->move(w - AUTO_WIN_SIZE, std::max(0.0, (h - AUTO_WIN_SIZE) / 2));
    otherGroupImageView_->setWidth(PICTURE_SIZE);
    otherGroupImageView_->setHeight(PICTURE_SIZE);
    // The picture is 104 wide in a canvas of 106, so an offset of 1 leaves one pixel free on each
    // side, while the auto-win picture fills the canvas.
    otherGroupImageView_->move(1, 1);
    autoWinImage_->setWidth(AUTO_WIN_SIZE);
    autoWinImage_->setHeight(AUTO_WIN_SIZE);
    const double left = ownWidth;
    // A box narrower than its two sides gives a middle of 0 and not a negative width.
    const double middle = std::max(0.0, w - ownWidth - otherWidth);
    const double textHeight = 24;
    challengeTextCanvas_->setActualSize(middle, textHeight);
    challengeTextCanvas_->move(left, challengeTextCentred_ ? std::max(0.0, (h - textHeight) / 2) : 0);
    // Inside its own canvas the text keeps an explicit size.
    challengeText_->setWidth(middle);
    challengeText_->setHeight(textHeight);
    objectiveHolder_->setActualSize(OBJECTIVE_SIZE, OBJECTIVE_SIZE);
    objectiveHolder_->move(left + kGap, kStatusTop);
    statusTextCanvas_->setActualSize(middle, kRowHeight);
    statusTextCanvas_->move(left, kStatusTop);
    // Three equal parts, own score, versus and other score, keep the versus text in the centre
    // whatever the length of the scores.
    const double third = middle / 3;
    for (auto* part : {statusOwnText_.get(), statusOtherText_.get()}) part->setWidth(third);
    statusVSText_->setWidth(third);
    remainingTimeTextCanvas_->setActualSize(middle, kRowHeight + 6);
    remainingTimeTextCanvas_->move(left, std::max(0.0, h - kRowHeight - 10));
    canceledText_->setActualSize(middle, kRowHeight);
    canceledText_->move(left, std::max(0.0, h - kRowHeight - 10));
    // The box's dark background.
    auto& g = graphics();
    // Drawing adds to what is already there, so without this the translucent fill would grow
    // darker with each layout pass.
    g.clear();
    g.beginFill(0x000000, 0.35);
    g.drawRect(0, 0, w, h);
    g.endFill();
}

Text ChallengeStatusView::formatContributions(uint32_t value) {
    const std::string digits = std::to_string(value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A dot goes before a digit when the number of digits still to come, itself included, is a
        // multiple of three. For 1234567 that is at i = 1 with 6 left and at i = 4 with 3 left; i
        // > 0 keeps 123 from becoming ".123".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return Text(out);
}

}  // namespace kalvo::groups
