/*
 * Two fixed-size overlays for a contest entry: one shows a vote count under a thumb, the other the
 * owner's name as a link above a try-on button. Setters store the value, raise a flag and
 * invalidate; commitProperties writes the text later, so several changes before one pass cost a
 * single update. The try-on box turns clicks on its children into events of its own that carry the
 * entry's data. The owner's name may arrive late, through a responder on a pending profile read.
 */
#include "module/avatarContest/view/AvatarStyleBoxes.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/features/FeatureHost.h"
#include "core/profile/ProfileHost.h"
#include "domain/Shared.gen.h"
#include "domain/content/References.gen.h"
#include "domain/profile/BaseProfile.api.h"
#include "module/avatarContest/AvatarContest.texts.h"
#include "module/avatarContest/events/AvatarContestEvents.h"
#include "module/avatarContest/view/AvatarContestPanel.h"
#include "platform/display/MouseEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "runtime/events/KalvoVMEvent.h"
#include "uikit/view/controls/BackgroundContainer.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/LinkLabel.h"

namespace kalvo {

namespace {

namespace contest = texts::avatarContest;

// Built-in art by name; a name that is not registered shows nothing and is never fetched.
Value art(const char* name) {
    // With no current runtime the answer is null as well; otherwise the source is the name itself,
    // not an instance.
    Runtime* rt = Runtime::currentOrNull();
    return rt && rt->classes().findClass(name) ? Value(Text(name)) : Value::null();
}

}  // namespace

// --- vote result

AvatarStyleVoteResultBox::AvatarStyleVoteResultBox() {
    setName(Text("avatarStyleVoteResultBox"));
    // A fixed size, whoever places it.
    setWidth(WIDTH);
    setHeight(HEIGHT);
    // Both children exist from construction on, so the later passes use them without a null test;
    // createChildren only attaches them.
    thumb_ = std::make_shared<platform::Image>();
    thumb_->setName(Text("thumbUp"));
    label_ = std::make_shared<platform::Label>();
    label_->setName(Text("positiveVotes"));
    label_->setStyle(Text("textAlign"), Value(Text("center")));
}

void AvatarStyleVoteResultBox::setVotes(std::shared_ptr<Votes> votes) {
    // Compares the pointer, not the count: handing in the same object after its number changed
    // leaves the label as it is.
    if (votes == votes_) return;
    votes_ = std::move(votes);
    votesChanged_ = true;
    invalidateProperties();
}

void AvatarStyleVoteResultBox::createChildren() {
    platform::UIComponent::createChildren();
    thumb_->setSource(art("ThumbUp"));
    addChild(thumb_);
    addChild(label_);
}

void AvatarStyleVoteResultBox::commitProperties() {
    platform::UIComponent::commitProperties();
    // The flag starts out true, so the first pass writes the label even if no votes were ever set.
    if (!votesChanged_) return;
    votesChanged_ = false;
    // No votes object gives an empty label, which keeps "no result" apart from a real count of 0.
    if (!votes_) {
        label_->setText(Text(""));
        return;
    }
    const double positive = votes_->positive();
    // The count is a double. NaN or infinity has no integer value and shows as 0; a finite one is
    // rounded first, so 12.0 reads "12" and not "12.000000".
    label_->setText(Text(std::to_string(std::isfinite(positive) ? static_cast<long long>(std::llround(positive)) : 0)));
}

void AvatarStyleVoteResultBox::measure() {
    setMeasuredWidth(WIDTH);
    setMeasuredHeight(HEIGHT);
    setMeasuredMinWidth(WIDTH);
    setMeasuredMinHeight(HEIGHT);
}

void AvatarStyleVoteResultBox::updateDisplayList(double w, double) {
    const double icon = 20;
    // At width 55 the icon starts at (55 - 20) / 2 = 17.5. The label runs from y 22 to 38, just
    // inside the height of 40.
    thumb_->move((w - icon) / 2, 0);
    thumb_->setActualSize(icon, icon);
    label_->move(0, icon + 2);
    label_->setActualSize(w, 16);
}

// --- try-on

AvatarStyleTryOnBox::AvatarStyleTryOnBox() {
    setName(Text("avatarStyleTryOnBox"));
    setWidth(WIDTH);
    setHeight(HEIGHT);
}

AvatarStyleTryOnBox::~AvatarStyleTryOnBox() = default;

void AvatarStyleTryOnBox::setStyle(std::shared_ptr<AvatarContestEntry> entry) {
    if (entry == style_) return;
    style_ = std::move(entry);
    styleChanged_ = true;
    invalidateProperties();
}

void AvatarStyleTryOnBox::createChildren() {
    platform::UIComponent::createChildren();
    background_ = std::make_shared<BackgroundContainer>(Text("darkBlueBackgroundWithRoundedWhiteBorder"));
    name_ = std::make_shared<uikit::LinkLabel>();
    name_->setName(Text("userProfileLink"));
    name_->setStyle(Text("textAlign"), Value(Text("center")));
    button_ = std::make_shared<uikit::Button>();
    button_->setName(Text("tryOnButton"));
    button_->setLabel(contest::TryOnButton());
    // The scale enlarges the button without changing its own measured size, so updateDisplayList
    // has to multiply by it when centring.
    if (features::on(features::lessIsMoreUI)) {
        button_->setScaleX(LESS_IS_MORE_SCALE);
        button_->setScaleY(LESS_IS_MORE_SCALE);
    }
    arrow_ = std::make_shared<platform::Image>();
    arrow_->setName(Text("arrowDown"));
    arrow_->setSource(art("IconArrowDownTryOnBox"));
    // The order of adding is the stacking order: the background goes first so that it lies beneath
    // the name and the button.
    addChild(background_);
    addChild(name_);
    addChild(button_);
    addChild(arrow_);
    // The box owns the button and the link, and they hold these handlers; a strong reference back
    // to the box would form a cycle.
    auto weak = platform::weakOf(this);
    listeners_.push_back(button_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                   platform::weakly(weak, &AvatarStyleTryOnBox::tryOnClickHandler)));
    listeners_.push_back(name_->addEventListener(
        Text(platform::MouseEvent::CLICK), platform::weakly(weak, &AvatarStyleTryOnBox::userProfileLinkClickHandler)));
    // An entry set before the children existed gets its name here, as applyUserName does nothing
    // while name_ is null.
    applyUserName();
}

void AvatarStyleTryOnBox::commitProperties() {
    platform::UIComponent::commitProperties();
    if (!styleChanged_) return;
    styleChanged_ = false;
    applyUserName();
}

void AvatarStyleTryOnBox::applyUserName() {
    if (!name_) return;
    // Cleared before the lookup, so the previous owner's name does not stand over a new entry
    // while its profile is pending or absent.
    name_->setText(Text(""));
    auto host = style_ ? ProfileHost::getInstance() : nullptr;
    if (!host) return;
    try {
        auto profile = host->getBaseProfileInfo(style_->profileId(), true);
        if (profile) name_->setText(profile->name());
    } catch (const ItemPendingError& pending) {
        // Read again when the profile is in: the box may hold another entry by then.
        auto weak = platform::weakOf(this);
        // The retry runs the whole method and reads style_ afresh, so it needs no check that the
        // entry is still the same. The failure handler is empty: the link then stays blank.
        ItemPendingError wait = pending;
        wait.addResponder(
            makeResponder(platform::weakly(weak, &AvatarStyleTryOnBox::applyUserName), [](const Value&) {}));
    }
}

void AvatarStyleTryOnBox::tryOnClickHandler(platform::Event& e) {
    // The click is the box's: the figure beneath never takes it as one.
    e.stopPropagation();
    // Without an entry there is no outfit or owner to send; the click has already been stopped and
    // ends here.
    if (!style_) return;
    dispatchEvent(
        std::make_shared<AvatarContestDirectPurchaseEvent>(Text(AvatarContestDirectPurchaseEvent::DO_DIRECT_PURCHASE),
                                                           style_->avatarConfigRef(), style_->profileId(), true));
}

// Sends the owner's profile id as the event's data, cast to a 32-bit integer, so a listener has to
// read it as one.
void AvatarStyleTryOnBox::userProfileLinkClickHandler(platform::Event& e) {
    e.stopPropagation();
    if (!style_) return;
    // The contest's mediator opens it, as for the other views' profile links.
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(AvatarContestPanel::OPEN_PROFILE),
                                                     Value(static_cast<int32_t>(style_->profileId())), true));
}

void AvatarStyleTryOnBox::measure() {
    setMeasuredWidth(WIDTH);
    setMeasuredHeight(HEIGHT);
    setMeasuredMinWidth(WIDTH);
    setMeasuredMinHeight(HEIGHT);
}

void AvatarStyleTryOnBox::updateDisplayList(double w, double h) {
    background_->move(0, 0);
    background_->setActualSize(w, h);
    name_->move(0, 5);
    name_->setActualSize(w, 18);
    // The actual size is the unscaled one, while centring needs the visible width: a button
    // measured 100 wide at scale 1.15 covers 115, so in a box of 170 it starts at 27.5.
    const double bw = button_->getExplicitOrMeasuredWidth(), bh = button_->getExplicitOrMeasuredHeight();
    const double scale = button_->scaleX();
    button_->setActualSize(bw, bh);
    button_->move((w - bw * scale) / 2, 25);
    // The arrow starts at the box's lower edge and hangs 12 below it, outside the measured height.
    // At width 170 it spans x 73 to 97.
    arrow_->move(w / 2 - 12, h);
    arrow_->setActualSize(24, 12);
}

}  // namespace kalvo
