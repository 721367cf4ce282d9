/*
 * Edits a reference held in one property of a bound object. Setting the object or the property
 * leads to bind, which reads the present reference; a typed URI or a picked tree entry leads to
 * applyUri, which writes back to the object, dispatches "change" and then has checkType test the
 * class if one is required. showUri keeps the field and the edit button in step with the
 * reference. The parts exist only after createChildren, so code that can run earlier tests them
 * for null.
 */
#include "uikit/view/controls/ObjectRefEditor.h"

#include "domain/content/SimpleUriValidator.h"
#include "platform/display/FocusEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/log/Log.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/PerRuntime.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/proxy/ItemPendingResponder.h"
#include "uikit/view/KitHost.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.uikit.ObjectRefEditor");
}

// Held weakly: start-up owns the manager for the whole run, and the runtime never keeps it alive.
struct ObjectRefEditorState {
    std::weak_ptr<IRPCManager> rpcManager;
};

ObjectRefEditorState& editorState() {
    return platform::perRuntime<ObjectRefEditorState>();
}

void setShown(UIComponent& c, bool shown) {
    // Both flags go together, since an invisible component that stays in the layout would still
    // take up room.
    c.setVisible(shown);
    c.setIncludeInLayout(shown);
}

// A row of the grid whose one cell spans both columns.
std::shared_ptr<GridItem> wideRow(Grid& grid) {
    auto row = std::make_shared<GridRow>();
    row->setPercentWidth(100);
    auto cell = std::make_shared<GridItem>();
    cell->setPercentWidth(100);
    row->addChild(cell);
    grid.addChild(row);
    return cell;
}

}  // namespace

void ObjectRefEditor::setRpcManager(std::shared_ptr<IRPCManager> manager) {
    editorState().rpcManager = std::move(manager);
}

std::shared_ptr<IRPCManager> ObjectRefEditor::rpcManager() {
    return editorState().rpcManager.lock();
}

ObjectRefEditor::ObjectRefEditor() {
    setPercentWidth(100);
}

ObjectRefEditor::~ObjectRefEditor() = default;

void ObjectRefEditor::createChildren() {
    Grid::createChildren();
    auto uriRow = wideRow(*this);
    auto label = std::make_shared<Label>();
    label->setText(Text("uri"));
    propUri_ = std::make_shared<TextInput>();
    propUri_->setPercentWidth(100);
    // A text committed with Enter is committed again when the field loses the focus; applyUri then
    // finds the same URI and does nothing.
    partListeners_.push_back(propUri_->addEventListener(Text(TextInput::ENTER), [this](Event&) { commitUri(); }));
    partListeners_.push_back(propUri_->addEventListener(Text(FocusEvent::FOCUS_OUT), [this](Event&) { commitUri(); }));
    addButton_ = std::make_shared<uikit::Button>();
    addButton_->setLabel(Text("+"));
    partListeners_.push_back(addButton_->addEventListener(Text(MouseEvent::CLICK), [this](Event&) { toggleTree(); }));
    editButton_ = std::make_shared<uikit::Button>();
    editButton_->setLabel(Text("edit"));
    partListeners_.push_back(
        editButton_->addEventListener(Text(MouseEvent::CLICK), [this](Event&) { editReference(); }));
    for (const std::shared_ptr<UIComponent>& c :
         std::initializer_list<std::shared_ptr<UIComponent>>{label, propUri_, addButton_, editButton_})
        uriRow->addChild(c);

    objectTree_ = std::make_shared<ORTree>();
    objectTree_->setPercentWidth(100);
    partListeners_.push_back(
        objectTree_->addEventListener(Text(Event::CHANGE), [this](Event&) { treeSelectionChanged(); }));
    setShown(*objectTree_, false);
    wideRow(*this)->addChild(objectTree_);
    // The reference may have been set before the parts existed.
    showUri();
}

void ObjectRefEditor::setObjectRef(std::shared_ptr<ObjectRefImpl> ref) {
    // Compares the pointers, not the URIs: another reference with the same URI is still a change.
    if (ref == objectRef_) return;
    Value old = objectRef_ ? Value(std::static_pointer_cast<Object>(objectRef_)) : Value::null();
    objectRef_ = std::move(ref);
    showUri();
    dispatchPropertyChange(Text("objectRef"), old,
                           objectRef_ ? Value(std::static_pointer_cast<Object>(objectRef_)) : Value::null());
}

void ObjectRefEditor::setObject(const Value& object) {
    object_ = object;
    bind();
}

void ObjectRefEditor::setObjectProperty(const Text& property) {
    objectProperty_ = property;
    bind();
}

void ObjectRefEditor::bind() {
    createdRef_ = false;
    const auto* holder = object_.asPtr<Object>();
    // Object and property may come in either order; the first one set finds the other missing and
    // stops here. On a later rebinding, each call reads at once with the other's present value.
    if (!holder || objectProperty_.isNull() || objectProperty_.empty()) return;
    // A property holding anything but an ObjectRefImpl shows as no reference.
    setObjectRef(holder->get(objectProperty_.view()).as<ObjectRefImpl>());
}

Value ObjectRefEditor::newObjectInstance() const {
    return Value(std::static_pointer_cast<Object>(std::make_shared<ObjectRefImpl>()));
}

void ObjectRefEditor::showUri() {
    if (propUri_) propUri_->setText(objectRef_ && !objectRef_->uri().isNull() ? objectRef_->uri() : Text(""));
    // The edit button never acts on no reference.
    if (editButton_) editButton_->setEnabled(objectRef_ != nullptr);
}

void ObjectRefEditor::commitUri() {
    if (!propUri_) return;
    const Text text = propUri_->text();
    // Emptying the field does not clear the reference; the text is just not applied.
    if (text.isNull() || text.empty()) return;
    if (!SimpleUriValidator::validate(text.view())) {
        debugError(Text(INVALID_URI_TEXT));
        // Puts the held reference's URI back over the rejected text.
        showUri();
        return;
    }
    if (object_.isObject()) applyUri(text);
}

void ObjectRefEditor::applyUri(const Text& uri) {
    auto* holder = object_.asPtr<Object>();
    if (!holder || objectProperty_.isNull() || objectProperty_.empty()) return;
    // The same URI again causes no new reference and no "change" event.
    if (objectRef_ && objectRef_->uri() == uri) return;
    // Only a reference made here is changed in place; one that came with the object may be in use
    // elsewhere and is replaced.
    if (objectRef_ && createdRef_) {
        objectRef_->setUri(uri);
        // The public URL and the data belong to the old URI and must not stay with the new one.
        objectRef_->setPublicUrl(Text());
        objectRef_->writeData(Value::null());
    } else {
        auto ref = std::make_shared<ObjectRefImpl>(uri);
        // Written to the bound object before setObjectRef announces it, so listeners find object
        // and editor in agreement.
        holder->set(objectProperty_, Value(std::static_pointer_cast<Object>(ref)));
        setObjectRef(ref);
        createdRef_ = true;
    }
    showUri();
    // Dispatched before the type check, so listeners may hear of a reference that checkType takes
    // back, at once or after loading. The editor announces that reset as a property change of
    // objectRef, not as a second "change".
    dispatchEvent(std::make_shared<Event>(Text(CHANGE), true));
    if (restrictType_) checkType(objectRef_);
}

void ObjectRefEditor::checkType(const std::shared_ptr<ObjectRefImpl>& ref) {
    // The check may run long after it was asked for; a reference replaced in the meantime must not
    // reset its successor.
    if (!restrictType_ || !ref || ref != objectRef_) return;
    Value data;
    try {
        data = ref->getData();
    } catch (const ItemPendingError& pending) {
        // Checked again when the object has come; a failed load leaves the reference alone.
        ItemPendingError wait = pending;
        // Held weakly, so that waiting does not keep a replaced reference alive; once it is gone
        // there is nothing to check.
        std::weak_ptr<ObjectRefImpl> weakRef = ref;
        wait.addResponder(
            std::make_shared<ItemPendingResponder>(shared_from_this(), [weakRef](const ObjectPtr& target, Args) {
                if (auto r = weakRef.lock()) std::static_pointer_cast<ObjectRefEditor>(target)->checkType(r);
            }));
        return;
    } catch (const std::exception& e) {
        logger().debug("the referenced object did not load: {0}", {Value(Text(e.what()))});
        return;
    }
    const auto* object = data.asPtr<Object>();
    // Data that is no Object, null included, fails here just as an object of the wrong class does.
    if (object && object->classInfo().isSubclassOf(*restrictType_)) return;
    debugError(Text("type of " + ref->uri().str() + " is not correct (" + std::string(restrictType_->qualifiedName()) +
                    "), will reset now"));
    if (auto* holder = object_.asPtr<Object>()) holder->set(objectProperty_, Value::null());
    createdRef_ = false;
    setObjectRef(nullptr);
}

void ObjectRefEditor::toggleTree() {
    if (!objectTree_) return;
    // The tree is built at its first opening, with basePath as it is then; later toggles keep the
    // folders already listed.
    if (!treeProvider_) {
        auto root = std::make_shared<FolderDescriptor>(false);
        root->objectRef = std::make_shared<ObjectRefImpl>(basePath_);
        treeProvider_ = std::make_shared<ArrayCollection>(ValueList{Value(std::static_pointer_cast<Object>(root))});
        objectTree_->setTreeData(treeProvider_);
    }
    setShown(*objectTree_, !objectTree_->visible());
}

void ObjectRefEditor::treeSelectionChanged() {
    // Without a bound object there is nowhere to write the picked reference.
    if (!object_.isObject() || !objectTree_) return;
    auto entry = objectTree_->selectedItem().as<FolderDescriptor>();
    // Entries without content, folders among them, can be selected but change nothing.
    if (entry && entry->objectRef && entry->objectRef->hasContent()) applyUri(entry->objectRef->uri());
}

void ObjectRefEditor::editReference() {
    if (!objectRef_) return;
    // The nested editor works on a private copy; the shared cached object stays as it is.
    objectRef_->invalidate();
    objectRef_->unAttachInstanceFromCache();
    auto editors = kit::editors();
    if (!editors) return debugError(Text("no editor host for the reference"));
    editors->editObject(Value(std::static_pointer_cast<Object>(objectRef_)));
}

void ObjectRefEditor::debugError(const Text& text) const {
    // With no error display in the kit host, the message goes to the log.
    if (auto errors = kit::errors())
        errors->showErrorText(ErrorLevel::DEBUG, text);
    else
        logger().debug("{0}", {Value(text)});
}

}  // namespace kalvo
