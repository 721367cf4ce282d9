#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/media/Loader.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLRequest.h"
#include "platform/swf/SwfFile.h"

namespace kalvo {

// The client's reader of animation files: reads a movie file into its tags (bodies kept as
// bytes) and writes it back compressed. loadAsAvm2 is how avatar clips show a file: it is
// fetched, rewritten as a version 9 file without code tags, and handed to a display loader,
// which reads it as data (no code of a file ever runs).
//
// Made with std::make_shared. While a file loads, the load keeps the movie.
class Movie : public platform::EventDispatcher {
public:
    static constexpr const char* PARSE_COMPLETE = "parseComplete";
    static constexpr const char* UNCOMPRESS_FAILED = "cannot uncompress";

    // fileLoader fetches the bytes (a queued loader of the shared loading queue, for the avatar
    // clips); without one, a plain URL loader of the current runtime.
    explicit Movie(bool deepShapeScan, std::shared_ptr<URLLoader> fileLoader = nullptr);
    ~Movie() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Starts the fetch and returns the display loader at once. An empty file or a version
    // above 9 gives that loader no event, nor does a failed fetch; a file that does not inflate
    // is an "ioError" "cannot uncompress" on it, and one cut short or damaged an "ioError" with
    // what is wrong.
    LoaderPtr loadAsAvm2(const URLRequest& request);
    // The file as it stands. force: version 9, and a first FileAttributes tag becomes 09 00 00 00
    // (scripts of the third version, network use; no metadata flag); a file without one gets it
    // before its first tag. strip: the code tags are left out.
    std::vector<uint8_t> getSWF(bool force = false, bool strip = true) const;
    // Stops listening and drops the file.
    void dispose();

    bool deepShapeScan() const noexcept { return deepShapeScan_; }
    // Pictures are not decoded by this reader; the display loader reads them when it shows the file.
    bool parseJPEGData = true;
    const std::optional<URLRequest>& urlRequest() const noexcept { return urlRequest_; }
    uint8_t version() const noexcept { return version_; }
    const std::vector<platform::SwfTag>& tags() const noexcept { return tags_; }
    const LoaderPtr& displayLoader() const noexcept { return displayLoader_; }

private:
    void loadBytes(const std::vector<uint8_t>& bytes);
    void failDisplay(const std::string& text);
    void release();

    bool deepShapeScan_;
    std::shared_ptr<URLLoader> fileLoader_;
    LoaderPtr displayLoader_;
    std::optional<URLRequest> urlRequest_;
    uint8_t version_ = 0;
    std::vector<uint8_t> header_;
    std::vector<platform::SwfTag> tags_;
    std::shared_ptr<Movie> loading_;  // itself, while its file loads
};

}  // namespace kalvo
