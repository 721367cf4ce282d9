#include <gtest/gtest.h>

#include <memory>
#include <variant>

#include "platform/display/BitmapFilter.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/images/LazyQueuedImageBW.h"

namespace kalvo {
namespace {

// The black-and-white look is one grey colour matrix over the control; the filters it had stay.
TEST(LazyQueuedImageBW, BlackAndWhiteAddsAndTakesOffItsGreyMatrixOnly) {
    testing::UITestStage ui;
    auto image = ui.add(std::make_shared<LazyQueuedImageBW>());
    image->setFilters({BlurFilter{}});
    image->setMakeBW(true);
    image->setMakeBW(true);
    ASSERT_EQ(image->filters().size(), 2u);
    const auto* grey = std::get_if<ColorMatrixFilter>(&image->filters()[1]);
    ASSERT_TRUE(grey);
    // Each colour channel becomes the same weighted sum; alpha is kept.
    for (int row = 0; row < 3; ++row) {
        EXPECT_NEAR(grey->matrix[row * 5] + grey->matrix[row * 5 + 1] + grey->matrix[row * 5 + 2], 1, 1e-9);
        EXPECT_EQ(grey->matrix[row * 5], grey->matrix[0]);
    }
    EXPECT_EQ(grey->matrix[18], 1);
    image->setMakeBW(false);
    ASSERT_EQ(image->filters().size(), 1u);
    EXPECT_TRUE(std::holds_alternative<BlurFilter>(image->filters()[0]));
}

}  // namespace
}  // namespace kalvo
