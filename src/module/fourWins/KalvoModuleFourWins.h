#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"
#include "texts/Texts.gen.h"

namespace kalvo::fourWins {

// The module entry of four in a row: the game's model and window member, with the texts of the
// bundle "fourWins".
class KalvoModuleFourWins : public IKalvoModule {
public:
    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override { return {Text(texts::fourWins::BUNDLE)}; }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo::fourWins
