#pragma once
// The MPB software image (*.BIN) that Pellan sends unchanged: its 16-bit sum, which the
// MPB verifies, and the magic its first 8 bytes carry.
#include "core/WinTypes.h"

inline constexpr char SOFTWARE_IMAGE_MAGIC[] = "DOZIDERO";
inline constexpr int SOFTWARE_IMAGE_MAGIC_LENGTH = 8;

// The sum of every byte of the file with carries beyond 16 bits dropped (ImageSum).
// 1 computed, 0 the file cannot be opened (logged " File Open Error........\n ").
int ImageChecksum(const char* fileName, WORD& sum);

enum class ImageCheck { Ok, CannotOpen, Empty, NoMagic };

// Every link checks the image before it connects: an empty file or one without the magic
// is refused. A file that cannot be opened is reported as such.
ImageCheck CheckSoftwareImage(const char* fileName);

// The operator's message for a refused image; null for Ok and for a file that cannot be
// opened, which the image sum reports.
const char* ImageCheckMessage(ImageCheck check);
