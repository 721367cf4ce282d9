/*
 * Builds a client core for a test, with its runtime, event loop, type bridges, proxy repository
 * and facade, and lets the test add the contexts it needs. The constructors differ in where the
 * runtime, clock and loop come from, and all end in start(). The setup calls return the client, so
 * they can be chained. Remote calls recorded in rpc_ are read with operations(), count() and
 * last() and replied to with answer() and fail(), while worldRPCManager() puts a manager talking
 * to the test world's servers in the context instead. StageShell stands in for the GUI manager,
 * recording each call before carrying out its effect on a stage.
 */
#include "support/client/ClientUnderTest.h"

#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/TypeBridge.h"
#include "core/bridges/CoreTypeBridges.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/DomainTypeBridges.h"
#include "platform/net/HttpClient.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Error.h"
#include "support/client/RPCTestFixture.h"
#include "support/ui/ContextsKitHost.h"
#include "support/world/TestWorld.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/view/controls/MinimizedItem.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo::testing {

StageShell::StageShell(platform::StagePtr s, std::shared_ptr<CallLog> log)
    : Recording<IGuiManager>(std::move(log)), stage(std::move(s)) {}

// The window is on the stage as soon as this returns, whatever animate says; a null window is
// recorded and nothing more.
void StageShell::addWindow(std::shared_ptr<KalvoWindow> window, bool animate) {
    Recording<IGuiManager>::addWindow(window, animate);
    if (window) stage->addChild(window);
}

void StageShell::removeWindow(std::shared_ptr<KalvoWindow> window, bool animate) {
    Recording<IGuiManager>::removeWindow(window, animate);
    if (window && window->parent()) window->parent()->removeChild(window);
}

// The window leaves its parent even when there is no item; only a real item goes on the stage and
// into bar.
void StageShell::minimizeToMinimizeBar(std::shared_ptr<KalvoWindow> window, std::shared_ptr<MinimizedItem> item) {
    Recording<IGuiManager>::minimizeToMinimizeBar(window, item);
    if (window && window->parent()) window->parent()->removeChild(window);
    if (!item) return;
    stage->addChild(item);
    bar.push_back(std::move(item));
}

// The reverse of minimizeToMinimizeBar. Erasing an item that is not in bar changes nothing, so a
// window that was never minimized can be passed too.
void StageShell::maximizeToWindow(std::shared_ptr<KalvoWindow> window, std::shared_ptr<MinimizedItem> item) {
    Recording<IGuiManager>::maximizeToWindow(window, item);
    if (item && item->parent()) item->parent()->removeChild(item);
    std::erase(bar, item);
    if (window) stage->addChild(window);
}

// Drops the item without bringing its window back.
void StageShell::removeMinimizedItem(std::shared_ptr<MinimizedItem> item) {
    Recording<IGuiManager>::removeMinimizedItem(item);
    if (item && item->parent()) item->parent()->removeChild(item);
    std::erase(bar, item);
}

// The dialog is recorded and flagged in modal, but unlike a window it is not added to the stage
// here.
void StageShell::addModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog, bool closeOnClickOutside,
                                bool animate, bool keepPosition, bool blur) {
    Recording<IGuiManager>::addModalDialog(dialog, closeOnClickOutside, animate, keepPosition, blur);
    modal = true;
}

void StageShell::removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog) {
    Recording<IGuiManager>::removeModalDialog(dialog);
    modal = false;
}

ClientUnderTest::ClientUnderTest(uint64_t seed)
    : ownRuntime_(std::make_unique<platform::Runtime>()),
      runtime_(ownRuntime_.get()),
      clock_(std::make_shared<platform::ManualClock>()),
      loop_(&platform::EventLoop::install(*runtime_, std::make_shared<platform::EventLoop>(clock_, seed))) {
    start();
}

ClientUnderTest::ClientUnderTest(OnStage stage)
    : ui_(std::make_unique<UITestStage>(stage.width, stage.height)),
      runtime_(&ui_->runtime()),
      clock_(std::shared_ptr<platform::ManualClock>(std::shared_ptr<void>(), &ui_->clock())),
      loop_(&ui_->loop()) {
    start();
}

// No manual clock is set here, so a test made this way cannot step time through clock_.
ClientUnderTest::ClientUnderTest(OnMachineClock)
    : ownRuntime_(std::make_unique<platform::Runtime>()),
      runtime_(ownRuntime_.get()),
      loop_(&platform::EventLoop::install(*runtime_, std::make_shared<platform::EventLoop>())) {
    start();
}

void ClientUnderTest::start() {
    // A test may hold several clients, so work on one of them is done inside that client's own
    // runtime.
    platform::Runtime::Scope in(*runtime_);
    TypeBridges& bridges = TypeBridges::of(*runtime_);
    // The bridges are registered before the facade exists, so they are in place for the first
    // context created.
    registerPlatformTypeBridges(bridges);
    registerCoreTypeBridges(bridges);
    registerDomainTypeBridges(bridges);
    registerClientTypeBridges(bridges);
    repository_ = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
    facade_ = std::make_unique<KalvoFacade>(parameters_, Value(), 0);
    // The kit's controls find what the test starts, until a real GUI manager takes over.
    kitHost_ = ContextsKitHost::install();
}

ClientUnderTest::~ClientUnderTest() {
    // Everything ends inside its own runtime, whichever client of a test ends first.
    platform::Runtime::Scope in(*runtime_);
    // The manager stops sending before its context goes.
    if (rpcManager_) rpcManager_->disableRPC();
    // The facade goes before the doubles and managers its contexts use, and the runtime goes last
    // because the rest was made in it. After end() the first two are already empty and resetting
    // them again does nothing.
    facade_.reset();
    repository_.reset();
    shell_.reset();
    userHost_.reset();
    rpc_.reset();
    rpcManager_.reset();
    ui_.reset();
    ownRuntime_.reset();
}

// Ends the client early but keeps the runtime, the shell, the user double and the recorded calls,
// so a test can still look at them. From here on facade() throws, and so does createContext(),
// which goes through it. The manager is kept as well, so the destructor disables it a second time.
void ClientUnderTest::end() {
    platform::Runtime::Scope in(*runtime_);
    if (rpcManager_) rpcManager_->disableRPC();
    facade_.reset();
    repository_.reset();
}

KalvoFacade& ClientUnderTest::facade() const {
    if (!facade_) throw Error(Text("this client under test has ended"));
    return *facade_;
}

ClientUnderTest& ClientUnderTest::createContext(std::string_view name, std::vector<std::shared_ptr<IProxy>> proxies,
                                                std::vector<std::shared_ptr<IControllerMediator>> mediators) {
    platform::Runtime::Scope in(*runtime_);
    facade().createContext(Text(name), Text(), proxies, mediators);
    return *this;
}

ClientUnderTest& ClientUnderTest::user(std::shared_ptr<IUserData> user) {
    userHost_ = std::make_shared<UserHostDouble>(std::move(user));
    return context(contexts::User, userHost_);
}

ClientUnderTest& ClientUnderTest::shell() {
    platform::Runtime::Scope in(*runtime_);
    // Without a test stage the shell gets a bare stage of its own, so windows can be checked
    // either way.
    shell_ = std::make_shared<StageShell>(ui_ ? ui_->stagePtr() : std::make_shared<platform::Stage>(), log_);
    return context(contexts::GuiManager, shell_);
}

ClientUnderTest& ClientUnderTest::texts(std::string_view bundle, const std::map<std::string, std::string>& entries,
                                        std::string_view locale) {
    platform::Runtime::Scope in(*runtime_);
    auto& resources = platform::ResourceManager::of(*runtime_);
    auto b = resources.getResourceBundle(Text(locale), Text(bundle));
    // A bundle that is already there gains the entries, and a key it already has takes the new
    // text. Only a new bundle is handed to the resource manager, and only once it is filled.
    const bool made = !b;
    if (made) b = std::make_shared<platform::ResourceBundle>(Text(locale), Text(bundle));
    for (const auto& [key, text] : entries) b->set(Text(key), Value(Text(text)));
    if (made) resources.addResourceBundle(b);
    return *this;
}

ClientUnderTest& ClientUnderTest::world(TestWorld& world) {
    platform::Runtime::Scope in(*runtime_);
    // Only this runtime's HTTP client is connected, so each client of a test has to be given the
    // world itself.
    world.connect(platform::HttpClient::of(*runtime_));
    return *this;
}

UITestStage& ClientUnderTest::ui() {
    if (!ui_) throw Error(Text("this client under test was made without a stage"));
    return *ui_;
}

UserHostDouble& ClientUnderTest::userHost() {
    if (!userHost_) throw Error(Text("this client under test has no user: call user() first"));
    return *userHost_;
}

StageShell& ClientUnderTest::gui() {
    if (!shell_) throw Error(Text("this client under test has no shell: call shell() first"));
    return *shell_;
}

std::vector<std::string> ClientUnderTest::operations() const {
    std::vector<std::string> out;
    for (const auto& call : rpc_->calls) out.push_back(call.operation);
    return out;
}

std::size_t ClientUnderTest::count(std::string_view operation) const {
    std::size_t n = 0;
    // The comparison adds 1 or 0: after the calls a, b, a the count of "a" is 2.
    for (const auto& call : rpc_->calls) n += call.operation == operation;
    return n;
}

// Searches from the newest call back and returns the recorded entry itself, not a copy. Throws
// when the operation was never called, so a test fails here and not on a missing responder.
RecordingRPCManager::Call& ClientUnderTest::last(std::string_view operation) {
    for (auto it = rpc_->calls.rbegin(); it != rpc_->calls.rend(); ++it)
        if (it->operation == operation) return *it;
    throw Error(Text("no call " + std::string(operation)));
}

// Runs the caller's result handler at once, before returning, and needs a call that has a
// responder. It does not enter the runtime itself, unlike the setup calls.
void ClientUnderTest::answer(const RecordingRPCManager::Call& call, Value result) {
    call.responder->result(Value(std::make_shared<platform::ResultEvent>(std::move(result), nullptr, nullptr)));
}

// The fault text is always "no", so only the code tells one failure from another.
void ClientUnderTest::fail(const RecordingRPCManager::Call& call, const char* code) {
    auto fault = std::make_shared<platform::Fault>(Text(code), Text("no"));
    call.responder->fault(Value(std::make_shared<platform::FaultEvent>(fault, nullptr, nullptr)));
}

ClientUnderTest& ClientUnderTest::worldServers(TestWorld& world) {
    platform::Runtime::Scope in(*runtime_);
    // The defaults are registered first and the two test stubs after them, so no default
    // registration follows a stub.
    DefaultClassMappings::registerDefaultClassMappings(runtime_->classes());
    // EmailService keeps the client's own stub: the server log goes through it.
    for (const ClassInfo* c : {&rpctest::TestStub<rpctest::kProfile>::classInfoStatic(),
                               &rpctest::TestStub<rpctest::kRoom>::classInfoStatic()})
        runtime_->classes().registerClass(*c);
    world.addListener("s1.kalvo.test");
    world.addListener("s2.kalvo.test");
    // The parameter hides the member function of the same name, hence this->.
    return this->world(world);
}

ClientUnderTest& ClientUnderTest::worldRPCManager(TestWorld& world, std::shared_ptr<IUserData> user) {
    // Must come first: the class mappings and both listeners have to be there before the broker
    // addresses are read and the manager is made. The user goes to the manager alone, so
    // userHost() still needs its own user() call.
    worldServers(world);
    platform::Runtime::Scope in(*runtime_);
    rpcManager_ = rpctest::TestRPCManager::make(Text(world.brokerUrls()), worldEvents_, std::move(user));
    return context(contexts::RPCManager, rpcManager_);
}

const std::shared_ptr<rpctest::TestRPCManager>& ClientUnderTest::rpcManager() const {
    if (!rpcManager_)
        throw Error(Text("this client under test has no remote-call manager: call worldRPCManager() first"));
    return rpcManager_;
}

}  // namespace kalvo::testing
