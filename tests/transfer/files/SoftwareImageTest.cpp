// The software image's sum and its checks before connecting.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "common/control/ControlLog.h"
#include "common/files/SoftwareImage.h"

namespace {

// Collect is a plain function with no context argument, so the lines it catches live at namespace
// scope. SetUp empties them, so that a line logged in one test cannot satisfy a check in the next.
std::vector<std::string> g_logged;
void Collect(const char* text) { g_logged.emplace_back(text); }

class SoftwareImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_logged.clear();
        SetControlLogSinks(Collect, nullptr);
    }
    void TearDown() override { SetControlLogSinks(nullptr, nullptr); }
    // The local QFile closes when the function returns, so the bytes are on disk before the code
    // under test opens the path.
    std::string Image(const char* name, const QByteArray& bytes) {
        const QString path = m_dir.path() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path.toStdString();
    }
    QTemporaryDir m_dir;
};

TEST_F(SoftwareImageTest, TheSumKeepsOnlySixteenBits) {
    QByteArray pattern;
    unsigned patternSum = 0;
    // 4999 bytes are 19 full runs of 256 values and a rest. The full runs alone add up to 19 *
    // 32640 = 620160, so this sum passes 65535 several times.
    for (int i = 0; i < 4999; ++i) {
        pattern.append(char(i * 7));
        patternSum += BYTE(i * 7);
    }
    struct Case {
        const char* name;
        QByteArray bytes;
        WORD sum;
    };
    // 258 bytes of 0xFF add up to 65790, which is 0x100FE; without the carry above 16 bits 0x00FE
    // is left.
    const Case cases[] = {
        {"ff.bin", QByteArray(258, char(0xFF)), 0x00FE},
        {"empty.bin", QByteArray(), 0},
        {"pieces.bin", pattern, WORD(patternSum)},
    };
    for (const Case& c : cases) {
        // The odd start value shows that the sum is really set, also to 0 for the empty file.
        WORD sum = 0xBEEF;
        ASSERT_EQ(ImageChecksum(Image(c.name, c.bytes).c_str(), sum), 1) << c.name;
        EXPECT_EQ(sum, c.sum) << c.name;
    }
    // A file that cannot be opened returns 0 and leaves the caller's sum as it was.
    WORD sum = 0x1234;
    EXPECT_EQ(ImageChecksum((m_dir.path() + "/missing.bin").toStdString().c_str(), sum), 0);
    EXPECT_EQ(sum, 0x1234);
    ASSERT_FALSE(g_logged.empty());
    EXPECT_EQ(g_logged.back(), " File Open Error........\n ");
}

TEST_F(SoftwareImageTest, AnImageNeedsItsMagicAndSomeBytes) {
    const char* refusal = "This isn't VARO System Binary File. You should select the proper binary file";
    struct Case {
        const char* name;
        QByteArray bytes;
        ImageCheck check;
    };
    // The magic is compared with its case and needs all eight bytes: seven of them are refused,
    // while the eight with nothing behind them pass.
    const Case cases[] = {
        {"good.bin", QByteArray("DOZIDERO") + QByteArray(100, 1), ImageCheck::Ok},
        {"only-magic.bin", QByteArray("DOZIDERO"), ImageCheck::Ok},
        {"empty.bin", QByteArray(), ImageCheck::Empty},
        {"cut.bin", QByteArray("DOZIDER"), ImageCheck::NoMagic},
        {"other.bin", QByteArray("dozidero") + QByteArray(100, 1), ImageCheck::NoMagic},
    };
    for (const Case& c : cases) {
        const ImageCheck check = CheckSoftwareImage(Image(c.name, c.bytes).c_str());
        EXPECT_EQ(check, c.check) << c.name;
        if (check == ImageCheck::Ok) {
            EXPECT_EQ(ImageCheckMessage(check), nullptr);
        } else {
            EXPECT_STREQ(ImageCheckMessage(check), refusal) << c.name;
        }
    }
    EXPECT_EQ(CheckSoftwareImage((m_dir.path() + "/missing.bin").toStdString().c_str()), ImageCheck::CannotOpen);
    EXPECT_EQ(CheckSoftwareImage(nullptr), ImageCheck::CannotOpen);
}

}  // namespace
