/*
 * Drives a profile window through its warnings, blocking, reporting and background upload, and
 * checks what reaches the screen and the server. The window tests preset cached profiles and the
 * viewer's age, rights or blacklist, open a window through the fixture, then dispatch the events
 * that a dialog or the view would raise. Results are read from the shared call log, the recorded
 * remote calls and the window's current modal dialog. A recorded call stays unanswered until the
 * test uses its responder, so the state between request and answer can be checked too. The mail
 * and JPEG builders are static and are tested without a window.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "domain/Shared.gen.h"
#include "module/profile2/ProfileWindowFixture.h"
#include "module/profile2/view/ProfileDialogs.h"
#include "platform/media/ImageDecoder.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ByteArray.h"
#include "support/PictureBytes.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo::profile2test {
namespace {

using Names = std::vector<std::string>;

class ProfileSafetyTest : public ProfileWindowTest {
protected:
    // The base constructor has already run, so the client and its log exist here. The error
    // manager writes into that same log, which turns an error shown to the user into a
    // "showErrorText" entry. The text registered here is the one expected for a NotBlacklistable
    // refusal.
    ProfileSafetyTest() {
        client
            .context(contexts::ErrorManager,
                     std::make_shared<testing::RecordingMember<IErrorManager>>("ErrorManager", log))
            .texts("prfile", {{"blacklistQuestion2", "This user cannot be blocked."}});
    }
    // Gives null when no modal dialog is open and also when the current one has another type, so a
    // null result does not tell these two apart. Code that goes on to use the dialog relies on it
    // being the expected type.
    template <class Dialog>
    static std::shared_ptr<Dialog> current(const Profile2Mediator& window) {
        return std::dynamic_pointer_cast<Dialog>(window.currentModalDialog());
    }
    // Takes the items by value and moves them into the collection. They are held as Object so that
    // one list can mix private lines, public lines and placeholders.
    static std::shared_ptr<ArrayCollection> list(std::vector<std::shared_ptr<Object>> items) {
        auto out = std::make_shared<ArrayCollection>();
        for (auto& item : items) out->addItem(Value(std::move(item)));
        return out;
    }
    static std::shared_ptr<Object> privateLine(const char* sender, const char* text) {
        auto line = std::make_shared<PrivateChatMessage>();
        line->setSender(Text(sender));
        line->setMessage(Text(text));
        return line;
    }
    // The fields are set by name through the generic setter, unlike the typed setters of the
    // private line. The two kinds of line stay distinct types, which the report's extracts depend
    // on.
    static std::shared_ptr<Object> publicLine(const std::string& sender, const std::string& text) {
        auto line = std::make_shared<PublicChatMessage>();
        line->set(Text("sender"), Value(Text(sender)));
        line->set(Text("message"), Value(Text(text)));
        return line;
    }
};

// The warning depends on which side of 18 the two ages fall. Viewer 30 with profile 16 gives
// "plus", 16 with 30 gives "minus", while 30 with 18 and 15 with 17 stay on one side and give
// none. A viewer with the KICK right gets none either, even at 30 with 16.
TEST_F(ProfileSafetyTest, AnAdultAndAMinorAreWarnedUntilTheWarningIsAccepted) {
    struct Case {
        int32_t id;
        uint32_t viewerAge, profileAge;
        std::set<std::string> rights;
        const char* direction;
    };
    // Each row has an id of its own because the set of cleared ids is static and outlives a
    // window. A reused id could be cleared by an earlier row and then hide a warning that is
    // expected.
    const Case cases[] = {
        {2001, 30, 16, {}, "plus"}, {2002, 16, 30, {}, "minus"},  {2003, 30, 18, {}, ""},
        {2004, 15, 17, {}, ""},     {2005, 30, 16, {"KICK"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        viewer->own->setAge(c.viewerAge);
        viewer->privileges = c.rights;
        presetProfile(c.id, "Kid", c.profileAge);
        auto window = open(c.id);
        auto warning = current<AgeWarningDialog>(*window);
        EXPECT_EQ(warning ? warning->direction.str() : "", c.direction);
        // Without a warning the id is cleared at once, except for a kicker, who is never asked.
        EXPECT_EQ(Profile2Mediator::noCheckUsers().contains(c.id), !warning && c.rights.empty());
        client.facade().deleteContext(windowName(c.id));
    }
    // The last row left the viewer with KICK, which suppresses the warning. Without this reset the
    // dialog looked up below would be null and the dispatch would go through a null pointer.
    viewer->privileges = {};
    viewer->own->setAge(30);
    // Profile 2001 was warned about in the loop, but its window was closed without an answer, so
    // its id is not cleared and the warning has to come again.
    auto window = open(2001);
    current<AgeWarningDialog>(*window)->dispatchEvent(std::make_shared<Event>(Text(AgeWarningDialog::ACCEPT)));
    EXPECT_FALSE(window->currentModalDialog());
    client.facade().deleteContext(windowName(2001));
    // Opened anew after the acceptance, the same profile shows no warning: the answer is
    // remembered by id and not by window.
    EXPECT_FALSE(current<AgeWarningDialog>(*open(2001)));
    // Declining closes the window.
    viewer->own->setAge(16);
    // The viewer must be 16 again, since two adults get no warning. Id 2002 was never accepted in
    // the loop, so its dialog is there to be declined.
    current<AgeWarningDialog>(*open(2002))->dispatchEvent(std::make_shared<Event>(Text(AgeWarningDialog::DECLINE)));
    EXPECT_FALSE(client.facade().contextExists(windowName(2002)));
}

// Both turns open a nameless profile. They differ in whether the viewer's friendship list holds
// its id, and that alone decides between a plain dialog whose button closes the window and a
// dialog with two choices.
TEST_F(ProfileSafetyTest, ADeletedUsersProfileOffersToEndAFriendship) {
    for (bool friends : {false, true}) {
        SCOPED_TRACE(friends);
        const int32_t id = friends ? 3002 : 3001;
        viewer->own->setFriendshipOfferProfileIds(
            std::make_shared<ArrayCollection>(friends ? ValueList{Value(id)} : ValueList{}));
        presetProfile(id, "", 30);  // a nameless profile is a deleted user
        // Drops what earlier turns logged, so that the first entry read below belongs to this
        // window.
        log->clear();
        auto window = open(id);
        // The warning goes on screen at the view's next update.
        EXPECT_TRUE(log->of("addWindowLocalModalDialog").empty());
        // One frame is enough for the deferred warning to reach the window's modal layer. Before
        // it the log must hold no such entry.
        client.loop().runFrames(1);
        EXPECT_EQ(
            log->of("addWindowLocalModalDialog").front(),
            "addWindowLocalModalDialog [object platform::IFlexDisplayObject] [object platform::IFlexDisplayObject] "
            "blackBackground");
        if (!friends) {
            auto dialog = current<StandardDialog>(*window);
            ASSERT_TRUE(dialog);
            dialog->dispatchEvent(std::make_shared<Event>(Text(StandardDialog::DIALOG_BUTTON_CLICKED)));
            EXPECT_FALSE(client.facade().contextExists(windowName(id)));
        } else {
            auto dialog = current<MultipleChoicesDialog>(*window);
            // The buttons are asserted together with the dialog because their count is read
            // through both pointers.
            ASSERT_TRUE(dialog && dialog->buttons());
            EXPECT_EQ(dialog->buttons()->size(), 2u);
        }
    }
}

// A blacklisted minor who blocks an adult viewer: the build opens the blacklisting dialog and the
// age warning, and the blocked-by-user warning comes over them at the view's next update. When
// the user stops blocking, the warning leaves the window, also from beneath a dialog opened over
// it, so nothing stale covers the window once that dialog closes.
TEST_F(ProfileSafetyTest, TheBlockedWarningComesOverTheBuildsDialogsAndLeavesWhenTheBlockEnds) {
    const int32_t id = 4001;
    presetProfile(id, "Kid", 16);
    // This is the cached record that the window works with, cast to the concrete class to reach
    // its setter. Changing it later therefore reaches the open window without a new look-up.
    auto base = std::dynamic_pointer_cast<BaseProfileInfo>(cache->getBaseProfileInfo(id));
    ASSERT_TRUE(base);
    base->setIsBlockingMe(true);
    // Together with the ages 30 and 16 this gives the build two dialogs of its own to open, so the
    // blocked warning has something to come over.
    viewer->own->blacklistedProfileIds()->addItem(Value(id));
    // The field raises "isBlockingMeChanged" itself, as when the server's update arrives.
    auto block = [&](bool on) { base->setIsBlockingMe(on); };
    // Counts removals since the fixture started, so the checks compare against a number taken just
    // before the step and not against a fixed total.
    auto removals = [&] { return log->of("removeWindowLocalModalDialog").size(); };

    auto window = open(id);
    client.loop().runFrames(1);
    ASSERT_TRUE(current<BlockedByUserModalDialog>(*window));
    // The block ends while the warning is the current dialog.
    auto before = removals();
    block(false);
    // After the warning goes no dialog is current: the ones opened by the build do not come back
    // as the current dialog. The log shows exactly one removal for this step.
    EXPECT_FALSE(window->currentModalDialog());
    EXPECT_EQ(removals(), before + 1);

    // Blocked again, and the blacklisting dialog opened over the warning.
    block(true);
    // No frame is run here. With the window already built, the change of the field brings the
    // warning up at once.
    ASSERT_TRUE(current<BlockedByUserModalDialog>(*window));
    window->view()->dispatchEvent(std::make_shared<Event>(Text("changeBlacklistStatus")));
    auto blacklisting = current<BlacklistingModalDialogComponent>(*window);
    ASSERT_TRUE(blacklisting);
    before = removals();
    block(false);
    EXPECT_EQ(removals(), before + 1) << "the warning beneath leaves as well";
    // The pointer comparison shows that the very dialog opened above stays current, and was not
    // closed and opened again when the warning beneath it left.
    EXPECT_EQ(window->currentModalDialog(), blacklisting);
}

// One refusal code has a text of its own and is shown with number 0. Other faults are shown with
// 500 and a text that ends in the fault's string, here "down". The window stays open for all rows,
// so a refusal must also leave it able to open the dialog again.
TEST_F(ProfileSafetyTest, ABlacklistRefusalIsShownByItsKind) {
    struct Case {
        const char* action;
        const char* operation;
        const char* code;
        const char* shown;
    };
    const Case cases[] = {
        {"blacklist", "addToBlackList", "IllegalState.NotBlacklistable",
         "showErrorText 0 This user cannot be blocked."},
        {"blacklist", "addToBlackList", "Server.Error", "showErrorText 500 onAddToBlackListFaultdown"},
        {"unblacklist", "removeFromBlackList", "Server.Error", "showErrorText 500 onremoveFromBlackListFaultdown"},
    };
    auto window = open(kBobId);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + c.code);
        log->clear();
        window->view()->dispatchEvent(std::make_shared<Event>(Text("changeBlacklistStatus")));
        auto dialog = current<BlacklistingModalDialogComponent>(*window);
        ASSERT_TRUE(dialog);
        // False in the third row too: the refused requests before it have not changed the status.
        // The "unblacklist" action is dispatched directly, without the dialog having to offer it.
        EXPECT_FALSE(dialog->blacklisted);
        dialog->dispatchEvent(std::make_shared<KalvoProfileEvent>(Text(c.action)));
        // Asserted and not only expected, because the fault below is handed to the responder of
        // this same last call.
        ASSERT_EQ(client.rpcCalls().calls.back().operation, c.operation);
        EXPECT_EQ(platform::toDisplayText(client.rpcCalls().calls.back().args.at(0)).str(), "1002");
        client.rpcCalls().calls.back().responder->fault(Value(std::make_shared<platform::FaultEvent>(
            std::make_shared<platform::Fault>(Text(c.code), Text("down")), nullptr, nullptr)));
        const auto shown = log->of("showErrorText");
        ASSERT_EQ(shown.size(), 1u);
        // Cuts the trailing null arguments off the entry before comparing. If " null" does not
        // occur, find gives npos and substr keeps the whole entry.
        EXPECT_EQ(shown[0].substr(0, shown[0].find(" null")), c.shown);
    }
    // The pushed blacklist change opens the dialog again, now blacklisted.
    viewer->own->blacklistedProfileIds()->addItem(Value(kBobId));
    // The list is changed first because the event carries nothing but its type. Whoever handles it
    // has to read the new state from the viewer's profile.
    viewer->dispatchEvent(std::make_shared<Event>(Text(UserDataEventTypes::BLACKLISTED_PROFILE_IDS_CHANGED)));
    ASSERT_TRUE(current<BlacklistingModalDialogComponent>(*window));
    EXPECT_TRUE(current<BlacklistingModalDialogComponent>(*window)->blacklisted);
    EXPECT_TRUE(window->view()->componentData.isBlacklisted);
}

TEST_F(ProfileSafetyTest, TheReportMailCarriesTheExtractsByteForByte) {
    UserReportData report;
    // The line break at the end, like the one in Bob's name below, must not reach the subject:
    // "spam\r\n" appears there as "[spam]".
    report.reason = Text("spam\r\n");
    report.message = Text("keeps sending links");
    report.firstName = Text("Ann");
    report.lastName = Text("Smith");
    report.email = Text("ann@example.test");
    report.birthdate = Text("1990-01-02");
    // The members are filled by position: name, id, level and age, as the expected text further
    // down shows.
    const Profile2Mediator::ReportParty bob{Text("Bob\n"), 1002, 7, 30};
    const Profile2Mediator::ReportParty ann{Text("Ann"), 1001, 12, 31};
    // Both lists hold one entry of the wrong kind. The placeholder in the private list and the
    // private line in the public list must be left out without leaving an empty line. The third
    // argument adds " (VIP)" to the subject.
    const auto mail = Profile2Mediator::reportMail(
        bob, ann, true, report,
        list({privateLine("Bob", "buy here"), std::make_shared<ProtoMessage>(), privateLine("Ann", "no")}),
        list({publicLine("Cid", "hello"), privateLine("Bob", "not public")}));
    EXPECT_EQ(mail.subject, "Report of user: Bob by user Ann [spam] (VIP)");
    // The layout is not symmetrical: the rule of dashes follows the private lines but comes before
    // the public ones. A full comparison catches any change of spacing, since the text is matched
    // byte for byte.
    EXPECT_EQ(mail.message,
              "Reported User: Bob(ID: 1002)\nReported User Level: 7\nReported User Age: 30\n"
              "Reporting User: Ann(ID: 1001)\nReporting User Level: 12\nReporting User Age: 31\n"
              "Reporting reason: keeps sending links\nReporting firstname: Ann\nReporting lastname: Smith\n"
              "Reporting email: ann@example.test\nReporting birthday: 1990-01-02\n"
              "\n\nPrivate Chat Extract:\nBob: buy here\nAnn: no\n----------"
              "\n\nPublic Chat Extract:\n----------\nCid: hello\n\n\n\n");

    // Without chat both headings stay; of 150 public lines the 100 newest go, oldest first.
    const auto empty = Profile2Mediator::reportMail(bob, ann, false, report, nullptr, nullptr);
    EXPECT_EQ(empty.subject, "Report of user: Bob by user Ann [spam]");
    EXPECT_NE(empty.message.find("\n\n\nPrivate Chat Extract:\n----------\n\nPublic Chat Extract:\n----------\n\n\n\n"),
              std::string::npos);
    std::vector<std::shared_ptr<Object>> many;
    // The text of each line is its number, so the first and last lines of the extract show which
    // ones were kept: 150 less 100 leaves out 1 to 50, and 51 comes first.
    for (int i = 1; i <= 150; ++i) many.push_back(publicLine("u", std::to_string(i)));
    const auto busy = Profile2Mediator::reportMail(bob, ann, false, report, nullptr, list(many));
    // 32 is the length of the searched text: 20 characters of heading, a line feed, 10 dashes and
    // a line feed. The extract therefore starts at the first chat line.
    const std::string extract = busy.message.substr(busy.message.find("Public Chat Extract:\n----------\n") + 32);
    EXPECT_EQ(extract.substr(0, 6), "u: 51\n");
    EXPECT_EQ(extract.substr(extract.size() - 10), "u: 150\n\n\n\n");
    // Each of these lines holds exactly one colon, after the sender, so the number of colons is
    // the number of lines.
    EXPECT_EQ(std::count(extract.begin(), extract.end(), ':'), 100);
}

TEST_F(ProfileSafetyTest, ASentReportGoesToTheBadProfileMailboxAndOffersTheBlacklist) {
    struct Case {
        const char* vip;
        bool marked;
    };
    // The expected mark tells the two states apart: "HIDDEN" still puts " (VIP)" in the subject,
    // "NONE" does not.
    for (const auto& c : {Case{"HIDDEN", true}, Case{"NONE", false}}) {
        SCOPED_TRACE(c.vip);
        auto own = std::make_shared<BaseProfileInfo>();
        own->setProfileId(kOwnId);
        own->setName(Text("Ann"));
        own->setLevel(12);
        own->setVipStatus(std::make_shared<VipStatus>(Text(c.vip)));
        // Replaces the viewer's cached base data before the window opens, as the name and VIP mark
        // in the mail come from the reporting user's profile.
        cache->updateBaseProfileInfo(own);
        auto window = open(kBobId);
        window->view()->dispatchEvent(std::make_shared<Event>(Text("reportProfile")));
        auto dialog = current<ReportProfileModalDialog>(*window);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->userName.str(), "Bob");
        auto report = std::make_shared<UserReportData>();
        report->reason = Text("insult");
        dialog->dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(ReportProfileModalDialog::SEND_REPORT),
                                                                 Value(std::static_pointer_cast<Object>(report))));
        const auto& mail = client.rpcCalls().calls.back();
        ASSERT_EQ(mail.operation, "sendMail");
        EXPECT_FALSE(mail.interceptable);
        // Argument 0 is the mailbox, 1 the subject and 3 the id of the reported user, 1002, and
        // not that of the reporter.
        EXPECT_EQ(platform::toDisplayText(mail.args.at(0)), Text("Badprofile"));
        EXPECT_EQ(mail.args.at(1).asText().str(),
                  std::string("Report of user: Bob by user Ann [insult]") + (c.marked ? " (VIP)" : ""));
        EXPECT_EQ(platform::toDisplayText(mail.args.at(3)).str(), "1002");
        // The test still holds the dialog, so its disposed state can be read after the window has
        // let it go for the blacklist offer.
        EXPECT_TRUE(dialog->disposed);
        auto offer = current<BlacklistingModalDialogComponent>(*window);
        ASSERT_TRUE(offer);
        EXPECT_TRUE(offer->showReportConfirmationResource);
        // The second turn opens the same profile under the same context name, so this window has
        // to be gone first.
        client.facade().deleteContext(windowName(kBobId));
    }
}

// A VIP background covers 380 x 350 and is never enlarged: the overflow is cut equally on both
// sides. The pictures are red where the cut falls, green where it keeps.
TEST_F(ProfileSafetyTest, ABackgroundIsFittedAndSentAsJpeg) {
    struct Case {
        int w, h;
        int keepFrom, keepTo;  // along x for wide pictures, along y for high ones
        bool alongX;
        int outW, outH;
    };
    // 1000x500 is scaled by 0.7, the larger of 380/1000 and 350/500, to 700x350. Of the 320 extra
    // columns 160 go on each side, which is 160/0.7, about 229, to 540/0.7, about 771, in the
    // source. 200x1000 would need enlarging to cover the width, so it keeps its scale and loses
    // 325 rows at each end. 300x200 is smaller both ways and stays whole.
    const Case cases[] = {
        {1000, 500, 229, 771, true, 380, 350},
        {200, 1000, 325, 675, false, 200, 350},
        {300, 200, 0, 300, true, 300, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        std::vector<uint32_t> argb(static_cast<std::size_t>(c.w) * c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                // Only the coordinate along the cut decides the colour, so the picture is striped
                // across the direction in which it loses its edges.
                const int at = c.alongX ? x : y;
                argb[static_cast<std::size_t>(y) * c.w + x] =
                    at >= c.keepFrom && at < c.keepTo ? 0xFF00C000 : 0xFFFF0000;
            }
        const auto jpeg = Profile2Mediator::backgroundJpeg(testing::makePng(c.w, c.h, argb));
        // The input is a PNG, so this shows that the picture was encoded anew and not passed
        // through.
        ASSERT_EQ(ImageDecoder::sniff(jpeg), ImageFormat::Jpeg);
        auto out = ImageDecoder::decode(jpeg);
        EXPECT_EQ(out->width(), c.outW);
        EXPECT_EQ(out->height(), c.outH);
        // Every edge shows the kept middle: no red of the cut parts, no white of the canvas.
        for (auto [x, y] :
             {std::pair{2, 2}, {c.outW - 3, 2}, {2, c.outH - 3}, {c.outW - 3, c.outH - 3}, {c.outW / 2, c.outH / 2}}) {
            // Points two pixels inside the border avoid the outermost pixels, where scaling can
            // blend in a neighbour. JPEG is lossy, so the colour is tested by limits: green 0xC0
            // has to stay above 0xA0 and red below 0x40. White or red left at an edge fails the
            // red limit.
            const uint32_t p = out->getPixel(x, y);
            EXPECT_LT((p >> 16) & 0xFF, 0x40u) << x << "," << y;
            EXPECT_GT((p >> 8) & 0xFF, 0xA0u) << x << "," << y;
        }
    }
}

TEST_F(ProfileSafetyTest, TheFittedBackgroundGoesToTheServerAndBadBytesSendNothing) {
    auto window = open(kOwnId);
    // 40 x 20 is below the limits in both directions, so the width decoded from the sent bytes
    // must still be 40.
    const std::vector<uint32_t> green(40 * 20, 0xFF00C000);
    window->uploadBackground(testing::makePng(40, 20, green));
    ASSERT_EQ(client.rpcCalls().calls.back().operation, "setBackground");
    // The flag covers the time between request and answer. It is read here before the responder is
    // used, and again after the result, when it must be down.
    EXPECT_TRUE(window->view()->componentData.isUploadingBG);
    auto bytes = client.rpcCalls().calls.back().args.at(0).as<ByteArray>();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(ImageDecoder::decode(bytes->view())->width(), 40);
    client.rpcCalls().calls.back().responder->result(
        Value(std::make_shared<platform::ResultEvent>(Value(3), nullptr, nullptr)));
    EXPECT_FALSE(window->view()->componentData.isUploadingBG);
    // Bytes that are no picture send nothing.
    const std::size_t before = client.rpcCalls().calls.size();
    // These three bytes only begin like a picture signature, with no image data behind them. The
    // number of calls must stay the same, so not even an empty request may go out.
    window->uploadBackground(std::vector<uint8_t>{'G', 'I', 'F'});
    EXPECT_EQ(client.rpcCalls().calls.size(), before);
}

}  // namespace
}  // namespace kalvo::profile2test
