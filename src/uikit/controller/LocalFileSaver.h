#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/value/Value.h"

namespace kalvo {

class DesktopDialog;

// Lets the user save bytes as a local file: the platform's save dialog suggests a file name, and
// the bytes go only to the path the user chose there. The outcome (saved, cancelled, failed) is
// the dialog's own affair; a failure is logged.
class LocalFileSaver {
public:
    virtual ~LocalFileSaver() = default;

    // The saver of the current runtime: the one installed, else the desktop's save dialog.
    static std::shared_ptr<LocalFileSaver> getInstance();
    static void setInstance(std::shared_ptr<LocalFileSaver> saver);

    // Returns at once; the dialog runs on after this call.
    virtual void save(std::vector<uint8_t> bytes, const Text& suggestedName) = 0;

    // The name without path separators or control characters (a name of only those: "file").
    static std::string safeFileName(std::string_view name);
};

// The desktop's save dialog: the "zenity" file dialog in its own process (DesktopDialog), so the
// loop never waits on the user. Without that program nothing is saved (a warning says so).
class DesktopFileSaver : public LocalFileSaver {
public:
    ~DesktopFileSaver() override;
    void save(std::vector<uint8_t> bytes, const Text& suggestedName) override;

    // The dialog's arguments for a suggested name.
    static std::vector<std::string> dialogArguments(const std::string& suggestedName);
    // Writes the bytes to the path the dialog answered (its first line); false when there is
    // none or it cannot be written.
    static bool writeTo(const std::string& answer, const std::vector<uint8_t>& bytes);

private:
    std::shared_ptr<DesktopDialog> dialog_;
};

}  // namespace kalvo
