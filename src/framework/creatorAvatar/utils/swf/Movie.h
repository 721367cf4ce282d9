#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/creatorAvatar/utils/swf/IDisplayMovie.h"
#include "framework/creatorAvatar/utils/swf/Jpeg3Tag.h"
#include "framework/creatorAvatar/utils/swf/Shape3Tag.h"
#include "framework/creatorAvatar/utils/swf/Tag.h"
#include "platform/events/EventDispatcher.h"
#include "platform/media/Loader.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLRequest.h"

namespace kalvo {

// The client's reader and patcher of movie files: reads a file into its tags (bodies kept as
// bytes), understands the few it may change (images, shapes, FileAttributes) and writes the
// file back compressed, every other tag byte for byte. loadAsAvm2 is how avatar clips show a
// file: it is fetched, rewritten as a version 9 file without code tags, and handed to a display
// loader, which reads it as data (no code of a file ever runs). The pet render job loads a
// template, replaces its images through setBitmap and writes it back.
//
// A file that cannot be read ends in an "ioError" on the movie with the reason, so whoever
// waits for "parseComplete" learns of it. Made with std::make_shared. While a file loads, the
// load keeps the movie.
class Movie : public platform::EventDispatcher, public IDisplayMovie {
public:
    static constexpr const char* PARSE_COMPLETE = "parseComplete";
    static constexpr const char* UNCOMPRESS_FAILED = "cannot uncompress";
    // While on, every tag the current runtime's movies read goes to the developer trace with its
    // name and code.
    static bool debug();
    static void setDebug(bool on);

    // fileLoader fetches the bytes (a queued loader of the shared loading queue, for the avatar
    // clips); without one, a plain URL loader of the current runtime when a load starts.
    explicit Movie(bool deepShapeScan, std::shared_ptr<URLLoader> fileLoader = nullptr);
    // Reads the bytes at once, without decoding images: the result is in isParsed() and
    // failure(), since no listener can hear events sent before the movie exists.
    Movie(bool deepShapeScan, std::span<const uint8_t> bytes);
    ~Movie() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Fetches the request (through the persistent cache) and reads what arrives.
    void load(const URLRequest& request);
    // Reads the bytes as if they had been loaded.
    void loadBytes(std::span<const uint8_t> bytes);
    // Starts the fetch and returns the display loader at once. An empty file or a version
    // above 9 gives that loader no event, nor does a failed fetch; a file that does not inflate
    // is an "ioError" "cannot uncompress" on it, and one cut short or damaged an "ioError" with
    // what is wrong.
    LoaderPtr loadAsAvm2(const URLRequest& request) override;
    // The file as it stands. force: version 9, and a first FileAttributes tag becomes 09 00 00 00
    // (scripts of the third version, network use; no metadata flag); a file without one gets it
    // before its first tag. strip: the code tags are left out.
    std::vector<uint8_t> getSWF(bool force = false, bool strip = true) const override;
    // Rewrites the first shape whose scanned bitmap is bitmapId as the rectangle (pixels); false
    // when no shape refers to it.
    bool updateShapeRect(const Jpeg3Tag& image, const Rectangle& rect, uint16_t bitmapId);
    // Rewrites the tag right after the image when it is a shape; false when it is not.
    bool updateNextShapeRect(const Jpeg3Tag& image, const Rectangle& rect, uint16_t bitmapId);
    // Stops listening and drops the file.
    void dispose() override;

    bool deepShapeScan() const noexcept { return deepShapeScan_; }
    // Images are decoded while reading, and "parseComplete" waits for them. Both users of the
    // reader switch it off: the display loader decodes what it shows, and the patcher replaces.
    bool parseJPEGData = true;
    const std::optional<URLRequest>& urlRequest() const noexcept { return urlRequest_; }
    uint8_t version() const noexcept { return version_; }
    // FrameSize, FrameRate and FrameCount as read.
    const std::vector<uint8_t>& header() const noexcept { return header_; }
    const std::vector<std::shared_ptr<Tag>>& tags() const noexcept { return tags_; }
    // The DefineBitsJPEG3 tags in file order.
    const std::vector<std::shared_ptr<Jpeg3Tag>>& getJpeg3Tags() const noexcept { return images_; }
    bool hasFileAttributes() const noexcept { return fileAttributes_ != nullptr; }
    const std::shared_ptr<Tag>& fileAttributesTag() const noexcept { return fileAttributes_; }
    // Images still being decoded.
    int pendingCount() const noexcept { return pending_; }
    // "parseComplete" has been reached.
    bool isParsed() const noexcept { return parsed_; }
    // Why the last file could not be read; empty when it could.
    const std::string& failure() const noexcept { return failure_; }
    const LoaderPtr& displayLoader() const noexcept { return displayLoader_; }

private:
    void readTags(std::vector<platform::SwfTag> tags);
    void decodeLater(const std::shared_ptr<Jpeg3Tag>& image);
    void complete();
    void fail(const std::string& reason, bool tellDisplay);
    void clear();
    void release();

    bool deepShapeScan_;
    std::shared_ptr<URLLoader> fileLoader_;
    std::vector<Subscription> fileEvents_;
    LoaderPtr displayLoader_;
    std::optional<URLRequest> urlRequest_;
    uint8_t version_ = 0;
    std::vector<uint8_t> header_;
    std::vector<std::shared_ptr<Tag>> tags_;
    std::vector<std::shared_ptr<Jpeg3Tag>> images_;
    std::shared_ptr<Tag> fileAttributes_;
    int pending_ = 0;
    bool parsed_ = false;
    std::string failure_;
    uint64_t generation_ = 0;         // a new read or a dispose makes earlier decodes stale
    std::shared_ptr<Movie> loading_;  // itself, while its file loads
};

}  // namespace kalvo
