/*
 * Checks the small boxes shown with a contest style: the vote count, the try-on button with its
 * owner link, and the little profile picture. Entries and votes go in through setters. Owner names
 * come through a real profile cache whose service only records requests, so a test decides when
 * and in which order answers arrive. A request has to be recorded before it can be answered, which
 * is why layout passes and a few frames come before each answer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/features/FeatureHost.h"
#include "core/or/ObjectRefImpl.h"
#include "core/profile/ProfileHost.h"
#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "module/avatarContest/events/AvatarContestEvents.h"
#include "module/avatarContest/view/AvatarStyleBoxes.h"
#include "module/avatarContest/view/SmallProfilePreview.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/client/ProfileServiceRpc.h"
#include "support/client/RecordingRPCManager.h"
#include "support/ui/Named.h"
#include "support/ui/UITestStage.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/LinkLabel.h"
#include "uikit/view/images/ProfileImage.h"

namespace kalvo {
namespace {

// Answers each lookup with a default Text, so the facade runs without any launch settings.
class NoParameters : public ILaunchParameters {
public:
    Text parameter(std::string_view) const override { return Text(); }
};

// Acts as mediator and recorder at once: it registers under the bus's name, declares the profile
// controller interface as its interest, and inherits the recording of calls to it.
class Bus : public ControllerMediator, public Recording<IProfile2Controller> {
public:
    Text getMediatorName() const override { return Text("WorldBus"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IProfile2Controller::desc};
    }
    void initialize() override {}
    void dispose() override {}
};

// The count is a double, which allows a fraction such as 4.6 to be tested.
std::shared_ptr<Votes> votes(double positive) {
    auto v = std::make_shared<Votes>();
    v->setPositive(positive);
    return v;
}

// The last digit of the owner goes into the reference, so 1002 gives a path ending in
// 002/AvatarConfig. Owners that share a last digit would share the path, so use ids that differ
// there.
std::shared_ptr<AvatarContestEntry> entry(int32_t owner) {
    auto e = std::make_shared<AvatarContestEntry>();
    e->setProfileId(owner);
    e->setAvatarConfigRef(std::make_shared<ObjectRefImpl>(
        Text("object:/User/000/001/00" + std::to_string(owner % 10) + "/AvatarConfig")));
    return e;
}

// The boxes on a stage over the profile cache, whose profile service only records; the world bus
// records what it is asked.
class AvatarStyleBoxesTest : public ::testing::Test {
protected:
    // The type bridges are registered before the profile host is created, and the host exists
    // before it is handed to its context.
    AvatarStyleBoxesTest() {
        registerClientTypeBridges(TypeBridges::of(ui.runtime()));
        host = ProfileHost::create(std::make_shared<testing::ProfileServiceRpc>(recorder), ui.stagePtr());
        facade->createContext(contexts::ProfileManager, Text(), {}, {host});
        facade->createContext(contexts::WorldBus, Text(), {}, {bus});
    }
    // Answers the n-th profile request with users of those ids and names.
    void answer(std::size_t n, std::vector<std::pair<uint32_t, const char*>> users) {
        // Counts profile requests only, as the operation is compared before the counter moves. For
        // n = 1 the first match compares 0 with 1 and is skipped, and the second compares 1 with 1
        // and is answered.
        std::size_t seen = 0;
        for (const auto& call : recorder->calls) {
            if (call.operation != "getBaseProfileInfos" || seen++ != n) continue;
            ValueList items;
            for (const auto& [id, name] : users) {
                auto r = std::make_shared<BaseProfileInfo>();
                r->setProfileId(id);
                r->setName(Text(name));
                r->setPictureVersion(std::nan(""));
                items.push_back(Value(std::static_pointer_cast<Object>(r)));
            }
            call.responder->result(Value(makeArray(items)));
            return;
        }
        // FAIL() returns from this helper only. The test is marked as failed, but its body runs
        // on.
        FAIL() << "no request " << n;
    }
    // A click in the middle of a part.
    void click(const std::shared_ptr<platform::UIComponent>& part) {
        // Goes through the stage at the part's centre, so the part must be laid out first and
        // whatever lies on top of it would get the click.
        const auto at = part->localToGlobal({part->width() / 2, part->height() / 2});
        ui.click(at.x, at.y);
    }

    testing::UITestStage ui{400, 300};
    std::shared_ptr<testing::RecordingRPCManager> recorder = std::make_shared<testing::RecordingRPCManager>();
    // Declared before the facade, so it is built earlier and destroyed later.
    std::unique_ptr<ProxyRepository> repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
    std::unique_ptr<KalvoFacade> facade = std::make_unique<KalvoFacade>(std::make_shared<NoParameters>(), Value(), 0);
    std::shared_ptr<ProfileHost> host;
    std::shared_ptr<Bus> bus = std::make_shared<Bus>();
};

TEST_F(AvatarStyleBoxesTest, TheVoteResultShowsTheWholePositiveCountOfItsRecord) {
    auto box = ui.add(std::make_shared<AvatarStyleVoteResultBox>());
    ui.validate();
    EXPECT_EQ(testing::named<platform::Label>(*box, "positiveVotes")->text().str(), "");
    EXPECT_EQ(box->width(), AvatarStyleVoteResultBox::WIDTH);
    EXPECT_EQ(box->height(), AvatarStyleVoteResultBox::HEIGHT);
    struct Case {
        double positive;
        const char* shown;
    };
    // A fraction is rounded and not cut off, so 4.6 shows as 5. Zero votes show as "0", while a
    // missing record shows nothing.
    for (const Case& c : {Case{37, "37"}, Case{0, "0"}, Case{12, "12"}, Case{4.6, "5"}}) {
        box->setVotes(votes(c.positive));
        ui.validate();
        EXPECT_EQ(testing::named<platform::Label>(*box, "positiveVotes")->text().str(), c.shown);
    }
    box->setVotes(nullptr);
    ui.validate();
    EXPECT_EQ(testing::named<platform::Label>(*box, "positiveVotes")->text().str(), "");
}

// All listeners sit on the figure, the box's parent. The purchase and the profile request must
// therefore bubble up to it, while the mouse clicks that cause them must stop inside the box.
TEST_F(AvatarStyleBoxesTest, TryOnRaisesOneDirectPurchaseAndNoClickReachesTheFigureBeneath) {
    auto figure = ui.add(std::make_shared<platform::UIComponent>());
    auto box = std::make_shared<AvatarStyleTryOnBox>();
    figure->addChild(box);
    int figureClicks = 0;
    std::vector<std::shared_ptr<AvatarContestDirectPurchaseEvent>> raised;
    auto clicks =
        figure->addEventListener(Text(platform::MouseEvent::CLICK), [&](platform::Event&) { ++figureClicks; });
    auto purchases =
        figure->addEventListener(Text(AvatarContestDirectPurchaseEvent::DO_DIRECT_PURCHASE), [&](platform::Event& e) {
            raised.push_back(std::static_pointer_cast<AvatarContestDirectPurchaseEvent>(e.clone()));
        });
    // The profile link asks the contest's mediator, above the box, to open the owner's profile.
    std::vector<int32_t> opened;
    auto profiles = figure->addEventListener(Text("openProfile"), [&](platform::Event& e) {
        opened.push_back(platform::toInt32(static_cast<KalvoVMDataEvent&>(e).data));
    });
    ui.validate();
    EXPECT_EQ(testing::named<uikit::Button>(*box, "tryOnButton")->label().str(), "Try on outfit");
    // Without an entry nothing is raised and nobody is shown.
    click(testing::named<uikit::Button>(*box, "tryOnButton"));
    click(testing::named<uikit::LinkLabel>(*box, "userProfileLink"));
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(opened.empty());

    auto bobba = entry(1002);
    box->setStyle(bobba);
    ui.validate();
    // The name request goes out only as frames run; without them there would be no request 0 to
    // answer.
    ui.runFrames(2);
    answer(0, {{1002, "Bobba"}});
    ui.validate();
    EXPECT_EQ(testing::named<uikit::LinkLabel>(*box, "userProfileLink")->text().str(), "Bobba");
    click(testing::named<uikit::Button>(*box, "tryOnButton"));
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0]->style, bobba->avatarConfigRef());
    EXPECT_EQ(raised[0]->profileId, 1002);
    EXPECT_TRUE(raised[0]->bubbles());
    click(testing::named<uikit::LinkLabel>(*box, "userProfileLink"));
    EXPECT_EQ(opened, std::vector<int32_t>{1002});
    EXPECT_EQ(figureClicks, 0);
}

TEST_F(AvatarStyleBoxesTest, TheOwnersNameArrivesLateAndTheNewerEntryWins) {
    auto box = ui.add(std::make_shared<AvatarStyleTryOnBox>());
    box->setStyle(entry(1002));
    ui.validate();
    EXPECT_EQ(testing::named<uikit::LinkLabel>(*box, "userProfileLink")->text().str(), "");
    // No frame has run since the first entry. Request 0 is then answered with both owners, and the
    // label must pick the name by the current entry's id, not by position in the answer.
    box->setStyle(entry(1003));
    ui.validate();
    ui.runFrames(2);
    answer(0, {{1002, "Bobba"}, {1003, "Cyra"}});
    ui.validate();
    EXPECT_EQ(testing::named<uikit::LinkLabel>(*box, "userProfileLink")->text().str(), "Cyra");
    // Setting the same entry again changes nothing.
    box->setStyle(box->style());
    ui.validate();
    EXPECT_EQ(testing::named<uikit::LinkLabel>(*box, "userProfileLink")->text().str(), "Cyra");
}

TEST_F(AvatarStyleBoxesTest, TheReducedInterfaceEnlargesTheButtonInABoxOfTheSameSize) {
    for (bool lessIsMore : {false, true}) {
        SCOPED_TRACE(lessIsMore);
        // The flag outlives a single box, so each round sets it explicitly and only then builds a
        // new box.
        if (lessIsMore)
            features::enable(features::lessIsMoreUI);
        else
            features::disable(features::lessIsMoreUI);
        auto box = ui.add(std::make_shared<AvatarStyleTryOnBox>());
        ui.validate();
        const double scale = lessIsMore ? AvatarStyleTryOnBox::LESS_IS_MORE_SCALE : 1.0;
        EXPECT_DOUBLE_EQ(testing::named<uikit::Button>(*box, "tryOnButton")->scaleX(), scale);
        EXPECT_DOUBLE_EQ(testing::named<uikit::Button>(*box, "tryOnButton")->scaleY(), scale);
        EXPECT_EQ(box->width(), AvatarStyleTryOnBox::WIDTH);
        EXPECT_EQ(box->height(), AvatarStyleTryOnBox::HEIGHT);
        // The button keeps its y at either scale, so it grows from the same top edge while the box
        // keeps its size.
        EXPECT_EQ(testing::named<uikit::Button>(*box, "tryOnButton")->y(), 25);
        ui.stage().removeChild(box);
    }
}

TEST_F(AvatarStyleBoxesTest, TheSmallProfilePictureShowsTheLaterOfTwoIdsWhateverTheAnswersOrder) {
    auto preview = ui.add(std::make_shared<SmallProfilePreview>());
    preview->setProfileId(1002);
    ui.validate();
    ui.runFrames(2);
    // Frames ran after the first id, so each id has a request of its own. Request 1 is answered
    // first, and the late answer for 1002 must not replace Cyra.
    preview->setProfileId(1003);
    ui.validate();
    ui.runFrames(2);
    answer(1, {{1003, "Cyra"}});
    answer(0, {{1002, "Bobba"}});
    ui.validate();
    // Stops the test here if there is no profile, as the next line dereferences it.
    ASSERT_TRUE(preview->picture()->profileInfo());
    EXPECT_EQ(preview->picture()->profileInfo()->name().str(), "Cyra");
    EXPECT_EQ(preview->width(), SmallProfilePreview::SIZE);
    EXPECT_EQ(preview->picture()->x(), 1);
    EXPECT_EQ(preview->picture()->width(), SmallProfilePreview::PICTURE_SIZE);
}

}  // namespace
}  // namespace kalvo
