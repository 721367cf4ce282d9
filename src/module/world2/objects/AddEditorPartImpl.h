#pragma once

#include <memory>

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/EditorFactories.h"
#include "module/world2/objects/PartDisplays.h"
#include "module/world2/objects/RoomKindRules.h"
#include "module/world2/objects/World2PartModel.h"

namespace kalvo {

// A part that the room editor edits with its add editor. The advertising part and the toolbox part
// are alike but for the rules that check them and the display they get.
template <class Self, class Part, std::shared_ptr<Array> (*problems)(IWorld2AdPart&), PartDisplayKind kind>
class AddEditorPartImpl : public World2PartModel<Part>, public EditorFields<Self> {
public:
    void initDefaults() override {
        roomkinds::initPartDefaults(*this);
        this->setMaxWidth(0);
        this->setMaxHeight(0);
    }
    std::shared_ptr<Array> validate() override { return problems(*this); }

protected:
    PartDisplayKind displayKind() const override { return kind; }
};

}  // namespace kalvo
