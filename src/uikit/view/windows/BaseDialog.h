#pragma once

#include <limits>
#include <memory>

#include "platform/ui/containers/Box.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"
#include "uikit/model/DialogTextProvider.h"
#include "uikit/view/images/QueuedImage.h"

namespace kalvo {

// The base of the client's message dialogs: an overlay that fills its parent, dims what lies
// beneath it ("blackBackgroundWithAlphaDialog") and shows, centred, a box ("hintPopup") with an
// optional picture, a headline and a body text. Texts are providers, read again whenever the
// locale bundles change. The dialog never removes itself: whoever showed it does.
class BaseDialog : public Canvas {
public:
    static constexpr double TEXT_WIDTH = 300;
    static constexpr double TEXT_PADDING = 10;
    static constexpr double BOX_PADDING = 10;
    // The box is at most max(MIN_MAX_BOX_HEIGHT, stage height - STAGE_MARGIN) high.
    static constexpr double MIN_MAX_BOX_HEIGHT = 250;
    static constexpr double STAGE_MARGIN = 40;

    BaseDialog();
    ~BaseDialog() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const DialogTextProviderPtr& headline() const { return headline_; }
    void setHeadline(DialogTextProviderPtr provider);
    const DialogTextProviderPtr& copyText() const { return copyText_; }
    void setCopyText(DialogTextProviderPtr provider);
    bool isTextSelectable() const { return isTextSelectable_; }
    void setIsTextSelectable(bool v);
    // What the kit's resource image accepts: a picture class, a class factory, a display object.
    const Value& dialogImageSource() const { return dialogImageSource_; }
    void setDialogImageSource(const Value& source);

    // The base scale the scaled pop-up manager gives this dialog; NaN: not set.
    double defaultMobileScale = std::numeric_limits<double>::quiet_NaN();
    // The caller's own data; the dialog never reads it.
    Value tempData;

    // The centred box; subclasses add their parts to it after the texts. Null before creation.
    const std::shared_ptr<VBox>& vBoxContainer() const { return vBoxContainer_; }
    const ResourceImagePtr& dialogImage() const { return image_; }
    const TextControlPtr& headlineText() const { return headlineText_; }
    const TextControlPtr& copyTextControl() const { return copyTextControl_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    // The construction steps, in this order; subclasses add more after them.
    virtual void addImage();
    virtual void addHeadline();
    virtual void addCopy();
    // The locale bundles changed; the base reads its texts again at the next commit.
    virtual void localeChanged();

    std::shared_ptr<VBox> vBoxContainer_;

private:
    TextControlPtr makeText(const Text& styleName) const;
    static void fill(TextControl& control, const DialogTextProvider& provider);
    void showImage();

    DialogTextProviderPtr headline_;
    DialogTextProviderPtr copyText_;
    bool isTextSelectable_ = false;
    Value dialogImageSource_;
    bool headlinePending_ = false;
    bool copyTextPending_ = false;
    bool selectablePending_ = false;
    bool imagePending_ = false;
    ResourceImagePtr image_;
    TextControlPtr headlineText_;
    TextControlPtr copyTextControl_;
    Subscription localeChanges_;
};

using BaseDialogPtr = std::shared_ptr<BaseDialog>;

}  // namespace kalvo
