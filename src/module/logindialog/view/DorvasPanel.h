#pragma once

#include <memory>
#include <string_view>

#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class IMyProfileInfo;
namespace uikit {
class ResourceBoundedButton;
}

// The panel shown to an account of the Dorvas partner network that carries the network's
// placeholder mail address, before its session starts: it tells the user so and dispatches
// "close" when the user is done (its continue button or its close button).
class DorvasPanel : public KalvoWindow {
public:
    static constexpr const char* CLOSE = "close";
    static constexpr double WIDTH = 420;

    DorvasPanel();
    ~DorvasPanel() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<IMyProfileInfo>& myProfileInfo() const { return myProfileInfo_; }
    void setMyProfileInfo(std::shared_ptr<IMyProfileInfo> profile) { myProfileInfo_ = std::move(profile); }

    // The user is done.
    void done();

protected:
    void createChildren() override;

private:
    std::shared_ptr<IMyProfileInfo> myProfileInfo_;
    std::shared_ptr<uikit::ResourceBoundedButton> continueButton_;
    Subscription continueClick_;
};

}  // namespace kalvo
