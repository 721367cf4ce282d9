#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/containers/Box.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextInput.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/PatchedText.h"
#include "uikit/view/images/LazyImage.h"
#include "uikit/view/windows/IShareDialogHost.h"

namespace kalvo {

class LinkToChangedUserContentResourceProvider;
class PostStrategy;

// The modal dialog that shares a changed avatar or room: the headline, a picture of the result,
// the user's public link with a copy button, and a post to the connected social network. Its
// owner fills the provider and the post strategy and shows it through the GUI manager's modal
// dialogs; the dialog removes itself there when it closes, for a close event dispatched on it
// too. Closing may post the partner activity (through its owner, which makes the server call) and
// re-enter the current room. The user, the affiliate and the world come from its builder's host,
// the screen from the kit host.
class LinkToChangedUserContentDialog : public Canvas {
public:
    static constexpr double WIDTH = 480;
    static constexpr double HEIGHT = 360;
    static constexpr const char* CLOSE = "close";
    // Posts the partner network's activity with its title and text, without waiting for the answer.
    using PartnerActivityPost = std::function<void(const Text& title, const Text& text)>;

    // Reads the own vanity link from the host's user. The host is kept for the dialog's life: its
    // builder may be gone when it closes. Without a host there is no link, no partner activity and
    // no re-entered room.
    explicit LinkToChangedUserContentDialog(std::shared_ptr<const IShareDialogHost> host = nullptr);
    ~LinkToChangedUserContentDialog() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // "room" (the default), "avatar" or "roomView".
    const Text& publishTarget() const { return publishTarget_; }
    void setPublishTarget(const Text& target) { publishTarget_ = target; }
    const std::shared_ptr<LinkToChangedUserContentResourceProvider>& resourceProvider() const { return provider_; }
    void setResourceProvider(std::shared_ptr<LinkToChangedUserContentResourceProvider> provider);
    const std::shared_ptr<PostStrategy>& postStrategy() const { return postStrategy_; }
    void setPostStrategy(std::shared_ptr<PostStrategy> strategy);
    bool showVanityLink() const { return showVanityLink_; }
    void setShowVanityLink(bool v);
    const Text& vanityLink() const { return vanityLink_; }
    void setVanityLink(const Text& link);
    // Given by the owner that opens the dialog; without one the activity is not posted.
    void setPartnerActivityPost(PartnerActivityPost post) { partnerActivityPost_ = std::move(post); }

    // The actions of the buttons.
    void copy();
    void post();
    // Dispatches "close" on the dialog, which closes it.
    void close();

    // Read when the dialog was made.
    bool canPostToSocialNetwork() const { return canPost_; }
    bool inviteByEmail() const { return inviteByEmail_; }

    const std::shared_ptr<TextInput>& linkField() const { return linkField_; }
    const std::shared_ptr<uikit::Button>& copyButton() const { return copyButton_; }
    const std::shared_ptr<uikit::Button>& postButton() const { return postButton_; }
    const std::shared_ptr<uikit::Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<uikit::CloseButton>& closeButton() const { return closeButton_; }
    const std::shared_ptr<Label>& titleLabel() const { return title_; }
    const std::shared_ptr<LazyImage>& picture() const { return picture_; }

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    void closed();
    void postPartnerActivity();
    void reenterRoom();
    void freeSnapshot();

    std::shared_ptr<const IShareDialogHost> host_;
    Text publishTarget_{"room"};
    std::shared_ptr<LinkToChangedUserContentResourceProvider> provider_;
    std::shared_ptr<PostStrategy> postStrategy_;
    bool showVanityLink_ = true;
    Text vanityLink_;
    PartnerActivityPost partnerActivityPost_;
    bool canPost_ = false;
    bool inviteByEmail_ = false;
    bool closing_ = false;

    std::shared_ptr<LazyImage> background_;
    std::shared_ptr<uikit::CloseButton> closeButton_;
    std::shared_ptr<Label> title_;
    std::shared_ptr<LazyImage> picture_;
    std::shared_ptr<HBox> linkRow_;
    std::shared_ptr<TextInput> linkField_;
    std::shared_ptr<uikit::Button> copyButton_;
    std::shared_ptr<uikit::Button> cancelButton_;
    std::shared_ptr<uikit::Button> postButton_;
    std::shared_ptr<PatchedText> description_;
    // The listeners on its own parts, ended with it: a part may outlive it.
    std::vector<Subscription> partListeners_;
};

using LinkToChangedUserContentDialogPtr = std::shared_ptr<LinkToChangedUserContentDialog>;

}  // namespace kalvo
