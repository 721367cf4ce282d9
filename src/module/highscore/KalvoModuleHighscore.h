#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"

namespace kalvo {

// The module entry of the world rankings: the rankings mediator, with the texts of the bundle
// "highscore".
class KalvoModuleHighscore : public IKalvoModule {
public:
    static constexpr const char* BUNDLE = "highscore";

    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override { return {Text(BUNDLE)}; }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo
