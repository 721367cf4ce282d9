#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"
#include "texts/Texts.gen.h"

namespace kalvo::flirtGame {

// The module entry of the question game: the game's model and window member, with the texts
// and questions of the bundle "flirtGame".
class KalvoModuleFlirtGame : public IKalvoModule {
public:
    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override { return {Text(texts::flirtGame::BUNDLE)}; }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo::flirtGame
