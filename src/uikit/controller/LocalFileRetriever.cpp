/*
 * Runs a file dialog in its own process and hands the bytes of the chosen file to a callback. A
 * request turns its filters into dialog arguments and starts the dialog; the path that comes back
 * goes through readFile, and only bytes that were read reach the caller. The dialog object is kept
 * between calls so that a second request can see that one is still open. Each runtime has one
 * retriever, made on first use unless another was installed.
 */
#include "uikit/controller/LocalFileRetriever.h"

#include <sys/stat.h>

#include <exception>
#include <fstream>
#include <sstream>

#include "platform/log/Log.h"
#include "platform/value/PerRuntime.h"
#include "uikit/view/windows/DesktopDialog.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.uikit.LocalFileRetriever");
}

// The per-runtime slot of getInstance, kept alive by the runtime.
struct RetrieverSlot {
    std::shared_ptr<LocalFileRetriever> retriever;
};

RetrieverSlot& slot() {
    return platform::perRuntime<RetrieverSlot>();
}

}  // namespace

// The desktop retriever is made on the first call and then shared. Installing null through
// setInstance empties the slot, so the next call here makes a new one.
std::shared_ptr<LocalFileRetriever> LocalFileRetriever::getInstance() {
    auto& held = slot();
    if (!held.retriever) held.retriever = std::make_shared<DesktopFileRetriever>();
    return held.retriever;
}

void LocalFileRetriever::setInstance(std::shared_ptr<LocalFileRetriever> retriever) {
    slot().retriever = std::move(retriever);
}

// The checks come before the file is opened: a folder, pipe or device is refused by its type, and
// the size limit holds before any buffer is allocated. A file of exactly maxBytes is still read.
std::shared_ptr<ByteArray> LocalFileRetriever::readFile(const std::string& path, std::size_t maxBytes) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    if (static_cast<std::size_t>(info.st_size) > maxBytes) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that changed while it was read gives what was there, never more than its size.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return std::make_shared<ByteArray>(std::move(bytes));
}

DesktopFileRetriever::~DesktopFileRetriever() = default;

std::vector<std::string> DesktopFileRetriever::chooserArguments(const std::vector<Filter>& filters) {
    std::vector<std::string> argv{DesktopDialog::kProgram, "--file-selection"};
    for (const auto& filter : filters) {
        std::string patterns;
        // Patterns are split at ";" and joined by spaces, with empty pieces dropped: "Images" with
        // "*.png;;*.PNG" gives "--file-filter=Images | *.png *.PNG". A filter left without
        // patterns is skipped.
        std::stringstream list(filter.extensions.str());
        for (std::string one; std::getline(list, one, ';');)
            if (!one.empty()) patterns += (patterns.empty() ? "" : " ") + one;
        if (patterns.empty()) continue;
        argv.push_back("--file-filter=" + filter.description.str() + " | " + patterns);
    }
    return argv;
}

void DesktopFileRetriever::retrieveFileLocally(Callback callback, std::vector<Filter> filters) {
    // One chooser at a time: the user answers the one that is open.
    if (dialog_ && dialog_->pending()) return;
    if (!DesktopDialog::onPath(DesktopDialog::kProgram)) {
        logger().warn("no local file can be chosen: the file dialog \"zenity\" is not installed");
        return;
    }
    auto argv = chooserArguments(filters);
    // The first element is the program's name; start is given only what follows it.
    argv.erase(argv.begin());
    dialog_ = std::make_shared<DesktopDialog>();
    dialog_->start(argv, [callback = std::move(callback)](const std::string& path) {
        if (path.empty() || !callback) return;
        if (auto bytes = readFile(path)) {
            // The bytes are the user's: whatever their taker fails on must not end the client.
            try {
                callback(std::move(bytes));
            } catch (const std::exception& e) {
                logger().warn("the chosen file cannot be used: {0}", {Value(Text(e.what()))});
            }
        } else {
            logger().warn("the chosen file cannot be read, or is larger than allowed");
        }
    });
}

}  // namespace kalvo
