// Reads arbitrary bytes as the declaration file: inflate, decode, then the definitions a context
// manager makes of it, each declared context's chain of bases, and each declared context brought
// up (its dependencies with it, cycles among them included). Anything may be refused with an
// Error, but nothing may crash, hang or take memory beyond the inflate cap. What reads must write
// and read back to the same declarations.
//
// Under libFuzzer, most mutations are made to the inflated bytes and deflated again: mutating the
// zlib stream itself seldom gives one that inflates, so the decoder would hardly be reached.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/amf/Zlib.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/context/ContextDeclarationFile.h"
#include "runtime/context/ContextManager.h"
#include "runtime/mvc/KalvoFacade.h"

namespace {

using namespace kalvo;

class NoParameters : public ILaunchParameters {
public:
    Text parameter(std::string_view) const override { return Text(); }
};

// One client runtime for every input; each input gets a client facade, and with it a context
// manager, of its own.
struct Client {
    Runtime runtime;
    ProxyRepository repository{&GeneratedCallProxy::make};
    Client() { registerDeclarationClasses(runtime.classes()); }
};

// An object member named "" cannot be written (the empty name ends an object's members in AMF3),
// so what the file keeps under that name does not survive writing: the written side lacks it.
template <class Entry, class Same>
bool sameNamed(const std::vector<Entry>& read, const std::vector<Entry>& written, Same same) {
    std::size_t w = 0;
    for (const auto& entry : read) {
        if (entry.first.empty()) continue;
        if (w == written.size() || entry.first != written[w].first || !same(entry.second, written[w].second))
            return false;
        ++w;
    }
    return w == written.size();
}

bool sameNames(const std::vector<Text>& read, const std::vector<Text>& written) {
    std::vector<Text> kept;
    std::copy_if(read.begin(), read.end(), std::back_inserter(kept), [](const Text& t) { return !t.empty(); });
    return kept == written;
}

// Scripts are compared as the writer writes them, which leaves out the same members both times.
bool sameState(const ContextStateRecord& a, const ContextStateRecord& b, const ClassRegistry& classes) {
    return sameNamed(a.dependencies, b.dependencies, std::equal_to<>()) && sameNames(a.bundles, b.bundles) &&
           sameNames(a.propBundles, b.propBundles) &&
           sameNamed(a.handlers, b.handlers,
                     [&](const Value& x, const Value& y) { return encodeAmf3(x, classes) == encodeAmf3(y, classes); });
}

bool sameDeclaration(const ContextDeclaration& a, const ContextDeclaration& b, const ClassRegistry& classes) {
    return a.name == b.name && a.extendedName == b.extendedName && a.modules == b.modules &&
           sameNamed(a.states, b.states, [&](const ContextStateRecord& x, const ContextStateRecord& y) {
               return sameState(x, y, classes);
           });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static Client& client = *new Client;
    const ClassRegistry& classes = client.runtime.classes();
    const std::span<const uint8_t> input(data, size);
    DeclarationFile file;
    try {
        file = readDeclarationFile(input, classes);
    } catch (const Error&) {
        return 0;
    }
    const bool withVersion = file.scriptsVersion.view() != "unknown";
    const DeclarationFile again = readDeclarationFile(writeDeclarationFile(file, classes, withVersion), classes);
    if (again.declarations.size() != file.declarations.size() || again.scriptsVersion != file.scriptsVersion)
        std::abort();
    for (std::size_t i = 0; i < file.declarations.size(); ++i)
        if (!sameDeclaration(*file.declarations[i], *again.declarations[i], classes)) std::abort();

    KalvoFacade facade(std::make_shared<NoParameters>(), Value(), 0);
    ContextManager& manager = facade.getContextManager();
    manager.attachContextDeclarationCache(input);
    for (const auto& d : file.declarations) {
        const auto chain = manager.getContextsChain(d->name);
        if (!d->name.empty() && chain.empty()) std::abort();
    }
    for (const auto& d : file.declarations) {
        try {
            manager.loadAndInstantiateContext(d->name);
        } catch (const Error&) {
            // Refused: the next declaration all the same.
        }
    }
    // Names that no declaration has fail on the next turn.
    platform::EventLoop::current().runOnce();
    return 0;
}

#ifdef KALVO_LIBFUZZER
extern "C" std::size_t LLVMFuzzerMutate(uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    // One in eight mutations damages the stream itself.
    if (seed % 8 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    std::vector<uint8_t> plain;
    try {
        plain = kalvo::zlibInflate(std::span<const uint8_t>(data, size), maxSize * 4);
    } catch (const kalvo::Error&) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    const std::size_t used = plain.size();
    plain.resize(std::max<std::size_t>(used * 2, 64));
    plain.resize(LLVMFuzzerMutate(plain.data(), used, plain.size()));
    const std::vector<uint8_t> packed = kalvo::zlibDeflate(plain);
    if (packed.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, packed.data(), packed.size());
    return packed.size();
}
#endif
