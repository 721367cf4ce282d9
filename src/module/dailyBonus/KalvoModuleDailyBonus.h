#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"

namespace kalvo {

// The module entry of the daily jackpot wheels: their mediator, with no bundle of its own.
class KalvoModuleDailyBonus : public IKalvoModule {
public:
    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override { return {}; }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo
