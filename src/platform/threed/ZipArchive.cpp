/*
 * Reads ZIP entries through libzip from a private copy of the bytes. Opening builds the libzip
 * handle and gathers the names; each read then looks its entry up by name and unpacks it in chunks
 * under a size cap.
 */
#include "platform/threed/ZipArchive.h"

#include <zip.h>

namespace kalvo::platform::threed {

struct ZipArchive::Handle {
    zip_t* archive = nullptr;
    // Discarding closes the archive without writing anything back. This also covers the early
    // return in open once the handle is set.
    ~Handle() {
        if (archive) zip_discard(archive);
    }
};

std::unique_ptr<ZipArchive> ZipArchive::open(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return nullptr;
    std::unique_ptr<ZipArchive> out(new ZipArchive());
    out->bytes_.assign(bytes.begin(), bytes.end());
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer's ownership with bytes_, so bytes_ must not be resized or reassigned
    // while the archive is open.
    zip_source_t* source = zip_source_buffer_create(out->bytes_.data(), out->bytes_.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return nullptr;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!archive) {
        // libzip takes over the source only when the open succeeds; after a failure it still has
        // to be freed here.
        zip_source_free(source);
        return nullptr;
    }
    out->handle_ = std::make_unique<Handle>();
    out->handle_->archive = archive;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || std::size_t(count) > kMaxEntries) return nullptr;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, zip_uint64_t(i), 0);
        // A name that can't be read is kept as an empty string, so positions in names_ still match
        // the archive's indexes.
        out->names_.emplace_back(name ? name : "");
    }
    return out;
}

ZipArchive::~ZipArchive() = default;

std::optional<std::vector<uint8_t>> ZipArchive::read(const std::string& name, std::size_t maxSize) const {
    zip_t* archive = handle_ ? handle_->archive : nullptr;
    if (!archive) return std::nullopt;
    const zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
    if (index < 0) return std::nullopt;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, zip_uint64_t(index), 0, &st) != 0) return std::nullopt;
    // The size the archive claims is only a hint: reading stops at the cap whatever it says.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > maxSize) return std::nullopt;
    zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(index), 0);
    if (!file) return std::nullopt;
    std::vector<uint8_t> out;
    uint8_t buffer[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            zip_fclose(file);
            return std::nullopt;
        }
        if (n == 0) break;
        // Checked before appending, so the result never grows past the cap: with maxSize 100000,
        // 65536 bytes held and 40000 more read give nothing, not a cut-off entry.
        if (out.size() + std::size_t(n) > maxSize) {
            zip_fclose(file);
            return std::nullopt;
        }
        out.insert(out.end(), buffer, buffer + n);
    }
    // A checksum that does not match shows here.
    if (zip_fclose(file) != 0) return std::nullopt;
    return out;
}

}  // namespace kalvo::platform::threed
