#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"

namespace kalvo {

// The module entry of the skill games: the skill games' mediator, with the texts of the bundles
// "skillBasedGames" and "share".
class KalvoModuleSkillBasedGames : public IKalvoModule {
public:
    static constexpr const char* BUNDLE = "skillBasedGames";

    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override { return {Text(BUNDLE), Text("share")}; }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo
