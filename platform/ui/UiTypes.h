/*
 * Supplies the Windows-style numbers and plain records through which the controls, dialogs and
 * frames talk to their owners. WM_COMMAND packs its notification code into a word of wParam, while
 * WM_NOTIFY codes travel in records that begin with NMHDR. Many style and notification values are
 * reused between kinds of control, so a number has meaning only together with the control or
 * message it belongs to. The constants and functions are inline, so including the header in many
 * sources still gives one definition.
 */
#pragma once
// Numbers, styles and notification records of windows, dialogs and controls.
#include "core/WinTypes.h"

// Messages beyond the core's.
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_HELP = 0x0053;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_MDIACTIVATE = 0x0222;

inline constexpr UINT SC_CLOSE = 0xF060;

// Keys (wParam of WM_KEYDOWN).
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_F1 = 0x70;

// The low word holds the control or command id and the high word the notification code: id 0x0010
// with EN_CHANGE gives 0x03000010. Widening to DWORD before the shift matters, since a WORD would
// be promoted to a signed int and a high word from 0x8000 up would reach its sign bit.
inline constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return WPARAM(DWORD(lo) | (DWORD(hi) << 16)); }
inline constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return LPARAM(DWORD(lo) | (DWORD(hi) << 16)); }
inline constexpr DWORD MAKELONG(WORD lo, WORD hi) { return DWORD(lo) | (DWORD(hi) << 16); }

// Answers and ids of dialogs and frames.
inline constexpr int IDC_STATIC = -1;
inline constexpr int IDHELP = 9;
inline constexpr int ID_APPLY_NOW = 0x3021;
// Zero also marks separators in toolbar templates, so it cannot serve as a command id there.
inline constexpr int ID_SEPARATOR = 0;
inline constexpr int ID_INDICATOR_CAPS = 0xE701;
inline constexpr int ID_INDICATOR_NUM = 0xE702;
inline constexpr int ID_INDICATOR_SCRL = 0xE703;
inline constexpr int ID_APP_EXIT = 0xE141;
inline constexpr int ID_APP_ABOUT = 0xE140;
// The two view commands have the same numbers as the bars they concern, AFX_IDW_TOOLBAR and
// AFX_IDW_STATUS_BAR; changing one side alone would break that match.
inline constexpr int ID_VIEW_TOOLBAR = 0xE800;
inline constexpr int ID_VIEW_STATUS_BAR = 0xE801;
inline constexpr int AFX_IDC_TAB_CONTROL = 0x3020;

// Window styles used in templates and Create calls.
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
// Two bits, one of them WS_BORDER. A plain & test is also true for a window with only a border, so
// compare the masked value with WS_CAPTION.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
// WS_GROUP shares its bit with WS_MINIMIZEBOX, and WS_TABSTOP with WS_MAXIMIZEBOX. The first of
// each pair is for controls inside a dialog, the second for framed windows.
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_POPUP = 0x80000000;
// The parts add up to 0x00CF0000; WS_VISIBLE is not among them.
inline constexpr DWORD WS_OVERLAPPEDWINDOW = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;

// Edit styles.
inline constexpr DWORD ES_LEFT = 0x0000;
// Left alignment is the absence of the centre and right bits, so ES_LEFT, being 0, cannot be
// tested with &. SS_LEFT works the same way for statics.
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_UPPERCASE = 0x0008;
inline constexpr DWORD ES_PASSWORD = 0x0020;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD ES_WANTRETURN = 0x1000;
inline constexpr DWORD ES_NUMBER = 0x2000;

// Static styles.
inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD SS_RIGHT = 0x0002;
inline constexpr DWORD SS_SUNKEN = 0x1000;

// Button styles and states.
inline constexpr DWORD BS_AUTO3STATE = 0x0006;
inline constexpr DWORD BS_MULTILINE = 0x2000;
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
inline constexpr int BST_INDETERMINATE = 2;

// Combo box, list box and list control styles.
inline constexpr DWORD CBS_SORT = 0x0100;
// Style bits are private to their kind of control: 0x0008 is multiple selection in a list box but
// LVS_SHOWSELALWAYS in a list control.
inline constexpr DWORD LBS_SORT = 0x0002;
inline constexpr DWORD LBS_MULTIPLESEL = 0x0008;
inline constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
inline constexpr DWORD LVS_SINGLESEL = 0x0004;
inline constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
inline constexpr DWORD LVS_NOSORTHEADER = 0x8000;
// Extended styles are a separate set from the LVS_ ones and must not be mixed into the same word:
// LVS_EX_CHECKBOXES and LVS_SINGLESEL are both 0x0004.
inline constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
inline constexpr DWORD LVS_EX_CHECKBOXES = 0x0004;
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;
inline constexpr DWORD TVS_HASBUTTONS = 0x0001;
inline constexpr DWORD TVS_HASLINES = 0x0002;
inline constexpr DWORD TVS_LINESATROOT = 0x0004;
inline constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
inline constexpr DWORD UDS_WRAP = 0x0001;
inline constexpr DWORD UDS_SETBUDDYINT = 0x0002;
inline constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
inline constexpr DWORD UDS_AUTOBUDDY = 0x0010;
inline constexpr DWORD PBS_SMOOTH = 0x01;
inline constexpr DWORD ACS_AUTOPLAY = 0x0004;

// Index 0 is a valid first entry, so a failed lookup has to be tested against -1 and not as false.
inline constexpr int CB_ERR = -1;
inline constexpr int LB_ERR = -1;

// List control columns, items and searches.
inline constexpr int LVCFMT_LEFT = 0x0000;
inline constexpr int LVCFMT_RIGHT = 0x0001;
inline constexpr int LVCFMT_CENTER = 0x0002;
inline constexpr UINT LVIS_FOCUSED = 0x0001;
inline constexpr UINT LVIS_SELECTED = 0x0002;
// Zero sets no condition on the search; the focused and selected flags have the same values as the
// matching LVIS_ states.
inline constexpr UINT LVNI_ALL = 0x0000;
inline constexpr UINT LVNI_FOCUSED = 0x0001;
inline constexpr UINT LVNI_SELECTED = 0x0002;

// Notification codes: WM_COMMAND (high word of wParam).
inline constexpr WORD BN_CLICKED = 0;
inline constexpr WORD BN_DOUBLECLICKED = 5;
inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;
// Combo and list boxes use the same codes for selection change and double click, so a handler
// needs the control's id as well as the code.
inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD CBN_DBLCLK = 2;
inline constexpr WORD CBN_EDITCHANGE = 5;
inline constexpr WORD LBN_SELCHANGE = 1;
inline constexpr WORD LBN_DBLCLK = 2;
inline constexpr WORD CLBN_CHKCHANGE = 40;

// Notification codes: WM_NOTIFY (NMHDR::code).
inline constexpr int NM_CLICK = -2;
// These codes are negative, which keeps them apart from the unsigned WM_COMMAND codes; NMHDR::code
// is a signed int to hold them.
inline constexpr int NM_DBLCLK = -3;
inline constexpr int NM_RETURN = -4;
inline constexpr int LVN_ITEMCHANGED = -101;
inline constexpr int TVN_SELCHANGING = -401;
inline constexpr int TVN_SELCHANGED = -402;
inline constexpr int TCN_SELCHANGE = -551;
// Here the "changing" code is the lower of the pair, whereas for trees it is the higher one.
inline constexpr int TCN_SELCHANGING = -552;
inline constexpr int UDN_DELTAPOS = -722;

// Help commands.
inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
// HELP_INDEX and HELP_CONTENTS are the same number, so a switch cannot have a case for both.
inline constexpr UINT HELP_INDEX = 0x0003;
inline constexpr UINT HELP_CONTENTS = 0x0003;
inline constexpr UINT HELP_KEY = 0x0101;
inline constexpr UINT HELP_FINDER = 0x000B;

// Where bars dock.
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
// The four side bits together: 0x1000, 0x2000, 0x4000 and 0x8000 give 0xF000, which also serves as
// a mask for the side.
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT;
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP;
inline constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT;
inline constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM;
inline constexpr DWORD CBRS_TOOLTIPS = 0x0010;
inline constexpr DWORD CBRS_FLYBY = 0x0020;
// This bit lies inside WS_CAPTION, so a bar style that included WS_CAPTION would also test as
// having a gripper.
inline constexpr DWORD CBRS_GRIPPER = 0x00400000;
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0080;
inline constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
inline constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
inline constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
inline constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;

// Tree items are opaque handles; TVI_ROOT, TVI_FIRST and TVI_LAST are the special positions.
struct _TREEITEM;
using HTREEITEM = _TREEITEM*;
// These are non-null values from the very top of the address range, where no item is allocated, so
// they can share a type with real handles. They must never be dereferenced. They are const and not
// constexpr because reinterpret_cast is not allowed in a constant expression.
inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(std::intptr_t(-0x10000));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(std::intptr_t(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(std::intptr_t(-0x0FFFE));
inline constexpr UINT TVE_COLLAPSE = 0x0001;
inline constexpr UINT TVE_EXPAND = 0x0002;
// Toggle is collapse and expand combined, 1 | 2 = 3, so compare the two-bit value as a whole
// instead of testing single bits.
inline constexpr UINT TVE_TOGGLE = 0x0003;

struct POINT {
    LONG x = 0;
    LONG y = 0;
};

// Right and bottom lie just outside the area, so that right - left is the width with no 1 to add.
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

// Adds arithmetic but no data, and derives publicly, so its address can be passed wherever a RECT
// pointer is wanted. Edges are kept as given: a reversed rectangle has a negative width or height.
class CRect : public RECT {
public:
    CRect() = default;
    CRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
    void OffsetRect(LONG dx, LONG dy) { left += dx; right += dx; top += dy; bottom += dy; }
    // Both sides move, so the size grows by twice the amount: (10, 10, 30, 20) inflated by 2 and 1
    // becomes (8, 9, 32, 21), 24 wide and 12 high. Negative amounts shrink it and can turn it
    // inside out.
    void InflateRect(LONG dx, LONG dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
    // Reversed edges count as empty, as does zero width or height.
    bool IsRectEmpty() const { return Width() <= 0 || Height() <= 0; }
    friend bool operator==(const CRect& a, const CRect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

// A key or character on its way to a window, offered to PreTranslateMessage first.
struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// The header of every WM_NOTIFY record.
struct NMHDR {
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    int code = 0;
};

// The header stands first, so a handler that gets an NMHDR pointer can cast it to the full record
// once the code tells which one it is. The other records here keep the same layout rule.
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    // Holds LVIS_ bits. A row has just been selected when LVIS_SELECTED is set here and clear in
    // uOldState.
    UINT uNewState = 0;
    UINT uOldState = 0;
};
using NM_LISTVIEW = NMLISTVIEW;

// A click or double click on a list row: the row and column under the mouse.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
};

// Cut down to the handle and the item's data; the text has to be asked from the tree.
struct TVITEM {
    HTREEITEM hItem = nullptr;
    LPARAM lParam = 0;
};

struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = 0;
    // Either handle may be null, as when nothing was selected before, so test it before use.
    TVITEM itemOld;
    TVITEM itemNew;
};
using NM_TREEVIEW = NMTREEVIEW;

// Tells the position before the step and the step proposed: iPos 5 with iDelta -1 stands for a
// move to 4.
struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};
