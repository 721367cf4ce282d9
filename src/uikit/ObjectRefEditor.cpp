#include "uikit/ObjectRefEditor.h"

#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

// Held weakly: start-up owns the manager for the whole run, and the runtime never keeps it alive.
struct ObjectRefEditorState {
    std::weak_ptr<IRPCManager> rpcManager;
};

ObjectRefEditorState& state() {
    return Runtime::current().lazy<ObjectRefEditorState>([] { return std::make_shared<ObjectRefEditorState>(); });
}

}  // namespace

void ObjectRefEditor::setRpcManager(std::shared_ptr<IRPCManager> manager) {
    state().rpcManager = std::move(manager);
}

std::shared_ptr<IRPCManager> ObjectRefEditor::rpcManager() {
    return state().rpcManager.lock();
}

}  // namespace kalvo
