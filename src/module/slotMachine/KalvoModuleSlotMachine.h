#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"

namespace kalvo {

// The module entry of the slot machine: its mediator alone, with no bundle of its own.
class KalvoModuleSlotMachine : public IKalvoModule {
public:
    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override { return {}; }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo
