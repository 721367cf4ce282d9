/*
 * Passes the given texts and picture to the standard dialog and turns its button event into a
 * single "close". The button and outside callers share dismiss(), which keeps the once-only rule.
 */
#include "module/world2/room/view/RoomIntroductionWindow.h"

namespace kalvo {

RoomIntroductionWindow::RoomIntroductionWindow(Text roomIntroKey, Text introTextValue, Text introTitleValue,
                                               Text introButtonLabelValue, Text introImageURL)
    : roomIntroKey_(std::move(roomIntroKey)),
      introTextValue_(std::move(introTextValue)),
      introTitleValue_(std::move(introTitleValue)),
      introButtonLabelValue_(std::move(introButtonLabelValue)),
      introImageURL_(std::move(introImageURL)) {
    // The texts are the locale bundle's and may carry its markup.
    setHeadline(DialogTextProvider::fixed(introTitleValue_));
    setCopyText(DialogTextProvider::fixed(introTextValue_));
    setButtonLabelProvider(DialogTextProvider::fixed(introButtonLabelValue_));
    // Without a picture address the dialog's image source is left untouched.
    if (!introImageURL_.empty()) setDialogImageSource(Value(introImageURL_));
    buttonClick_ = addEventListener(Text(DIALOG_BUTTON_CLICKED), [this](Event&) { dismiss(); });
}

RoomIntroductionWindow::~RoomIntroductionWindow() = default;

void RoomIntroductionWindow::dismiss() {
    if (dismissed_) return;
    // Set before the event goes out, so a listener that calls dismiss() again while handling
    // "close" does not raise a second one.
    dismissed_ = true;
    dispatchEvent(std::make_shared<Event>(Text(CLOSE)));
}

}  // namespace kalvo
