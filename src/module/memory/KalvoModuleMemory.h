#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"
#include "texts/Texts.gen.h"

namespace kalvo::memory {

// The module entry of the memory game: the game's model and window member, with the texts of
// the bundle "memory".
class KalvoModuleMemory : public IKalvoModule {
public:
    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override { return {Text(texts::memory::BUNDLE)}; }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo::memory
