#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"

namespace kalvo::penaltyGame {

// The module entry of the penalty shoot-out: the game's model and window member, with the texts
// of the bundle "penaltyGame".
class KalvoModulePenaltyGame : public IKalvoModule {
public:
    static constexpr const char* BUNDLE = "penaltyGame";

    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override { return {Text(BUNDLE)}; }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo::penaltyGame
