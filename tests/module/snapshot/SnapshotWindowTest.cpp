// The photo booth window without a context: where avatars are placed and fitted back, the avatar
// controls' drag, double-click, arrows and animation list, the curtain lists and layers through
// the panels' seam and the booth's own panels, the colour, the picker's page size, and a friend's look
// without garments.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/creatorAvatar/view/AvatarPlayAnimationEvent.h"
#include "module/snapshot/AddFriendComponent.h"
#include "module/snapshot/BoothPanels.h"
#include "module/snapshot/ForeignAvatarConfigDelegate.h"
#include "module/snapshot/SnapshotAvatar.h"
#include "module/snapshot/SnapshotAvatarControlls.h"
#include "module/snapshot/SnapshotPanels.h"
#include "module/snapshot/SnapshotWindow.h"
#include "module/snapshot/curtains/AddInfo.h"
#include "module/snapshot/curtains/CurtainImage.h"
#include "module/snapshot/curtains/CurtainImageComponent.h"
#include "module/snapshot/picture/TakePictureComponent.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/controls/RichTextControls.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/ui/Named.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/controls/Button.h"

using kalvo::testing::named;

namespace kalvo::snapshot {
namespace {

// A curtain view names its picture; the picture panel counts the changes it hears.
class FakePanels : public ISnapshotPanels {
public:
    class PicturePanel : public platform::UIComponent, public IPicturePanel {
    public:
        void changed() override { ++changes; }
        int changes = 0;
    };
    // The view takes the picture's name as its own, and that name is all showsPicture has to find
    // it again. The picture must be an object with a name, because nothing checks it here.
    std::shared_ptr<platform::UIComponent> makeCurtainView(const Value& img, SnapshotWindow&) override {
        auto view = std::make_shared<platform::UIComponent>();
        view->setName(img.asObject()->get("name").asText());
        return view;
    }
    // Two pictures of the same name count as one here, so a case must give each of its curtains a
    // name of its own. A value that is no object is refused before its name is read.
    bool showsPicture(const platform::UIComponent& view, const Value& img) const override {
        return img.isObject() && view.name() == img.asObject()->get("name").asText();
    }
    std::shared_ptr<platform::UIComponent> makeCurtainChooser(SnapshotWindow&) override {
        return std::make_shared<platform::UIComponent>();
    }
    // Each call makes a new panel and drops the fake's hold on the one before, so a reference got
    // from picturePanel() is only sure to hold until the next call.
    std::shared_ptr<platform::UIComponent> makePicturePanel(SnapshotWindow&) override {
        picture = std::make_shared<PicturePanel>();
        return picture;
    }
    std::shared_ptr<PicturePanel> picture;
};

class SnapshotWindowTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the window already exists when the panels
    // are installed, but it joins the application only afterwards. Each case installs panels of
    // its own, so a null left by an earlier case does not carry over.
    SnapshotWindowTest() {
        ISnapshotPanels::install(panels);
        // The controls' move cursor needs the application's system manager.
        sm = platform::SystemManager::create(ui.stagePtr());
        app = std::make_shared<platform::UIComponent>();
        sm->setApplication(app);
        app->addChild(window);
        sizeArea(1000, 700);
    }
    // The body of a destructor runs before the members go, so the system manager lets go of the
    // application while both still exist.
    ~SnapshotWindowTest() override { sm->setApplication(nullptr); }
    // Sizes the window so that its picture area is w x h.
    void sizeArea(double w, double h) {
        // The first pass settles the present sizes. The difference between window and picture area
        // is then what surrounds the area, and adding it to the wanted size gives the window's
        // size: with 40 around it, an area of 1000 needs a window of 1040. This holds as long as
        // the surroundings do not grow with the window.
        ui.validate();
        const double dw = window->width() - window->picContent()->width();
        const double dh = window->height() - window->picContent()->height();
        window->setWidth(w + dw);
        window->setHeight(h + dh);
        ui.validate();
    }
    // The controls come back before they have a place. A case must run a layout pass before it
    // reads their position or turns their points into stage points.
    std::shared_ptr<SnapshotAvatarControlls> addOne() {
        auto avatar = std::make_shared<SnapshotAvatar>();
        auto controls = std::make_shared<SnapshotAvatarControlls>();
        window->addAvatar(avatar, controls);
        return controls;
    }
    // The picture panel, made by entering its state and going back.
    FakePanels::PicturePanel& picturePanel() {
        // The panel is made on entering the state; before that panels->picture is null and could
        // not be dereferenced. Cases that count changes call this first and compare with a count
        // taken later, as entering and leaving may add to it.
        window->setCurrentState(Text(SnapshotWindow::TAKE_PICTURE));
        window->setCurrentState(Text());
        return *panels->picture;
    }
    // Builds a list entry of the form {type, img: {name}}, with just the one field of the picture
    // that FakePanels reads.
    static Value curtain(const char* type, const char* name) {
        auto img = makeObject();
        img->set(Text("name"), Value(Text(name)));
        auto entry = makeObject();
        entry->set(Text("type"), Value(Text(type)));
        entry->set(Text("img"), Value(img));
        return Value(entry);
    }
    // Turns a list into words that compare in one go: an add entry becomes "+" and its kind, a
    // curtain the name of its picture. AddInfo::of has to come first, since only a row without an
    // add entry is asked for its picture.
    static std::vector<std::string> entries(const ArrayCollection& list) {
        std::vector<std::string> out;
        for (const Value& v : list.items()) {
            auto o = v.asObject();
            auto add = AddInfo::of(v);
            out.push_back(add ? "+" + add->kind().str() : o->get("img").asObject()->get("name").asText().str());
        }
        return out;
    }

    // Declared first, so the stage is built before the other members and destroyed after them.
    testing::UITestStage ui{1200, 900};
    platform::SystemManagerPtr sm;
    std::shared_ptr<platform::UIComponent> app;
    std::shared_ptr<FakePanels> panels = std::make_shared<FakePanels>();
    std::shared_ptr<SnapshotWindow> window = std::make_shared<SnapshotWindow>();
};

TEST_F(SnapshotWindowTest, AvatarsArePlacedOnTheBottomLineFromTheMiddleAndKeptInside) {
    std::vector<std::shared_ptr<SnapshotAvatarControlls>> placed;
    for (int i = 0; i < 3; ++i) placed.push_back(addOne());
    EXPECT_EQ(window->avatarControls()->numChildren(), 0) << "placed in the next layout pass";
    ui.validate();
    // An avatar is 400 wide here and 475 high. The first stands in the middle, (1000 - 400) / 2 =
    // 300, the second 200 further right, and the third at the right limit, 1000 - 400 = 600. The
    // bottom line lies 50 above the lower edge: 700 - 475 - 50 = 175.
    const std::vector<std::pair<double, double>> expected{{300, 175}, {500, 175}, {600, 175}};
    for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i]->x(), expected[i].first) << i;
        EXPECT_EQ(placed[i]->y(), expected[i].second) << i;
        EXPECT_EQ(placed[i]->window(), window);
    }
    EXPECT_EQ(window->avatars()->numChildren(), 3);
    EXPECT_EQ(window->avatarControls()->numChildren(), 3);
    // The controls lie outside the picture area, the avatars inside it.
    EXPECT_EQ(window->avatarControls()->parentRaw(), window->picContent()->parentRaw());
    // The picture panel captures picContent, so what lies inside it gets into the photo. The
    // controls must therefore stay beside it in the same parent and never move into it.
    EXPECT_EQ(window->avatars()->parentRaw(), window->picContent().get());
}

// With 350 for an avatar of 400 the right limit would be -50. The left edge wins over it, for the
// second avatar as for the first, so both end at 0.
TEST_F(SnapshotWindowTest, AnAreaNarrowerThanAnAvatarPlacesEveryAvatarAtTheLeft) {
    sizeArea(350, 600);
    auto first = addOne();
    auto second = addOne();
    ui.validate();
    EXPECT_EQ(first->x(), 0);
    EXPECT_EQ(second->x(), 0);
    EXPECT_EQ(first->y(), 600 - 475 - 50);
}

TEST_F(SnapshotWindowTest, AResizePullsADraggedAvatarBackAndADoubleClickPutsItOnTheBottomLine) {
    auto controls = addOne();
    ui.validate();
    auto& picture = picturePanel();
    // Dragged by 800 to the right and 100 down: partly outside, and it stays there.
    const auto grab = controls->localToGlobal(platform::Point{200, 200});
    ui.press(grab.x, grab.y);
    EXPECT_TRUE(controls->dragging());
    // Counted after the press, so that only the moves that follow can raise the number.
    const int before = picture.changes;
    // Two moves bring the pointer 400 right and 50 down from where it grabbed, and the avatar
    // follows by the same amount: x from 300 to 700, y from 175 to 225. At 700 its right edge is
    // at 1100, which is 100 outside the area.
    ui.moveTo(grab.x + 300, grab.y + 30);
    ui.moveTo(grab.x + 400, grab.y + 50);
    ui.release(grab.x + 400, grab.y + 50);
    ui.validate();
    EXPECT_EQ(controls->x(), 300 + 400);
    EXPECT_EQ(controls->y(), 175 + 50);
    EXPECT_GT(picture.changes, before) << "each drag step is a change";
    EXPECT_FALSE(controls->dragging());

    // Wider by 100: pulled back to the right edge; its top and bottom were inside, y stays.
    sizeArea(1100, 700);
    // 700 + 400 is just the new width of 1100. The lower edge, 225 + 475 = 700, still fits the
    // height, so y is left alone and not set to the bottom line.
    EXPECT_EQ(controls->x(), 1100 - 400);
    EXPECT_EQ(controls->y(), 225);
    // Lower: the bottom edge is out, onto the bottom line.
    sizeArea(1100, 650);
    // Now the lower edge at 700 is beyond the height of 650, and y becomes 125.
    EXPECT_EQ(controls->y(), 650 - 475 - 50);

    // Leaving the control layer ends a drag: the next move moves nothing.
    const auto again = controls->localToGlobal(platform::Point{200, 200});
    ui.press(again.x, again.y);
    const auto corner = window->avatarControls()->localToGlobal(platform::Point{0, 0});
    ui.moveTo(again.x, corner.y + window->avatarControls()->height() + 5);  // below the layer
    EXPECT_FALSE(controls->dragging());
    // Read only after the pointer has left the layer, because the drag may still have moved the
    // avatar until then. The button stays down while the pointer returns, which must not take the
    // drag up again.
    const double stayed = controls->x();
    ui.moveTo(again.x, again.y);
    EXPECT_EQ(controls->x(), stayed);
    ui.release(again.x, again.y);

    // Puts the avatar outside at the top left. The count is taken after this move, so the one
    // change expected below belongs to the double-click alone.
    controls->move(-30, -20);
    const int changes = picture.changes;
    named<platform::UIComponent>(*controls, "dragSurface")
        ->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::DOUBLE_CLICK)));
    EXPECT_EQ(controls->x(), 0);
    EXPECT_EQ(controls->y(), 650 - 475 - 50);
    EXPECT_EQ(picture.changes, changes + 1);
}

TEST_F(SnapshotWindowTest, TheControlsSendTurnsAndTheChosenAnimation) {
    auto controls = addOne();
    ui.validate();
    std::vector<std::string> sent;
    // The subscriptions are kept for the whole case. Declared after the list the listeners write
    // to, they are also destroyed before it.
    std::vector<Subscription> listening;
    for (const char* type :
         {SnapshotAvatarControlls::ROTATE_LEFT, SnapshotAvatarControlls::ROTATE_RIGHT,
          SnapshotAvatarControlls::ROTATE_STOP, SnapshotAvatarControlls::CLOSE, AvatarPlayAnimationEvent::PLAY})
        listening.push_back(controls->addEventListener(Text(type), [&sent](platform::Event& e) {
            // Only the animation event carries a name, which is added to its type; the other
            // events are noted by type alone.
            auto* play = dynamic_cast<AvatarPlayAnimationEvent*>(&e);
            sent.push_back(e.type().str() + (play ? " " + play->animationName.str() : ""));
        }));
    using platform::MouseEvent;
    auto fire = [](const std::shared_ptr<platform::UIComponent>& part, const char* type) {
        part->dispatchEvent(std::make_shared<MouseEvent>(Text(type)));
    };
    fire(controls->leftArrow(), MouseEvent::MOUSE_DOWN);
    fire(controls->leftArrow(), MouseEvent::MOUSE_UP);
    fire(controls->rightArrow(), MouseEvent::MOUSE_DOWN);
    // Sliding off the arrow stops the turn just as letting go does. Otherwise an avatar would keep
    // turning when the button is released elsewhere.
    fire(controls->rightArrow(), MouseEvent::ROLL_OUT);
    // Choosing the index alone sends nothing that is heard here. The CHANGE event sent next makes
    // the controls play the chosen entry, so "dance" appears once in the list.
    named<platform::ComboBox>(*controls, "animateComboBox")->setSelectedIndex(1);
    named<platform::ComboBox>(*controls, "animateComboBox")
        ->dispatchEvent(std::make_shared<platform::Event>(Text(platform::Event::CHANGE)));
    fire(controls->closeButton(), MouseEvent::CLICK);
    EXPECT_EQ(sent, (std::vector<std::string>{"autoRotateLeft", "autoRotateStop", "autoRotateRight", "autoRotateStop",
                                              "AvatarPlayAnimationEvent.PLAY dance", "close"}));

    // The panel shows only over a ready avatar.
    const auto middle = controls->localToGlobal(platform::Point{200, 200});
    ui.moveTo(middle.x, middle.y);
    EXPECT_TRUE(controls->isOver());
    EXPECT_FALSE(controls->panel()->visible()) << "still preloading";
    // The pointer already rests on the avatar, so the end of the preloading must show the panel by
    // itself, without another move.
    controls->setPreloading(false);
    EXPECT_TRUE(controls->panel()->visible());
    // This is 50 from the left edge, still on the 400 wide control but outside the part that
    // counts as over it.
    ui.moveTo(middle.x - 150, middle.y);  // left of the inner area
    EXPECT_FALSE(controls->isOver());
    EXPECT_FALSE(controls->panel()->visible());
    // Discarded controls follow the pointer no more.
    controls->discard();
    ui.moveTo(middle.x, middle.y);
    EXPECT_FALSE(controls->isOver());
    EXPECT_EQ(controls->window(), nullptr);
}

TEST_F(SnapshotWindowTest, CurtainsGoInFrontOfTheAddEntriesAndIntoTheirLayer) {
    // The panel must exist before the curtains are sent, or nobody would count the changes.
    auto& picture = picturePanel();
    EXPECT_EQ(entries(*window->backgrounds()), (std::vector<std::string>{"+upload", "+template"}));
    auto send = [&](const char* type, const Value& entry) {
        window->dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(type), entry, true));
    };
    const Value beach = curtain("bkg", "beach"), sky = curtain("bkg", "sky"), frame = curtain("frg", "frame");
    int changes = picture.changes;
    send("addbkg", beach);
    send("addbkg", sky);
    send("addfrg", frame);
    EXPECT_EQ(picture.changes, changes + 3);
    // New curtains go in before the two add entries and after the curtains already there, so the
    // order of the list is also the order of the layers, from the back to the front.
    EXPECT_EQ(entries(*window->backgrounds()), (std::vector<std::string>{"beach", "sky", "+upload", "+template"}));
    EXPECT_EQ(entries(*window->foregrounds()), (std::vector<std::string>{"frame", "+upload", "+template"}));
    // The later background lies above the earlier, both under the avatars; the frame over them.
    ASSERT_EQ(window->bkg()->numChildren(), 2);
    EXPECT_EQ(window->bkg()->getChildAt(0)->name(), "beach");
    EXPECT_EQ(window->bkg()->getChildAt(1)->name(), "sky");
    EXPECT_EQ(window->frg()->getChildAt(0)->name(), "frame");
    auto& layers = *window->picContent();
    // A child with a lower index is drawn first and so lies underneath.
    EXPECT_LT(layers.getChildIndex(window->bkg()), layers.getChildIndex(window->avatars()));
    EXPECT_LT(layers.getChildIndex(window->avatars()), layers.getChildIndex(window->frg()));

    // The same entry that was added is sent for removal. Only beach may go: its row from the list
    // and its view from the layer.
    send("removebkg", beach);
    EXPECT_EQ(entries(*window->backgrounds()), (std::vector<std::string>{"sky", "+upload", "+template"}));
    ASSERT_EQ(window->bkg()->numChildren(), 1);
    EXPECT_EQ(window->bkg()->getChildAt(0)->name(), "sky");
    // An add entry is no curtain: nothing goes.
    send("removefrg", window->foregrounds()->getItemAt(1));
    // Item 1 is the upload entry, since frame stands at 0. The frame must still be there.
    EXPECT_EQ(window->frg()->numChildren(), 1);
}

TEST_F(SnapshotWindowTest, AColourFillsTheBackgroundAndClosesTheChooser) {
    auto& picture = picturePanel();
    window->setCurrentState(Text(SnapshotWindow::CHANGE_BKG));
    ASSERT_NE(window->curtainChooser(), nullptr);
    EXPECT_FALSE(window->bar()->visible());
    const int changes = picture.changes;
    // The event is sent from the chooser and handled by the window, which takes the colour, goes
    // back to its plain state and reports one change.
    window->curtainChooser()->dispatchEvent(
        std::make_shared<KalvoVMDataEvent>(Text(SnapshotWindow::COLOR_SELECTED), Value(0x3366CC), true));
    EXPECT_EQ(window->bkgColor(), 0x3366CCu);
    EXPECT_EQ(window->currentState(), "");
    EXPECT_TRUE(window->bar()->visible());
    EXPECT_EQ(picture.changes, changes + 1);
    ui.runFrames(2);
    // No avatar or curtain was added, so this point shows the bare background colour.
    const auto at = window->picContent()->localToGlobal(platform::Point{20, 20});
    EXPECT_EQ(ui.pixel(int(at.x), int(at.y)), 0x3366CCu);
}

TEST_F(SnapshotWindowTest, WithoutPanelsOnlyTheFriendPickerIsOffered) {
    // Must come before the new window is made, which then finds no panels. The fixture's own
    // window stays in the application beside it.
    ISnapshotPanels::install(nullptr);
    auto plain = std::make_shared<SnapshotWindow>();
    app->addChild(plain);
    ui.validate();
    EXPECT_TRUE(plain->addFriendButton()->enabled());
    EXPECT_FALSE(plain->changeCurtainsButton()->enabled());
    EXPECT_FALSE(plain->takePictureButton()->enabled());
    // The state can be entered even so, but there is no panel to make, and smile() stays null.
    plain->setCurrentState(Text(SnapshotWindow::TAKE_PICTURE));
    EXPECT_EQ(plain->smile(), nullptr);
    plain->commitChanged();  // no panel: nothing to tell
}

TEST_F(SnapshotWindowTest, TheBoothPanelsShowCurtainPicturesOnlyAndCaptureThePictureArea) {
    BoothPanels booth;
    auto curtain = CurtainImage::fromPicture(std::make_shared<platform::BitmapData>(40, 30, false, 0xFF2080E0u));
    auto other = CurtainImage::fromPicture(std::make_shared<platform::BitmapData>(40, 30, false, 0xFF000000u));
    ASSERT_TRUE(curtain && other);
    const Value img(std::static_pointer_cast<Object>(curtain));
    auto view = std::dynamic_pointer_cast<CurtainImageComponent>(booth.makeCurtainView(img, *window));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->img(), curtain);
    EXPECT_TRUE(booth.showsPicture(*view, img));
    // The other curtain has the same size, yet it is not taken for this one.
    EXPECT_FALSE(booth.showsPicture(*view, Value(std::static_pointer_cast<Object>(other))));
    EXPECT_FALSE(booth.showsPicture(platform::UIComponent(), img)) << "no curtain view";
    // An entry without a curtain picture gets no view.
    for (const Value& none : {Value(), Value(Text("beach")), Value(makeObject())})
        EXPECT_EQ(booth.makeCurtainView(none, *window), nullptr);

    auto panel = std::dynamic_pointer_cast<TakePictureComponent>(booth.makePicturePanel(*window));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->target(), window->picContent());
    ASSERT_NE(panel->check(), nullptr);
    static_cast<IPicturePanel&>(*panel).changed();
    // A reported change takes no picture; there is no bitmap yet.
    EXPECT_EQ(panel->bmp(), nullptr);
}

// The numbers agree with (height - 70) / 30, cut to a whole number and never below 1: 400 gives
// 11, 130 gives 2, and 99 gives 0, which is raised to 1. Heights of zero or less also end at 1, so
// a page is never empty.
TEST(AddFriendComponentTest, ThePageHoldsTheWholeRowsBelowTheHeadlineAndAboveTheBarAtLeastOne) {
    for (auto [height, rows] :
         {std::pair{400.0, 11}, {100.0, 1}, {130.0, 2}, {99.0, 1}, {69.0, 1}, {0.0, 1}, {-500.0, 1}}) {
        EXPECT_EQ(AddFriendComponent::pageSizeFor(height), rows) << height;
    }
}

TEST(ForeignAvatarConfigDelegateTest, ALookWithoutGarmentsGivesEverySlotAnEmptyListAtOnce) {
    testing::UITestStage ui;
    auto delegate = std::make_shared<ForeignAvatarConfigDelegate>(1002, nullptr);
    std::vector<std::string> delivered;
    AvatarConfigDelegate::Deliveries deliveries;
    for (const char* slot : {"head", "hair", "torso", "trouser", "feet", "extra", "animation", "appearanceEffect"})
        deliveries.emplace_back(Text(slot), [&delivered, slot](std::shared_ptr<ArrayCollection> items) {
            // A null list is written as 99, so it cannot pass for the empty list that is expected.
            delivered.push_back(std::string(slot) + ":" + std::to_string(items ? items->length() : 99));
        });
    auto skus = makeObject();
    skus->set(Text("torso"), Value(makeArray({Value(Text(""))})));  // a blank is no garment
    // Only torso is named in the look, the other seven slots are absent. All eight must still be
    // delivered, in the order of the deliveries and before this call returns, since no frame is
    // run before the check.
    delegate->extractLineItemsFromSkus(Text("avatar"), skus, deliveries);
    EXPECT_EQ(delivered, (std::vector<std::string>{"head:0", "hair:0", "torso:0", "trouser:0", "feet:0", "extra:0",
                                                   "animation:0", "appearanceEffect:0"}));
}

}  // namespace
}  // namespace kalvo::snapshot
