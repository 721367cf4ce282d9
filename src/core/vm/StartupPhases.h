#pragma once

#include <memory>
#include <vector>

#include "platform/value/Runtime.h"

namespace kalvo {

class ContextManager;
class KalvoFacade;
class Queue;
class RPCManagerBase;
class ScriptHost;
struct StartupSettings;

// What bootstrap has made once the remote-call manager, the facade, the loading queue and the
// context manager exist: the libraries' live objects that need them are wired from here.
struct BootstrapServices {
    std::shared_ptr<RPCManagerBase> rpcManager;
    std::shared_ptr<KalvoFacade> facade;
    std::shared_ptr<Queue> loadingQueue;
    ContextManager& contextManager;
};

// The later steps of start-up that a library takes part in without start-up naming it: its start-up
// hooks (called by its register function, at construction) add functions here, and start-up calls
// them at each step, in the order they were added. A function added again (a second start-up in the
// same runtime registers the libraries again) is kept once.
class StartupPhases {
public:
    using Configure = void (*)(const StartupSettings&);
    using Bootstrap = void (*)(const BootstrapServices&);
    using Commands = void (*)(ScriptHost&);

    static StartupPhases& of(Runtime& runtime);

    // Called with the start-up settings, right after the libraries were registered.
    void onConfigure(Configure f);
    // Called during bootstrap, once the services exist and before declarations are applied.
    void onBootstrap(Bootstrap f);
    // Called once per runtime when the context declarations are read: the script commands the
    // declarations' scripts call.
    void onCommands(Commands f);

    void configure(const StartupSettings& settings) const;
    void bootstrap(const BootstrapServices& services) const;
    // Only the first call in a runtime registers: a command's name is taken once per script host.
    void registerCommands(ScriptHost& host);

private:
    std::vector<Configure> configure_;
    std::vector<Bootstrap> bootstrap_;
    std::vector<Commands> commands_;
    bool commandsRegistered_ = false;
};

}  // namespace kalvo
