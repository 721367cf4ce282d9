#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/cache/InstanceCache.h"
#include "core/or/ObjectRefImpl.h"
#include "domain/content/References.gen.h"
#include "domain/services/AccountingServices.gen.h"
#include "platform/display/MouseEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/KalvoFacade.h"
#include "runtime/proxy/ObjectPoolManager.h"
#include "support/client/RecordingRPCManager.h"
#include "support/ui/ContextsKitHost.h"
#include "support/ui/UITestStage.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/view/controls/ObjectRefEditor.h"

namespace kalvo {
namespace {

using testing::UITestStage;

class NoParameters : public ILaunchParameters {
public:
    Text parameter(std::string_view) const override { return Text(); }
};

// Builds the class description once per Self, in a function-local static, so its address is stable
// and can serve as the type's identity. The name passed on the first call is the one that stays.
template <class Self>
const ClassInfo& classOf(const char* name) {
    static const ClassInfo info({.qualifiedName = name, .base = &Object::classInfoStatic(), .factory = [] {
                                     return std::static_pointer_cast<Object>(std::make_shared<Self>());
                                 }});
    return info;
}
// Hat and Shoe both derive straight from Object, so neither passes for the other when the editor
// restricts the type.
class Hat : public Object {
public:
    static const ClassInfo& classInfoStatic() { return classOf<Hat>("test.catalog::Hat"); }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};
class Shoe : public Object {
public:
    static const ClassInfo& classInfoStatic() { return classOf<Shoe>("test.catalog::Shoe"); }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The repository objects by URI; while `pending` is set, reads wait for deliver().
class Objects : public IInstanceCache {
public:
    Value getObject(const Text&, int32_t) override { return Value(); }
    // While holding is set, a read throws a pending error and notes the URI; otherwise it answers
    // at once. Only the latest error and URI are kept, so deliver() serves one waiting read. An
    // unknown URI yields a default Value, and the map gains an entry for it.
    Value getObjectByRef(const std::shared_ptr<ObjectRef>& ref, int32_t) override {
        if (holding) {
            pending = ObjectPoolManager::getItemPendingError(Text("data pending"));
            waiting = ref->uri().str();
            throw *pending;
        }
        return objects[ref->uri().str()];
    }
    void invalidate(const std::shared_ptr<ObjectRef>& ref) override { invalidated.push_back(ref->uri().str()); }
    int32_t httpStatus() const override { return 200; }
    // Needs a read that has already thrown, because pending is dereferenced unchecked. Holding is
    // cleared first, so a responder that reads the object again gets it instead of another error.
    void deliver() {
        holding = false;
        // The thrown error was a copy of pending, so responders added by the catcher are found
        // here only because copies share them.
        const auto error = *pending;
        pending.reset();
        const Value answer(
            std::static_pointer_cast<Object>(std::make_shared<ResultEvent>(objects[waiting], nullptr, nullptr)));
        // Loops over a copy of the responder list, so a responder that adds or removes others
        // cannot upset the iteration.
        for (const auto& r : std::vector(error.responders())) r->result(answer);
    }
    std::map<std::string, Value> objects;
    bool holding = false;
    std::optional<ItemPendingError> pending;
    std::string waiting;
    std::vector<std::string> invalidated;
};

class Errors : public ControllerMediator, public IErrorManager::Unbuilt {
public:
    Text getMediatorName() const override { return Text("ErrorManagerMediator"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IErrorManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    // Keeps the text and checks the level; the remaining arguments are ignored.
    void showErrorText(int32_t level, Text text, Text, bool, Text, Text, std::shared_ptr<Function>) override {
        EXPECT_EQ(level, ErrorLevel::DEBUG) << "shown only to users with the debug privilege";
        shown.push_back(text.str());
    }
    std::vector<std::string> shown;
};

class Editors : public ControllerMediator, public IEditorHost::Unbuilt {
public:
    Text getMediatorName() const override { return Text("EditorHost"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IEditorHost::desc}; }
    void initialize() override {}
    void dispose() override {}
    // Checks the exact arguments the editor passes and records the reference. It returns null, so
    // the caller has to cope with getting no controller.
    std::shared_ptr<ObjectEditorController> editObject(Value object, std::shared_ptr<IObjectEditorWindow> window,
                                                       bool flag, bool flag2, bool flag3) override {
        EXPECT_EQ(window, nullptr);
        EXPECT_FALSE(flag);
        EXPECT_TRUE(flag2);
        EXPECT_FALSE(flag3);
        // An object that is not an ObjectRefImpl would be recorded as null, and the comparison in
        // the test would then fail.
        edited.push_back(object.as<ObjectRefImpl>());
        return nullptr;
    }
    std::vector<std::shared_ptr<ObjectRefImpl>> edited;
};

class Rpc : public ControllerMediator, public IRPCManager::Unbuilt {
public:
    explicit Rpc(std::shared_ptr<testing::RecordingRPCManager> recorder) : recorder_(std::move(recorder)) {}
    Text getMediatorName() const override { return Text("RPCManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IRPCManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    // Serves the repository service alone and null for other names. Each request gets a new stub,
    // but they all report to the same recorder, so calls gather in one list in the order they were
    // made.
    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        if (name != "ObjectRepository") return nullptr;
        auto stub = std::make_shared<ObjectRepository>();
        // The stub is given a weak pointer; recorder_ and the fixture are what keep the recorder
        // alive.
        stub->setRPCManager(std::weak_ptr<IKalvoRPCManager>(recorder_));
        return stub;
    }

private:
    std::shared_ptr<testing::RecordingRPCManager> recorder_;
};

// Makes a plain ObjectRef, not an ObjectRefImpl, as an entry of a listing answer. With content
// false the entry is listed but cannot be picked.
std::shared_ptr<ObjectRef> listed(const char* uri, bool content) {
    auto ref = std::make_shared<ObjectRef>();
    ref->setUri(Text(uri));
    ref->setHasContent(content);
    return ref;
}

class ObjectRefEditorTest : public ::testing::Test {
protected:
    // The fixture's members are already built when this body runs, so the mediators handed to the
    // facade are the same objects the tests inspect later. The configuration starts out holding
    // previous, whose URI has no object in the cache.
    ObjectRefEditorTest() {
        kitHost = testing::ContextsKitHost::install();
        registerClientTypeBridges(TypeBridges::of(ui.runtime()));
        ObjectRefImpl::setInstanceCache(objects);
        facade->createContext(contexts::ErrorManager, Text(), {}, {errors});
        facade->createContext(contexts::EditorHost, Text(), {}, {editors});
        facade->createContext(contexts::RPCManager, Text(), {}, {std::make_shared<Rpc>(recorder)});
        objects->objects["object:/Catalog/Hats/Red"] = Value(std::make_shared<Hat>());
        objects->objects["object:/Catalog/Shoes/Boot"] = Value(std::make_shared<Shoe>());
        config->set(Text("defaultHat"), Value(std::static_pointer_cast<Object>(previous)));
    }
    // The instance cache is static state of ObjectRefImpl and would otherwise carry this test's
    // objects into the next one.
    ~ObjectRefEditorTest() override { ObjectRefImpl::setInstanceCache(nullptr); }

    // An inspector panel holding the editor, bound to the configuration's "defaultHat".
    ObjectRefEditorPtr make() {
        // The editor sits inside a panel so that a test can listen on the parent and see whether
        // events bubble. Object and property name together form the binding; validate() then lets
        // the components settle before the test looks at them.
        auto editor = std::make_shared<ObjectRefEditor>();
        panel->setWidth(380);
        panel->addChild(editor);
        ui.add(panel);
        editor->setObject(Value(config));
        editor->setObjectProperty(Text("defaultHat"));
        ui.validate();
        return editor;
    }
    // Sends the Enter event straight to the field, so no keyboard focus is needed. Setting the
    // text alone commits nothing.
    void commit(ObjectRefEditor& editor, const char* text) {
        editor.propUri()->setText(Text(text));
        editor.propUri()->dispatchEvent(std::make_shared<Event>(Text(TextInput::ENTER)));
    }
    // Reads the configuration rather than the editor, so it shows what was really written through
    // the binding. It is null when the property holds no ObjectRefImpl.
    std::shared_ptr<ObjectRefImpl> bound() const { return config->get("defaultHat").as<ObjectRefImpl>(); }
    // Clicks the middle of the component in stage coordinates, so the component must already be
    // laid out.
    void click(UIComponent& c) {
        Point p = c.localToGlobal(Point{c.width() / 2, c.height() / 2});
        ui.click(p.x, p.y);
    }

    // Members are destroyed in reverse order: the facade goes before the proxy repository, and the
    // stage goes last.
    UITestStage ui{400, 300};
    std::shared_ptr<testing::ContextsKitHost> kitHost;
    std::unique_ptr<ProxyRepository> repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
    std::unique_ptr<KalvoFacade> facade = std::make_unique<KalvoFacade>(std::make_shared<NoParameters>(), Value(), 0);
    std::shared_ptr<Objects> objects = std::make_shared<Objects>();
    std::shared_ptr<Errors> errors = std::make_shared<Errors>();
    std::shared_ptr<Editors> editors = std::make_shared<Editors>();
    std::shared_ptr<testing::RecordingRPCManager> recorder = std::make_shared<testing::RecordingRPCManager>();
    std::shared_ptr<Object> config = std::make_shared<Object>();
    std::shared_ptr<ObjectRefImpl> previous = std::make_shared<ObjectRefImpl>(Text("object:/Catalog/Hats/Old"));
    std::shared_ptr<VBox> panel = std::make_shared<VBox>();
};

TEST_F(ObjectRefEditorTest, AnInvalidUriIsReportedAtDebugLevelAndTheFieldReset) {
    auto editor = make();
    EXPECT_EQ(editor->objectRef(), previous);
    EXPECT_EQ(editor->propUri()->text(), Text("object:/Catalog/Hats/Old"));
    // Three different faults: a space in the name, a scheme other than object:, and a step up to
    // the parent folder.
    for (const char* typed : {"object:/Catalog/Hats/A Hat", "http://elsewhere/x", "object:/Catalog/../Secret"}) {
        commit(*editor, typed);
        EXPECT_EQ(editor->propUri()->text(), Text("object:/Catalog/Hats/Old")) << typed;
    }
    // One report for each of the three rejected texts, all with the same wording.
    EXPECT_EQ(errors->shown, std::vector<std::string>(3, ObjectRefEditor::INVALID_URI_TEXT));
    EXPECT_EQ(bound(), previous);
    commit(*editor, "");
    EXPECT_EQ(errors->shown.size(), 3u) << "an empty text changes nothing";
    EXPECT_EQ(bound(), previous);

    // With neither a bound object nor a reference there is no earlier URI to put back.
    editor->setObject(Value::null());
    editor->setObjectRef(nullptr);
    commit(*editor, "bad uri");
    EXPECT_EQ(editor->propUri()->text(), Text("")) << "emptied without a reference";
}

TEST_F(ObjectRefEditorTest, AValidUriPutsANewReferenceAndSendsOneChange) {
    auto editor = make();
    int changes = 0;
    // Listens on the panel, not on the editor, so the count rises only if the event bubbles.
    auto listening = panel->addEventListener(Text(ObjectRefEditor::CHANGE), [&](Event&) { ++changes; });
    commit(*editor, "object:/Catalog/Hats/Red");
    // Held on to so that the next commits can tell a replaced reference from one changed in place.
    auto made = bound();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, previous) << "the bound reference is replaced, never changed";
    EXPECT_EQ(previous->uri(), Text("object:/Catalog/Hats/Old"));
    EXPECT_EQ(made->uri(), Text("object:/Catalog/Hats/Red"));
    EXPECT_EQ(editor->objectRef(), made);
    EXPECT_EQ(changes, 1) << "bubbling";
    commit(*editor, "object:/Catalog/Hats/Red");
    EXPECT_EQ(changes, 1) << "the same URI again does nothing";

    // The editor made this reference itself in the first commit, so it may write the new URI into
    // it. The reference it was bound to at the start had to stay untouched.
    commit(*editor, "object:/Catalog/Hats/Blue");
    EXPECT_EQ(bound(), made) << "its own reference is changed in place";
    EXPECT_EQ(made->uri(), Text("object:/Catalog/Hats/Blue"));
    EXPECT_EQ(changes, 2);

    // Binding again forgets that the editor made the reference.
    auto other = std::make_shared<ObjectRefImpl>(Text("object:/Catalog/Hats/Other"));
    config->set(Text("defaultHat"), Value(std::static_pointer_cast<Object>(other)));
    // Passing the same configuration again is what makes the editor read the property anew and
    // treat the reference found there as foreign.
    editor->setObject(Value(config));
    commit(*editor, "object:/Catalog/Hats/Red");
    EXPECT_NE(bound(), other);
    EXPECT_EQ(other->uri(), Text("object:/Catalog/Hats/Other"));
    EXPECT_TRUE(errors->shown.empty());
    // Two calls give two different objects, each with a null URI.
    EXPECT_NE(editor->newObjectInstance().asPtr<Object>(), editor->newObjectInstance().asPtr<Object>());
    EXPECT_TRUE(editor->newObjectInstance().as<ObjectRefImpl>()->uri().isNull());
}

TEST_F(ObjectRefEditorTest, AReferenceToTheWrongTypeIsClearedOnceItsObjectHasLoaded) {
    auto editor = make();
    editor->setRestrictType(&Hat::classInfoStatic());
    int changes = 0;
    auto listening = editor->addEventListener(Text(ObjectRefEditor::CHANGE), [&](Event&) { ++changes; });
    // Set before the commit, so the type check runs into the pending error and has to finish
    // later, in deliver().
    objects->holding = true;
    commit(*editor, "object:/Catalog/Shoes/Boot");
    ASSERT_NE(bound(), nullptr) << "kept while the object loads";
    // The answer brings a Shoe where a Hat is required, so the editor clears both its own
    // reference and the bound property.
    objects->deliver();
    EXPECT_EQ(bound(), nullptr);
    EXPECT_EQ(editor->objectRef(), nullptr);
    EXPECT_EQ(errors->shown, (std::vector<std::string>{"type of object:/Catalog/Shoes/Boot is not correct "
                                                       "(test.catalog::Hat), will reset now"}));
    // The commit counted once; clearing the reference afterwards added nothing, so listeners have
    // to look at the property to learn of the reset.
    EXPECT_EQ(changes, 1) << "no change for the reset";

    // deliver() switched holding off, so this object is available at once and its type is checked
    // without waiting.
    commit(*editor, "object:/Catalog/Hats/Red");
    EXPECT_NE(bound(), nullptr) << "the right type stays";
    EXPECT_EQ(errors->shown.size(), 1u);
}

TEST_F(ObjectRefEditorTest, PlusShowsTheRepositoryBelowTheBasePathAndPickingContentApplies) {
    auto editor = make();
    editor->setBasePath(Text("object:/Catalog"));
    // The tree starts both invisible and out of the layout, so it takes up no room in the panel
    // until the plus button is pressed.
    EXPECT_FALSE(editor->objectTree()->visible());
    EXPECT_FALSE(editor->objectTree()->includeInLayout());
    click(*editor->addButton());
    ui.validate();
    auto& tree = *editor->objectTree();
    ASSERT_TRUE(tree.visible());
    // The provider holds a single root folder made from the base path; its content is requested
    // only when it is expanded.
    ASSERT_EQ(editor->treeProvider()->length(), 1u);
    auto root = editor->treeProvider()->getItemAt(0).as<FolderDescriptor>();
    EXPECT_FALSE(root->isObject());
    EXPECT_EQ(root->objectRef->uri(), Text("object:/Catalog"));

    tree.expandItem(Value(std::static_pointer_cast<Object>(root)), true);
    // One expansion sends two requests, folders first, so calls[0] is the folder listing and
    // calls[1] the object listing.
    ASSERT_EQ(recorder->calls.size(), 2u);
    EXPECT_EQ(recorder->calls[0].operation, "listFolders");
    EXPECT_EQ(recorder->calls[1].operation, "list");
    EXPECT_EQ(recorder->calls[1].args.at(0).asText(), Text("object:/Catalog"));
    // Wraps the items as a result event holding an array, the form in which a responder receives a
    // remote answer.
    auto answer = [](ValueList items) {
        return Value(std::static_pointer_cast<Object>(
            std::make_shared<ResultEvent>(Value(std::make_shared<Array>(std::move(items))), nullptr, nullptr)));
    };
    // The object listing is answered before the folder listing, so the order of the rows cannot
    // simply follow the order of arrival.
    recorder->calls[1].responder->result(
        answer({Value(listed("object:/Catalog/Hats/Red", true)), Value(listed("object:/Catalog/Empty", false)),
                Value(listed("object:/Catalog/../Secret", true))}));
    recorder->calls[0].responder->result(answer({Value(Text("object:/Catalog/Hats"))}));
    ui.validate();
    ASSERT_EQ(tree.dataProvider()->length(), 4u) << "the root, a folder, two objects; the bad name left out";
    auto entry = [&](int row) {
        return tree.dataProvider()->getItemAt(static_cast<std::size_t>(row)).as<FolderDescriptor>();
    };
    EXPECT_EQ(entry(1)->label(), Text("Hats"));
    EXPECT_FALSE(entry(1)->isObject()) << "folders first";
    EXPECT_EQ(entry(2)->label(), Text("Red"));
    EXPECT_EQ(tree.depthOf(Value(std::static_pointer_cast<Object>(entry(2)))), 1);

    // Gives a stage point 5 pixels inside the right edge of a row, at half its height. The row
    // must have a renderer by then, which the validate() above sees to. Index 2 is Red and index 3
    // is Empty.
    auto rowOf = [&](int index) {
        auto r = tree.indexToItemRenderer(index);
        return r->localToGlobal(Point{r->width() - 5, r->height() / 2});
    };
    // Empty is clicked first, while previous is still bound, so a wrongly applied pick would show.
    Point empty = rowOf(3);
    ui.click(empty.x, empty.y);
    EXPECT_EQ(bound(), previous) << "an entry without content changes nothing";
    Point red = rowOf(2);
    ui.click(red.x, red.y);
    ASSERT_NE(bound(), previous);
    EXPECT_EQ(bound()->uri(), Text("object:/Catalog/Hats/Red"));
    EXPECT_EQ(editor->propUri()->text(), Text("object:/Catalog/Hats/Red"));

    // The same button works as a switch: pressing it again hides the tree and takes it out of the
    // layout.
    click(*editor->addButton());
    EXPECT_FALSE(tree.visible());
    EXPECT_FALSE(tree.includeInLayout());
}

TEST_F(ObjectRefEditorTest, EditWorksOnAPrivateCopyAndOnlyWhileAReferenceIsHeld) {
    auto editor = make();
    ASSERT_TRUE(editor->editButton()->enabled());
    click(*editor->editButton());
    ASSERT_EQ(editors->edited.size(), 1u);
    // The editor host receives the very reference that is bound. Before that its cached object is
    // dropped and the reference becomes unattached, so editing does not touch an object shared
    // through the cache.
    EXPECT_EQ(editors->edited[0], previous);
    EXPECT_EQ(objects->invalidated, (std::vector<std::string>{"object:/Catalog/Hats/Old"}));
    EXPECT_TRUE(previous->isUnattached());

    editor->setObjectRef(nullptr);
    ui.validate();
    EXPECT_FALSE(editor->editButton()->enabled());
    // Tries both ways in, the disabled button and the direct call. The count stays at 1, so
    // editReference() checks for a reference itself and does not rely on the button's state.
    click(*editor->editButton());
    editor->editReference();
    EXPECT_EQ(editors->edited.size(), 1u);
}

}  // namespace
}  // namespace kalvo
