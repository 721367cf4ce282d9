/*
 * Asks the user for a target path in a separate dialog process and writes the given bytes there.
 * The bytes move into the dialog's callback, so they stay alive until the answer arrives, long
 * after save has returned. The suggested name is stripped of separators before it reaches the
 * dialog. The saver lives in a per-runtime slot, filled on first use or by setInstance.
 */
#include "uikit/controller/LocalFileSaver.h"

#include "platform/log/Log.h"
#include "platform/render/ImageFile.h"
#include "platform/value/PerRuntime.h"
#include "uikit/view/windows/DesktopDialog.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.uikit.LocalFileSaver");
}

struct SaverSlot {
    std::shared_ptr<LocalFileSaver> saver;
};

SaverSlot& slot() {
    return platform::perRuntime<SaverSlot>();
}

}  // namespace

std::shared_ptr<LocalFileSaver> LocalFileSaver::getInstance() {
    auto& held = slot();
    if (!held.saver) held.saver = std::make_shared<DesktopFileSaver>();
    return held.saver;
}

void LocalFileSaver::setInstance(std::shared_ptr<LocalFileSaver> saver) {
    slot().saver = std::move(saver);
}

// Characters are dropped, not replaced: "a/b.png" becomes "ab.png". An empty result and names such
// as ".." both end as "file", since neither holds a character other than a dot.
std::string LocalFileSaver::safeFileName(std::string_view name) {
    std::string out;
    for (const char c : name)
        if (c != '/' && c != '\\' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
    // A name of dots alone would name a folder.
    if (out.find_first_not_of('.') == std::string::npos) return "file";
    return out;
}

DesktopFileSaver::~DesktopFileSaver() = default;

std::vector<std::string> DesktopFileSaver::dialogArguments(const std::string& suggestedName) {
    return {"--file-selection", "--save", "--confirm-overwrite", "--filename=" + safeFileName(suggestedName)};
}

bool DesktopFileSaver::writeTo(const std::string& answer, const std::vector<uint8_t>& bytes) {
    // Only the text before the first line break is the path: "/tmp/a.png\n" gives "/tmp/a.png".
    // Without a line break the whole answer is taken.
    const std::string path = answer.substr(0, answer.find('\n'));
    if (path.empty()) return false;
    try {
        platform::writeImageFile(path, bytes);
        return true;
    } catch (const std::exception& e) {
        // A failed write ends here as a warning and false, so the exception does not travel on
        // into the dialog that ran the callback.
        logger().warn("the file could not be saved: {0}", {Value(Text(e.what()))});
        return false;
    }
}

void DesktopFileSaver::save(std::vector<uint8_t> bytes, const Text& suggestedName) {
    // One dialog at a time: the user answers the one that is open.
    if (dialog_ && dialog_->pending()) return;
    if (!DesktopDialog::onPath(DesktopDialog::kProgram)) {
        logger().warn("no file can be saved: the file dialog \"zenity\" is not installed");
        return;
    }
    dialog_ = std::make_shared<DesktopDialog>();
    // An empty answer is a cancel: nothing is written.
    dialog_->start(dialogArguments(suggestedName.isNull() ? std::string() : suggestedName.str()),
                   [bytes = std::move(bytes)](const std::string& path) { writeTo(path, bytes); });
}

}  // namespace kalvo
