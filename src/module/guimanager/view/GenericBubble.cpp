/*
 * Builds, measures and places a bubble made of a text with picture and buttons, of a component, or
 * of neither. The setters for content, picture, buttons and close state store their value and mark
 * the bubble for a later pass. The first commitProperties after creation builds the children and
 * fixes kind_, on which measure and updateDisplayList then branch; until that has happened both
 * leave the children alone. placeBubble works out the position from the owner's bounds and the
 * alignment styles. A click on the close button and the end of a fade-out both finish in the
 * manager's removeBubble.
 */
#include "module/guimanager/view/GenericBubble.h"

#include <algorithm>
#include <cmath>

#include "core/utils/StringUtils.h"
#include "module/guimanager/controller/BubbleManager.h"
#include "module/guimanager/view/BubblePlacement.h"
#include "platform/display/TextEvent.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/PatchedText.h"
#include "uikit/view/images/QueuedImage.h"

namespace kalvo {

GenericBubble::GenericBubble(const std::shared_ptr<BubbleManager>& manager, Text originalStyleName,
                             bool onlyVisibleContainer)
    : MovingWithParentsCanvas(manager, onlyVisibleContainer), originalStyleName_(std::move(originalStyleName)) {}

GenericBubble::~GenericBubble() = default;

Text GenericBubble::textFromOutside(const Text& text) {
    return StringUtils::escapeHTML(text);
}

void GenericBubble::setBubbleContent(const Value& content) {
    const Value old = content_;
    // The new content is stored before the event goes out, so a listener that reads bubbleContent
    // already gets the new value, while the text field still shows the old one until the next
    // commit.
    content_ = content;
    dispatchPropertyChange(Text("bubbleContent"), old, content_);
    invalidateProperties();
    invalidateSize();
}

void GenericBubble::setImageSrc(const Value& source) {
    imageSrc_ = source;
    invalidateProperties();
    invalidateSize();
}

// Setting the same product again does nothing. For an initialised bubble the layout runs at once
// instead of waiting for the next pass.
void GenericBubble::setProduct(std::shared_ptr<IProduct> product) {
    if (product == product_) return;
    product_ = std::move(product);
    invalidateDisplayList();
    if (initialized()) validateNow();
}

void GenericBubble::setButtonElements(std::vector<UIComponentPtr> buttons) {
    buttons_ = std::move(buttons);
    // The buttons become children only in updateDisplayList, when this flag is set and the bubble
    // holds a text; measure counts their size from now on.
    buttonsChanged_ = true;
    invalidateDisplayList();
}

// Only the wish is stored here. updateDisplayList compares it with closeButton_ and makes or drops
// the button, so this may be called before the children exist.
void GenericBubble::setCloseable(bool v) {
    closeable_ = v;
    invalidateDisplayList();
}

void GenericBubble::setAutomationName(const Text& name) {
    setName(name);
    // Without a close button yet, the name is kept on the bubble and makeCloseButton derives the
    // button's name from it later.
    if (closeButton_) closeButton_->setName(Text(name.str() + "CloseButton"));
}

void GenericBubble::createChildren() {
    MovingWithParentsCanvas::createChildren();
    // Set after the base class has created its own children; commitProperties waits for this flag
    // before it adds any content.
    childrenCreated_ = true;
}

void GenericBubble::applyTextHeight() {
    if (!textField_) return;
    const double h = getStyleNumber("textMaxHeight");
    // NaN means that the style is not set. The height is then left as it is, so clearing the style
    // later does not take back a height applied earlier. The image limits work the same way.
    if (!std::isnan(h)) textField_->setHeight(h);
}

void GenericBubble::applyImageLimits() {
    if (!image_) return;
    const double w = getStyleNumber("imageMaxWidth"), h = getStyleNumber("imageMaxHeight");
    if (!std::isnan(w)) image_->setMaxWidth(w);
    if (!std::isnan(h)) image_->setMaxHeight(h);
}

void GenericBubble::buildChildren() {
    // Text is tested first, then a component; null or any other value gives Kind::None. That kind
    // still gets a text field, but no picture. Later commits do not choose the kind again.
    kind_ = content_.isText() ? Kind::Text : content_.as<UIComponent>() ? Kind::Component : Kind::None;
    if (kind_ == Kind::Component) {
        addChild(content_.as<UIComponent>());
    } else {
        textField_ = std::make_shared<TextWithPseudoSelectorsInHTML>();
        textField_->setStyle(Text("color"), Value::fromUint(0x000000));
        for (const char* link : {"aLink", "aHover", "aActive"})
            textField_->setStyle(Text(link), Value::fromUint(LINK_COLOR));
        applyTextHeight();
        textField_->setSelectable(false);
        textField_->setStyleName(Text("bubbleText"));
        textField_->setStyle(Text("textAlign"), Text("left"));
        addChild(textField_);
        links_ = textField_->addEventListener(Text(platform::TextEvent::LINK), weakly(this, &GenericBubble::onLink));
    }
    if (kind_ == Kind::Text) {
        image_ = std::make_shared<QueuedImage>();
        applyImageLimits();
        // The picture stands 5 in from the left and the top. measure allows for this with 5 more
        // in width and 10 more in height.
        image_->move(5, 5);
        addChild(image_);
    }
    if (closeable_) makeCloseButton();
    invalidateSize();
    invalidateDisplayList();
}

void GenericBubble::commitProperties() {
    MovingWithParentsCanvas::commitProperties();
    // Runs once, and only after createChildren, so content set before creation is already in
    // content_ when its kind is chosen.
    if (childrenCreated_ && !childrenBuilt_) {
        buildChildren();
        childrenBuilt_ = true;
    }
    // The text is selectable only while it carries links, so the flag is cleared first and set
    // again below when "event:" occurs anywhere in the HTML.
    if (textField_) textField_->setSelectable(false);
    if (content_.isText() && textField_) {
        textField_->setHtmlText(content_.asText());
        passLinks_ = content_.asText().str().find("event:") != std::string::npos;
        if (passLinks_) textField_->setSelectable(true);
        if (image_) image_->setSource(imageSrc_);
    } else {
        passLinks_ = false;
    }
}

void GenericBubble::onLink(Event& e) {
    // The bubble is where callers listen; the text's own notification goes no further.
    e.stopPropagation();
    // A clone is sent because the original event has just been stopped.
    if (passLinks_) dispatchEvent(e.clone());
}

void GenericBubble::makeCloseButton() {
    closeButton_ = std::make_shared<uikit::CloseButton>();
    closeButton_->setStyle(Text("top"), 3);
    closeButton_->setStyle(Text("right"), 3);
    closeButton_->isSoundEnabled = false;
    // The null test comes first, as the name's string is read only when there is one. An unnamed
    // bubble leaves its close button unnamed.
    if (!name().isNull() && !name().str().empty()) closeButton_->setName(Text(name().str() + "CloseButton"));
    closeClick_ = closeButton_->addEventListener(Text("click"), weakly(this, &GenericBubble::closeClicked));
    addChild(closeButton_);
    invalidateSize();
}

void GenericBubble::dropCloseButton() {
    // The click subscription ends before the button leaves the bubble. Clearing closeButton_ lets
    // updateDisplayList make a new one if the bubble becomes closeable again.
    closeClick_.reset();
    if (closeButton_ && closeButton_->parentRaw()) removeChild(closeButton_);
    closeButton_.reset();
    invalidateSize();
}

void GenericBubble::closeClicked() {
    // Holds the bubble until the end of the method, as a listener of BUBBLE_CLOSED may drop the
    // last other reference. The event is cancelable: a listener that prevents it keeps the bubble
    // open.
    auto keep = shared_from_this();
    if (!dispatchEvent(std::make_shared<Event>(Text(BUBBLE_CLOSED), false, true))) return;
    if (auto manager = bubbleManager()) manager->removeBubble(std::static_pointer_cast<GenericBubble>(keep));
}

double GenericBubble::imageContentWidth() const {
    return image_ ? image_->contentWidth() : 0;
}

double GenericBubble::imageContentHeight() const {
    return image_ ? image_->contentHeight() : 0;
}

void GenericBubble::measure() {
    // Before the children are built kind_ is Unknown and there is no text field to measure.
    if (!childrenBuilt_) return;
    const platform::EdgeMetrics border = borderMetrics();
    double rowWidth = 0, rowHeight = 0;
    if (!buttons_.empty()) {
        // Each button adds its width and one gap, and the row gets a gap above and below. Two
        // buttons of 40 by 20 give a rowWidth of 2 * 43 = 86 and a rowHeight of 20 + 6 = 26. An
        // explicit height takes precedence over the measured one.
        for (const auto& b : buttons_) {
            rowWidth += b->measuredWidth() + BUTTON_GAP;
            rowHeight =
                std::max(rowHeight, std::isnan(b->explicitHeight()) ? b->measuredHeight() : b->explicitHeight());
        }
        rowHeight += 2 * BUTTON_GAP;
    }
    const double closeWidth = closeButton_ ? closeButton_->getExplicitOrMeasuredWidth() : 0;
    double w = 0, h = 0;
    if (kind_ == Kind::Text) {
        // The first validation gives the text's width, which is then capped by textMaxWidth; the
        // second measures the height again at that width, as a narrower text wraps into more
        // lines.
        textField_->validateNow();
        const double maxWidth = getStyleNumber("textMaxWidth");
        if (!std::isnan(maxWidth)) textField_->setWidth(std::min(textField_->getExplicitOrMeasuredWidth(), maxWidth));
        textField_->validateNow();
        const bool picture = hasImageSource();
        // The taller of the picture and the text with its buttons decides. A picture 50 high
        // counts as 60; a text of 30 over a button row of 26 makes 56, so the height is 60 plus
        // the borders.
        h = std::max(picture ? imageContentHeight() + 10 : 0, textField_->measuredHeight() + rowHeight) + border.top +
            border.bottom;
        w = (picture ? imageContentWidth() + 5 : 0) + std::max(textField_->getExplicitOrMeasuredWidth(), rowWidth) +
            closeWidth + border.left + border.right;
    } else if (kind_ == Kind::Component) {
        auto content = content_.as<UIComponent>();
        h = border.top + border.bottom + content->getExplicitOrMeasuredHeight() + content->y();
        w = border.left + border.right + content->getExplicitOrMeasuredWidth() + closeWidth;
    } else {
        h = border.top + border.bottom;
        w = border.left + border.right + closeWidth;
    }
    if (closeButton_) {
        const double offset = getStyleNumber("closeRightOffset");
        if (!std::isnan(offset)) w += offset + closeWidth - border.right;
    }
    setMeasuredWidth(w);
    setMeasuredHeight(h);
    setMeasuredMinWidth(w);
    setMeasuredMinHeight(h);
}

void GenericBubble::updateDisplayList(double w, double h) {
    if (childrenBuilt_) {
        if (closeable_ && !closeButton_) makeCloseButton();
        if (!closeable_ && closeButton_) dropCloseButton();
        if (kind_ == Kind::Text) {
            const double pictureWidth = image_ ? image_->measuredWidth() : 0;
            const double textHeight = textField_->measuredHeight();
            const double pictureHeight = imageContentHeight();
            // A text lower than the picture is centred against it: with a picture 50 high and a
            // text 30 high it starts at y = 10. A taller text starts at 0.
            textField_->move(pictureWidth, textHeight < pictureHeight ? (pictureHeight - textHeight) / 2 : 0);
            if (buttonsChanged_) {
                buttonsChanged_ = false;
                // Buttons already in the content pane are not added again. The size is then
                // invalidated, because the new children may change it.
                for (const auto& b : buttons_)
                    if (b->parentRaw() != &contentPane()) addChild(b);
                invalidateSize();
            }
            double x = pictureWidth + BUTTON_GAP;
            const double y = textField_->y() + textField_->getExplicitOrMeasuredHeight() + BUTTON_GAP;
            for (const auto& b : buttons_) {
                b->move(x, y);
                x += b->measuredWidth() + BUTTON_GAP;
            }
        }
    }
    MovingWithParentsCanvas::updateDisplayList(w, h);
}

void GenericBubble::placeBubble() {
    auto owner = bubbleOwner();
    if (!owner || !parentRaw()) return;
    // Comes first, since the scale it leaves on the bubble goes into the width and height used for
    // the alignment below.
    undoRoomZoom(*this);
    const BubbleAlignment align = BubbleAlignment::of(*this);
    const platform::Rectangle r = ownerBounds(*owner, systemManager());
    const platform::Rectangle screenRect = screen();
    const double w = measuredWidth() * scaleX(), hb = measuredHeight() * scaleY();
    double x = this->x(), y = this->y();
    x = horizontalPosition(align.horizontal, r, align.dx, w, x);
    // A centred bubble without a container gets its y in screen coordinates, so the global y of
    // the parent's origin is taken off to bring it into the parent's space.
    if (centerOnStage_ && !bubbleContainer())
        y = centeredVerticalPosition(align.vertical, screenRect.height, hb, y) -
            parentRaw()->localToGlobal(platform::Point{0, 0}).y;
    else
        y = verticalPosition(align.vertical, r, align.dy, hb, y);
    // This style has no fixed spot beside the owner to keep, so a bubble reaching over the left or
    // right edge goes to the middle. On a screen 1000 wide, a bubble 200 wide at x = 850 would end
    // at 1050 and moves to 400. Only the horizontal overflow is tested.
    if (styleName().str() == "bubbleNoPointer" && (x < 0 || x + w > screenRect.width)) {
        // Centred on the screen, in the space the bubble is placed in (its parent's).
        platform::Point p{(screenRect.width - w) / 2, (screenRect.height - hb) / 2};
        if (auto* sm = platform::SystemManager::of(*this)) p = sm->localToGlobal(p);
        p = parentRaw()->globalToLocal(p);
        x = p.x;
        y = p.y;
    }
    UIComponent::move(x, y);
}

// Removes the bubble without dispatching BUBBLE_CLOSED, so unlike a click on the close button this
// cannot be prevented.
void GenericBubble::fadeOutEnd() {
    if (auto manager = bubbleManager())
        manager->removeBubble(std::static_pointer_cast<GenericBubble>(shared_from_this()));
}

void GenericBubble::styleChanged(const Text& name) {
    MovingWithParentsCanvas::styleChanged(name);
    const std::string_view n = name.isNull() ? std::string_view() : name.view();
    // No name, or "styleName", means that any style may have changed, so the limits, the layout
    // and the position are all brought up to date. The branches below handle single styles.
    if (n.empty() || n == "styleName") {
        if (textField_) invalidateSize();
        applyTextHeight();
        applyImageLimits();
        if (initialized()) validateNow();
        placeBubble();
    } else if (n == "textMaxWidth") {
        if (textField_) invalidateSize();
        applyTextHeight();
    } else if (n == "textMaxHeight") {
        applyTextHeight();
    } else if (n == "imageMaxWidth" || n == "imageMaxHeight") {
        applyImageLimits();
    } else if (n == "horizontalAlign" || n == "verticalAlign" || n == "horizontalOffset" || n == "verticalOffset") {
        placeBubble();
    } else if (n == "closeRightOffset") {
        if (closeButton_) closeButton_->setStyle(Text("right"), getStyle("closeRightOffset"));
        invalidateSize();
    } else if (n == "closeTopOffset") {
        if (closeButton_) closeButton_->setStyle(Text("top"), getStyle("closeTopOffset"));
    } else if (n == "textFieldColor") {
        if (textField_) textField_->setStyle(Text("color"), getStyle("textFieldColor"));
    }
}

}  // namespace kalvo
