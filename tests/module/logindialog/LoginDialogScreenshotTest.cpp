#include "module/logindialog/controller/LoginMediator.h"
#include "module/logindialog/view/LoginDialog.h"
#include "platform/render/Renderer.h"
#include "support/ui/GuiManagerFixture.h"
#include "support/ui/Named.h"
#include "uikit/controller/ScaledPopUpManager.h"

namespace kalvo::testing {
namespace {

// The login dialog as the installed application's modal stack shows it, drawn for real.
class LoginDialogScreenshotTest : public GuiManagerTest {
protected:
    LoginDialogScreenshotTest() { ScaledPopUpManagerImpl::install(ui.runtime()); }
    // How many pixels of a rectangle of the picture differ from its first one.
    static int marks(const platform::BitmapData& shot, const platform::Point& at, double w, double h) {
        const int x0 = static_cast<int>(at.x), y0 = static_cast<int>(at.y);
        const uint32_t first = shot.getPixel(x0, y0);
        int n = 0;
        for (int y = y0; y < y0 + static_cast<int>(h); ++y)
            for (int x = x0; x < x0 + static_cast<int>(w); ++x) n += shot.getPixel(x, y) != first;
        return n;
    }
};

TEST_F(LoginDialogScreenshotTest, TheDialogIsWideAndAboveTheCentreAndShowsItsErrorRow) {
    start({"landscape"});
    LoginMediator::setDIALOG_OFFSET_Y(40);
    auto dialog = std::make_shared<LoginDialog>();
    proxy().addModalDialog(dialog);
    ui.runFrames(3);
    platform::Renderer renderer;
    auto error = kalvo::testing::named<LoginFormItem>(*dialog, "fiError");
    const auto rowAt = error->localToGlobal({0, 0});
    const int hidden = marks(*renderer.snapshot(ui.stage()), rowAt, 200, 22);

    dialog->send();  // both fields empty: the error row shows
    ui.runFrames(3);
    auto shot = renderer.snapshot(ui.stage());
    EXPECT_EQ(dialog->width(), LoginDialog::WIDTH);
    const double w = dialog->width() * dialog->scaleX(), h = dialog->height() * dialog->scaleY();
    EXPECT_DOUBLE_EQ(dialog->x(), (kWidth - w) / 2);
    EXPECT_DOUBLE_EQ(dialog->y(), (kHeight - h) / 2 - 40);
    // The dialog's left and right edges at mid-height: the window differs from the dimmed screen.
    const int mid = static_cast<int>(dialog->y() + h / 2);
    const int left = static_cast<int>(dialog->x()), right = static_cast<int>(dialog->x() + w);
    EXPECT_NE(shot->getPixel(left - 4, mid), shot->getPixel(left + 4, mid));
    EXPECT_NE(shot->getPixel(right + 4, mid), shot->getPixel(right - 4, mid));
    EXPECT_EQ(shot->getPixel(left - 4, mid), shot->getPixel(right + 4, mid));
    // The error row now carries text.
    EXPECT_GT(marks(*shot, rowAt, 200, 22), hidden + 20);
}

}  // namespace
}  // namespace kalvo::testing
