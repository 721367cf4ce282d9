#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"

namespace kalvo::memory {

// The module entry of the memory game: the game's model and window member, with the texts of
// the bundle "memory".
class KalvoModuleMemory : public IKalvoModule {
public:
    static constexpr const char* BUNDLE = "memory";

    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override { return {Text(BUNDLE)}; }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo::memory
