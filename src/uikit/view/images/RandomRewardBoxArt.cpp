/*
 * Draws the parts of a reward box as outlined rectangles in their own colours and registers their
 * classes by name. Back, front and top share one size, the coloured fronts another.
 */
#include "uikit/view/images/RandomRewardBoxArt.h"

#include "platform/value/ClassInfo.h"
#include "uikit/view/images/KitArt.h"

namespace kalvo {

RandomRewardBoxPicture::RandomRewardBoxPicture(double width, double height, uint32_t color) : color_(color) {
    auto& g = graphics();
    g.lineStyle(1, 0x4A2E12);
    g.beginFill(color);
    g.drawRect(0.5, 0.5, width - 1, height - 1);
    g.endFill();
    g.lineStyle();
}

RandomRewardBoxBack::RandomRewardBoxBack() : RandomRewardBoxPicture(WIDTH, HEIGHT, COLOR) {}
RandomRewardBoxFront::RandomRewardBoxFront() : RandomRewardBoxPicture(WIDTH, HEIGHT, COLOR) {}
RandomRewardBoxTop::RandomRewardBoxTop() : RandomRewardBoxPicture(WIDTH, HEIGHT, COLOR) {}
// Class info written by hand: this macro defines each art class, its class info included.
#define KALVO_RANDOM_REWARD_BAND(NAME)                                                                        \
    NAME::NAME() : RandomRewardBoxPicture(RANDOM_REWARD_BAND_WIDTH, RANDOM_REWARD_BAND_HEIGHT, COLOR) {}      \
    const ClassInfo& NAME::classInfoStatic() {                                                                \
        return kitArtInfo<NAME>("com.kalvo.uikit.assets::" #NAME, RandomRewardBoxPicture::classInfoStatic()); \
    }
// COLOR is looked up in the class being defined first, and #NAME puts the class's own name into
// its qualified name, so renaming a class also changes the name it is registered under.
KALVO_RANDOM_REWARD_BAND(RandomRewardBoxFrontGray)
KALVO_RANDOM_REWARD_BAND(RandomRewardBoxFrontBlue)
KALVO_RANDOM_REWARD_BAND(RandomRewardBoxFrontGreen)
KALVO_RANDOM_REWARD_BAND(RandomRewardBoxFrontYellow)
KALVO_RANDOM_REWARD_BAND(RandomRewardBoxFrontRed)
#undef KALVO_RANDOM_REWARD_BAND

void registerRandomRewardBoxArt(platform::ClassRegistry& classes) {
    // A class must be in this list to be found by name; names already registered are skipped.
    for (const ClassInfo* info :
         {&RandomRewardBoxBack::classInfoStatic(), &RandomRewardBoxFront::classInfoStatic(),
          &RandomRewardBoxTop::classInfoStatic(), &RandomRewardBoxFrontGray::classInfoStatic(),
          &RandomRewardBoxFrontBlue::classInfoStatic(), &RandomRewardBoxFrontGreen::classInfoStatic(),
          &RandomRewardBoxFrontYellow::classInfoStatic(), &RandomRewardBoxFrontRed::classInfoStatic()})
        if (!classes.findClass(info->qualifiedName())) classes.registerClass(*info);
}

}  // namespace kalvo
