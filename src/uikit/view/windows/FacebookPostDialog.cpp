/*
 * Builds a fixed-size modal dialog that offers a social network post and removes itself from the
 * screen when it closes. Setters only store values and ask for a commit; commitProperties()
 * carries them into the controls that createChildren() made. The post button runs post(), which
 * sends the provider's data through the host, tracks it and ends in close(). Every way of closing
 * meets in the "close" event, whose listener calls closed().
 */
#include "uikit/view/windows/FacebookPostDialog.h"

#include "domain/profile/SocialNetwork.gen.h"
#include "platform/display/MouseEvent.h"
#include "platform/log/Log.h"
#include "uikit/view/KitHost.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.uikit.FacebookPostDialog");
}

}  // namespace

FacebookPostDialog::FacebookPostDialog(std::shared_ptr<const IShareDialogHost> host) : host_(std::move(host)) {
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setClipContent(true);
    setStyleName(Text("modalDialogGradientV3"));
    // Every close, also one the GUI manager dispatches for a click beside the dialog.
    addEventListener(Text(CLOSE), [this](Event& e) {
        // Only a close event of the dialog itself counts; one that bubbles up from a part inside
        // it is ignored.
        if (e.target() == this) closed();
    }).detach();
}

FacebookPostDialog::~FacebookPostDialog() = default;

void FacebookPostDialog::createChildren() {
    Canvas::createChildren();
    title_ = std::make_shared<Label>();
    title_->setStyleName(Text("blueFont28"));
    title_->setStyle(Text("textAlign"), Value(Text("center")));
    title_->setWidth(WIDTH - 20);
    title_->move(10, 10);
    addChild(title_);

    picture_ = std::make_shared<LazyImage>();
    picture_->setWidth(150);
    picture_->setHeight(150);
    // Centred: (400 - 150) / 2 puts the left edge at 125. The picture reaches from 50 down to 200,
    // and the description starts at 206.
    picture_->move((WIDTH - 150) / 2, 50);
    addChild(picture_);

    description_ = std::make_shared<PatchedText>();
    description_->setStyleName(Text("blueFont12"));
    description_->setStyle(Text("textAlign"), Value(Text("center")));
    description_->setSelectable(false);
    description_->setWidth(WIDTH - 20);
    description_->move(10, 206);
    addChild(description_);

    facebookButton_ = std::make_shared<uikit::Button>();
    facebookButton_->setName(Text("FacebookPostDialogPostButton"));
    facebookButton_->setStyleName(Text("buttonDeluxeGreen"));
    facebookButton_->setHeight(48);
    // With a width of 200 the button starts at 100 and is centred. It begins at 320 - 62 = 258 and
    // is 48 high, which leaves 14 beneath it.
    facebookButton_->move(WIDTH / 2 - 100, HEIGHT - 62);
    facebookButton_->setWidth(200);
    // The subscriptions of both buttons are kept in partListeners_, because their handlers use
    // this dialog.
    partListeners_.push_back(facebookButton_->addEventListener(Text(MouseEvent::CLICK), [this](Event&) { post(); }));
    addChild(facebookButton_);

    closeButton_ = std::make_shared<uikit::CloseButton>();
    closeButton_->setName(Text("closeButton"));
    closeButton_->setStyle(Text("top"), Value(3));
    closeButton_->setStyle(Text("right"), Value(3));
    partListeners_.push_back(closeButton_->addEventListener(Text(MouseEvent::CLICK), [this](Event&) { close(); }));
    addChild(closeButton_);
}

void FacebookPostDialog::commitProperties() {
    Canvas::commitProperties();
    // A commit may come before the children exist; the stored values then wait for a later one.
    if (!title_) return;
    // A text that was never set is null and is shown as an empty one, here and for the two parts
    // below.
    title_->setText(titleLabelText_.isNull() ? Text("") : titleLabelText_);
    description_->setText(descriptionLabelText_.isNull() ? Text("") : descriptionLabelText_);
    facebookButton_->setLabel(facebookButtonText_.isNull() ? Text("") : facebookButtonText_);
    picture_->setSource(imageSource_);
}

// May be called before the dialog is shown: the text is kept here and reaches the label with the
// next commit. The other text setters and the image setter work alike.
void FacebookPostDialog::setTitleLabelText(Text text) {
    titleLabelText_ = std::move(text);
    invalidateProperties();
}

void FacebookPostDialog::setDescriptionLabelText(Text text) {
    descriptionLabelText_ = std::move(text);
    invalidateProperties();
}

void FacebookPostDialog::setImageSource(Value source) {
    imageSource_ = std::move(source);
    invalidateProperties();
}

void FacebookPostDialog::setFacebookButtonText(Text text) {
    facebookButtonText_ = std::move(text);
    invalidateProperties();
}

void FacebookPostDialog::setFacebookPostResourceProvider(
    std::shared_ptr<PostToSocialNetworkResourceProvider> provider) {
    provider_ = std::move(provider);
}

// Without a provider there is nothing to post or track, and the dialog just closes. The host is
// asked at the press, not earlier, so a controller that came up after the dialog was built is
// still found.
void FacebookPostDialog::post() {
    if (const auto& p = provider_) {
        // Only a client with the network has its controller: without it nothing is posted.
        if (auto facebook = host_ ? host_->socialNetwork() : std::nullopt)
            facebook->postToOwnFeed(p->facebookMessage(), p->facebookName(), p->facebookCaption(),
                                    p->facebookDescription(), p->facebookImageUrl(), p->facebookActionLink(),
                                    p->facebookQueryString(), p->trackingCode());
        else
            logger().warn("no Facebook controller: the post is dropped");
        // Tracking depends only on the provider naming an action and on the host having analytics;
        // it does not need the post to have gone out.
        if (p->analyticsTrackGenlogAction())
            if (auto analytics = host_ ? host_->analytics() : std::nullopt)
                analytics->trackGenlog(p->analyticsTrackGenlogAction(), p->analyticsTrackGenlogObject(),
                                       p->analyticsTrackGenlogFunnelMeta());
    }
    close();
}

// Does no removal itself: the listener from the constructor reacts to the event, so outside
// listeners for "close" hear this way of closing too.
void FacebookPostDialog::close() {
    dispatchEvent(std::make_shared<Event>(Text(CLOSE)));
}

void FacebookPostDialog::closed() {
    // Removing the dialog may lead to another close event on it; the flag stops that one from
    // starting a second removal. It is reset afterwards, so the same dialog can be shown and
    // closed again.
    if (closing_) return;
    closing_ = true;
    if (auto screen = kit::screen())
        screen->removeModalDialog(std::static_pointer_cast<UIComponent>(shared_from_this()));
    closing_ = false;
}

}  // namespace kalvo
