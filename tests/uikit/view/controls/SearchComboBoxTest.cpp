/*
 * Exercises an editable combo box, the search box built for finding people, the rows that show its
 * results, and the text form of an outside person. The fixture puts components on a screen that
 * can show pop-ups and backs profile lookups with a service that only records its calls. Tests act
 * as a user would, by typing and pressing the arrow, or by code, and run a frame before checking
 * whatever settles with the layout. A profile arrives only when the test answers the recorded
 * request.
 */
#include <gtest/gtest.h>

#include <cmath>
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
#include "core/profile/ProfileHost.h"
#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "platform/display/MouseEvent.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/client/ProfileServiceRpc.h"
#include "support/client/RecordingRPCManager.h"
#include "support/ui/ContextsKitHost.h"
#include "support/ui/Screen.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/model/ExternPersonData.h"
#include "uikit/view/controls/ComboBoxEditable.h"
#include "uikit/view/controls/SearchComboBox.h"
#include "uikit/view/images/KitArt.h"

namespace kalvo {
namespace {

class NoParameters : public ILaunchParameters {
public:
    Text parameter(std::string_view) const override { return Text(); }
};

// The world bus, as far as the rows call it.
class Bus : public ControllerMediator, public Recording<IProfile2Controller> {
public:
    Text getMediatorName() const override { return Text("WorldBus"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IProfile2Controller::desc};
    }
    void initialize() override {}
    void dispose() override {}
};

std::shared_ptr<BaseProfileInfo> record(uint32_t id, const char* name) {
    auto r = std::make_shared<BaseProfileInfo>();
    r->setProfileId(id);
    r->setName(Text(name));
    r->setPictureVersion(std::nan(""));
    return r;
}

// Takes a pointer to Object so that pointers to derived records convert on the way in, which
// spares each call a cast.
Value of(const std::shared_ptr<Object>& o) {
    return Value(o);
}

std::shared_ptr<ArrayCollection> listOf(ValueList items) {
    return std::make_shared<ArrayCollection>(std::move(items));
}

// Boxes on a screen with pop-ups, over a profile cache whose profile service only records.
class SearchComboBoxTest : public ::testing::Test {
protected:
    // Bridges and art are registered before any component is made. The profile host then goes to
    // the facade as the profile manager's context, which is how a row reaches the cache without
    // being handed it.
    SearchComboBoxTest() {
        registerClientTypeBridges(TypeBridges::of(screen.ui.runtime()));
        registerKitArt(screen.ui.runtime().classes());
        kitHost = testing::ContextsKitHost::install();
        host = ProfileHost::create(std::make_shared<testing::ProfileServiceRpc>(recorder), screen.ui.stagePtr());
        facade->createContext(contexts::ProfileManager, Text(), {}, {host});
    }

    // Sizes the box, adds it to the application and runs one frame, so that its field and arrow
    // exist and have positions when the test uses them.
    template <class B>
    std::shared_ptr<B> make() {
        auto box = std::make_shared<B>();
        box->setWidth(200);
        box->setHeight(22);
        screen.app->addChild(box);
        ui().runFrames(1);
        return box;
    }
    testing::UITestStage& ui() { return screen.ui; }
    // Types into the box's field as the user would.
    void typeInto(ComboBoxEditable& box, std::string_view text) {
        // Typed characters go to the focused field, so the focus has to be set first. Text already
        // in the field is not cleared; callers empty it beforehand.
        box.textInput()->setFocus();
        ui().type(text);
        ui().runFrames(1);
    }
    // Presses and releases at one spot 5 pixels inside the arrow button, then runs a frame so that
    // the drop-down has opened or closed.
    void pressArrow(ComboBoxEditable& box) {
        const auto at = box.downArrowButton()->localToGlobal({5, 5});
        ui().press(at.x, at.y);
        ui().release(at.x, at.y);
        ui().runFrames(1);
    }

    // Declared first and so destroyed last: the profile host, facade and recorder release their
    // references while the stage still exists.
    platform::Screen screen;
    std::shared_ptr<testing::ContextsKitHost> kitHost;
    std::shared_ptr<testing::RecordingRPCManager> recorder = std::make_shared<testing::RecordingRPCManager>();
    std::unique_ptr<ProxyRepository> repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
    std::unique_ptr<KalvoFacade> facade = std::make_unique<KalvoFacade>(std::make_shared<NoParameters>(), Value(), 0);
    std::shared_ptr<ProfileHost> host;
};

TEST_F(SearchComboBoxTest, TheEditableComboBoxChoosesTypesAndOpens) {
    auto box = make<ComboBoxEditable>();
    int changes = 0;
    auto sub = box->addEventListener(Text(Event::CHANGE), [&](Event&) { ++changes; });

    // A new list chooses its first item unless a prompt waits for a choice.
    box->setDataProvider(listOf({Value(Text("red")), Value(Text("green")), Value(Text("blue"))}));
    ui().runFrames(1);
    EXPECT_EQ(box->selectedIndex(), 0);
    EXPECT_EQ(box->text(), "red");
    box->setPrompt(Text("Pick one"));
    box->setDataProvider(listOf({Value(Text("red")), Value(Text("green"))}));
    ui().runFrames(1);
    // The same kind of list chose its first item before; with a prompt set the index stays at -1
    // and the prompt is shown.
    EXPECT_EQ(box->selectedIndex(), -1);
    EXPECT_EQ(box->text(), "Pick one");

    // Typed text is the box's text and chooses nothing.
    box->setSelectedIndex(1);
    ui().runFrames(1);
    EXPECT_EQ(box->text(), "green");
    // Empties the field first, as otherwise "gr" would join the chosen item's text "green".
    box->setText(Text(""));
    typeInto(*box, "gr");
    EXPECT_EQ(box->text(), "gr");
    EXPECT_EQ(box->selectedIndex(), -1);
    // The two typed characters count once each. The lists, prompt, index and text set by code
    // above are silent.
    EXPECT_EQ(changes, 2);

    // The arrow opens at most rowCount rows; a row picked chooses it and closes the drop-down.
    box->setRowCount(1);
    pressArrow(*box);
    ASSERT_TRUE(box->isOpen());
    EXPECT_EQ(box->dropdown()->rowCount(), 1);
    // Index 1 lies below the one visible row: the row count limits what is shown, not what can be
    // chosen. Setting it by code is not a user's pick, so the list's change event is sent by hand.
    box->dropdown()->setSelectedIndex(1);
    box->dropdown()->dispatchEvent(std::make_shared<Event>(Text(Event::CHANGE)));
    ui().runFrames(1);
    EXPECT_FALSE(box->isOpen());
    EXPECT_EQ(box->selectedIndex(), 1);
    EXPECT_EQ(box->text(), "green");
    // The pick in the drop-down raises the box's own change event once, from 2 to 3.
    EXPECT_EQ(changes, 3);
    pressArrow(*box);
    EXPECT_TRUE(box->isOpen());
    pressArrow(*box);
    EXPECT_FALSE(box->isOpen()) << "a second press closes it";

    // Disposing must close a drop-down that is still open, and stop the box from hearing its
    // field.
    box->open();
    box->dispose();
    EXPECT_FALSE(box->isOpen());
    typeInto(*box, "x");
    EXPECT_EQ(changes, 3) << "nothing heard after dispose";
}

TEST_F(SearchComboBoxTest, TheSearchBoxOpensOnlyForResults) {
    auto box = make<SearchComboBox>();
    struct Case {
        const char* what;
        std::shared_ptr<ArrayCollection> list;
        bool opens;
    };
    // The third list has a usable profile in second place, yet stays shut: an empty first entry is
    // enough to keep the box closed.
    const Case cases[] = {
        {"no list", nullptr, false},
        {"no results", listOf({}), false},
        {"an empty first entry", listOf({Value(), of(record(5, "Eve"))}), false},
        {"results", listOf({of(record(5, "Eve"))}), true},
    };
    for (const auto& c : cases) {
        // Each way of opening starts from a closed box. The arrow acts as a switch, so after a
        // successful open() it would close the drop-down instead.
        box->close();
        box->setDataProvider(c.list);
        ui().runFrames(1);
        box->open();
        EXPECT_EQ(box->isOpen(), c.opens) << c.what << ", by code";
        box->close();
        pressArrow(*box);
        EXPECT_EQ(box->isOpen(), c.opens) << c.what << ", by the arrow";
    }
}

TEST_F(SearchComboBoxTest, TypedTextAndCaretSurviveResultsAndAChoiceShowsTheName) {
    auto box = make<SearchComboBox>();
    box->setPrompt(Text("Nickname"));
    ui().runFrames(1);
    EXPECT_EQ(box->text(), "Nickname");
    // Removes the prompt from the field, so that what follows is the user's text alone.
    box->setText(Text(""));
    typeInto(*box, "an");
    const auto ann = record(7, "Anna"), andy = record(8, "Andy");
    // A new list would normally choose an item or show the prompt. Here it arrives while the user
    // is typing, so it must change neither the text nor the caret, which stays at 2, the length of
    // "an".
    box->setDataProvider(listOf({of(ann), of(andy)}));
    ui().runFrames(1);
    EXPECT_EQ(box->text(), "an") << "the prompt does not replace typed text";
    EXPECT_EQ(box->textInput()->selectionBeginIndex(), 2);
    EXPECT_EQ(box->textInput()->selectionEndIndex(), 2) << "caret at the end, nothing selected";

    box->setSelectedIndex(1);
    // Checked both before and after a frame: the name appears at once and the later layout does
    // not put the typed text back.
    EXPECT_EQ(box->text(), "Andy");
    ui().runFrames(1);
    EXPECT_EQ(box->text(), "Andy");
    EXPECT_TRUE(strictEquals(box->selectedItem(), of(andy)));
    // Dropping the choice makes the selected item undefined but leaves the name in the field, so
    // the text cannot be used to tell whether somebody is chosen.
    box->setSelectedIndex(-1);
    ui().runFrames(1);
    EXPECT_EQ(box->text(), "Andy") << "no choice keeps the text";
    EXPECT_TRUE(box->selectedItem().isUndefined());
}

TEST_F(SearchComboBoxTest, TheInstalledApplicationShowsFourRowsOnBlack) {
    // The feature flag is switched before the box is made, so that the box and its drop-down are
    // built under it. The last pass leaves it disabled.
    for (const bool air : {true, false}) {
        if (air)
            features::enable(features::isAir);
        else
            features::disable(features::isAir);
        auto box = make<SearchComboBox>();
        ValueList six;
        // Six entries are more than the row limit, so the limit and not the length of the list
        // decides how many rows show.
        for (int i = 0; i < 6; ++i) six.push_back(Value(Text("x")));
        box->setDataProvider(listOf(six));
        box->open();
        ui().runFrames(1);
        ASSERT_TRUE(box->isOpen());
        EXPECT_EQ(box->dropdown()->rowCount(), SearchComboBox::kRowCount);
        // The special list class is used exactly when the flag is on; otherwise the drop-down is
        // another kind of list.
        EXPECT_EQ(std::dynamic_pointer_cast<SearchComboBoxList>(box->dropdown()) != nullptr, air);
        if (air) {
            const auto& list = box->dropdown();
            // One pixel at the very corner, where a border would be drawn, and one 2 pixels inside
            // the opposite corner. Both must be opaque black.
            const auto corner = list->localToGlobal({0, 0});
            const auto inside = list->localToGlobal({list->width() - 2, list->height() - 2});
            EXPECT_EQ(ui().pixel32(static_cast<int>(corner.x), static_cast<int>(corner.y)), 0xFF000000u) << "no border";
            EXPECT_EQ(ui().pixel32(static_cast<int>(inside.x), static_cast<int>(inside.y)), 0xFF000000u);
        }
        // Closes the drop-down and takes the box away, so the next pass does not meet leftovers on
        // the screen.
        box->dispose();
        screen.app->removeChild(box);
    }
}

TEST_F(SearchComboBoxTest, RowsShowEachKindOfEntryAndNeverOpenAProfile) {
    auto row = std::make_shared<SearchUserItemRenderer>();
    row->setWidth(320);
    screen.app->addChild(row);
    ui().runFrames(1);
    EXPECT_TRUE(row->verticalSpacer()->visible());
    EXPECT_FALSE(row->roomButton()->visible());
    EXPECT_EQ(row->profileLabel()->width(), SearchUserItemRenderer::NAME_WIDTH);
    EXPECT_FALSE(row->enableOpenProfile);

    // An outside person with a name: a profile of that name without VIP mark; without: nothing.
    row->setData(of(std::make_shared<ExternPersonData>(Text("Zoe"), Text("zoe@example.org"))));
    ui().runFrames(1);
    ASSERT_NE(row->profileInfo(), nullptr);
    EXPECT_EQ(row->profileInfo()->name(), "Zoe");
    EXPECT_EQ(row->profileInfo()->vipStatus(), VipStatus::NONE);
    EXPECT_EQ(row->profileLabel()->text(), "Zoe");
    row->setData(of(std::make_shared<ExternPersonData>(Text(""), Text("x@example.org"))));
    // Checked without running a frame: setting new data drops the previous person's profile at
    // once, so a reused row does not keep showing Zoe.
    EXPECT_EQ(row->profileInfo(), nullptr);

    // An invitation shows its guest from the profile cache, when the profile arrives.
    auto invitation = std::make_shared<EventInvitation>();
    invitation->setProfileId(1001);
    row->setData(of(invitation));
    EXPECT_EQ(row->profileInfo(), nullptr);
    // The lookup is sent by the time this frame has run, so the recorder is searched only
    // afterwards.
    ui().runFrames(1);
    const auto guest = record(1001, "Gus");
    bool answered = false;
    for (const auto& call : recorder->calls) {
        // Other recorded calls are passed over, and matching requests are all answered with the
        // same guest.
        if (call.operation != "getBaseProfileInfos") continue;
        call.responder->result(Value(makeArray({of(guest)})));
        answered = true;
    }
    // Without this check a lookup that was never sent would only show later, as a missing profile.
    ASSERT_TRUE(answered);
    ui().runFrames(1);
    EXPECT_EQ(row->profileInfo(), guest);
    // The row's data is still the invitation; the guest's profile is held beside it and does not
    // replace it.
    EXPECT_TRUE(strictEquals(row->data(), of(invitation)));

    // A compact profile shows itself; anything else shows nothing.
    const auto eve = record(5, "Eve");
    row->setData(of(eve));
    EXPECT_EQ(row->profileInfo(), eve);
    row->setData(Value(Text("Eve")));
    EXPECT_EQ(row->profileInfo(), nullptr);

    // Not even enabled does a click open the profile.
    auto bus = std::make_shared<Bus>();
    // The bus joins only now, so that a showProfile call made by the click would be recorded and
    // counted.
    facade->createContext(contexts::WorldBus, Text(), {}, {bus});
    row->setData(of(eve));
    row->enableOpenProfile = true;
    ui().runFrames(1);
    // A point just inside the name label, where a click would be expected to open the profile.
    const auto name = row->profileLabel()->localToGlobal({2, 5});
    ui().click(name.x, name.y);
    EXPECT_EQ(bus->recorded().count("showProfile"), 0u);
}

TEST(ExternPersonDataTest, TheServiceFormJoinsNameAndAddress) {
    struct Case {
        Text name, email;
        const char* expected;
    };
    // The separator is written even when a part is missing, and a null text counts as an empty
    // one, so two null parts give "|".
    const Case cases[] = {
        {Text("Ann"), Text("ann@example.org"), "Ann|ann@example.org"},
        {Text("Ann"), Text(""), "Ann|"},
        {Text(""), Text("ann@example.org"), "|ann@example.org"},
        {Text(), Text(), "|"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExternPersonData(c.name, c.email).getStringForService(), c.expected);
    // A person made empty and filled through the setters gives the same form as one built with
    // both values.
    ExternPersonData person;
    person.setExternName(Text("Bo"));
    person.setEmail(Text("bo@example.org"));
    EXPECT_EQ(person.externName(), "Bo");
    EXPECT_EQ(person.getStringForService(), "Bo|bo@example.org");
}

}  // namespace
}  // namespace kalvo
