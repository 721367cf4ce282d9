#pragma once

#include <memory>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Label.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/PatchedText.h"
#include "uikit/view/images/LazyImage.h"
#include "uikit/view/windows/IShareDialogHost.h"

namespace kalvo {

class PostToSocialNetworkResourceProvider;

// The modal dialog that offers a Facebook post of something the user made: a headline, a text, a
// picture and a button that posts the provider's texts, picture, action link and query string to
// the own feed and tracks the provider's click data. Its owner shows it through the GUI manager's
// modal dialogs; the dialog removes itself there when it closes, also for a close event
// dispatched on it. The network and the tracking come from its builder's host, the screen from the
// kit host.
class FacebookPostDialog : public Canvas {
public:
    static constexpr double WIDTH = 400;
    static constexpr double HEIGHT = 320;
    static constexpr const char* CLOSE = "close";

    // Kept for the dialog's life: its builder may be gone when the button is pressed. Without a host
    // nothing is posted or tracked.
    explicit FacebookPostDialog(std::shared_ptr<const IShareDialogHost> host = nullptr);
    ~FacebookPostDialog() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& titleLabelText() const { return titleLabelText_; }
    void setTitleLabelText(Text text);
    const Text& descriptionLabelText() const { return descriptionLabelText_; }
    void setDescriptionLabelText(Text text);
    // A picture's address or a picture object.
    const Value& imageSource() const { return imageSource_; }
    void setImageSource(Value source);
    const Text& facebookButtonText() const { return facebookButtonText_; }
    void setFacebookButtonText(Text text);
    const std::shared_ptr<PostToSocialNetworkResourceProvider>& facebookPostResourceProvider() const {
        return provider_;
    }
    void setFacebookPostResourceProvider(std::shared_ptr<PostToSocialNetworkResourceProvider> provider);

    // The button's action: the post, its tracking, then the dialog closes.
    void post();
    // Dispatches "close" on the dialog, which closes it.
    void close();

    const std::shared_ptr<Label>& titleLabel() const { return title_; }
    const std::shared_ptr<PatchedText>& descriptionLabel() const { return description_; }
    const std::shared_ptr<LazyImage>& picture() const { return picture_; }
    const std::shared_ptr<uikit::Button>& facebookButton() const { return facebookButton_; }

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    void closed();

    std::shared_ptr<const IShareDialogHost> host_;
    Text titleLabelText_, descriptionLabelText_, facebookButtonText_;
    Value imageSource_;
    std::shared_ptr<PostToSocialNetworkResourceProvider> provider_;
    std::shared_ptr<Label> title_;
    std::shared_ptr<PatchedText> description_;
    std::shared_ptr<LazyImage> picture_;
    std::shared_ptr<uikit::Button> facebookButton_;
    std::shared_ptr<uikit::CloseButton> closeButton_;
    std::vector<Subscription> partListeners_;
    bool closing_ = false;
};

using FacebookPostDialogPtr = std::shared_ptr<FacebookPostDialog>;

}  // namespace kalvo
