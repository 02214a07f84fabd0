#pragma once
// PGM 103, Logical Slot Assignment: the rack slots sorted into three ordered groups,
// CO line boards (COL), station boards (STA) and VMIB, each written in its shown order.
#include "shell/PropertyBasePage.h"

class CListBox;

class C103Page : public CPropertyBasePage {
public:
    C103Page();

    int RequestData() override;
    int OnReceiveData() override;
    int ApplyData() override;

    // One group's list, move buttons and order buttons (defined with the page).
    struct SlotGroup;

protected:
    BOOL OnInitDialog() override;

private:
    void AddSlot(const SlotGroup& group);
    void RemoveSlot(const SlotGroup& group);
    void MoveEntry(int listId, int step);
    CListBox* List(int id) const;
};
