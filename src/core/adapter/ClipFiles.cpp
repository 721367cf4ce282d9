/*
 * Turns file bytes into a clip by asking the sources in the order they were added and having the
 * clip library build the root. Each root is remembered weakly with its definitions and channel,
 * from which instantiate can later build other classes of the same file.
 */
#include "core/adapter/ClipFiles.h"

#include <algorithm>

#include "core/adapter/ClipLibrary.h"
#include "platform/media/Loader.h"
#include "platform/value/Error.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

ClipFiles& ClipFiles::getInstance() {
    return platform::perRuntime<ClipFiles>();
}

void ClipFiles::addSource(Source source) {
    if (!source) throw Error("a clip file source needs a reader");
    sources_.push_back(std::move(source));
    // Only the first source installs the reader; later ones are found through the list at read
    // time.
    if (sources_.size() > 1) return;
    // Found again at each read: the reader and the files both belong to the runtime.
    Loader::setMovieReader([](const std::vector<uint8_t>& bytes) { return ClipFiles::getInstance().read(bytes); });
}

DisplayObjectPtr ClipFiles::read(const std::vector<uint8_t>& bytes) {
    for (const auto& source : sources_) {
        std::optional<ClipFile> file = source(bytes);
        if (!file) continue;
        auto loaded = std::make_shared<Loaded>();
        loaded->sharedEvents = std::make_shared<EventDispatcher>();
        loaded->definitions = std::move(file->definitions);
        DisplayObjectPtr root = ClipLibrary::getInstance().instantiate(file->root, loaded->sharedEvents);
        // Entries of roots that have died are swept at the next successful build, not when they
        // die.
        std::erase_if(loaded_, [](const auto& entry) { return entry.first.expired(); });
        loaded_.emplace_back(root, std::move(loaded));
        return root;
    }
    return nullptr;
}

std::shared_ptr<const ClipFiles::Loaded> ClipFiles::loadedOf(const DisplayObject* content) const {
    // An expired entry locks to null and would match null content, so null has to be turned away
    // first. Matching is by identity with the root itself; a child of it finds nothing.
    if (!content) return nullptr;
    for (const auto& [root, loaded] : loaded_)
        if (auto held = root.lock(); held.get() == content) return loaded;
    return nullptr;
}

std::shared_ptr<MovieClip> ClipFiles::instantiate(const DisplayObject* content, const std::string& name) const {
    auto loaded = loadedOf(content);
    if (!loaded) return nullptr;
    auto it = loaded->definitions.find(name);
    if (it == loaded->definitions.end()) return nullptr;
    return ClipLibrary::getInstance().instantiate(it->second, loaded->sharedEvents);
}

}  // namespace kalvo
