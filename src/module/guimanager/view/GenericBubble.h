#pragma once

#include <memory>
#include <vector>

#include "module/guimanager/view/MovingWithParentsCanvas.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/bubbles/ISimpleBubble.h"

namespace kalvo {

class IProduct;
class QueuedImage;
class TextWithPseudoSelectorsInHTML;
namespace uikit {
class CloseButton;
}

// The speech bubble beside an owner. Its content is a text in HTML (with an optional picture to
// its left and a row of buttons under it), any component, or nothing, settled at its first
// commit; it may have a close button. It places itself beside the owner's bounds by its
// alignment styles on the next frame after each layout, and inside the room view it undoes the
// room's zoom. Text from outside the client (another user's name, a server text) must be
// escaped before it becomes content (textFromOutside): only the client's own texts carry
// markup and "event:" links.
class GenericBubble : public MovingWithParentsCanvas, public IBubble, public ISimpleBubble {
public:
    static constexpr const char* BUBBLE_CLOSED = "bubbleClosed";
    static constexpr uint32_t LINK_COLOR = 0x6699EE;
    static constexpr double BUTTON_GAP = 3;

    GenericBubble(const std::shared_ptr<BubbleManager>& manager, Text originalStyleName,
                  bool onlyVisibleContainer = false);
    ~GenericBubble() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Outside text as bubble content: its markup shown as plain characters.
    static Text textFromOutside(const Text& text);

    // --- IBubble
    IBubbleContainer* bubbleContainer() const override { return MovingWithParentsCanvas::bubbleContainer(); }
    bool closeable() const override { return closeable_; }
    void setCloseable(bool v) override;
    const Value& bubbleContent() const override { return content_; }
    void setBubbleContent(const Value& content) override;
    void dispose() override {}

    // --- ISimpleBubble
    UIComponent& bubbleComponent() override { return *this; }
    bool centerOnStage() const override { return centerOnStage_; }
    void setCenterOnStage(bool v) override { centerOnStage_ = v; }
    DisplayObjectContainerPtr bubbleOwner() const override { return MovingWithParentsCanvas::bubbleOwner(); }
    const Text& originalStyleName() const override { return originalStyleName_; }

    const Value& imageSrc() const { return imageSrc_; }
    void setImageSrc(const Value& source);
    const std::shared_ptr<IProduct>& product() const { return product_; }
    void setProduct(std::shared_ptr<IProduct> product);
    const std::vector<UIComponentPtr>& buttonElements() const { return buttons_; }
    void setButtonElements(std::vector<UIComponentPtr> buttons);

    // Also names the close button: this name followed by "CloseButton".
    void setAutomationName(const Text& name);

    const std::shared_ptr<TextWithPseudoSelectorsInHTML>& textField() const { return textField_; }
    const std::shared_ptr<QueuedImage>& image() const { return image_; }
    const std::shared_ptr<uikit::CloseButton>& closeButton() const { return closeButton_; }
    // Whether link notifications of the text are sent again from the bubble.
    bool passesLinks() const { return passLinks_; }

    void styleChanged(const Text& name) override;

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;
    void placeBubble() override;
    void fadeOutEnd() override;

private:
    enum class Kind { Unknown, Text, Component, None };

    void buildChildren();
    void makeCloseButton();
    void onLink(Event& e);
    void dropCloseButton();
    void closeClicked();
    void applyTextHeight();
    void applyImageLimits();
    double imageContentWidth() const;
    double imageContentHeight() const;
    bool hasImageSource() const { return !imageSrc_.isNull() && !imageSrc_.isUndefined(); }

    Text originalStyleName_;
    Value content_;
    Value imageSrc_;
    std::shared_ptr<IProduct> product_;
    std::vector<UIComponentPtr> buttons_;
    bool buttonsChanged_ = false;
    bool closeable_ = false;
    bool centerOnStage_ = false;
    bool childrenCreated_ = false;
    bool childrenBuilt_ = false;
    bool passLinks_ = false;
    Kind kind_ = Kind::Unknown;
    std::shared_ptr<TextWithPseudoSelectorsInHTML> textField_;
    std::shared_ptr<QueuedImage> image_;
    std::shared_ptr<uikit::CloseButton> closeButton_;
    Subscription closeClick_;
    Subscription links_;
};

}  // namespace kalvo
