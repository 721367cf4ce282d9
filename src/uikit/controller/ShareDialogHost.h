#pragma once

#include <memory>

#include "uikit/view/windows/IShareDialogHost.h"

namespace kalvo {

// The share dialogs' host that answers from the client's contexts. Their builders are short-lived
// actions and panels that the dialog outlives, so the dialog keeps this host rather than its builder.
std::shared_ptr<const IShareDialogHost> clientShareDialogHost();

}  // namespace kalvo
