/*
 * Checks single items of the list of past contests: which logo they end up with, when the winner's
 * name appears, and what clicks on their parts ask for. The fixture puts a profile cache over a
 * recording service into the facade, so the name stays open until a test answers the recorded
 * call. Logos come from a local file server, with one good and one failing address. Log lines are
 * collected as well, because a failed load shows itself there and by the picture that remains.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/TypeBridge.h"
#include "core/profile/ProfileHost.h"
#include "domain/Shared.gen.h"
#include "domain/content/References.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "module/avatarContest/events/AvatarContestEvents.h"
#include "module/avatarContest/model/ExtendedAvatarContestInfo.h"
#include "module/avatarContest/view/PastContestsItemRenderer.h"
#include "module/avatarContest/view/SmallProfilePreview.h"
#include "platform/log/Log.h"
#include "platform/ui/controls/Image.h"
#include "platform/value/Coerce.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/PictureBytes.h"
#include "support/client/ProfileServiceRpc.h"
#include "support/client/RecordingRPCManager.h"
#include "support/ui/Named.h"
#include "support/ui/UITestStage.h"
#include "support/world/FileServer.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/view/controls/LinkLabel.h"

namespace kalvo {
namespace {

// Answers every name with a default Text, which is enough to construct the facade.
class NoParameters : public ILaunchParameters {
public:
    Text parameter(std::string_view) const override { return Text(); }
};

// Keeps the message of each log event, so that a test can search them for a load error.
class DebugLines : public LogTarget {
public:
    std::vector<std::string> lines;
    void logEvent(const platform::LogEntry& e) override { lines.push_back(e.message.str()); }
};

// Past contest items on a stage over the profile cache (its service only records) and a file
// server with one logo.
class PastContestsItemRendererTest : public ::testing::Test {
protected:
    PastContestsItemRendererTest() {
        // A real image of 17 by 6 pixels, so the vector holds 102 equal ones. It has to be
        // decodable, as the item reports the logo as loaded only for the good address.
        const auto png = testing::makePng(17, 6, std::vector<uint32_t>(17 * 6, 0xFFC03030));
        server.addFile("/logo.png", std::string(png.begin(), png.end()), "image/png");
        server.failWith("/broken.png", 404);
        server.start();
        registerClientTypeBridges(TypeBridges::of(ui.runtime()));
        host = ProfileHost::create(std::make_shared<testing::ProfileServiceRpc>(recorder), ui.stagePtr());
        facade->createContext(contexts::ProfileManager, Text(), {}, {host});
        // The level is lowered to debug so that such lines reach the target as well.
        log->setLevel(LogEventLevel::DEBUG);
        Log::instance().addTarget(log);
    }
    // The log is one instance for the whole process, so the target is taken out again and does not
    // collect the lines of later tests.
    ~PastContestsItemRendererTest() override { Log::instance().removeTarget(*log); }

    // A result won by 1002 with a logo at that address; "" a reference without one, null none.
    static std::shared_ptr<ExtendedPastContestResult> result(int32_t id, const char* logo) {
        auto r = std::make_shared<PastContestResult>();
        r->setContestId(id);
        r->setContestWinner(1002);
        if (logo) {
            auto ref = std::make_shared<ResourceRef>();
            if (*logo) ref->setPublicUrl(Text(logo));
            r->setContestLogo(ref);
        }
        return std::make_shared<ExtendedPastContestResult>(r);
    }
    // The item is on the stage before it gets its result and is validated after it. It stays there
    // until the caller removes it.
    std::shared_ptr<PastContestsItemRenderer> item(std::shared_ptr<ExtendedPastContestResult> r) {
        auto i = ui.add(std::make_shared<PastContestsItemRenderer>());
        i->setPastContestResult(std::move(r));
        ui.validate();
        return i;
    }

    testing::FileServer server;
    testing::UITestStage ui{400, 300};
    std::shared_ptr<testing::RecordingRPCManager> recorder = std::make_shared<testing::RecordingRPCManager>();
    std::unique_ptr<ProxyRepository> repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
    std::unique_ptr<KalvoFacade> facade = std::make_unique<KalvoFacade>(std::make_shared<NoParameters>(), Value(), 0);
    std::shared_ptr<ProfileHost> host;
    std::shared_ptr<DebugLines> log = std::make_shared<DebugLines>();
};

TEST_F(PastContestsItemRendererTest, TheLogoByItsReference) {
    // The table below keeps plain pointers into these strings, so they need names and must live as
    // long as the table.
    const std::string logo = server.url("/logo.png"), broken = server.url("/broken.png");
    struct Case {
        const char* name;
        const char* address;
        const char* shown;
    };
    const Case cases[] = {
        {"a public address", logo.c_str(), "loaded"},
        {"a reference without an address", "", PastContestsItemRenderer::DEFAULT_LOGO},
        {"no reference", nullptr, PastContestsItemRenderer::PRELOADER},
        {"an address that fails", broken.c_str(), PastContestsItemRenderer::PRELOADER},
        {"no web address", "file:///etc/passwd", PastContestsItemRenderer::DEFAULT_LOGO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lines of the case before would end the wait too early and would be counted as a failure
        // of this one.
        log->lines.clear();
        auto i = item(result(1, c.address));
        // Without a loader there is nothing to wait for. Otherwise the wait ends with the loaded
        // logo or with the first log line, so a failing address does not use up the whole limit.
        if (i->logoLoader())
            ui.loop().runUntil([&] { return i->logoShown() == "loaded" || !log->lines.empty(); }, 3000);
        ui.runFrames(2);
        EXPECT_EQ(i->logoShown().str(), c.shown);
        // Compares pointers, not texts; this works because the table took its pointer from the
        // same string.
        const bool failed = c.address == broken.c_str();
        bool traced = false;
        for (const auto& line : log->lines) traced = traced || line.find("ioerror") != std::string::npos;
        // Only the address answered with 404 leaves an error line. The missing addresses and the
        // one that is no web address do not.
        EXPECT_EQ(traced, failed);
        ui.stage().removeChild(i);
    }
}

TEST_F(PastContestsItemRendererTest, TheWinnersNameArrivesLateAndClicksRaiseTheirRequests) {
    auto past = result(7, "");
    auto i = item(past);
    EXPECT_EQ(testing::named<SmallProfilePreview>(*i, "smallProfilePreview")->profileId(), 1002);
    // Empty, because the recorder holds the profile request and has not answered it.
    EXPECT_EQ(testing::named<uikit::LinkLabel>(*i, "winnerName")->text().str(), "");
    ui.runFrames(2);
    for (const auto& call : recorder->calls) {
        // Other recorded calls are passed over, and the loop stops after answering the first that
        // fits. Were there none, the name would stay empty and the check below would fail.
        if (call.operation != "getBaseProfileInfos") continue;
        auto r = std::make_shared<BaseProfileInfo>();
        r->setProfileId(1002);
        r->setName(Text("Bobba"));
        r->setPictureVersion(std::nan(""));
        // The answer is a list, here with the one profile of the winner.
        call.responder->result(Value(makeArray({Value(std::static_pointer_cast<Object>(r))})));
        break;
    }
    ui.validate();
    EXPECT_EQ(testing::named<uikit::LinkLabel>(*i, "winnerName")->text().str(), "Bobba");
    // The name begins to the right of the picture and ends exactly at the item's right edge.
    EXPECT_GE(testing::named<uikit::LinkLabel>(*i, "winnerName")->x(),
              testing::named<SmallProfilePreview>(*i, "smallProfilePreview")->width());
    EXPECT_EQ(testing::named<uikit::LinkLabel>(*i, "winnerName")->x() +
                  testing::named<uikit::LinkLabel>(*i, "winnerName")->width(),
              PastContestsItemRenderer::WIDTH);

    std::shared_ptr<ExtendedPastContestResult> shown;
    std::vector<int32_t> profiles;
    // Both listeners sit on the stage, so the requests have to bubble all the way up from the
    // item.
    auto s1 = ui.stage().addEventListener(
        Text(AvatarContestShowWinnersOfContestEvent::SHOW_WINNERS_OF_CONTEST),
        [&](platform::Event& e) { shown = dynamic_cast<AvatarContestShowWinnersOfContestEvent&>(e).selectedContest; });
    auto s2 = ui.stage().addEventListener(Text("openProfile"), [&](platform::Event& e) {
        profiles.push_back(platform::toInt32(dynamic_cast<KalvoVMDataEvent&>(e).data));
    });
    auto clickOn = [&](auto part) {
        // Clicks close to the left edge, at 8, or at half the width of a narrower part: 5 for one
        // that is 10 wide. The name's label reaches to the item's edge, so its middle could lie
        // beyond a short name.
        const auto at = part->localToGlobal({std::min(8.0, part->width() / 2), part->height() / 2});
        ui.click(at.x, at.y);
    };
    clickOn(testing::named<platform::Image>(*i, "contestLogo"));
    clickOn(testing::named<SmallProfilePreview>(*i, "smallProfilePreview"));
    clickOn(testing::named<uikit::LinkLabel>(*i, "winnerName"));
    // The event carries the same result object the item was given.
    EXPECT_EQ(shown, past);
    // Picture and name each open the winner's profile, which makes two entries; the click on the
    // logo adds none.
    EXPECT_EQ(profiles, (std::vector<int32_t>{1002, 1002}));
}

}  // namespace
}  // namespace kalvo
