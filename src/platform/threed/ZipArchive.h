#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kalvo::platform::threed {

// A ZIP archive read from memory. Archives are outside input: an entry is read only up to a
// cap, and a damaged archive or entry reads as nothing rather than failing hard.
class ZipArchive {
public:
    // Null when the bytes are no ZIP archive.
    static std::unique_ptr<ZipArchive> open(std::span<const uint8_t> bytes);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // The entries' names in the archive's order.
    const std::vector<std::string>& names() const { return names_; }
    // An entry's bytes; none when it is missing, damaged or larger than maxSize.
    std::optional<std::vector<uint8_t>> read(const std::string& name, std::size_t maxSize = kMaxEntry) const;

    static constexpr std::size_t kMaxEntry = 64u * 1024 * 1024;
    static constexpr std::size_t kMaxEntries = 4096;

private:
    ZipArchive() = default;
    struct Handle;
    std::unique_ptr<Handle> handle_;
    std::vector<uint8_t> bytes_;  // libzip reads from this copy for the archive's life
    std::vector<std::string> names_;
};

}  // namespace kalvo::platform::threed
