// libFuzzer target for the image reader: any bytes give an image of the size its header claims
// (within the game's limits) or an error.
#include <cstdint>
#include <cstdlib>

#include "platform/ImageDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const arc::DecodedImage image = arc::DecodePng(data, size);
    if (image.Ok() && (image.width < 1 || image.height < 1 || image.width > arc::MAX_IMAGE_SIDE ||
                       image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4))
        std::abort();
    return 0;
}
