// The board attributes page (PGM 155) against the simulated system: nothing is read
// until a slot is chosen, a DCOB's R2 CRC check is written, other boards and older
// systems are refused without a write.
#include <string>

#include "admin/PageSessionFixture.h"
#include "core/SimBoardHandler.h"
#include "pages/155Page.h"
#include "ui/ComboBox.h"
#include "pages/PreProgrammedIds.h"

namespace {

using platform::DialogDriver;

// The request code by which the tests filter the recorded traffic. The values the system holds are
// keyed through SimBoardHandler::kAttributes instead, with the slot number as the last part of the
// key.
constexpr WORD kAttributes = 0x3101;

// Starts logged on to a VARO-L with slots prepared for both outcomes: 2 and 40 hold a DCOB and
// accept the write, 3 can be read but not written.
class BoardAttributesSessionTest : public PageSessionFixture {
protected:
    BoardAttributesSessionTest() : PageSessionFixture("VARO-L", false) {}

    void SetUp() override {
        PageSessionFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the lines below would run on a fixture that is half set up.
        if (HasFatalFailure()) return;
        // Slot 40, past the 27 slots of the middle model, holds a DCOB before the log-on.
        {
            StoreSlot(40, {115, 5});
        }
        // Slot 3 gets a value although it holds no DCOB. The first test can then show that the
        // page displays its CRC setting and still refuses to write it.
        Stored().Set({SimBoardHandler::kAttributes, 0, 3}, {1});
        LogOn();
    }
    // Gives null both when the window does not open and when the page found is not a C155Page, so
    // callers assert the result before using it. It waits for no reply, since opening the page
    // should cause no read.
    C155Page* Open() {
        if (frame->OpenPgmWindow("Pre-Programmed", 1, 155) != 1) return nullptr;
        PumpEvents();
        return dynamic_cast<C155Page*>(Sheet(1)->FindPgmPage(155));
    }
    // Chooses a slot as the operator does and waits for its reply.
    void ChooseSlot(C155Page& page, int slot) {
        // Slots count from 1 and list positions from 0: slot 3 is position 2, whose text is "Slot
        // 3".
        ASSERT_TRUE(DialogDriver(page).ChooseComboIndex(IDC_BOARD_SLOT, slot - 1));
        // Both conditions are needed: m_readSlot tells that the page has taken this slot, the
        // closed wait dialog that the exchange is over. A failed assertion here leaves only this
        // helper; the calling test goes on.
        ASSERT_TRUE(PumpUntil([&] { return page.m_readSlot == slot && !app->IsWaitDialogOpen(); }))
            << "slot " << slot << " was never read";
    }
    // Searches from the newest request back and skips the reads. With no write at all it gives an
    // empty vector, which then fails the caller's comparison.
    std::vector<BYTE> LastWrite() const {
        const auto sent = Sent(kAttributes);
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->op == kSimWrite) return it->data;
        return {};
    }
};

TEST_F(BoardAttributesSessionTest, AChosenSlotIsReadAndADcobIsWritten) {
    C155Page* page = Open();
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_TRUE(Sent(kAttributes).empty()) << "the page read before a slot was chosen";
    EXPECT_FALSE(app->IsWaitDialogOpen());
    EXPECT_EQ(page->GetControl<CComboBox>(IDC_BOARD_SLOT)->GetCount(), 54);

    // No slot yet.
    PressApply(1, false);
    EXPECT_EQ(boxes.LastText(), "Select Board Slot number!");

    ChooseSlot(*page, 3);
    EXPECT_EQ(d.Text(IDC_BOARD_SLOT), "Slot 3");
    EXPECT_EQ(d.Text(IDC_R2_CRC), "ENABLE");
    d.SavePng(QString::fromStdString((platform::ArtefactsDir() + "/caldra-pgm-155.png").toStdString()));
    // Refused although the read just succeeded and a value is shown: what counts is the board in
    // the slot.
    PressApply(1, false);
    EXPECT_EQ(boxes.LastText(), "This board is not DCOB.\n This feature is valid only for DCOB!");

    // Slot 2 holds a DCOB, and so does slot 40 of this rack.
    for (int slot : {2, 40}) {
        SCOPED_TRACE(slot);
        ChooseSlot(*page, slot);
        ASSERT_TRUE(d.ChooseComboItem(IDC_R2_CRC, "ENABLE"));
        PressApply(1);
        EXPECT_EQ(boxes.LastText(), "Update VARO System successfully");
        // The data is the slot in one byte, then the setting, so enabling slot 40 sends {40, 1}.
        EXPECT_EQ(LastWrite(), (std::vector<BYTE>{BYTE(slot), 1}));
        EXPECT_EQ(Stored().Get({SimBoardHandler::kAttributes, 0, WORD(slot)}), std::vector<BYTE>{1});
    }
    // One write for each round of the loop, so neither of the two refused Applies above sent one.
    EXPECT_EQ(WritesOf(kAttributes), 2u);
}

TEST_F(BoardAttributesSessionTest, AnR2CrcOutsideTheListGoesBackAsReadAndARefusedReadWritesNothing) {
    // 7 matches no entry of the CRC list. The combo box stays blank, and the page must keep the
    // code it read apart from the displayed text to be able to send it back.
    Stored().Set({SimBoardHandler::kAttributes, 0, 2}, {7});
    C155Page* page = Open();
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    ChooseSlot(*page, 2);
    EXPECT_EQ(d.Text(IDC_R2_CRC), "");
    PressApply(1);
    EXPECT_EQ(LastWrite(), (std::vector<BYTE>{2, 7})) << "not 0xFF nor a made-up 0";

    SimFaults faults;
    faults.refuseRead = {kAttributes};
    system.SetFaults(faults);
    // Position 39 is slot 40. ChooseSlot would not do here, since it waits for m_readSlot to
    // become the slot and this read is refused.
    ASSERT_TRUE(d.ChooseComboIndex(IDC_BOARD_SLOT, 39));
    ASSERT_TRUE(PumpUntil([&] { return !app->IsWaitDialogOpen(); }));
    Drain();
    PressApply(1, false);
    EXPECT_EQ(boxes.LastText(), kReadFirstMessage);
    // The one write is that of slot 2 above; the Apply after the refused read added none.
    EXPECT_EQ(WritesOf(kAttributes), 1u);
}

class OlderBoardAttributesTest : public PageSessionFixture {
protected:
    // The second argument sets the system version, here one that the page refuses.
    OlderBoardAttributesTest() : PageSessionFixture("VARO-M", "2.2Ag") {}
};

TEST_F(OlderBoardAttributesTest, BelowItsVersionTheListIsEmptyAndNothingIsSent) {
    ASSERT_EQ(frame->OpenPgmWindow("Pre-Programmed", 1, 155), 1);
    PumpEvents();
    // The message comes with the opening of the page, before the operator has done anything, and
    // the window still opens.
    EXPECT_EQ(boxes.LastText(), kBoardAttributesVersionMessage);
    auto* page = dynamic_cast<C155Page*>(Sheet(1)->FindPgmPage(155));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetControl<CComboBox>(IDC_BOARD_SLOT)->GetCount(), 0);
    PressApply(1, false);
    EXPECT_EQ(boxes.LastText(), kBoardAttributesVersionMessage);
    EXPECT_TRUE(Sent(kAttributes).empty());
}

}  // namespace
