/*
 * Sums an image file and checks its leading magic, two separate passes that each open and close
 * the file themselves. CheckSoftwareImage reads only the first 8 bytes, ImageChecksum reads the
 * whole file in pieces, and ImageCheckMessage turns the check's result into the operator's text.
 */
#include "SoftwareImage.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "common/control/ControlLog.h"

namespace {
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// A null or empty name ends in the same empty File as a failed open, so callers test one
// condition.
File OpenForReading(const char* fileName) { return File(fileName && *fileName ? std::fopen(fileName, "rb") : nullptr); }
}  // namespace

int ImageChecksum(const char* fileName, WORD& sum) {
    File file = OpenForReading(fileName);
    if (!file) {
        ControlLog(" File Open Error........\n ");
        return 0;
    }
    BYTE piece[2000];
    DWORD total = 0;
    long long count = 0;
    size_t got;
    while ((got = std::fread(piece, 1, sizeof piece, file.get())) > 0) {
        for (size_t i = 0; i < got; ++i) total += piece[i];
        count += static_cast<long long>(got);
    }
    ControlTrace("Calculate cheksum ... Total %lld bytes, Final %d bytes :", count, 0);
    // Only the low 16 bits are kept: 300 bytes of 0xFF add up to 76500 (0x12AD4), which gives
    // 0x2AD4.
    sum = WORD(total);
    ControlTrace("dwSum(wChecksum) = %04x(%04x)", sum, sum);
    return 1;
}

ImageCheck CheckSoftwareImage(const char* fileName) {
    File file = OpenForReading(fileName);
    if (!file) return ImageCheck::CannotOpen;
    char head[SOFTWARE_IMAGE_MAGIC_LENGTH];
    const size_t got = std::fread(head, 1, sizeof head, file.get());
    if (got == 0) return ImageCheck::Empty;
    // The length is compared first, so memcmp never looks at bytes that fread did not fill.
    if (got < sizeof head || std::memcmp(head, SOFTWARE_IMAGE_MAGIC, sizeof head) != 0) return ImageCheck::NoMagic;
    return ImageCheck::Ok;
}

const char* ImageCheckMessage(ImageCheck check) {
    switch (check) {
    case ImageCheck::Ok:
    case ImageCheck::CannotOpen: return nullptr;
    case ImageCheck::Empty:
    case ImageCheck::NoMagic: return "This isn't VARO System Binary File. You should select the proper binary file";
    }
    return nullptr;
}
