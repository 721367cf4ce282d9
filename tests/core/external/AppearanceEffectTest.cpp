/*
 * Checks how an appearance effect is laid around an avatar picture on stage and taken away again.
 * The fixture builds a small room with the picture between two shapes, and each fixture test hands
 * an effect object to AppearanceEffectView::show and inspects the display tree that results. Two
 * stub effects cover the two ways of supplying clips: by naming classes, or by building the clips
 * themselves from a proxy of the avatar. Calling end() on the view has to put the picture back and
 * cut the proxy off from the host. A separate table test covers how direction names are
 * normalised.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/external/AppearanceEffectView.h"
#include "core/external/ExternalAvatarDirection.h"
#include "core/external/ExternalAvatarEvent.h"
#include "core/external/IExternalAppearanceEffectAdvanced.h"
#include "core/features/FeatureHost.h"
#include "platform/display/Shape.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

class Sparkle : public MovieClip {
public:
    // The function-local static is built on the first call and has one address from then on, so
    // the pointers the effects hand out to it stay valid.
    static const ClassInfo& classInfoStatic() {
        static const ClassInfo info(
            {.qualifiedName = "test.effects::Sparkle", .base = &MovieClip::classInfoStatic(), .factory = [] {
                 return std::static_pointer_cast<Object>(std::make_shared<Sparkle>());
             }});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// A second clip type distinct from Sparkle, so a mix-up of foreground and background shows up in
// the casts and positions.
class Glow : public MovieClip {
public:
    static const ClassInfo& classInfoStatic() {
        static const ClassInfo info(
            {.qualifiedName = "test.effects::Glow", .base = &MovieClip::classInfoStatic(), .factory = [] {
                 return std::static_pointer_cast<Object>(std::make_shared<Glow>());
             }});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// Supplies its clips by class: the view has to create them through the factory in the returned
// ClassInfo. A null class means that layer is left out.
class SimpleEffect : public Object, public virtual IExternalAppearanceEffect {
public:
    explicit SimpleEffect(bool withBackground) : withBackground_(withBackground) {}
    const ClassInfo* foregroundEffectClass() const override { return &Sparkle::classInfoStatic(); }
    const ClassInfo* backgroundEffectClass() const override {
        return withBackground_ ? &Glow::classInfoStatic() : nullptr;
    }

private:
    bool withBackground_;
};

// Returns null for both classes, so clips can come from the create methods alone. It keeps the
// proxy it was given, which lets a test drive the avatar from the effect's side, even after the
// view has ended.
class AdvancedEffect : public Object, public IExternalAppearanceEffectAdvanced {
public:
    const ClassInfo* foregroundEffectClass() const override { return nullptr; }
    const ClassInfo* backgroundEffectClass() const override { return nullptr; }
    MovieClipPtr createForeground(const AppearanceAvatarProxyPtr& avatar) override {
        seen = avatar;
        return std::make_shared<Sparkle>();
    }
    MovieClipPtr createBackground(const AppearanceAvatarProxyPtr&) override { return std::make_shared<Glow>(); }
    AppearanceAvatarProxyPtr seen;
};

class AppearanceEffectTest : public ::testing::Test {
protected:
    // The picture sits at index 1 between two shapes, so a test can tell whether the view takes
    // exactly that place and whether the picture later returns to it.
    AppearanceEffectTest() {
        picture->graphics().beginFill(0xFF0000);
        picture->graphics().drawRect(0, 0, 60, 120);
        room->addChild(std::make_shared<Shape>());
        room->addChild(picture);
        room->addChild(std::make_shared<Shape>());
    }
    Runtime runtime;
    SpritePtr room = std::make_shared<Sprite>();
    SpritePtr picture = std::make_shared<Sprite>();
};

// Matching is exact and case-sensitive: "NorthEast" falls back to "south" just as a misspelling,
// an empty text, undefined, null or a number does.
TEST(ExternalAvatarDirectionTest, UnknownNamesCountAsSouth) {
    struct Case {
        Value in;
        const char* out;
    } cases[] = {
        {Value("northeast"), "northeast"},
        {Value("west"), "west"},
        {Value("NorthEast"), "south"},
        {Value(""), "south"},
        {Value(), "south"},
        {Value::null(), "south"},
        {Value("souht"), "south"},
        {Value(3), "south"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExternalAvatarDirection::validate(c.in), c.out);
}

TEST_F(AppearanceEffectTest, ASimpleEffectWithoutBackgroundShowsOnlyTheForegroundOverTheAvatar) {
    auto view = AppearanceEffectView::show(std::make_shared<SimpleEffect>(false), picture, 60, 120, Value("west"));
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->background());
    // The cast proves that the clip came from the Sparkle factory and is not a plain MovieClip.
    EXPECT_TRUE(std::dynamic_pointer_cast<Sparkle>(view->foreground()));
    EXPECT_FALSE(view->proxy());
    // The view stands where the picture stood; the foreground is on top of the wrapped picture.
    EXPECT_EQ(room->getChildAt(1), view);
    ASSERT_EQ(view->numChildren(), 2);
    EXPECT_EQ(view->getChildAt(0), view->pictureWrapper());
    EXPECT_EQ(view->getChildAt(1), view->foreground());
    EXPECT_EQ(picture->parentRaw(), view->pictureWrapper().get());

    // This picture has no parent, and show still returns a view. With a background present, that
    // layer takes index 0, below the picture.
    auto withBackground =
        AppearanceEffectView::show(std::make_shared<SimpleEffect>(true), std::make_shared<Sprite>(), 1, 1, Value());
    ASSERT_TRUE(withBackground && withBackground->background());
    EXPECT_EQ(withBackground->getChildAt(0), withBackground->background());
}

TEST_F(AppearanceEffectTest, AlphaEventsOfASimpleForegroundReachTheAvatarPicture) {
    auto view = AppearanceEffectView::show(std::make_shared<SimpleEffect>(false), picture, 60, 120, Value());
    ASSERT_TRUE(view);
    auto event = std::make_shared<ExternalAvatarEvent>(Text(ExternalAvatarEvent::ALPHA));
    // NaN marks an alpha that was not set, which keeps it apart from 0, a real value meaning fully
    // transparent.
    EXPECT_TRUE(std::isnan(event->alpha));
    event->alpha = 0;
    // The clone has to carry alpha as well as the type, or a re-dispatched event would lose its
    // value.
    auto copy = std::static_pointer_cast<ExternalAvatarEvent>(event->clone());
    EXPECT_EQ(copy->type(), ExternalAvatarEvent::ALPHA);
    EXPECT_EQ(copy->alpha, 0);
    view->foreground()->dispatchEvent(event);
    EXPECT_EQ(view->pictureWrapper()->alpha(), 0);

    view->end();
    EXPECT_EQ(room->getChildAt(1), picture);
    // The fade was applied to the wrapper, so the picture's own alpha is still 1 once it is back
    // in the room.
    EXPECT_EQ(picture->alpha(), 1);
    EXPECT_FALSE(view->foreground()->parent());
}

TEST_F(AppearanceEffectTest, AnAdvancedEffectGetsAProxyWhoseDirectionsAreValidated) {
    std::vector<std::string> turns;
    auto effect = std::make_shared<AdvancedEffect>();
    auto view = AppearanceEffectView::show(effect, picture, 60, 120, Value("northwest"),
                                           [&](const Text& d) { turns.push_back(d.str()); });
    ASSERT_TRUE(view && effect->seen);
    EXPECT_EQ(effect->seen->width(), 60);
    EXPECT_EQ(effect->seen->height(), 120);
    EXPECT_EQ(effect->seen->avatarDirection(), "northwest");
    effect->seen->setAvatarDirection(Value("east"));
    effect->seen->setAvatarDirection(Value("up"));
    // The starting direction "northwest" is not reported, only later changes are. "up" is no
    // direction, so the host hears "south".
    EXPECT_EQ(turns, (std::vector<std::string>{"east", "south"}));
    effect->seen->setX(15);
    effect->seen->setAlpha(0.5);
    EXPECT_EQ(view->pictureWrapper()->x(), 15);
    EXPECT_EQ(view->pictureWrapper()->alpha(), 0.5);
    EXPECT_EQ(view->getChildAt(0), view->background());

    view->end();
    effect->seen->setAvatarDirection(Value("west"));
    EXPECT_EQ(turns.size(), 2u);  // after the end the host no longer follows the proxy
}

TEST_F(AppearanceEffectTest, NothingIsShownForOtherRootsOrWithTheFeatureOff) {
    EXPECT_FALSE(AppearanceEffectView::show(makeObject(), picture, 1, 1, Value()));
    // A rejected root leaves the picture where it was, not wrapped or moved.
    EXPECT_EQ(picture->parentRaw(), room.get());
    // Switched off after the first check, so that the earlier null is due to the root's type and
    // not to the feature.
    features::disable(features::appearanceEffects);
    EXPECT_FALSE(AppearanceEffectView::show(std::make_shared<SimpleEffect>(false), picture, 1, 1, Value()));
}

}  // namespace
}  // namespace kalvo
