// The preview canvas: turning by dragging on the main area, which presses start a drag, the
// layers around the renderer's view, the glow, and the notices it raises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mapping/Mapping.h"
#include "framework/avatarShop/controller/ShopAvatarPreviewMediator.h"
#include "framework/avatarShop/events/ShopAvatarEvents.h"
#include "framework/avatarShop/view/AvatarPreviewCanvas.h"
#include "framework/creatorAvatar/view/AvatarPlayAnimationEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Sprite.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/List.h"
#include "platform/ui/controls/RichTextControls.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/ui/managers/SystemManager.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/ui/UITestStage.h"

namespace kalvo {
namespace {

using testing::UITestStage;

// The renderer's view: what the canvas asked of it, "applyManualRotation" with its degrees.
struct RecordingView {
    std::shared_ptr<platform::Sprite> view = std::make_shared<platform::Sprite>();
    std::vector<std::string> asked;
    std::vector<Subscription> listeners;
    RecordingView() {
        for (const char* type : {"autoRotateLeft", "autoRotateRight", "autoRotateStop", "startManualRotation",
                                 "applyManualRotation", "stopManualRotation"})
            listeners.push_back(view->addEventListener(Text(type), [this](platform::Event& e) {
                auto* data = dynamic_cast<KalvoVMDataEvent*>(&e);
                asked.push_back(e.type().str() + (data ? " " + data->data.asText().str() : std::string()));
            }));
    }
};

class PreviewCanvas : public ::testing::Test {
protected:
    PreviewCanvas() {
        canvas->setWidth(300);
        canvas->setHeight(500);
        ui.add(canvas);
        ui.validate();
        canvas->setAvatarPreview(view.view);
        ui.validate();
    }
    // A drag on the main area from x0 to each x in turn (stage y 300, inside the main area).
    void drag(double x0, std::initializer_list<double> xs) {
        ui.press(x0, 300);
        for (double x : xs) ui.moveTo(x, 300);
        releaseAt(xs.size() ? *(xs.end() - 1) : x0);
    }
    // The button goes up where the pointer is (no move first).
    void releaseAt(double x) { ui.stage().mouseUp(x, 300, 0, {}); }

    UITestStage ui{300, 500};
    std::shared_ptr<AvatarPreviewCanvas> canvas = std::make_shared<AvatarPreviewCanvas>();
    RecordingView view;
};

TEST_F(PreviewCanvas, ADragSendsTheWholeDegreesSinceThePress) {
    ASSERT_DOUBLE_EQ(canvas->width(), 300);
    ASSERT_DOUBLE_EQ(canvas->main()->width(), 300);
    struct Case {
        double dx;
        const char* degrees;
    };
    // Half the width is 60 degrees; to the left is positive; cut toward zero.
    for (const Case& c : {Case{10, "-4"}, Case{5, "-2"}, Case{1, "0"}, Case{-150, "60"}, Case{-149, "59"}}) {
        view.asked.clear();
        drag(150, {150 + c.dx});
        EXPECT_EQ(view.asked,
                  (std::vector<std::string>{"startManualRotation", std::string("applyManualRotation ") + c.degrees,
                                            "stopManualRotation"}))
            << c.dx;
    }
    // Every move sends the total since the press, not a step; turning from the second move on.
    view.asked.clear();
    ui.press(150, 300);
    ui.moveTo(140, 300);
    EXPECT_FALSE(canvas->turning());
    ui.moveTo(130, 300);
    EXPECT_TRUE(canvas->turning());
    releaseAt(130);
    EXPECT_FALSE(canvas->turning());
    EXPECT_EQ(view.asked, (std::vector<std::string>{"startManualRotation", "applyManualRotation 4",
                                                    "applyManualRotation 8", "stopManualRotation"}));
}

TEST_F(PreviewCanvas, APressStartsNoDragWhileTheModelCannotBeTurned) {
    struct Case {
        const char* name;
        std::function<void(AvatarPreviewCanvas&)> set;
        std::function<void(AvatarPreviewCanvas&)> reset;
    };
    const Case cases[] = {
        {"busy", [](auto& c) { c.setAvatarIsRendering(true); }, [](auto& c) { c.setAvatarIsRendering(false); }},
        {"thumbnail", [](auto& c) { c.setPreviewThumb(Value(Text("thumb.png"))); },
         [](auto& c) { c.setPreviewThumb(Value()); }},
        {"interactions stopped", [](auto& c) { c.setCanInteract(false); }, [](auto& c) { c.setCanInteract(true); }},
    };
    for (const auto& c : cases) {
        view.asked.clear();
        c.set(*canvas);
        drag(150, {100});
        EXPECT_TRUE(view.asked.empty()) << c.name;
        c.reset(*canvas);
    }
    // On an arrow: only the arrow's own request, then its stop.
    view.asked.clear();
    const auto left = canvas->leftArrow()->localToGlobal({5, 5});
    ui.press(left.x, left.y);
    ui.release(left.x, left.y);
    EXPECT_EQ(view.asked, (std::vector<std::string>{"autoRotateLeft", "autoRotateStop"}));

    // Busy during a drag: the next move ends it. (Leaving the arrow stops its turning again.)
    ui.moveTo(150, 300);
    view.asked.clear();
    ui.press(150, 300);
    ui.moveTo(140, 300);
    canvas->setAvatarIsRendering(true);
    ui.moveTo(130, 300);
    releaseAt(130);
    EXPECT_EQ(view.asked,
              (std::vector<std::string>{"startManualRotation", "applyManualRotation 4", "stopManualRotation"}));
}

TEST_F(PreviewCanvas, TheLayersKeepTheirOrderAroundTheView) {
    auto background = std::make_shared<platform::Sprite>();
    auto foreground = std::make_shared<platform::Sprite>();
    canvas->setAppearanceForeground(foreground);
    canvas->setAppearanceBackground(background);
    auto next = std::make_shared<platform::Sprite>();
    canvas->setAvatarPreview(next);
    const auto& holder = *canvas->previewHolder();
    ASSERT_EQ(holder.numChildren(), 3);
    EXPECT_EQ(holder.getChildAt(0), background);
    EXPECT_EQ(holder.getChildAt(1), next);
    EXPECT_EQ(holder.getChildAt(2), foreground);
    EXPECT_FALSE(view.view->parent()) << "the old view is taken out";
    EXPECT_DOUBLE_EQ(holder.scaleX(), 0.75);
}

TEST_F(PreviewCanvas, TheGlowShowsOnlyWhileIdleAndTheNoticesReachTheMediators) {
    auto holder = canvas->previewHolder();
    canvas->setAvatarIsRendering(true);
    holder->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::ROLL_OVER), false));
    EXPECT_TRUE(holder->filters().empty());
    canvas->setAvatarIsRendering(false);
    holder->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::ROLL_OVER), false));
    ASSERT_EQ(holder->filters().size(), 1u);
    const auto glow = std::get<platform::GlowFilter>(holder->filters()[0]);
    EXPECT_EQ(glow.color, 0xFFFFFFu);
    EXPECT_DOUBLE_EQ(glow.alpha, 0.5);
    EXPECT_DOUBLE_EQ(glow.blurX, 12);
    holder->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::ROLL_OUT), false));
    EXPECT_TRUE(holder->filters().empty());

    // The style name: an empty one is refused, a new one bubbles out with its text.
    std::vector<std::string> heard;
    auto parentListener = ui.stage().addEventListener(Text("styleNameChange"), [&](platform::Event& e) {
        heard.push_back(static_cast<AvatarStyleNameChangeEvent&>(e).styleName.str());
    });
    auto genderListener = ui.stage().addEventListener(Text(ShopAvatarEvent::CHANGE_GENDER),
                                                      [&](platform::Event&) { heard.push_back("gender"); });
    canvas->setIsNameEditable(true);
    canvas->setDisplayGenderChangeButton(true);
    auto click = [](const std::shared_ptr<platform::Button>& b) {
        b->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    };
    click(canvas->editButton());
    canvas->nameField()->setText(Text(""));
    click(canvas->editButton());
    EXPECT_TRUE(heard.empty());
    canvas->nameField()->setText(Text("Party"));
    click(canvas->editButton());
    click(canvas->sexChangeButton());
    EXPECT_EQ(heard, (std::vector<std::string>{"Party", "gender"}));
}

// The animation chooser: only for users who may preview animations; a choice in its list plays
// that animation on the view, and a press on it turns nothing.
TEST_F(PreviewCanvas, WithoutTheSwitchOrARightThereIsNoAnimationChooser) {
    EXPECT_EQ(canvas->animateComboBox(), nullptr);
}

class ChooserCanvas : public ::testing::Test {
protected:
    ChooserCanvas() {
        // As the preview's mediator says for the global switch, before the canvas builds its children.
        Mapping::getInstance().analyzeAnimations = true;
        canvas->setAnimationPreviewEnabled(AvatarPreviewSupport::animationPreviewEnabled());
        canvas->setWidth(300);
        canvas->setHeight(500);
        // Under a system manager, which shows the chooser's list.
        sm->setApplication(canvas);
        ui.runFrames(1);
        ui.validate();
        played.push_back(view.view->addEventListener(Text(AvatarPlayAnimationEvent::PLAY), [this](platform::Event& e) {
            animations.push_back(static_cast<AvatarPlayAnimationEvent&>(e).animationName.str());
        }));
        canvas->setAvatarPreview(view.view);
        ui.validate();
    }

    UITestStage ui{300, 500};
    platform::SystemManagerPtr sm = platform::SystemManager::create(ui.stagePtr());
    std::shared_ptr<AvatarPreviewCanvas> canvas = std::make_shared<AvatarPreviewCanvas>();
    RecordingView view;
    std::vector<Subscription> played;
    std::vector<std::string> animations;
};

TEST_F(ChooserCanvas, AChoiceInTheListPlaysThatAnimation) {
    const auto& chooser = canvas->animateComboBox();
    ASSERT_NE(chooser, nullptr);
    const auto box = chooser->getBounds(&ui.stage());
    EXPECT_DOUBLE_EQ(box.width, 100);
    EXPECT_DOUBLE_EQ(box.height, 24);
    EXPECT_DOUBLE_EQ(box.x + box.width, 300) << "at the right edge";
    const std::vector<std::string> labels = {"Profile Pose", "Dance",    "Walk",      "Sit",   "Lie",
                                             "Idle (1)",     "Idle (2)", "Be active", "Appear"};
    ASSERT_EQ(chooser->dataProvider()->length(), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(chooser->dataProvider()->getItemAt(i).asText().str(), labels[i]);

    ui.click(box.x + box.width / 2, box.y + box.height / 2);
    ui.validate();
    EXPECT_TRUE(view.asked.empty()) << "a press on the chooser starts no drag";
    ASSERT_TRUE(chooser->isOpen());
    const auto rows = chooser->dropdown()->getBounds(&ui.stage());
    // The second row: "Dance".
    ui.click(rows.x + rows.width / 2, rows.y + 1.5 * chooser->dropdown()->rowHeight());
    EXPECT_EQ(animations, std::vector<std::string>{"dance"});
    EXPECT_FALSE(chooser->isOpen());
}

}  // namespace
}  // namespace kalvo
