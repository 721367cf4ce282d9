#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/containers/Box.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/resources/TextRef.h"
#include "platform/util/Subscription.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/PatchedText.h"

namespace kalvo::premiumMembership {

// The frame the VIP result pages share: a dimmed backdrop over the panel's base view, a close
// button on it that raises "reset" (not bubbling: the panel returns to its base view and the
// dialog stays open), and a centred box with a picture, an HTML text that takes no pointer
// events, and the page's buttons near its bottom edge.
class VipPageCanvas : public platform::Canvas {
public:
    static constexpr const char* RESET = "reset";
    static constexpr double BOX_WIDTH = 420;
    static constexpr double BOX_HEIGHT = 300;
    static constexpr uint32_t BACKDROP_COLOR = 0x000000;
    static constexpr double BACKDROP_ALPHA = 0.6;
    static constexpr uint32_t BOX_COLOR = 0xFFFFFF;

    ~VipPageCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Null until the children exist.
    const std::shared_ptr<uikit::CloseButton>& closeButton() const { return closeButton_; }
    const std::shared_ptr<platform::Canvas>& box() const { return box_; }
    const std::shared_ptr<PatchedText>& pageText() const { return text_; }
    const std::shared_ptr<platform::HBox>& buttonBox() const { return buttonBox_; }
    const DisplayObjectPtr& picture() const { return picture_; }

protected:
    // The names of the box, the picture and the text, as the page calls them.
    VipPageCanvas(const char* boxName, const char* pictureName, const char* textName);
    void createChildren() override;
    void updateDisplayList(double w, double h) override;
    // The page adds its buttons to the box here.
    virtual void createButtons() = 0;
    // A button of the row with its "billing" caption, calling the page's handler on a click.
    template <class Page>
    std::shared_ptr<uikit::Button> makeButton(const char* name, const texts::TextRef<0>& caption,
                                              void (Page::*handler)()) {
        return addButton(name, caption, [handler](VipPageCanvas& page) { (static_cast<Page&>(page).*handler)(); });
    }
    std::shared_ptr<uikit::Button> addButton(const char* name, const texts::TextRef<0>& caption,
                                             std::function<void(VipPageCanvas&)> onClick);
    void showPicture(DisplayObjectPtr picture);
    void raiseReset();
    // A property changed: one notice, and the text is made again in the next pass.
    void changed(const char* property, const Value& old, const Value& now);

    std::vector<Subscription> listeners_;

private:
    const char* boxName_;
    const char* pictureName_;
    const char* textName_;
    std::shared_ptr<uikit::CloseButton> closeButton_;
    std::shared_ptr<platform::Canvas> box_;
    std::shared_ptr<PatchedText> text_;
    std::shared_ptr<platform::HBox> buttonBox_;
    DisplayObjectPtr picture_;
};

// The status texts that count as no VIP membership (first-purchase texts): "NONE" only.
bool isFirstPurchaseStatus(const Text& vipStatus);

}  // namespace kalvo::premiumMembership
