/*
 * Shows the owner two lines of text and two buttons, and hands the choice of a room to a mediator
 * in the door's own context. The form itself never writes the target. Both buttons end in close,
 * which looks up the view tree for the menu around the form and switches its editing mode.
 */
#include "module/world2/objects/editors/UserDoorEditor.h"

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/World2.texts.h"
#include "module/world2/WorldModelMember.h"
#include "module/world2/objects/editors/World2UserDoorEditorMediator.h"
#include "module/world2/objects/view/World2ObjectContainerContextMenu.h"
#include "platform/display/MouseEvent.h"
#include "platform/util/WeakSelf.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/PatchedText.h"

namespace kalvo {

void UserDoorEditor::buildRows() {
    setWidth(kWidth);
    setPercentHeight(100);
    // The list holds text functions, not strings: each is called here, so the wording is fetched
    // when the form is built.
    for (const auto& line : {texts::world::userDoorEditorIntro, texts::world::userDoorEditorTarget}) {
        auto text = std::make_shared<PatchedText>();
        text->setText(line());
        text->setPercentWidth(100);
        auto row = std::make_shared<platform::GridRow>();
        row->setPercentWidth(100);
        auto item = std::make_shared<platform::GridItem>();
        item->setPercentWidth(100);
        item->addChild(text);
        row->addChild(item);
        addChild(row);
    }
    auto closeButton = std::make_shared<uikit::Button>();
    closeButton->setStyleName(Text("buttonGrey"));
    closeButton->setName(Text("closeButton"));
    closeButton->setLabel(texts::world::userDoorClose());
    closeButton->addEventListener(Text(MouseEvent::CLICK), platform::weakly(this, &UserDoorEditor::close)).detach();
    auto targetButton = std::make_shared<uikit::Button>();
    targetButton->setName(Text("targetButton"));
    targetButton->setLabel(texts::world::userDoorChooseRoom());
    targetButton->addEventListener(Text(MouseEvent::CLICK), platform::weakly(this, &UserDoorEditor::chooseTarget))
        .detach();
    auto row = std::make_shared<platform::GridRow>();
    // Both buttons share one row, each in its own cell, with the closing button first.
    for (const auto& button : {closeButton, targetButton}) {
        auto item = std::make_shared<platform::GridItem>();
        item->addChild(button);
        row->addChild(item);
    }
    addChild(row);
}

// Data that is not a model member, or has no context, opens no choice, but the form still closes.
void UserDoorEditor::chooseTarget() {
    // The member lives in the door's own context; a choice still open there is shown again.
    auto* member = dynamic_cast<WorldModelMember*>(data().get());
    auto context = member ? member->facade() : nullptr;
    if (context) {
        const Text name(World2UserDoorEditorMediator::NAME);
        // Registered only when the context has none under this name, so a second click reuses the
        // first mediator. It is then retrieved by name in either case, which gives the new and the
        // existing one the same path.
        if (!context->retrieveMediator(name))
            context->registerMediator(std::make_shared<World2UserDoorEditorMediator>());
        if (auto chooser = std::dynamic_pointer_cast<World2UserDoorEditorMediator>(context->retrieveMediator(name))) {
            // The door is set before the dialog opens, so a reused mediator works on the door of
            // this form.
            chooser->setData(std::dynamic_pointer_cast<World2Object>(data()));
            chooser->displayTargetSelectDialog();
        }
    }
    // Comes last because closing can take this form out of its menu; the data and context are no
    // longer needed by then.
    close();
}

void UserDoorEditor::close() {
    // The nearest enclosing menu is the one switched, and the search stops there. Outside a menu
    // the loop runs out of parents and nothing happens.
    for (auto node = parent(); node; node = node->parent())
        if (auto* menu = dynamic_cast<World2ObjectContainerContextMenu*>(node.get())) {
            menu->changeEditingMode();
            return;
        }
}

}  // namespace kalvo
