// The gender chooser's pieces: the three-state picture, the figure and chest choosers' size
// events, and the gender clip's frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/catalogue/Appearance.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/shop/events/ShopEvents.h"
#include "module/shopAvatar/ShopAvatarChoosers.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Sprite.h"
#include "support/ui/Named.h"
#include "support/ui/UITestStage.h"

using kalvo::testing::named;

namespace kalvo {
namespace {

// Sends a plain Event that holds little more than the click's type, so a handler reached through
// it must not depend on a pointer position.
void clickOn(platform::EventDispatcher& target) {
    target.dispatchEvent(std::make_shared<platform::Event>(Text(platform::MouseEvent::CLICK), true));
}

void pointer(platform::EventDispatcher& target, const char* type) {
    target.dispatchEvent(std::make_shared<platform::Event>(Text(type)));
}

class Choosers : public ::testing::Test {
protected:
    testing::UITestStage ui{400, 300};
};

// Selection takes precedence over the pointer: rolling over turns unselected into active, but once
// selected the picture stays the same through both roll over and roll out.
TEST_F(Choosers, AThreeStatePictureShowsItsSelectedPictureUnderThePointer) {
    auto image = std::make_shared<ThreeStateImage>();
    image->imageUnselected = Value(Text("unselected"));
    image->imageActive = Value(Text("active"));
    image->imageSelected = Value(Text("selected"));
    ui.add(image);
    ui.validate();
    // The three pictures are set as plain texts, so the one shown can be compared by its name.
    auto shown = [&] { return image->shownPicture().asText().str(); };
    EXPECT_EQ(shown(), "unselected");
    pointer(*image, platform::MouseEvent::ROLL_OVER);
    EXPECT_EQ(shown(), "active");
    pointer(*image, platform::MouseEvent::ROLL_OUT);
    EXPECT_EQ(shown(), "unselected");
    image->setSelected(true);
    ui.validate();
    EXPECT_EQ(shown(), "selected");
    pointer(*image, platform::MouseEvent::ROLL_OVER);
    EXPECT_EQ(shown(), "selected");
    pointer(*image, platform::MouseEvent::ROLL_OUT);
    EXPECT_EQ(shown(), "selected");
    EXPECT_FALSE(image->mouseChildren());
}

TEST_F(Choosers, APictureOfAnotherSizeSendsItAndTheCurrentSizeSendsNothing) {
    auto figure = ui.add(std::make_shared<FigureChooserCanvas>());
    auto chest = ui.add(std::make_shared<ChestChooserCanvas>());
    // The two choosers start at different sizes, so one picture name gives different outcomes:
    // thinWoman means S, which is a change for the figure at M but the current size for the chest
    // at S.
    figure->setSex(AvatarSex::FEMALE);
    figure->setSize(AvatarSize::M);
    chest->setSize(AvatarChestSize::S);
    ui.validate();
    std::vector<std::string> sent;
    // Listening on the stage instead of on the chooser also proves that the event travels up the
    // display tree from where it is sent.
    auto figureSent =
        ui.stage().addEventListener(Text(FigureSizeChangeEvent::CHANGE_FIGURE_SIZE), [&](platform::Event& e) {
            auto& change = static_cast<FigureSizeChangeEvent&>(e);
            EXPECT_TRUE(e.cancelable());
            sent.push_back("figure " + change.figureSize->val().str());
        });
    auto chestSent =
        ui.stage().addEventListener(Text(ChestSizeChangeEvent::CHANGE_CHEST_SIZE), [&](platform::Event& e) {
            sent.push_back("chest " + static_cast<ChestSizeChangeEvent&>(e).chestSize->val().str());
        });
    struct Case {
        SizeChooserBase* chooser;
        const char* picture;
        std::vector<std::string> sent;
    };
    // Only size counts when deciding whether to send: normalMan is of the other sex but still M,
    // so nothing is sent, and thinMan sends S just as thinWoman does.
    for (const Case& c : {Case{figure.get(), "normalWoman", {}}, Case{figure.get(), "normalMan", {}},
                          Case{figure.get(), "thinWoman", {"figure S"}}, Case{figure.get(), "thinMan", {"figure S"}},
                          Case{figure.get(), "fatMan", {"figure L"}}, Case{chest.get(), "thinWoman", {}},
                          Case{chest.get(), "normalWoman", {"chest M"}}, Case{chest.get(), "fatWoman", {"chest L"}}}) {
        SCOPED_TRACE(c.picture);
        sent.clear();
        clickOn(*c.chooser->picture(c.picture));
        EXPECT_EQ(sent, c.sent);
    }
    // The input is not changed by a click: the same picture sends again.
    sent.clear();
    clickOn(*figure->picture("thinWoman"));
    clickOn(*figure->picture("thinWoman"));
    EXPECT_EQ(sent, (std::vector<std::string>{"figure S", "figure S"}));
    EXPECT_EQ(figure->size(), AvatarSize::M);
    // The pictures of the current size are selected; the sex picks the set shown.
    EXPECT_TRUE(figure->picture("normalWoman")->selected());
    EXPECT_FALSE(figure->picture("thinWoman")->selected());
    EXPECT_TRUE(figure->picture("thinWoman")->visible());
    EXPECT_FALSE(figure->picture("thinMan")->visible());
    // No validate() follows, so the switch between the women's and men's pictures has to show
    // directly after the setter.
    figure->setSex(AvatarSex::MALE);
    EXPECT_TRUE(figure->picture("thinMan")->visible());
    EXPECT_FALSE(figure->picture("thinWoman")->visible());
    figure->dispose();
    EXPECT_EQ(figure->numChildren(), 0);
}

// The size pictures are drawn by the client: three distinct pictures per size, wider from thin to
// fat, the chosen one shown for the current size and the grey one for the others.
TEST_F(Choosers, EachSizeShowsItsOwnDrawnPictureAndTheChosenOneForTheCurrentSize) {
    auto figure = ui.add(std::make_shared<FigureChooserCanvas>());
    figure->setSex(AvatarSex::MALE);
    // With L as the current size, fatMan is the one picture expected to show its selected image;
    // thinMan and normalMan show the unselected one.
    figure->setSize(AvatarSize::L);
    ui.validate();
    // Starting at zero makes the first comparison check that the thin picture has a width at all;
    // after that each must be wider than the one before.
    double lastWidth = 0;
    for (const char* name : {"thinMan", "normalMan", "fatMan"}) {
        SCOPED_TRACE(name);
        auto p = figure->picture(name);
        ASSERT_NE(p, nullptr);
        auto unselected = p->imageUnselected.as<platform::DisplayObject>();
        auto active = p->imageActive.as<platform::DisplayObject>();
        auto selected = p->imageSelected.as<platform::DisplayObject>();
        ASSERT_TRUE(unselected && active && selected);
        EXPECT_NE(unselected, active);
        EXPECT_NE(active, selected);
        // Measured in the picture's own coordinates, so a scale or position given by its parent
        // does not affect the comparison.
        const double width = unselected->getBounds(unselected.get()).width;
        EXPECT_GT(width, lastWidth);
        lastWidth = width;
        EXPECT_TRUE(strictEquals(p->shownPicture(),
                                 std::string_view(name) == "fatMan" ? p->imageSelected : p->imageUnselected));
    }
}

TEST_F(Choosers, TheGenderClipRestsAtItsStillFramesAndTurnsOnlyWhenPlayed) {
    auto clip = ui.add(std::make_shared<GenderChooser>());
    std::vector<int> actions;
    // Each action notes a number when its frame is entered, so the list later shows which requests
    // ran, how often and in what order.
    clip->setFrameAction(GenderChooser::MAN_REQUESTED, [&] { actions.push_back(2); });
    clip->setFrameAction(GenderChooser::WOMAN_REQUESTED, [&] { actions.push_back(26); });
    ui.runFrames(3);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_TRUE(clip->manListened());

    // The click moves the clip from 1 to 2 and leaves it stopped there: three more frames change
    // nothing until play() is called.
    clickOn(*named<platform::Sprite>(*clip, "man"));
    ui.runFrames(3);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_EQ(actions, (std::vector<int>{2}));
    // Back one frame: the woman rests in front again and the man listens.
    clip->prevFrame();
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_TRUE(clip->manListened());

    // This second request runs the frame action again, which is why 2 stands twice in the list
    // checked further down.
    clickOn(*named<platform::Sprite>(*clip, "man"));
    clip->play();
    ui.runFrames(1);
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_FALSE(clip->manListened());
    ui.runFrames(30);
    EXPECT_EQ(clip->currentFrame(), GenderChooser::MAN_FRONT);
    EXPECT_TRUE(clip->womanListened());
    // The last child is drawn on top, so this checks that the man now stands in front.
    EXPECT_EQ(clip->getChildAt(clip->numChildren() - 1), named<platform::Sprite>(*clip, "man"));

    clickOn(*clip->woman());
    // No frame is run before the checks, so the jump and its frame action must both happen during
    // the click.
    EXPECT_EQ(clip->currentFrame(), GenderChooser::WOMAN_REQUESTED);
    EXPECT_EQ(actions, (std::vector<int>{2, 2, 26}));
    clip->play();
    ui.runFrames(GenderChooser::FRAMES);
    EXPECT_EQ(clip->currentFrame(), GenderChooser::WOMAN_FRONT);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_FALSE(clip->womanListened());
    EXPECT_EQ(clip->getChildAt(clip->numChildren() - 1), clip->woman());
}

}  // namespace
}  // namespace kalvo
