#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"

namespace kalvo::rockPaperScissors {

// The module entry of rock-paper-scissors: the game's model and window member, with the texts
// of the bundle "rockPaperScissors".
class KalvoModuleRockPaperScissors : public IKalvoModule {
public:
    static constexpr const char* BUNDLE = "rockPaperScissors";

    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override { return {Text(BUNDLE)}; }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo::rockPaperScissors
