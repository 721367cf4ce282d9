// The Facebook post dialog: it shows its texts and picture; its button posts the provider's texts
// to the own feed, tracks the provider's click and closes the dialog; the close button only closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "domain/profile/UserTask.gen.h"
#include "platform/display/MouseEvent.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/client/RecordingMember.h"
#include "support/ui/ContextsKitHost.h"
#include "support/ui/UITestStage.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/controller/ShareDialogHost.h"
#include "uikit/view/windows/FacebookPostDialog.h"

namespace kalvo {
namespace {

using testing::RecordingMember;
using testing::UITestStage;

// Answers every name with an empty text, so the facade is built without any launch settings.
class NoParameters : public ILaunchParameters {
public:
    Text parameter(std::string_view) const override { return Text(); }
};

class FacebookPostDialogTest : public ::testing::Test {
protected:
    // Each context gets one recording member in place of a working one, and all three write to the
    // same call log. A test can therefore look up a call by its method name without asking which
    // interface took it, and nothing is really posted or tracked.
    FacebookPostDialogTest() {
        registerClientTypeBridges(TypeBridges::of(ui.runtime()));
        kitHost = testing::ContextsKitHost::install();
        facade->createContext(contexts::GuiManager, Text(), {},
                              {std::make_shared<RecordingMember<IGuiManager>>("GuiManager", calls)});
        facade->createContext(contexts::Analytics, Text(), {},
                              {std::make_shared<RecordingMember<IAnalytics>>("Analytics", calls)});
        facade->createContext(contexts::FacebookController, Text(), {},
                              {std::make_shared<RecordingMember<IFacebookController>>("FacebookController", calls)});
        // Message and caption are left empty on purpose. In the recorded call they show up as
        // doubled spaces, which proves that an empty text still keeps its place among the
        // arguments.
        provider->setFacebookMessage(Text(""));
        provider->setFacebookName(Text("name"));
        provider->setFacebookCaption(Text(""));
        provider->setFacebookDescription(Text("description"));
        provider->setFacebookImageUrl(Text("https://s3.kalvo.test/User/000/001/001/Pets/1/thumb/preview_150.png"));
        provider->setFacebookActionLink(Text("link"));
        provider->setFacebookQueryString(Text("partnerId=~1001&CampaignID=PET_FB"));
        provider->setTrackingCode(Text("/JS/FBPost/PetRender/"));
        provider->setAnalyticsTrackGenlogAction(TrackUserActionType::VIRAL_HOOK_CLICK);
        // The object and the funnel meta carry the same text, hence the search for "petRender
        // petRender" in the tracking test.
        provider->setAnalyticsTrackGenlogObject(Text("petRender"));
        provider->setAnalyticsTrackGenlogFunnelMeta(Text("petRender"));
    }
    // Sets up the dialog completely before it goes on the stage, then validates, so a test gets it
    // laid out and with its provider in place. The title, description and button text are the
    // dialog's own; only the picture address is taken from the provider.
    FacebookPostDialogPtr show() {
        auto dialog = std::make_shared<FacebookPostDialog>(clientShareDialogHost());
        dialog->setTitleLabelText(Text("Rex looks great"));
        dialog->setDescriptionLabelText(Text("Tell your friends about Rex"));
        dialog->setImageSource(Value(provider->facebookImageUrl()));
        dialog->setFacebookButtonText(Text("Post"));
        dialog->setFacebookPostResourceProvider(provider);
        ui.add(dialog);
        ui.validate();
        return dialog;
    }

    // Members are built in the order written here and before the constructor body runs, so the
    // body may use the call log and the provider although they come last. Destruction runs the
    // other way, which leaves the stage until the end.
    UITestStage ui{500, 400};
    std::shared_ptr<testing::ContextsKitHost> kitHost;
    // Stands before the facade so that it exists when the facade is built and is destroyed only
    // after it.
    std::unique_ptr<ProxyRepository> repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
    std::unique_ptr<KalvoFacade> facade = std::make_unique<KalvoFacade>(std::make_shared<NoParameters>(), Value(), 0);
    std::shared_ptr<CallLog> calls = std::make_shared<CallLog>();
    std::shared_ptr<PostToSocialNetworkResourceProvider> provider =
        std::make_shared<PostToSocialNetworkResourceProvider>();
};

TEST_F(FacebookPostDialogTest, TheButtonPostsTheProvidersTextsTracksTheClickAndCloses) {
    auto dialog = show();
    EXPECT_EQ(dialog->titleLabel()->text(), "Rex looks great");
    EXPECT_EQ(dialog->descriptionLabel()->text(), "Tell your friends about Rex");
    EXPECT_EQ(dialog->facebookButton()->label(), "Post");
    // The picture has to hold the very address the provider gives, compared as a Value without
    // conversion.
    EXPECT_TRUE(strictEquals(dialog->picture()->source(), Value(provider->facebookImageUrl())));
    // The click goes straight to the button as an event, so neither the pointer position nor the
    // layout plays a part here.
    dialog->facebookButton()->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    // Comparing the whole list also proves that there was exactly one post. The doubled spaces
    // around "name" are the empty message and the empty caption.
    EXPECT_EQ(calls->of("postToOwnFeed"),
              std::vector<std::string>{"postToOwnFeed  name  description "
                                       "https://s3.kalvo.test/User/000/001/001/Pets/1/thumb/preview_150.png link "
                                       "partnerId=~1001&CampaignID=PET_FB /JS/FBPost/PetRender/"});
    EXPECT_EQ(calls->count("trackGenlog"), 1u);
    // Only the object and the funnel meta are looked for; the other arguments of the record are
    // left open, and the record is printed if the search fails.
    EXPECT_NE(calls->of("trackGenlog").front().find("petRender petRender"), std::string::npos)
        << calls->of("trackGenlog").front();
    // The dialog closes by asking the GUI manager to remove it, so the close is seen as one
    // recorded call.
    EXPECT_EQ(calls->count("removeModalDialog"), 1u);
}

TEST_F(FacebookPostDialogTest, ClosingPostsNothing) {
    auto dialog = show();
    // Closes without touching the post button: the removal is the same as after a post, but
    // neither the feed nor the tracking may be called.
    dialog->close();
    EXPECT_EQ(calls->count("removeModalDialog"), 1u);
    EXPECT_EQ(calls->count("postToOwnFeed"), 0u);
    EXPECT_EQ(calls->count("trackGenlog"), 0u);
}

}  // namespace
}  // namespace kalvo
