/*
 * Turns the bytes of a mesh resource into text by picking a form from the leading bytes and
 * unpacking accordingly. The returned container has its kind set and either text or a failure
 * reason, so a caller tests text before using it. The kMaxText limit applies to all three forms.
 */
#include "platform/threed/MeshContainer.h"

#include "platform/amf/Zlib.h"
#include "platform/threed/ZipArchive.h"
#include "platform/value/Error.h"

namespace kalvo::platform::threed {

namespace {

bool endsWithDae(const std::string& name) {
    // Without this check the subtraction would wrap for shorter names and substr would throw. No
    // dot is required, and mixed case such as "Dae" does not match.
    if (name.size() < 3) return false;
    const std::string last = name.substr(name.size() - 3);
    return last == "dae" || last == "DAE";
}

}  // namespace

MeshContainer MeshContainer::read(std::span<const uint8_t> bytes) {
    MeshContainer out;
    if (bytes.size() >= 2 && bytes[0] == 'C' && bytes[1] == 'H') {
        out.kind = Kind::Compressed;
        try {
            const auto text = zlibInflate(bytes.subspan(2), kMaxText);
            out.text = std::string(text.begin(), text.end());
        } catch (const Error& e) {
            out.failure = e.message().str();
        }
        return out;
    }
    if (!bytes.empty() && bytes[0] == '<') {
        out.kind = Kind::Text;
        if (bytes.size() > kMaxText)
            out.failure = "the text is too long";
        else
            out.text = std::string(bytes.begin(), bytes.end());
        return out;
    }
    out.kind = Kind::Archive;
    auto archive = ZipArchive::open(bytes);
    if (!archive) {
        out.failure = "no zip archive";
        return out;
    }
    // An archive holds one model; the first entry that names one is read.
    for (const auto& name : archive->names()) {
        if (!endsWithDae(name)) continue;
        auto entry = archive->read(name, kMaxText);
        // An unreadable match ends the search; later entries are not tried.
        if (!entry) {
            out.failure = "the entry " + name + " cannot be read";
            return out;
        }
        out.text = std::string(entry->begin(), entry->end());
        return out;
    }
    out.failure = "dae missing in zip";
    return out;
}

}  // namespace kalvo::platform::threed
