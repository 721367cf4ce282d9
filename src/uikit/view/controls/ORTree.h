#pragma once

#include <memory>

#include "platform/ui/controls/Tree.h"
#include "uikit/model/FolderDescriptor.h"

namespace kalvo {

// The repository picker: a tree of FolderDescriptor entries. Opening a folder lists the folders
// ("listFolders") and the objects ("list") below its URI through "ObjectRepository"; entries
// arrive as the answers do, folders first. Names from the answers that are no valid repository
// URI are left out.
class ORTree : public Tree {
public:
    ORTree();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
