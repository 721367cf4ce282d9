/*
 * Draws the card for one row's user and turns clicks on it into actions. The description drives
 * it: setBubbleDescription fills the name and text and listens for changes, while
 * updateActionButtons rebuilds the button row from the description's actions, the user's level and
 * the online state. Buttons wait until createChildren has run; name and text can be set earlier.
 * Clicks run through the host, held weakly, and mostly end in raiseClose, which asks for the card
 * to be closed by an event. A button with a tray instead grows the card and keeps it open.
 */
#include "module/userStreamBar/view/ActionBubble.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/features/FeatureHost.h"
#include "core/utils/UserTasks.h"
#include "module/userStreamBar/UserStreamBar.texts.h"
#include "module/userStreamBar/model/ActionBubbleActionDescription.h"
#include "module/userStreamBar/model/ActionBubbleDescription.h"
#include "module/userStreamBar/view/DecoratedImage.h"
#include "module/userStreamBar/view/GamesTray.h"
#include "module/userStreamBar/view/IUserStreamBarHost.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/TextEvent.h"
#include "platform/display/TextField.h"
#include "platform/display/TextStyleSheet.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Error.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/InteractionButton.h"
#include "uikit/view/controls/LocaleText.h"
#include "uikit/view/images/LevelBadges.h"

namespace kalvo {

namespace {

// Escapes for use between tags; quotes pass unchanged, so the result does not fit inside an
// attribute. Text that is already escaped is escaped again: "&amp;" becomes "&amp;amp;".
std::string escapeHtml(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// The link's verb ("chat" of "action://chat/1002") and, for "interaction", its second part.
std::string labelKeyOf(const Text& action, std::optional<IActionUtil::Stub> util) {
    // Stays empty without a util, which makes the key just "action_".
    std::string verb;
    if (util) verb = util->getMainAction(action).str();
    std::string key = "action_" + verb;
    if (verb == "interaction") {
        const std::string link = action.str();
        const auto start = link.find("interaction/");
        if (start != std::string::npos) {
            const auto from = start + std::string("interaction/").size();
            key += "_" + link.substr(from, link.find('/', from) - from);
        }
    }
    return key;
}

// Compares by object identity: another description with the same link does not count as listed.
bool listed(const ArrayCollection* list, const std::shared_ptr<ActionBubbleActionDescription>& action) {
    if (!list || !action) return false;
    for (const Value& v : list->items())
        if (v.asObject() == std::static_pointer_cast<Object>(action)) return true;
    return false;
}

}  // namespace

// All fixed parts are made here rather than in createChildren, so that setBubbleDescription can
// fill them before the bubble is on screen.
ActionBubble::ActionBubble()
    : background_(std::make_shared<platform::Canvas>()),
      picture_(std::make_shared<DecoratedImage>()),
      nameText_(std::make_shared<platform::Label>()),
      contentText_(std::make_shared<platform::TextField>()),
      contentDots_(std::make_shared<platform::Label>()),
      controls_(std::make_shared<platform::VBox>()),
      buttonContainer_(std::make_shared<platform::HBox>()),
      closeButton_(std::make_shared<platform::Button>()) {
    setName(Text("actionBubble"));
    picture_->setName(Text("decoratedProfileImage"));
    // The height is fixed, not measured; openTray and closeTray switch it between the two sizes.
    setHeight(HEIGHT);
    // At least MIN_WIDTH, wider when its buttons need it (measure); it never scrolls.
    setMinWidth(MIN_WIDTH);
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    // Its look is the background element's; the container draws no background or border.
    setStyle(Text("backgroundAlpha"), Value(0));
    setStyle(Text("borderAlpha"), Value(0));
    background_->setName(Text("background"));
    // The card: white, a thin blue frame with round corners.
    background_->setStyle(Text("backgroundColor"), Value(0xFFFFFF));
    background_->setStyle(Text("backgroundAlpha"), Value(1));
    background_->setStyle(Text("borderStyle"), Value(Text("solid")));
    background_->setStyle(Text("borderColor"), Value(0x6699EE));
    background_->setStyle(Text("borderThickness"), Value(1));
    background_->setStyle(Text("cornerRadius"), Value(8));
    nameText_->setName(Text("nameText"));
    auto nameLinks = std::make_shared<platform::TextStyleSheet>();
    // These rules touch links alone, and getNameText makes the name a link just for a non-zero
    // profile id; other names keep the label's own look.
    nameLinks->setStyle("a", {{"color", Text("#000A14")}});
    nameLinks->setStyle("a:hover", {{"color", Text("#6699EE")}});
    nameLinks->setStyle("a:active", {{"color", Text("#6699EE")}});
    nameText_->setStyleSheet(nameLinks);
    contentText_->setName(Text("contentText"));
    contentText_->setMultiline(true);
    contentText_->setWordWrap(true);
    auto contentLinks = std::make_shared<platform::TextStyleSheet>();
    contentLinks->setStyle("a", {{"color", Text("#6699EE")}, {"textDecoration", Text("none")}});
    contentLinks->setStyle("a:hover", {{"color", Text("#6699EE")}, {"textDecoration", Text("underline")}});
    contentText_->setStyleSheet(contentLinks);
    contentDots_->setName(Text("contentDots"));
    contentDots_->setText(Text("..."));
    // Hidden until checkDots finds that the text overflows.
    contentDots_->setVisible(false);
    controls_->setName(Text("controls"));
    buttonContainer_->setName(Text("buttonContainer"));
    // The rows are as wide as the card; they never scroll.
    for (const auto& box : {std::static_pointer_cast<platform::Container>(controls_),
                            std::static_pointer_cast<platform::Container>(buttonContainer_)}) {
        box->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
        box->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
        box->setStyle(Text("horizontalGap"), Value(2));
    }
    closeButton_->setName(Text("closeButton"));
    closeButton_->setStyleName(Text("closeButtonRoundRed"));
}

ActionBubble::~ActionBubble() = default;

void ActionBubble::createChildren() {
    platform::Canvas::createChildren();
    // The background goes in first so that it lies behind the parts added after it.
    addChild(background_);
    addChild(picture_);
    addChild(nameText_);
    addChild(contentText_);
    addChild(contentDots_);
    controls_->addChild(buttonContainer_);
    addChild(controls_);
    addChild(closeButton_);
    // The handlers hold the bubble weakly: the bubble owns these parts, so a strong pointer in
    // their listeners would form a cycle and keep it alive.
    auto self = platform::weakOf(this);
    partListeners_.push_back(closeButton_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                            platform::weakly(self, &ActionBubble::raiseClose)));
    partListeners_.push_back(picture_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                        platform::weakly(self, &ActionBubble::openProfile)));
    partListeners_.push_back(nameText_->addEventListener(
        Text(platform::TextEvent::LINK),
        [open = platform::weakly(self, &ActionBubble::openProfile)](platform::Event& e) mutable {
            // The link event ends here, so that no handler further up acts on the same click.
            e.stopPropagation();
            open();
        }));
    partListeners_.push_back(contentText_->addEventListener(
        Text(platform::TextEvent::LINK), platform::weakly(self, [](ActionBubble* me, platform::Event& e) {
            if (auto* link = dynamic_cast<platform::TextEvent*>(&e)) me->followContentLink(link->text);
        })));
    // Must be set before the next call, since updateActionButtons returns at once while it is
    // false.
    created_ = true;
    updateActionButtons();
    checkDots();
}

void ActionBubble::measure() {
    platform::Canvas::measure();
    // The 16 is the margin of 8 on each side that updateDisplayList leaves around the controls.
    // Buttons 300 wide thus ask for 316, or for MIN_WIDTH if that is more.
    const double row = buttonContainer_->getExplicitOrMeasuredWidth() + 16;
    setMeasuredWidth(std::max(MIN_WIDTH, row));
    setMeasuredMinWidth(MIN_WIDTH);
}

void ActionBubble::updateDisplayList(double width, double height) {
    platform::Canvas::updateDisplayList(width, height);
    background_->setActualSize(width, height);
    picture_->move(0, 0);
    nameText_->move(DecoratedImage::SIZE, 8);
    // The 24 kept free on the right leaves room for the close button, which starts 20 from the
    // edge.
    nameText_->setActualSize(width - DecoratedImage::SIZE - 24, 20);
    contentText_->setX(DecoratedImage::SIZE);
    contentText_->setY(30);
    // The field's own size: a display object's width and height would scale its text.
    contentText_->setFieldSize(width - DecoratedImage::SIZE - 8, 54);
    // The dots sit at the text's lower right corner: the field ends at 30 + 54 = 84, and they
    // start at 80.
    contentDots_->move(width - 24, 80);
    contentDots_->setActualSize(20, 16);
    controls_->move(8, DecoratedImage::SIZE);
    controls_->setActualSize(width - 16, height - DecoratedImage::SIZE);
    closeButton_->move(width - 20, 2);
    closeButton_->setActualSize(18, 18);
}

void ActionBubble::move(double x, double y) {
    // Drops the fraction so the card sits on whole coordinates; 10.7 becomes 10 and -3.2 becomes
    // -3.
    platform::Canvas::move(std::trunc(x), std::trunc(y));
}

// --- the description

void ActionBubble::setBubbleDescription(std::shared_ptr<ActionBubbleDescription> description) {
    // Taken before description_ is overwritten below; afterwards the two could no longer be told
    // apart.
    const bool other = description != description_;
    // The old description's listeners go first, so a later change to it no longer reaches this
    // card.
    descriptionListener_.reset();
    disabledListener_.reset();
    description_ = std::move(description);
    picture_->setUserStreamBarBubbleDescription(description_);
    if (description_) {
        descriptionListener_ =
            description_->addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE),
                                           platform::weakly(this, &ActionBubble::descriptionChanged));
        auto self = platform::weakOf(this);
        // The collection of disabled actions announces its own changes, apart from the
        // description's property changes, so it needs a second listener.
        disabledListener_ = platform::collectionEvents(*description_->disabledActions())
                                .addEventListener(Text(platform::CollectionEvent::COLLECTION_CHANGE),
                                                  platform::weakly(self, &ActionBubble::applyEnabling));
    }
    // A null description empties the name and the text, and updateActionButtons then removes the
    // buttons.
    nameText_->setHtmlText(description_ ? getNameText(*description_) : Text(""));
    showContent();
    // Setting the same description again refreshes name and text but keeps the existing buttons.
    if (other) updateActionButtons();
}

// Refreshes just the part that the changed field feeds. Fields not named here, such as level or
// prestige, change nothing in this method.
void ActionBubble::descriptionChanged(platform::Event& event) {
    auto* change = dynamic_cast<platform::PropertyChangeEvent*>(&event);
    if (!change || !description_) return;
    const std::string property = change->property().str();
    if (property == "text")
        showContent();
    else if (property == "name" || property == "nameAddition")
        nameText_->setHtmlText(getNameText(*description_));
    else if (property == "actions")
        updateActionButtons();
}

void ActionBubble::setUserLevel(int32_t level) {
    if (level == userLevel_) return;
    // The level decides which buttons are locked, and a lock changes how a button is nested, so
    // the row is rebuilt.
    userLevel_ = level;
    updateActionButtons();
}

Text ActionBubble::getNameText(const ActionBubbleDescription& description) {
    // Names are the users' own text: shown as text, never read as markup.
    std::string html = "<b>" + escapeHtml(description.name().view()) + "</b>";
    // A profile id of 0 means there is no profile to open, so the name stays plain text. Otherwise
    // a click on it raises the link event that createChildren routes to openProfile.
    if (description.profileId() != 0) html = "<a href=\"event:link\"><u>" + html + "</u></a>";
    if (!description.nameAddition().isNull() && !description.nameAddition().view().empty())
        html += " (" + escapeHtml(description.nameAddition().view()) + ")";
    return Text(html);
}

// --- buttons

std::shared_ptr<ActionBubbleActionDescription> ActionBubble::shownAction(
    const std::shared_ptr<ActionBubbleActionDescription>& action) {
    // The replacement needs all three: an online-only action, an offline action to offer and a
    // user who is offline. An online-only action without a replacement is returned as it is. Null
    // is passed through, and the callers skip it.
    if (action && action->isOnlyAllowedIfOnline && action->offlineAction && !friendIsOnline_)
        return action->offlineAction;
    return action;
}

std::shared_ptr<platform::UIComponent> ActionBubble::makeButton(
    const std::shared_ptr<ActionBubbleActionDescription>& action, bool round) {
    // A round button is one inside a tray; there an interaction too gets a plain button instead of
    // the product's.
    if (!round)
        if (auto interaction = std::dynamic_pointer_cast<ActionBubbleInteractionDescription>(action)) {
            auto button = std::make_shared<InteractionButton>(host_);
            button->setInteractionId(interaction->interactionId);
            return button;
        }
    auto button = std::make_shared<platform::Button>();
    if (round) {
        button->setStyleName(Text("buttonRound"));
        button->setWidth(40);
        button->setHeight(40);
        return button;
    }
    // On mobile the button is enlarged by half and returned without a label.
    if (features::on(features::mobile)) {
        button->setScaleX(1.5);
        button->setScaleY(1.5);
        return button;
    }
    // The offline text wins over the action's own label when the user is offline and the text is
    // neither null nor empty. Both are keys looked up in the same text bundle.
    const bool offline = !friendIsOnline_ && !action->offLineText.isNull() && !action->offLineText.view().empty();
    button->setLabel(findText(texts::userStreamBar::BUNDLE,
                              offline ? action->offLineText : Text(labelKeyOf(action->action, actionUtil()))));
    return button;
}

void ActionBubble::updateActionButtons() {
    if (!created_) return;  // built when the bubble's creation completes
    for (const auto& b : buttons_) {
        // A locked button sits inside its frame, so the frame is the container's child and must be
        // the one removed.
        auto shown = b.lockFrame ? b.lockFrame : b.button;
        if (shown->parentRaw()) buttonContainer_->removeChild(shown);
    }
    buttons_.clear();
    buttonListeners_.clear();
    // Checked after the clearing above, so a bubble without a description ends up with an empty
    // row.
    if (!description_) return;
    auto util = actionUtil();
    for (const auto& given : description_->actions()) {
        auto action = shownAction(given);
        if (!action) continue;
        ActionButton entry{makeButton(action, false), action, nullptr, nullptr};
        // The click handler holds the action weakly; the entry in buttons_ keeps it alive as long
        // as the button is listed.
        buttonListeners_.push_back(entry.button->addEventListener(
            Text(platform::MouseEvent::CLICK), platform::weakly(this, &ActionBubble::clickShownAction,
                                                                std::weak_ptr<ActionBubbleActionDescription>(action))));
        // Without a util the required level counts as 0.
        const int32_t required = util ? util->getRequiredLevel(action->action) : 0;
        // Reaching the level is enough: an action that requires 12 is locked at level 11 and free
        // at level 12.
        if (required > userLevel_) {
            entry.button->setEnabled(false);
            auto frame = std::make_shared<platform::Canvas>();
            frame->setName(Text("levelLock"));
            auto star = std::make_shared<LevelStar>();
            star->setName(Text("levelStar"));
            star->setWidth(23);
            star->setHeight(23);
            star->setLevel(required);
            star->showLevelLock();
            frame->addChild(entry.button);
            frame->addChild(star);
            entry.lockFrame = frame;
            entry.lockStar = star;
            buttonContainer_->addChild(frame);
        } else {
            buttonContainer_->addChild(entry.button);
        }
        // Moves the entry away, so it must stay the last use in the loop.
        buttons_.push_back(std::move(entry));
    }
    // The new buttons know nothing of the disabled list yet; this must follow the loop, as it
    // walks buttons_.
    applyEnabling();
    // The card takes the width its new buttons need.
    invalidateSize();
}

void ActionBubble::applyEnabling() {
    const ArrayCollection* disabled = description_ ? description_->disabledActions().get() : nullptr;
    for (const auto& b : buttons_) {
        if (b.lockFrame) continue;  // a level lock keeps its button disabled
        // Sets both states, so taking an action out of the list enables its button again. The
        // match is against the action shown: when an offline action stands in, that one must be in
        // the list, not the one it replaces.
        b.button->setEnabled(!listed(disabled, b.action));
    }
}

// --- clicks

void ActionBubble::clickShownAction(const std::weak_ptr<ActionBubbleActionDescription>& action) {
    // The locked pointer keeps the action alive for the whole click, even if handling it rebuilds
    // the buttons and drops their entries.
    if (auto shown = action.lock()) clickAction(shown);
}

std::optional<IActionUtil::Stub> ActionBubble::actionUtil() const {
    auto host = host_.lock();
    // Nothing is returned once the host is gone; callers then fall back to a bare label key, a
    // required level of 0 or no action at all.
    return host ? host->actionUtil() : std::nullopt;
}

void ActionBubble::clickAction(const std::shared_ptr<ActionBubbleActionDescription>& action) {
    if (!action) return;
    auto host = host_.lock();
    // Tracking comes before the tray branch, so a click that opens or closes a tray is counted
    // too.
    if (!action->trackingPath.isNull() && !action->trackingPath.view().empty())
        if (auto analytics = host ? host->analytics() : std::nullopt) analytics->trackPage(action->trackingPath);
    if (action->trayContent) {
        // While a tray is open, a click on a tray's button closes it, whichever button opened it.
        if (trayIsOpen_)
            closeTray();
        else
            openTray(action->trayContent);
        return;
    }
    if (auto util = actionUtil()) util->executeAction(action->action);
    const std::string link = action->action.str();
    if (link.size() > 9 && link.compare(9, 7, "profile") == 0) completeProfileTask();
    raiseClose();
}

void ActionBubble::openTray(const std::shared_ptr<ITrayContent>& tray) {
    if (trayIsOpen_ || !tray) return;
    trayIsOpen_ = true;
    auto rule = std::make_shared<platform::UIComponent>();
    rule->setName(Text("trayRule"));
    rule->setStyleName(Text("hRuleStyle"));
    // Before the first layout the controls can be 0 wide, and 0 - 4 would give a negative width.
    rule->setWidth(std::max(0.0, controls_->width() - 4));
    rule->setHeight(1);
    auto label = std::make_shared<platform::Label>();
    label->setName(Text("trayLabel"));
    label->setStyleName(Text("blackFont"));
    label->setText(findText(texts::userStreamBar::BUNDLE, tray->resource()));
    auto row = std::make_shared<platform::HBox>();
    row->setName(Text("trayRow"));
    row->setStyle(Text("horizontalGap"), Value(2));
    for (const auto& part : std::vector<std::shared_ptr<platform::DisplayObject>>{rule, label, row}) {
        controls_->addChild(part);
        // Remembered so that closeTray can remove exactly these parts and leave the button row in
        // place.
        trayParts_.push_back(part);
    }
    setHeight(HEIGHT + TRAY_HEIGHT);
    auto actions = tray->actions();
    // A tray without actions still opens, showing its line and label; closeTray clears it in the
    // same way.
    if (!actions) return;
    for (const auto& given : actions->actions()) {
        auto action = shownAction(given);
        if (!action) continue;
        ActionButton entry{makeButton(action, true), action, nullptr, nullptr};
        trayListeners_.push_back(entry.button->addEventListener(
            Text(platform::MouseEvent::CLICK), platform::weakly(this, &ActionBubble::clickShownAction,
                                                                std::weak_ptr<ActionBubbleActionDescription>(action))));
        row->addChild(entry.button);
        // Tray buttons have lists of their own, so closing the tray leaves the card's buttons and
        // their listeners untouched.
        trayButtons_.push_back(std::move(entry));
    }
}

// Undoes openTray: the height, the listeners, the buttons and the added parts. Calling it with no
// tray open does nothing.
void ActionBubble::closeTray() {
    if (!trayIsOpen_) return;
    trayIsOpen_ = false;
    setHeight(HEIGHT);
    trayListeners_.clear();
    trayButtons_.clear();
    for (const auto& part : trayParts_)
        if (part->parentRaw()) controls_->removeChild(part);
    trayParts_.clear();
}

void ActionBubble::openProfile() {
    if (!description_) return;
    const Text link("action://profile/" + std::to_string(description_->profileId()));
    if (auto util = actionUtil()) util->executeAction(link);
    completeProfileTask();
    raiseClose();
}

void ActionBubble::followContentLink(const Text& link) {
    // Requests the room change for this one link text, and just when host and bus are available;
    // the card is asked to close in either case.
    if (link == "roomLink" && description_)
        if (auto host = host_.lock())
            if (auto bus = host->worldBus()) bus->requestRoomChange(description_->roomLinkIsrn(), true);
    raiseClose();
}

void ActionBubble::completeProfileTask() {
    // Here name() is the component's own name, set to "actionBubble" in the constructor, not the
    // name of the user shown.
    reportUserTask(TRIGGER_SOCIAL_STREAM_PROFILE, name().view());
}

void ActionBubble::raiseClose() {
    // The event bubbles, so a container further up can listen for it; the card does not remove or
    // hide itself here.
    dispatchEvent(std::make_shared<platform::Event>(Text(CLOSE), true));
}

// --- the content and its overflow mark

void ActionBubble::showContent() {
    // Set even before the children exist; createChildren makes up for the overflow check skipped
    // below.
    contentText_->setHtmlText(description_ ? description_->text() : Text(""));
    if (!created_) return;
    // Checked at once, at the next frame and once more a little later, as the text settles.
    checkDots();
    auto self = platform::weakOf(this);
    auto& loop = EventLoop::current();
    // The callbacks hold the bubble weakly, so a waiting frame or timer does not keep a closed
    // card alive.
    nextFrame_ = loop.onFrame(platform::weakly(self, [](ActionBubble* me) {
        me->nextFrame_.reset();
        me->checkDots();
    }));
    dotsTimer_ = loop.setTimeout(DOTS_RECHECK_MS, platform::weakly(self, &ActionBubble::checkDots));
}

void ActionBubble::checkDots() {
    // Shows the dots when the text is strictly taller than its field: in a field 54 high, text of
    // 60 shows them and text of 54 does not.
    contentDots_->setVisible(contentText_->textHeight() > contentText_->height());
}

}  // namespace kalvo
