// The files the transfer tools read: a database file's header (magic, version text,
// Flag1, placement, length against the System Type's and the header's database) and a
// software image's check and sum.
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "common/files/DbFile.h"
#include "common/files/SoftwareImage.h"

// Input: the System Type, then the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = std::string(fuzz::WorkDir()) + "/input.usr";
    fuzz::Input in(data, size);
    const int systemType = in.Byte() % 8;
    const std::vector<BYTE> file = in.Rest();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (!file.empty()) std::fwrite(file.data(), 1, file.size(), f);
        std::fclose(f);
    }

    CDbFile db(path.c_str(), systemType);
    db.CheckMagic();
    CString version;
    db.ReadVersionText(version);
    BYTE flag1 = 0;
    if (db.ReadFlag1(flag1)) {
        db.SetFlag1Bits(CDbFile::RangeFlag1Bits(DB_RANGE_LCR));
        db.ClearFlag1Bits(CDbFile::RangeFlag1Bits(DB_RANGE_SPD));
    }
    db.CheckUploadLength();
    DWORD address = 0, dbSize = 0;
    long long image = 0;
    if (db.ReadPlacement(address, dbSize) && db.ReadImageLength(image)) CDbFile::SystemTypeOfSize(image);

    ImageCheckMessage(CheckSoftwareImage(path.c_str()));
    WORD sum = 0;
    ImageChecksum(path.c_str(), sum);
    return 0;
}
