/*
 * Builds a modal window in two steps: createChildren makes the parts once, and commitProperties
 * fills them from the provider, the post strategy and the stored link. The setters only store a
 * value and ask for a commit, so they can be called before the parts exist. Every way out meets in
 * the "close" event: the buttons dispatch it, and the listener from the constructor answers with
 * closed(). That method runs the cleanup in a fixed order: partner activity, removal from the
 * screen, room change, then freeing of the picture.
 */
#include "uikit/view/windows/LinkToChangedUserContentDialog.h"

#include "core/external/PostStrategy.h"
#include "core/external/SocialNetworkUtils.h"
#include "core/features/FeatureHost.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/profile/ReadOnlyMyProfileInfo.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Clipboard.h"
#include "platform/display/MouseEvent.h"
#include "platform/log/Log.h"
#include "platform/ui/resources/ResourceManager.h"
#include "texts/Texts.gen.h"
#include "uikit/Uikit.texts.h"
#include "uikit/view/KitHost.h"
#include "uikit/view/windows/LinkToChangedUserContent.texts.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.uikit.LinkToChangedUserContentDialog");
}

// The own public link; empty when the user or the links are not there.
Text ownVanityLink(const IShareDialogHost* host) {
    // Each step passes a null on to the next, so a missing host, user, profile or link info all
    // end at the empty text below.
    auto user = host ? host->ownUser() : nullptr;
    auto profile = user ? user->profile() : nullptr;
    const auto links = profile ? profile->linkInfo() : nullptr;
    // The link info arrives as a base type and either of two concrete types can carry the link. A
    // cast of a null pointer gives null again, so no separate check is needed before the casts.
    if (auto own = std::dynamic_pointer_cast<MyLinkInfo>(links)) return own->vanityLink();
    if (auto readOnly = std::dynamic_pointer_cast<ReadOnlyMyLinkInfo>(links)) return readOnly->vanityLink();
    return Text("");
}

// Gives back a button without a label or listener; createChildren adds the listener, and the label
// follows there or in commitProperties.
std::shared_ptr<uikit::Button> button(const char* name, const char* style, double height) {
    auto b = std::make_shared<uikit::Button>();
    b->setName(Text(name));
    b->setStyleName(Text(style));
    b->setHeight(height);
    return b;
}

// Both flags change together: a part that is merely invisible would still take up its space in the
// surrounding box.
void setShown(UIComponent& c, bool shown) {
    c.setVisible(shown);
    c.setIncludeInLayout(shown);
}

}  // namespace

// The parameter has been moved into host_, so the body must read host_ and not host. The link, the
// network state and the feature switch are read once here; a network connected while the dialog is
// open does not change canPost_.
LinkToChangedUserContentDialog::LinkToChangedUserContentDialog(std::shared_ptr<const IShareDialogHost> host)
    : host_(std::move(host)) {
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setClipContent(true);
    setHorizontalScrollPolicy(ScrollPolicy::Off);
    setVerticalScrollPolicy(ScrollPolicy::Off);
    setStyleName(Text("modalDialogGradientV3"));
    vanityLink_ = ownVanityLink(host_.get());
    canPost_ = SocialNetworkUtils::canPostToSocialNetwork();
    inviteByEmail_ = features::on(features::inviteByEmail);
    // Every close, also one the GUI manager dispatches for a click beside the dialog.
    addEventListener(Text(CLOSE), [this](Event& e) {
        // A "close" event that reaches the dialog with another object as its target must not close
        // the dialog itself.
        if (e.target() == this) closed();
    }).detach();
}

LinkToChangedUserContentDialog::~LinkToChangedUserContentDialog() = default;

// The order of the addChild calls is the stacking order: the background lies at the bottom, the
// content above it, and the close button on top, where the content box that fills the whole dialog
// cannot cover it.
void LinkToChangedUserContentDialog::createChildren() {
    Canvas::createChildren();
    background_ = std::make_shared<LazyImage>();
    background_->setPercentWidth(100);
    background_->setPercentHeight(100);
    addChild(background_);

    auto content = std::make_shared<VBox>();
    content->setPercentWidth(100);
    content->setPercentHeight(100);
    content->setStyle(Text("horizontalAlign"), Value(Text("center")));
    content->setStyle(Text("paddingTop"), Value(10));
    content->setStyle(Text("paddingLeft"), Value(10));
    content->setStyle(Text("paddingRight"), Value(10));
    content->setStyle(Text("paddingBottom"), Value(10));
    content->setStyle(Text("verticalGap"), Value(6));

    title_ = std::make_shared<Label>();
    title_->setStyleName(Text("blueFont28"));
    title_->setStyle(Text("textAlign"), Value(Text("center")));
    // The dialog's width of 480 less the content's padding of 10 on the left and on the right.
    title_->setWidth(460);
    title_->setSelectable(false);
    content->addChild(title_);

    picture_ = std::make_shared<LazyImage>();
    picture_->setWidth(165);
    picture_->setHeight(165);
    picture_->setStyle(Text("horizontalAlign"), Value(Text("center")));
    picture_->setStyle(Text("verticalAlign"), Value(Text("middle")));
    content->addChild(picture_);

    linkRow_ = std::make_shared<HBox>();
    linkRow_->setPercentWidth(100);
    linkRow_->setStyle(Text("horizontalGap"), Value(5));
    linkField_ = std::make_shared<TextInput>();
    linkField_->setName(Text("LinkToChangedUserContentCanvasVanityLink"));
    linkField_->setStyleName(Text("whiteBackgroundWithBlueBorder"));
    linkField_->setEditable(true);
    linkField_->setHeight(22);
    linkField_->setPercentWidth(100);
    // Shows the link from the constructor, or a newer one if setVanityLink ran before the parts
    // were made.
    linkField_->setText(vanityLink_);
    copyButton_ = button("LinkToChangedUserContentCanvasCopyButton", "buttonGrey", 22);
    partListeners_.push_back(copyButton_->addEventListener(Text(MouseEvent::CLICK), [this](Event&) { copy(); }));
    linkRow_->addChild(linkField_);
    linkRow_->addChild(copyButton_);
    content->addChild(linkRow_);

    description_ = std::make_shared<PatchedText>();
    description_->setStyleName(Text("blueFont12"));
    description_->setStyle(Text("textAlign"), Value(Text("center")));
    description_->setSelectable(false);
    description_->setPercentWidth(100);
    content->addChild(description_);

    auto buttons = std::make_shared<HBox>();
    buttons->setStyle(Text("horizontalGap"), Value(5));
    cancelButton_ = button("LinkToChangedUserContentCanvasCancelButton", "buttonDeluxeGrey", 48);
    // Set here once because this text does not depend on the provider; the labels of the post and
    // copy buttons do, and wait for commitProperties.
    cancelButton_->setLabel(texts::general::cancel);
    partListeners_.push_back(cancelButton_->addEventListener(Text(MouseEvent::CLICK), [this](Event&) { close(); }));
    postButton_ = button("LinkToChangedUserContentCanvasPostButton", "buttonDeluxeGreen", 48);
    partListeners_.push_back(postButton_->addEventListener(Text(MouseEvent::CLICK), [this](Event&) { post(); }));
    buttons->addChild(cancelButton_);
    buttons->addChild(postButton_);
    content->addChild(buttons);
    addChild(content);

    closeButton_ = std::make_shared<uikit::CloseButton>();
    closeButton_->setName(Text("closeButton"));
    closeButton_->setStyle(Text("top"), Value(3));
    closeButton_->setStyle(Text("right"), Value(3));
    partListeners_.push_back(closeButton_->addEventListener(Text(MouseEvent::CLICK), [this](Event&) { close(); }));
    addChild(closeButton_);
}

void LinkToChangedUserContentDialog::commitProperties() {
    Canvas::commitProperties();
    // The parts are all made in one go, so the title stands for the whole set. Before that the
    // values simply stay in their fields.
    if (!title_) return;
    const auto& p = provider_;
    // There are no flags for single values: each commit writes the full set. Without a provider
    // the texts become empty and the picture loses its source, so nothing of a former provider
    // stays visible.
    title_->setText(p ? p->savedSuccessfullyHeadlineText() : Text(""));
    description_->setText(p ? p->showFriendsLinkText() : Text(""));
    postButton_->setLabel(p ? p->publishStoryOnSocialnetworkText() : Text(""));
    copyButton_->setLabel(p ? p->copyLinkButtonLabelText() : Text(""));
    picture_->setSource(p ? p->bitmap() : Value::null());
    // Brings the field back to the stored link, also when the user has typed something else; an
    // equal text is not written again.
    if (linkField_->text() != vanityLink_) linkField_->setText(vanityLink_);
    setShown(*linkRow_, showVanityLink_);
    // Posting needs both a connected network and a strategy to hand the post to.
    setShown(*postButton_, canPost_ && postStrategy_ != nullptr);
}

void LinkToChangedUserContentDialog::setResourceProvider(
    std::shared_ptr<LinkToChangedUserContentResourceProvider> provider) {
    provider_ = std::move(provider);
    invalidateProperties();
}

// Null is allowed and hides the post button at the next commit, even if canPost_ is true.
void LinkToChangedUserContentDialog::setPostStrategy(std::shared_ptr<PostStrategy> strategy) {
    postStrategy_ = std::move(strategy);
    invalidateProperties();
}

void LinkToChangedUserContentDialog::setShowVanityLink(bool v) {
    showVanityLink_ = v;
    invalidateProperties();
}

void LinkToChangedUserContentDialog::setVanityLink(const Text& link) {
    if (link == vanityLink_) return;
    // Taken before the assignment, as the change event needs both values. The event goes out last,
    // so a listener that calls vanityLink() already gets the new link.
    Value old(vanityLink_);
    vanityLink_ = link;
    invalidateProperties();
    dispatchPropertyChange(Text("vanityLink"), old, Value(link));
}

void LinkToChangedUserContentDialog::copy() {
    // What the field shows now, as the user may have edited it.
    const Text text = linkField_ ? linkField_->text() : vanityLink_;
    // Without a current clipboard the click has no effect and raises no error.
    if (Clipboard* clipboard = Clipboard::current()) clipboard->setText(text);
}

void LinkToChangedUserContentDialog::post() {
    // The dialog closes right after the start and does not look at the outcome of the post.
    // Without a strategy it just closes.
    if (postStrategy_) postStrategy_->startPosting();
    close();
}

void LinkToChangedUserContentDialog::close() {
    // Does no cleanup itself, so that a button takes the same path as a close event from outside
    // and other listeners of "close" hear of it too.
    dispatchEvent(std::make_shared<Event>(Text(CLOSE)));
}

void LinkToChangedUserContentDialog::closed() {
    // A further close event that arrives while the steps below are running ends here; otherwise
    // the activity could be posted twice. The flag is lowered at the end, so a later close runs
    // the steps again.
    if (closing_) return;
    closing_ = true;
    postPartnerActivity();
    // shared_from_this requires that a shared_ptr owns the dialog. Without a screen only the
    // removal is skipped.
    if (auto screen = kit::screen())
        screen->removeModalDialog(std::static_pointer_cast<UIComponent>(shared_from_this()));
    if (publishTarget_ == "room") reenterRoom();
    // Comes after the removal because picture_ still has this bitmap as its source.
    freeSnapshot();
    closing_ = false;
}

void LinkToChangedUserContentDialog::postPartnerActivity() {
    Text title, body;
    if (publishTarget_ == "room") {
        title = texts::toolbar::dorvasActivityRoomTitle();
        body = texts::toolbar::dorvasActivityRoom();
    } else if (publishTarget_ == "avatar") {
        title = texts::toolbar::dorvasActivityAvatarTitle();
        body = texts::toolbar::dorvasActivityAvatar();
    } else {
        // Other targets, such as "roomView", have no activity text and leave before the host is
        // asked for anything.
        return;
    }
    try {
        auto locales = host_ ? host_->locales() : std::nullopt;
        if (!locales) throw Error(Text("no resource manager"));
        const Text affiliate = locales->affiliate();
        // Searching backwards from position 0 tests for a prefix: "dorvas-x" passes, "x-dorvas"
        // does not. This check stands before the one for the callback, so other affiliates leave
        // quietly and log no warning about a missing callback.
        if (affiliate.isNull() || affiliate.view().rfind("dorvas", 0) != 0) return;
        if (!partnerActivityPost_) throw Error(Text("no one to post it"));
        partnerActivityPost_(title, body);
    } catch (const std::exception& e) {
        // The dialog closes all the same; only the partner's activity is missing.
        logger().warn("the partner activity was not posted: {0}", {Value(Text(e.what()))});
    }
}

void LinkToChangedUserContentDialog::reenterRoom() {
    auto user = host_ ? host_->ownUser() : nullptr;
    const Text room = user ? user->currentRoom() : Text();
    auto world = host_ ? host_->world() : std::nullopt;
    // Without a user, a current room or a world there is nothing to enter again, and closing goes
    // on.
    if (room.isNull() || !world) return;
    // Left and entered again although it is the current room; its own controller sends the leave.
    world->requestRoomChange(room, true, true, false, true);
}

void LinkToChangedUserContentDialog::freeSnapshot() {
    // The provider decides whether the pixels end with the dialog; if it says no, the bitmap is
    // left untouched for its other users.
    if (!provider_ || !provider_->disposeBitmapOnExit()) return;
    // The provider hands over a general value that serves as an image source, so it need not be a
    // bitmap with pixel data; both are checked before the disposal.
    auto* bitmap = provider_->bitmap().asPtr<platform::Bitmap>();
    if (bitmap && bitmap->bitmapData()) bitmap->bitmapData()->dispose();
}

}  // namespace kalvo
