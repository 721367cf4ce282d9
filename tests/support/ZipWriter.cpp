/*
 * Builds a ZIP archive in memory with libzip and returns its bytes, throwing std::runtime_error
 * when a step of the building fails.
 */
#include "support/ZipWriter.h"

#include <zip.h>

#include <cstdio>
#include <stdexcept>

namespace kalvo::testing {

std::vector<uint8_t> makeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) throw std::runtime_error("zip: no buffer");
    zip_source_keep(buffer);  // read back after the archive closes
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(buffer);
        throw std::runtime_error("zip: cannot open the buffer");
    }
    for (const auto& [name, content] : entries) {
        // The final 0 leaves the bytes with the caller: libzip reads them only at zip_close, so
        // entries must stay unchanged until then.
        zip_source_t* s = zip_source_buffer(archive, content.data(), content.size(), 0);
        // A successful add hands the source to the archive; after a failure it is still ours to
        // free. A repeated name replaces the earlier entry.
        if (!s || zip_file_add(archive, name.c_str(), s, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(s);
            zip_discard(archive);
            zip_source_free(buffer);
            throw std::runtime_error("zip: cannot add " + name);
        }
    }
    // The archive is written here. A failed close leaves it open, so it must be discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(buffer);
        throw std::runtime_error("zip: cannot write the archive");
    }
    std::vector<uint8_t> out;
    if (zip_source_open(buffer) == 0) {
        zip_source_seek(buffer, 0, SEEK_END);
        // The position at the end is the archive's size; seek back before reading.
        const zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        if (size > 0) {
            out.resize(std::size_t(size));
            zip_source_read(buffer, out.data(), zip_uint64_t(size));
        }
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return out;
}

}  // namespace kalvo::testing
