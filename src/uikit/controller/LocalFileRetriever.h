#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/value/ByteArray.h"
#include "platform/value/Value.h"

namespace kalvo {

class DesktopDialog;

// Lets the user pick one local file and hands over its bytes. Nothing is called back when the
// user cancels or no file can be read.
class LocalFileRetriever {
public:
    // One choice in the chooser: a description and its patterns, joined by ";"
    // ("*.png;*.PNG").
    struct Filter {
        Text description;
        Text extensions;
    };
    using Callback = std::function<void(std::shared_ptr<ByteArray> bytes)>;

    // A larger file is not read: nothing the client takes from a local file comes near it.
    static constexpr std::size_t kMaxFileBytes = 32u << 20;

    virtual ~LocalFileRetriever() = default;

    // The retriever of the current runtime: the one installed, else the desktop file chooser.
    static std::shared_ptr<LocalFileRetriever> getInstance();
    static void setInstance(std::shared_ptr<LocalFileRetriever> retriever);

    // The callback runs in a later turn of the loop, never inside this call.
    virtual void retrieveFileLocally(Callback callback, std::vector<Filter> filters) = 0;

    // The bytes of a regular file of at most maxBytes; null otherwise.
    static std::shared_ptr<ByteArray> readFile(const std::string& path, std::size_t maxBytes = kMaxFileBytes);
};

// The desktop's chooser: the "zenity" file dialog in its own process (DesktopDialog), so the
// loop never waits on the user. Without that program nothing is offered (a warning says so).
class DesktopFileRetriever : public LocalFileRetriever {
public:
    ~DesktopFileRetriever() override;
    void retrieveFileLocally(Callback callback, std::vector<Filter> filters) override;

    // The chooser's arguments for the filters.
    static std::vector<std::string> chooserArguments(const std::vector<Filter>& filters);

private:
    std::shared_ptr<DesktopDialog> dialog_;
};

}  // namespace kalvo
