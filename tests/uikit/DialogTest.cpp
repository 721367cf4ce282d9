/*
 * Puts the dialogs on a test stage and checks their layout, texts, buttons and events. The fixture
 * loads an English and a German "toolbar" bundle into the shared ResourceManager and can place a
 * dialog in a canvas at a known spot. Texts reach a dialog through providers, which either look up
 * a bundle key or carry a fixed text. Tests change a dialog, run a frame so that the change takes
 * effect, then read its controls or click at stage coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "callproxy/Contexts.gen.h"
#include "platform/ui/managers/PopUpManager.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ClassObject.h"
#include "support/ui/KalvoWindowFixture.h"
#include "uikit/view/windows/StandardDialog.h"
#include "uikit/view/windows/YesNoModalDialog.h"

namespace kalvo {
namespace {

using testing::UITestStage;

// A 40 x 30 picture class for the dialog's picture.
class DialogPicture : public Sprite {
public:
    // Drawn at construction, so the picture has its size at once; the layout test relies on the
    // height of 30.
    DialogPicture() {
        graphics().beginFill(0x00AA00);
        graphics().drawRect(0, 0, 40, 30);
        graphics().endFill();
    }
    // The dialog is handed a class, not an instance: this description carries the factory that
    // makes the picture when it is needed.
    static const ClassInfo& classInfoStatic() {
        static const ClassInfo info(
            {.qualifiedName = "test::DialogPicture", .base = &Sprite::classInfoStatic(), .factory = [] {
                 // The cast gives the lambda the return type that the factory needs, a pointer to
                 // the base Object.
                 return std::static_pointer_cast<Object>(std::make_shared<DialogPicture>());
             }});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The GUI manager's stage height as the dialogs read it.
class StageHeightGuiManager : public testing::RecordingGuiManager {
public:
    using RecordingGuiManager::RecordingGuiManager;
    double stageHeight() override { return height; }
    // Set it before making a dialog, which reads the stage height during its construction.
    double height = 0;
};

// Builds the bundle for one locale. The "hello" text carries its own markup and a {0} that the
// provider's first parameter fills.
ResourceBundlePtr toolbar(const char* locale, const char* ok, const char* cancel, const char* hello) {
    auto b = std::make_shared<ResourceBundle>(Text(locale), Text("toolbar"));
    b->set(Text("generalOkayButtonLabel"), Value(ok));
    b->set(Text("generalCancelButtonLabel"), Value(cancel));
    b->set(Text("hello"), Value(hello));
    return b;
}

class DialogTest : public testing::WindowTest {
protected:
    // Both languages are loaded for each test; English shows until a test puts German first in the
    // locale chain.
    DialogTest() {
        resources().addResourceBundle(toolbar("en_US", "OK", "Cancel", "Hello <b>{0}</b>"));
        resources().addResourceBundle(toolbar("de_DE", "Gut", "Abbrechen", "Hallo <b>{0}</b>"));
    }
    static ResourceManager& resources() { return ResourceManager::getInstance(); }
    // Makes a provider that looks its key up in "toolbar", so its text follows the language,
    // unlike one from DialogTextProvider::fixed.
    static DialogTextProviderPtr locale(const char* key, std::vector<Value> params = {}) {
        return std::make_shared<DialogTextProvider>(Text("toolbar"), Text(key), std::move(params));
    }
    // A dialog inside a 400 x 300 window-like canvas at (50, 40), laid out.
    template <class D>
    std::shared_ptr<D> inWindow(std::shared_ptr<D> dialog) {
        // A second call lays a new canvas over the earlier one, which stays on the layer; the
        // member then points to the newest.
        window = std::make_shared<Canvas>();
        window->setWidth(400);
        window->setHeight(300);
        window->UIComponent::move(50, 40);
        layer->addChild(window);
        window->addChild(dialog);
        // The frame creates and lays out the dialog's controls, so callers can read them straight
        // away.
        ui.runFrames(1);
        return dialog;
    }
    // The centre of a component in stage coordinates.
    static Point centre(const UIComponent& c) { return c.localToGlobal({c.width() / 2, c.height() / 2}); }

    CanvasPtr window;
};

TEST_F(DialogTest, ADialogOverAWindowVeilsItAndCentresItsBox) {
    auto dialog = std::make_shared<StandardDialog>();
    dialog->setHeadline(DialogTextProvider::fixed(Text("Saved")));
    dialog->setCopyText(DialogTextProvider::fixed(Text("Your room was saved.")));
    // As the modal stack shows a dialog: over the application, veiled at 0.85 at once.
    dialog->setStyle(Text("modalTransparency"), Value(0.85));
    // With no fade, the pixel read after two frames already has the veil's final strength.
    dialog->setStyle(Text("modalTransparencyDuration"), Value(0));
    auto win = std::make_shared<Canvas>();
    win->setWidth(300);
    win->setHeight(200);
    layer->addChild(win);
    ui.runFrames(1);
    // The last argument makes the popup modal, which brings the veil; centring comes after, once
    // the dialog is on the layer.
    PopUpManager::addPopUp(dialog, layer, true);
    PopUpManager::centerPopUp(dialog);
    ui.runFrames(2);

    EXPECT_EQ(dialog->styleName(), Text("blackBackgroundWithAlphaDialog"));
    EXPECT_EQ(dialog->vBoxContainer()->styleName(), Text("hintPopup"));
    // White stage under the test sheet's black veil at 0.85: 0.15 of 255.
    const uint32_t veiled = ui.pixel(kStageWidth - 2, kStageHeight - 2);
    // The shifts pick out the three colour channels in turn: 0.15 x 255 is 38.25, so each should
    // be 38, give or take 1. The pixel lies near the stage's far corner, away from the centred
    // box.
    for (int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>((veiled >> shift) & 0xFF), 38, 1) << std::hex << veiled;
    Point box = centre(*dialog->vBoxContainer());
    EXPECT_NEAR(box.x, kStageWidth / 2.0, 1);
    EXPECT_NEAR(box.y, kStageHeight / 2.0, 1);
}

TEST_F(DialogTest, ADialogFillsItsWindowWithTheBoxInTheMiddleAndThePictureOnlyWhenThereIsOne) {
    auto dialog = inWindow(std::make_shared<BaseDialog>());
    dialog->setHeadline(DialogTextProvider::fixed(Text("Headline")));
    ui.runFrames(1);
    // The test sets no size on the dialog, so these are the canvas's own 400 x 300.
    EXPECT_EQ(dialog->width(), 400);
    EXPECT_EQ(dialog->height(), 300);
    EXPECT_EQ(dialog->horizontalScrollPolicy(), ScrollPolicy::Off);
    EXPECT_EQ(dialog->verticalScrollPolicy(), ScrollPolicy::Off);
    auto& box = *dialog->vBoxContainer();
    Point c = centre(box);
    // The canvas starts at (50, 40) and half its size is (200, 150), so the box's centre belongs
    // at (250, 190).
    EXPECT_NEAR(c.x, 50 + 200, 1);
    EXPECT_NEAR(c.y, 40 + 150, 1);
    EXPECT_EQ(box.maxHeight(), kStageHeight - 40) << "without a GUI manager, the stage's own height";
    EXPECT_EQ(dialog->headlineText()->width(), BaseDialog::TEXT_WIDTH);
    EXPECT_EQ(dialog->headlineText()->styleName(), Text("yellowFont16Bold"));

    // No picture: no gap above the headline.
    EXPECT_FALSE(dialog->dialogImage()->visible());
    EXPECT_FALSE(dialog->dialogImage()->includeInLayout());
    EXPECT_EQ(dialog->headlineText()->y(), BaseDialog::BOX_PADDING);
    EXPECT_TRUE(dialog->copyTextControl()->htmlText().empty()) << "a body never set stays empty";
    EXPECT_TRUE(dialog->copyTextControl()->visible());

    // Set on a dialog already on show, so the picture has to push the laid-out headline down.
    dialog->setDialogImageSource(classValue(DialogPicture::classInfoStatic()));
    ui.runFrames(2);
    auto& image = *dialog->dialogImage();
    EXPECT_TRUE(image.visible());
    EXPECT_EQ(image.y(), BaseDialog::BOX_PADDING);
    // 30 is the picture's height; the comparison leaves room for a gap between picture and
    // headline.
    EXPECT_GE(dialog->headlineText()->y(), image.y() + 30) << "the picture above the headline";
    EXPECT_NEAR(centre(image).x, centre(box).x, 1) << "centred";
}

TEST_F(DialogTest, TheBoxIsAtMostTheStageLessFortyButNeverBelow250) {
    auto gui = std::make_shared<StageHeightGuiManager>(client.log());
    // The GUI manager has to be in place before the first dialog is made, or the dialog would fall
    // back to the stage's own height.
    client.shell(gui);
    // A stage of 200 would give 160 and is raised to 250, and 900 gives 860. 290 lands exactly on
    // the limit, and 291 is the first whole height above it, giving 251.
    for (auto [stage, max] : {std::pair{200.0, 250.0}, {900.0, 860.0}, {290.0, 250.0}, {291.0, 251.0}}) {
        gui->height = stage;
        auto dialog = inWindow(std::make_shared<BaseDialog>());
        EXPECT_EQ(dialog->vBoxContainer()->maxHeight(), max) << "stage " << stage;
        // If the dialog read the height again, its maximum would become 1960.
        gui->height = 2000;  // read when the dialog is made, not later
        ui.runFrames(1);
        EXPECT_EQ(dialog->vBoxContainer()->maxHeight(), max);
    }
}

TEST_F(DialogTest, ALanguageSwitchRefillsLocaleTextsAndKeepsFixedOnes) {
    auto dialog = std::make_shared<StandardDialog>();
    // The provider keeps its parameter, so "Ann" is filled into the German text again after the
    // switch.
    dialog->setHeadline(locale("hello", {Value("Ann")}));
    dialog->setCopyText(DialogTextProvider::fixed(Text("Room <i>42</i>")));
    inWindow(dialog);
    EXPECT_EQ(dialog->headlineText()->htmlText(), Text("Hello <b>Ann</b>"));
    EXPECT_EQ(dialog->copyTextControl()->htmlText(), Text("Room <i>42</i>"));
    EXPECT_EQ(dialog->button()->label(), Text("OK")) << "the default label";

    // German comes first and English stands behind it; the dialog picks the new texts up without
    // being given its providers again.
    resources().setLocaleChain({Text("de_DE"), Text("en_US")});
    ui.runFrames(1);
    EXPECT_EQ(dialog->headlineText()->htmlText(), Text("Hallo <b>Ann</b>"));
    EXPECT_EQ(dialog->copyTextControl()->htmlText(), Text("Room <i>42</i>"));
    EXPECT_EQ(dialog->button()->label(), Text("Gut"));

    // A fixed button label stays; one from a bundle follows.
    dialog->setButtonLabelProvider(DialogTextProvider::fixed(Text("Weiter")));
    ui.runFrames(1);
    EXPECT_EQ(dialog->button()->label(), Text("Weiter"));
    // The headline must still follow although the button's label is now fixed. The switch also
    // leaves the shared ResourceManager on English.
    resources().setLocaleChain({Text("en_US")});
    ui.runFrames(1);
    EXPECT_EQ(dialog->button()->label(), Text("Weiter"));
    EXPECT_EQ(dialog->headlineText()->htmlText(), Text("Hello <b>Ann</b>"));
}

TEST_F(DialogTest, TheSameProviderAgainNeitherNotifiesNorRefills) {
    auto dialog = inWindow(std::make_shared<BaseDialog>());
    std::vector<std::string> changes;
    auto sub = dialog->addEventListener(Text("propertyChange"), [&](Event&) { changes.push_back("change"); });
    auto provider = DialogTextProvider::fixed(Text("First"));
    dialog->setHeadline(provider);
    ui.runFrames(1);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(dialog->headlineText()->htmlText(), Text("First"));

    // The setter compares providers by identity, not by their text: altering one in place and
    // setting it again changes nothing on screen. A new text needs a new provider.
    provider->staticText = Text("Second");
    dialog->setHeadline(provider);
    ui.runFrames(1);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(dialog->headlineText()->htmlText(), Text("First"));

    dialog->setHeadline(DialogTextProvider::fixed(Text("Second")));
    ui.runFrames(1);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(dialog->headlineText()->htmlText(), Text("Second"));

    dialog->setHeadline(nullptr);  // none leaves the text shown
    ui.runFrames(1);
    EXPECT_EQ(dialog->headlineText()->htmlText(), Text("Second"));
}

TEST_F(DialogTest, TextsResolveByTheirProviderWithOutsideTextEscaped) {
    struct Case {
        const char* what;
        DialogTextProviderPtr provider;
        const char* html;
    };
    // Key and bundle together win over the fixed text, and a missing key gives an empty text. In
    // outside text <, > and & become entities, while \n, \r\n and a lone \r each become one <br>.
    // Markup from the bundle or a fixed text stays.
    const Case cases[] = {
        {"locale text wins over the fixed text",
         std::make_shared<DialogTextProvider>(Text("toolbar"), Text("hello"), std::vector<Value>{Value("Bo")},
                                              Text("fixed")),
         "Hello <b>Bo</b>"},
        {"a key missing from its bundle", locale("noSuchKey"), ""},
        {"a bundle without key shows the fixed text",
         std::make_shared<DialogTextProvider>(Text("toolbar"), Text(), std::vector<Value>{}, Text("Only this")),
         "Only this"},
        {"a parameter from outside is escaped, its line break kept",
         locale("hello", {Value("<a href='x'>Eve</a> & co\nnext")}),
         "Hello <b>&lt;a href='x'&gt;Eve&lt;/a&gt; &amp; co<br>next</b>"},
        {"a number parameter", locale("hello", {Value(7)}), "Hello <b>7</b>"},
        {"an outside fixed text", DialogTextProvider::outside(Text("<script>1</script>\r\nline\rend")),
         "&lt;script&gt;1&lt;/script&gt;<br>line<br>end"},
        {"a fixed text keeps its markup", DialogTextProvider::fixed(Text("a<br>b")), "a<br>b"},
    };
    // Providers resolve without a dialog, so the exact HTML is compared here with no layout
    // involved.
    for (const Case& c : cases) EXPECT_EQ(c.provider->resolve(), Text(c.html)) << c.what;
}

TEST_F(DialogTest, TextsAreSelectableAsTheDialogSaysBeforeOrAfterItIsShown) {
    auto before = std::make_shared<BaseDialog>();
    // Set before the controls exist, so the dialog has to remember the choice and apply it when it
    // creates them.
    before->setIsTextSelectable(true);
    inWindow(before);
    EXPECT_TRUE(before->headlineText()->selectable());
    EXPECT_TRUE(before->copyTextControl()->selectable());
    auto after = inWindow(std::make_shared<BaseDialog>());
    EXPECT_FALSE(after->headlineText()->selectable());
    // Here the controls are already there and not selectable, and the change has to reach both of
    // them.
    after->setIsTextSelectable(true);
    ui.runFrames(1);
    EXPECT_TRUE(after->headlineText()->selectable());
    EXPECT_TRUE(after->copyTextControl()->selectable());
}

TEST_F(DialogTest, TheStandardButtonReportsEveryClickAndCanBeHidden) {
    auto dialog = inWindow(std::make_shared<StandardDialog>());
    int clicks = 0;
    // The event does not bubble, so whoever wants the click must listen on the dialog itself and
    // not on a parent.
    auto sub = dialog->addEventListener(Text(StandardDialog::DIALOG_BUTTON_CLICKED), [&](Event& e) {
        EXPECT_FALSE(e.bubbles());
        ++clicks;
    });
    // One position serves both clicks: the first neither closes the dialog nor moves or disables
    // its button.
    Point at = centre(*dialog->button());
    ui.click(at.x, at.y);
    ui.click(at.x, at.y);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(window->getChildAt(0), dialog) << "the dialog stays until it is removed";

    // Hiding takes the button out of the layout as well, so it leaves no gap; the 10 x 5 spacer
    // remains below the text.
    dialog->setIsButtonHidden(true);
    ui.runFrames(1);
    EXPECT_FALSE(dialog->button()->visible());
    EXPECT_FALSE(dialog->button()->includeInLayout());
    ASSERT_NE(dialog->spacer(), nullptr);
    EXPECT_EQ(dialog->spacer()->width(), 10);
    EXPECT_EQ(dialog->spacer()->height(), 5);

    // The other order: hidden before the dialog is shown. The button is still created, so button()
    // may be dereferenced, but it is not visible.
    auto hiddenFirst = std::make_shared<StandardDialog>();
    hiddenFirst->setIsButtonHidden(true);
    inWindow(hiddenFirst);
    EXPECT_FALSE(hiddenFirst->button()->visible());
    EXPECT_NE(hiddenFirst->spacer()->parent(), nullptr) << "the spacer stays under the text";
}

TEST_F(DialogTest, MultipleChoicesShowTheCallersButtonsInARowAndANewArrayReplacesIt) {
    std::vector<std::string> called;
    // The order in the array is the order in the row, from left to right.
    auto cancel = std::make_shared<MultipleChoicesDialogButton>(
        Text("toolbar"), Text("generalCancelButtonLabel"), [&] { called.push_back("cancel"); }, Text("buttonGrey"));
    // Without a style argument the button gets "StandardButton", as checked below.
    auto ok = std::make_shared<MultipleChoicesDialogButton>(Text("toolbar"), Text("generalOkayButtonLabel"),
                                                            [&] { called.push_back("ok"); });
    auto dialog = std::make_shared<MultipleChoicesDialog>();
    dialog->setButtons(MultipleChoicesDialog::Buttons{cancel, ok});
    inWindow(dialog);
    ui.runFrames(1);
    EXPECT_EQ(cancel->label(), Text("Cancel"));
    EXPECT_EQ(cancel->styleName(), Text("buttonGrey"));
    EXPECT_EQ(ok->styleName(), Text("StandardButton"));
    Point c = cancel->localToGlobal({0, 0});
    Point o = ok->localToGlobal({0, 0});
    // The gap runs from cancel's right edge to ok's left edge, both in stage coordinates.
    EXPECT_EQ(o.x - (c.x + cancel->width()), MultipleChoicesDialog::BUTTON_GAP) << "cancel left of ok";
    EXPECT_EQ(o.y, c.y);

    // Clicked against the order of the row, so that the record shows each button running its own
    // callback.
    Point at = centre(*ok);
    ui.click(at.x, at.y);
    at = centre(*cancel);
    ui.click(at.x, at.y);
    EXPECT_EQ(called, (std::vector<std::string>{"ok", "cancel"}));

    auto only = std::make_shared<MultipleChoicesDialogButton>(Text("toolbar"), Text("hello"), nullptr);
    // Setting a new array empties the row first: the two old buttons lose their parent, though the
    // test still holds them.
    dialog->setButtons(MultipleChoicesDialog::Buttons{only});
    ui.runFrames(1);
    ASSERT_EQ(dialog->buttonRow()->numChildren(), 1);
    EXPECT_EQ(dialog->buttonRow()->getChildAt(0), only);
    EXPECT_EQ(cancel->parent(), nullptr);
    EXPECT_EQ(ok->parent(), nullptr);
    at = centre(*only);
    ui.click(at.x, at.y);  // no callback: nothing happens
    EXPECT_EQ(called.size(), 2u);
    auto& box = *dialog->vBoxContainer();
    EXPECT_EQ(box.getChildAt(box.numChildren() - 1), dialog->buttonRow()) << "the row stays last";

    // An empty array is allowed and leaves an empty row, with the spacer still in the box.
    dialog->setButtons(MultipleChoicesDialog::Buttons{});
    ui.runFrames(1);
    EXPECT_EQ(dialog->buttonRow()->numChildren(), 0);
    EXPECT_NE(dialog->spacer()->parent(), nullptr);
}

TEST_F(DialogTest, AYesNoQuestionAsksInItsBundleAndAnswersConfirmOrClose) {
    auto prfile = std::make_shared<ResourceBundle>(Text("en_US"), Text("prfile"));
    prfile->set(Text("confirmDeleteText"), Value("Delete picture"));
    prfile->set(Text("confirmDeleteImage"), Value("Really delete <b>it</b>?"));
    resources().addResourceBundle(prfile);
    // The button labels come from "toolbar" even though the question names "prfile" as its bundle,
    // so their keys are added here.
    auto yesNo = std::make_shared<ResourceBundle>(Text("en_US"), Text("toolbar"));
    yesNo->set(Text("generalYesButtonLabel"), Value("Yes"));
    yesNo->set(Text("generalCancel"), Value("No, thanks"));
    resources().addResourceBundle(yesNo);

    auto dialog = std::make_shared<YesNoModalDialog>();
    // The bundle name applies to both keys that follow: the title key fills the headline, the
    // confirm key the body text.
    dialog->setResourceBundleName(Text("prfile"));
    dialog->setTitleResourceName(Text("confirmDeleteText"));
    dialog->setConfirmResourceName(Text("confirmDeleteImage"));
    inWindow(dialog);
    ui.runFrames(1);
    EXPECT_EQ(dialog->headlineText()->htmlText(), Text("Delete picture"));
    EXPECT_EQ(dialog->copyTextControl()->htmlText(), Text("Really delete <b>it</b>?"));
    EXPECT_EQ(dialog->yesButton()->label(), Text("Yes"));
    EXPECT_EQ(dialog->cancelButton()->label(), Text("No, thanks"));
    ASSERT_EQ(dialog->buttonRow()->numChildren(), 2);
    EXPECT_EQ(dialog->buttonRow()->getChildAt(0), dialog->yesButton()) << "yes comes first";

    std::vector<std::string> answers;
    auto confirm =
        dialog->addEventListener(Text(YesNoModalDialog::CONFIRM), [&](Event&) { answers.push_back("confirm"); });
    auto close = dialog->addEventListener(Text(YesNoModalDialog::CLOSE), [&](Event&) { answers.push_back("close"); });
    Point at = centre(*dialog->yesButton());
    ui.click(at.x, at.y);
    // The cancel button still answers after a yes, because confirming only reports the choice and
    // leaves the dialog standing.
    at = centre(*dialog->cancelButton());
    ui.click(at.x, at.y);
    EXPECT_EQ(answers, (std::vector<std::string>{"confirm", "close"}));
    EXPECT_EQ(window->getChildAt(0), dialog) << "whoever showed it removes it";
}

}  // namespace
}  // namespace kalvo
