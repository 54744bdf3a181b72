// HEIF (a phone's HEIC) through libheif with its HEVC decoder: the primary
// image only, never its thumbnails or other items.
#include "io/picture_codecs.h"

#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace io::codecs {
namespace {
struct ContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleFree {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageFree {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<heif_image_handle, HandleFree>;

// The container read from the bytes (which must outlive it), and its primary image.
bool open(const std::string& bytes, Context& context, Handle& handle, std::string& why) {
    context.reset(heif_context_alloc());
    if (!context) {
        why = "no memory for a HEIF";
        return false;
    }
    // libheif refuses a larger image itself, before it allocates for it.
    heif_context_set_maximum_image_size_limit(context.get(), kMaxPictureSide);
    heif_error error = heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr);
    heif_image_handle* primary = nullptr;
    if (error.code == heif_error_Ok) error = heif_context_get_primary_image_handle(context.get(), &primary);
    if (error.code != heif_error_Ok) {
        why = std::string("broken HEIF: ") + (error.message ? error.message : "unreadable");
        return false;
    }
    handle.reset(primary);
    return true;
}
}  // namespace

bool heifSize(const std::string& bytes, int& width, int& height) {
    Context context;
    Handle handle;
    std::string why;
    if (!open(bytes, context, handle, why)) return false;
    width = heif_image_handle_get_width(handle.get());
    height = heif_image_handle_get_height(handle.get());
    return true;
}

bool decodeHeif(const std::string& bytes, ImageRows& rows, std::string& why) {
    Context context;
    Handle handle;
    if (!open(bytes, context, handle, why)) return false;
    const int width = heif_image_handle_get_width(handle.get()), height = heif_image_handle_get_height(handle.get());
    if (!withinLimits(width, height, why)) return false;
    // Decoded whole, three bytes a pixel beside the decoder's own planes:
    // enough for a phone's 24-megapixel photo, not for anything that asks more.
    if (static_cast<long long>(width) * height > kMaxHeifPixels) {
        why = "HEIF picture too large (" + std::to_string(width) + "x" + std::to_string(height) + ")";
        return false;
    }
    std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    if (!options) {
        why = "no memory for a HEIF";
        return false;
    }
    options->ignore_transformations = 0;  // the image's own rotation and mirroring
    heif_image* decoded = nullptr;
    const heif_error error = heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB,
                                               heif_chroma_interleaved_RGB, options.get());
    std::unique_ptr<heif_image, ImageFree> image(decoded);
    if (error.code != heif_error_Ok || !image) {
        why = std::string("broken HEIF: ") + (error.message ? error.message : "undecodable");
        return false;
    }
    int stride = 0;
    const std::uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int shownWidth = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int shownHeight = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!plane || shownWidth <= 0 || shownHeight <= 0 || stride < shownWidth * 3) {
        why = "broken HEIF: no pixels";
        return false;
    }
    // Turning and cropping never make a picture larger than it says it is; a
    // file whose pictures (a grid's tiles, say) come out larger is broken, and
    // its pixels are never handed on.
    if (static_cast<long long>(shownWidth) * shownHeight > static_cast<long long>(width) * height) {
        why = "broken HEIF: " + std::to_string(shownWidth) + "x" + std::to_string(shownHeight) + " decoded, " +
              std::to_string(width) + "x" + std::to_string(height) + " claimed";
        return false;
    }
    rows.begin(shownWidth, shownHeight, shownWidth, shownHeight);
    std::vector<unsigned char> row(static_cast<std::size_t>(shownWidth) * 4);
    for (int y = 0; y < shownHeight; ++y) {
        const std::uint8_t* from = plane + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < shownWidth; ++x) {
            row[x * 4] = from[x * 3];
            row[x * 4 + 1] = from[x * 3 + 1];
            row[x * 4 + 2] = from[x * 3 + 2];
            row[x * 4 + 3] = 255;
        }
        rows.row(row.data());
    }
    return true;
}

std::string heifExif(const std::string& bytes) {
    Context context;
    Handle handle;
    std::string why;
    if (!open(bytes, context, handle, why)) return {};
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_metadata_block_IDs(handle.get(), "Exif", &id, 1) < 1) return {};
    const std::size_t size = heif_image_handle_get_metadata_size(handle.get(), id);
    // An EXIF block is at most 64 KiB in a JPEG; a larger one here is not read.
    if (size < 4 || size > (1u << 20)) return {};
    std::string block(size, '\0');
    if (heif_image_handle_get_metadata(handle.get(), id, block.data()).code != heif_error_Ok) return {};
    // Four bytes, big-endian, say how far past them the TIFF header begins.
    const auto* b = reinterpret_cast<const unsigned char*>(block.data());
    const std::size_t skip = (std::size_t{b[0]} << 24 | std::size_t{b[1]} << 16 | std::size_t{b[2]} << 8 | b[3]) + 4;
    if (skip >= size) return {};
    std::string tiff = block.substr(skip);
    if (tiff.compare(0, 6, std::string("Exif\0\0", 6)) == 0) return tiff;
    return std::string("Exif\0\0", 6) + tiff;
}

}  // namespace io::codecs
