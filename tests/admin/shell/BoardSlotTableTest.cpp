/*
 * Checks that a slot table keeps a board type and a port side by side for slots 1 to 54 and turns
 * away slot numbers outside that range. The tests fill a fresh table with known values, change or
 * probe a few slots, then read back to see that nothing else moved.
 */
#include "shell/BoardSlotTable.h"

#include <gtest/gtest.h>

namespace {
TEST(BoardSlotTableTest, EmptyAfterConstruction) {
    BoardSlotTable slots;
    for (int slot = 1; slot <= BoardSlotTable::kSlotCount; ++slot) {
        EXPECT_EQ(slots.GetBoardType(slot), 0) << "slot " << slot;
        EXPECT_EQ(slots.GetPort(slot), 0) << "slot " << slot;
    }
}

// VARO-L answers the slot read with 54 slots; every one of them must be kept.
TEST(BoardSlotTableTest, KeepsVaroLSlots28To54) {
    BoardSlotTable slots;
    // The two offsets give all 108 stored values a different number, so one written to the wrong
    // slot or field shows up: slot 28 holds 228 and 1028, slot 1 holds 201 and 1001.
    for (int slot = 1; slot <= 54; ++slot) ASSERT_TRUE(slots.SetSlot(slot, 200 + slot, 1000 + slot)) << slot;
    for (int slot = 28; slot <= 54; ++slot) {
        EXPECT_EQ(slots.GetBoardType(slot), 200 + slot) << "slot " << slot;
        EXPECT_EQ(slots.GetPort(slot), 1000 + slot) << "slot " << slot;
    }
    EXPECT_EQ(slots.GetBoardType(27), 227);
    EXPECT_EQ(slots.GetPort(1), 1001) << "slot 28's board type must not land on slot 1's port";

    slots.SetBoardType(40, BoardSlotTable::kBoardSTIB);
    EXPECT_EQ(slots.GetBoardType(40), 114);
    EXPECT_EQ(slots.GetPort(40), 1040);
    slots.SetPort(54, 7);
    EXPECT_EQ(slots.GetPort(54), 7);
    EXPECT_EQ(slots.GetBoardType(54), 254);
}

TEST(BoardSlotTableTest, SlotsOutsideTheTableAreNeitherReadNorWritten) {
    BoardSlotTable slots;
    for (int slot = 1; slot <= 54; ++slot) slots.SetSlot(slot, 9, 9);
    // 0 and 55 are the nearest numbers outside the table.
    for (int slot : {0, -1, 55, 255, 65535}) {
        EXPECT_FALSE(slots.SetSlot(slot, 96, 1)) << "slot " << slot;
        EXPECT_FALSE(slots.SetBoardType(slot, 96)) << "slot " << slot;
        EXPECT_FALSE(slots.SetPort(slot, 1)) << "slot " << slot;
        EXPECT_EQ(slots.GetBoardType(slot), 0) << "slot " << slot;
        EXPECT_EQ(slots.GetPort(slot), 0) << "slot " << slot;
    }
    // The fill of 9 differs from the refused 96 and 1, so a stray write would show here.
    for (int slot = 1; slot <= 54; ++slot) {
        ASSERT_EQ(slots.GetBoardType(slot), 9) << "slot " << slot;
        ASSERT_EQ(slots.GetPort(slot), 9) << "slot " << slot;
    }
}
}  // namespace
