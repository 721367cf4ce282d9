#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"

namespace kalvo {

// The module entry of the roulette tables: the table state, its controller and mediator, with
// the texts of the bundle "roulette".
class KalvoModuleRoulette : public IKalvoModule {
public:
    static constexpr const char* BUNDLE = "roulette";

    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override { return {Text(BUNDLE)}; }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo
