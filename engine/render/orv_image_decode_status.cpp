/*
 * Decodes report through here: fail keeps the first failure and its cause text, and allocation
 * goes through checkSize, then the memory budget, then the image's own allocation, so each earlier
 * refusal is recorded before anything is allocated.
 */
#include "render/orv_image_decode_status.h"

#include <cstdarg>
#include <cstdio>

#include "render/orv_image.h"

int OrvImageDecodeStatus::fail(int failure, const char* format, ...) {
    // A later failure leaves the first result and cause unchanged and just returns that result.
    if (result != RESULT_OK) {
        return result;
    }
    result = failure;
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(cause, sizeof(cause), format, arguments);
    va_end(arguments);
    return result;
}

bool OrvImageDecodeStatus::checkSize(uint32_t width, uint32_t height) {
    const uint32_t limit = kMaxSide;
    if (width >= 1 && height >= 1 && width <= limit && height <= limit) {
        return true;
    }
    fail(RESULT_BAD_SIZE, "size %u x %u is outside 1 to %d pixels a side", width, height, kMaxSide);
    return false;
}

bool OrvImageDecodeStatus::checkBudget(uint32_t width, uint32_t height) {
    if (!checkSize(width, height)) {
        return false;
    }
    // Sides are at most 16384 here, so the product peaks at 16384 x 16384 x 4 = 1073741824 bytes.
    if (static_cast<size_t>(width) * height * OrvImage::kChannels > memoryLimit) {
        fail(RESULT_OUT_OF_MEMORY, "out of memory for %u x %u pixels", width, height);
        return false;
    }
    return true;
}

bool OrvImageDecodeStatus::allocate(OrvImage* image, uint32_t width, uint32_t height) {
    if (!checkBudget(width, height)) {
        return false;
    }
    // Both sides were already limited to kMaxSide, so the casts to int32_t keep their values.
    if (!image->allocate(static_cast<int32_t>(width), static_cast<int32_t>(height))) {
        fail(RESULT_OUT_OF_MEMORY, "out of memory for %u x %u pixels", width, height);
        return false;
    }
    return true;
}
