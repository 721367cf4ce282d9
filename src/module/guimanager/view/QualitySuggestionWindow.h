#pragma once

#include <vector>

#include "platform/store/LocalStore.h"  // ahead of the kit window, which names the store itself
#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

// The window that suggests low quality; "confirm" switches to low, "cancel" keeps high. Its
// close button keeps high as well: the user turned the suggestion down.
class QualitySuggestionWindow : public KalvoWindow {
public:
    static constexpr const char* CONFIRM = "confirm";
    static constexpr const char* CANCEL = "cancel";
    static constexpr double WIDTH = 360;

    QualitySuggestionWindow();
    void confirm();
    void cancel();

protected:
    void createChildren() override;

private:
    std::vector<Subscription> clicks_;
};

}  // namespace kalvo
