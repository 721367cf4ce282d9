#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"
#include "texts/Texts.gen.h"

namespace kalvo::rockPaperScissors {

// The module entry of rock-paper-scissors: the game's model and window member, with the texts
// of the bundle "rockPaperScissors".
class KalvoModuleRockPaperScissors : public IKalvoModule {
public:
    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override {
        return {Text(texts::rockPaperScissors::BUNDLE)};
    }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo::rockPaperScissors
