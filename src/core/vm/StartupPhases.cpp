/*
 * Keeps three lists of start-up functions per runtime and calls each list in the order of adding
 * when start-up reaches that step.
 */
#include "core/vm/StartupPhases.h"

#include <algorithm>

#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

template <class F>
void addOnce(std::vector<F>& list, F f) {
    // Null functions are ignored, and a function already listed keeps its first place.
    if (f && std::find(list.begin(), list.end(), f) == list.end()) list.push_back(f);
}

}  // namespace

StartupPhases& StartupPhases::of(Runtime& runtime) {
    return runtime.lazy<StartupPhases>([] { return std::make_shared<StartupPhases>(); });
}

void StartupPhases::onConfigure(Configure f) {
    addOnce(configure_, f);
}

void StartupPhases::onBootstrap(Bootstrap f) {
    addOnce(bootstrap_, f);
}

void StartupPhases::onCommands(Commands f) {
    addOnce(commands_, f);
}

void StartupPhases::configure(const StartupSettings& settings) const {
    for (Configure f : configure_) f(settings);
}

void StartupPhases::bootstrap(const BootstrapServices& services) const {
    for (Bootstrap f : bootstrap_) f(services);
}

void StartupPhases::registerCommands(ScriptHost& host) {
    if (commandsRegistered_) return;
    // Set before the loop, so a command function that throws or calls back here does not cause a
    // second registration.
    commandsRegistered_ = true;
    for (Commands f : commands_) f(host);
}

}  // namespace kalvo
