#pragma once

#include <memory>

#include "platform/util/Subscription.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo {

// The introduction an owner gets in a room: a picture, a title, a text and one button. The
// button, like any other way of dismissing it, raises "close" once; whoever showed it removes it.
class RoomIntroductionWindow : public StandardDialog {
public:
    static constexpr const char* CLOSE = "close";

    RoomIntroductionWindow(Text roomIntroKey, Text introTextValue, Text introTitleValue, Text introButtonLabelValue,
                           Text introImageURL);
    ~RoomIntroductionWindow() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& roomIntroKey() const { return roomIntroKey_; }
    const Text& introTextValue() const { return introTextValue_; }
    const Text& introTitleValue() const { return introTitleValue_; }
    const Text& introButtonLabelValue() const { return introButtonLabelValue_; }
    const Text& introImageURL() const { return introImageURL_; }

    // Dismisses the window: raises "close", the first time only.
    void dismiss();

private:
    Text roomIntroKey_;
    Text introTextValue_;
    Text introTitleValue_;
    Text introButtonLabelValue_;
    Text introImageURL_;
    bool dismissed_ = false;
    Subscription buttonClick_;
};

}  // namespace kalvo
