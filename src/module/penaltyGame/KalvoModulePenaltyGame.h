#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"
#include "texts/Texts.gen.h"

namespace kalvo::penaltyGame {

// The module entry of the penalty shoot-out: the game's model and window member, with the texts
// of the bundle "penaltyGame".
class KalvoModulePenaltyGame : public IKalvoModule {
public:
    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override { return {Text(texts::penaltyGame::BUNDLE)}; }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo::penaltyGame
