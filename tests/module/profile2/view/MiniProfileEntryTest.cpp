/*
 * Drives a single editable profile text from its stored markup to display, editing and saving. A
 * test builds the entry over the fixture's one profile, types through the editor, saves, and then
 * answers the recorded RPC call with a result or a fault. What counts afterwards is the state of
 * the entry, the text in the profile and the task manager's calls in the log. Profile, RPC
 * recorder and log are shared by the entries of a test, so call indexes go on counting from one
 * entry to the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/features/FeatureHost.h"
#include "domain/forms/FormUtil.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "module/profile2/view/MiniProfileEntryEditableRichText.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingMember.h"
#include "support/client/RecordingRPCManager.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/view/controls/KalvoRichTextEditor.h"

namespace kalvo {
namespace {

using Entry = MiniProfileEntryEditableRichText;

// An entry of "aboutMe" over a profile, its texts from the bundle, its saves recorded, the task
// manager recording triggers.
class MiniProfileEntryTest : public testing::CoreTest {
protected:
    MiniProfileEntryTest() {
        registerCoreTypeBridges(TypeBridges::of(runtime));
        registerClientTypeBridges(TypeBridges::of(runtime));
        features::disable(features::mobile);
        // The lambda reads rpc through this at the time of a call, so the configuration may only
        // be used while this fixture lives.
        FormUtil::configure(
            {.rpcManager = [this] { return rpc; }, .localeText = nullptr, .propertyForComponent = nullptr});
        auto texts = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("prfile"));
        texts->set(Text("settings_pleaseFillOut"), Value(Text("Tell the others about yourself!")));
        texts->set(Text("settings_mySecretText"), Value(Text("That's my secret.")));
        texts->set(Text("aboutMe"), Value(Text("About me")));
        platform::ResourceManager::getInstance().addResourceBundle(texts);
        facade->createContext(contexts::UserTaskManager, Text(), {},
                              {std::make_shared<testing::RecordingMember<IUserTaskManager>>("Tasks", log)});
        profile->setProfileId(4711);
    }

    // Sets the form, property, rights and profile before initialize() and validateNow(), so that
    // the returned entry has already taken them into account. A null text gives a null Text,
    // unlike "". The text is written into the shared profile, so a second call also changes what
    // an earlier entry is based on.
    std::shared_ptr<Entry> entry(const char* text, bool rights, bool vip = false) {
        profile->setAboutMe(text ? Text(text) : Text());
        auto e = std::make_shared<Entry>();
        e->formClass = Entry::formClassOf<ProfileAboutMeForm>();
        e->setDisplayedProperty(Text("aboutMe"));
        e->isVIPProfile = vip;
        e->setHasEditingRights(rights);
        e->setProfileInfo(profile);
        e->initialize();
        e->validateNow();
        return e;
    }
    // Replaces the editor's content and then sends the change event by hand, standing in for a
    // user's typing.
    static void type(Entry& e, const char* html) {
        e.editor()->setHtmlText(Text(html));
        e.editor()->dispatchEvent(std::make_shared<Event>(Text("change")));
    }

    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    // Keeps a call together with its responder, so a test decides when and how a save is answered.
    std::shared_ptr<testing::RecordingRPCManager> rpc = std::make_shared<testing::RecordingRPCManager>();
    std::shared_ptr<ExternalProfileInfo> profile = std::make_shared<ExternalProfileInfo>();
};

// Tags outside the permitted set are dropped while their inner text stays: the script case leaves
// its "s", the links to javascript: and event: leave their "x". Attributes such as onclick go, and
// the tag remains. A SIZE above 24 becomes 24, so 72, 48 and 26 are cut and 12 is kept. For the
// lower-case font tag the name is put in capitals, but its size attribute is passed through
// unchanged.
TEST_F(MiniProfileEntryTest, OnlyTheSafeMarkupIsShownAndBigFontsAreCut) {
    struct Case {
        const char* stored;
        const char* shown;
    };
    const Case cases[] = {
        {R"(<FONT SIZE="72">a</FONT><FONT SIZE="12">b</FONT>)", R"(<FONT SIZE="24">a</FONT><FONT SIZE="12">b</FONT>)"},
        {R"(<FONT SIZE="48">a</FONT><FONT SIZE="26">b</FONT>)", R"(<FONT SIZE="24">a</FONT><FONT SIZE="24">b</FONT>)"},
        {R"(<font size="72">a</font>)", R"(<FONT size="72">a</FONT>)"},
        {R"(<IMG SRC="http://evil.test/x.png">hi)", "hi"},
        {R"t(<A HREF="javascript:alert(1)">x</A>)t", "x"},
        {R"(<A HREF="event:buy">x</A>)", "x"},
        {R"(<A HREF="https://kalvo.test/a" TARGET="_blank">x</A>)",
         R"(<A HREF="https://kalvo.test/a" TARGET="_blank">x</A>)"},
        {R"t(<B onclick="steal()">b</B><SCRIPT>s</SCRIPT>)t", "<B>b</B>s"},
        {R"(<P ALIGN="LEFT"><LI>one</LI><BR/></P>)", R"(<P ALIGN="LEFT"><LI>one</LI><BR/></P>)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(entry(c.stored, true)->shownHtml().str(), c.shown);
    }
    // A plain entry shows markup characters as themselves.
    MiniProfileEntry plain;
    plain.setContentText(Text("a<b>c"));
    EXPECT_EQ(plain.shownHtml().str(), "a&lt;b&gt;c");
}

// The rights decide which hint appears: the owner is asked to fill in the text, others are told
// that it is secret. Null, "" and markup without any text, such as "<P><B></B></P>", count as
// empty alike.
TEST_F(MiniProfileEntryTest, AnEmptyFieldShowsTheHintOfWhoLooks) {
    struct Case {
        const char* stored;
        bool rights;
        bool vip;
        const char* hint;
        bool boxShown;
    };
    const Case cases[] = {
        {"", true, false, "Tell the others about yourself!", true},
        {"", true, true, "Tell the others about yourself!", false},
        {nullptr, false, false, "That's my secret.", true},
        {"<P><B></B></P>", false, false, "That's my secret.", true},
        {"<B>hi</B>", false, false, "", true},
        {"hi", true, true, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "null") + (c.rights ? " own" : " other"));
        auto e = entry(c.stored, c.rights, c.vip);
        EXPECT_EQ(e->shownHint().str(), c.hint);
        // The edit button is not merely hidden without the rights; it does not exist.
        EXPECT_EQ(e->editButton() != nullptr, c.rights);
    }
}

// Saving without a change skips the server, ends the edit and still reports the task, because the
// text is filled in. With a change, the report has to wait for the result.
TEST_F(MiniProfileEntryTest, AnUnchangedSaveSendsNothingAndATextSaveReportsTheTaskOnce) {
    auto e = entry("old", true);
    e->editClicked();
    ASSERT_TRUE(e->isEditing());
    // Searches for the text instead of comparing it, as the editor may put markup around it.
    EXPECT_EQ(e->editor()->htmlText().str().find("old") != std::string::npos, true);
    e->save();
    EXPECT_TRUE(rpc->calls.empty());
    EXPECT_FALSE(e->isEditing());
    EXPECT_EQ(log->of("taskCompleted"), (std::vector<std::string>{"taskCompleted triggerCompleteProfile"}));

    // Drops the first report, so that the check at the end counts only the one from the changed
    // save.
    log->clear();
    e->editClicked();
    type(*e, R"(<FONT SIZE="72">new</FONT>)");
    e->save();
    ASSERT_EQ(rpc->calls.size(), 1u);
    EXPECT_EQ(rpc->calls[0].destination, "ProfileService");
    EXPECT_EQ(rpc->calls[0].operation, "updateProfile");
    // A fault keeps the edit and the text; the next save goes again.
    rpc->calls[0].responder->fault(Value(std::make_shared<platform::FaultEvent>(
        std::make_shared<platform::Fault>(Text("Server.Error"), Text("x")), nullptr, nullptr)));
    EXPECT_TRUE(e->isEditing());
    EXPECT_TRUE(e->editor()->enabled());
    EXPECT_TRUE(log->of("taskCompleted").empty());
    // Saved again without new typing: after a fault the text must still count as changed, or this
    // call would not be made.
    e->save();
    ASSERT_EQ(rpc->calls.size(), 2u);
    rpc->calls[1].responder->result(Value(std::make_shared<platform::ResultEvent>(Value(), nullptr, nullptr)));
    EXPECT_FALSE(e->isEditing());
    EXPECT_NE(profile->aboutMe().str().find("new"), std::string::npos);
    // One entry for two attempts: the failed save reported nothing.
    EXPECT_EQ(log->of("taskCompleted"), (std::vector<std::string>{"taskCompleted triggerCompleteProfile"}));
}

// Emptying is a change and is therefore sent, but a text that is now empty does not fulfil the
// task.
TEST_F(MiniProfileEntryTest, AnEmptiedTextReportsNoTaskAndAnAdministratorAlwaysSends) {
    auto e = entry("old", true);
    e->editClicked();
    type(*e, "");
    e->save();
    ASSERT_EQ(rpc->calls.size(), 1u);
    rpc->calls[0].responder->result(Value(std::make_shared<platform::ResultEvent>(Value(), nullptr, nullptr)));
    EXPECT_EQ(profile->aboutMe().str(), "");
    EXPECT_TRUE(log->of("taskCompleted").empty());

    auto admin = entry("theirs", true);
    // Set after the entry is built but before the edit starts. With it the unchanged "theirs" is
    // sent all the same, where an owner's unchanged save makes no call.
    admin->visitAsAdmin = true;
    admin->editClicked();
    admin->save();
    // The second call in all, since the recorder already holds the emptied text's save.
    ASSERT_EQ(rpc->calls.size(), 2u);
    // The operation has the same name as the owner's, but goes to another service and carries the
    // profile id, 4711, as a second argument behind the form.
    EXPECT_EQ(rpc->calls[1].destination, "AdminService");
    EXPECT_EQ(rpc->calls[1].operation, "updateProfile");
    ASSERT_EQ(rpc->calls[1].args.size(), 2u);
    EXPECT_TRUE(rpc->calls[1].args[0].as<ProfileAboutMeForm>());
    EXPECT_EQ(rpc->calls[1].args[1].asNumber(), 4711);
}

// The rights can go while the editor is open. The edit must then end by itself, with button and
// editor removed and not just disabled.
TEST_F(MiniProfileEntryTest, LosingTheRightsEndsAnEdit) {
    auto e = entry("text", true);
    e->editClicked();
    ASSERT_TRUE(e->isEditing());
    e->setHasEditingRights(false);
    // Applies the changed rights at once, before the state is checked.
    e->validateNow();
    EXPECT_FALSE(e->isEditing());
    EXPECT_FALSE(e->editButton());
    EXPECT_FALSE(e->editor());
}

}  // namespace
}  // namespace kalvo
