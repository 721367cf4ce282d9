#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"

namespace kalvo {

// The module entry of the game library that every classic two-player game needs: the window
// base, the round engine and the overlays. It needs no bundle of its own.
class KalvoModuleDualPlayerGameLib : public IKalvoModule {
public:
    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override { return {}; }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo
