/*
 * Builds the program's controls from templates: MakeWidget creates the Qt widget, MakeWrapper the
 * matching CUiWnd, and Wire turns Qt signals into Windows notifications to the owner.
 * CreateControl does this for dialog templates and gives the wrapper to the owner, while
 * CreateRuntimeControl binds a wrapper the caller already has. BuildTemplate creates a whole
 * dialog, with BuildPlaced for templates that carry positions and AutoLayout for the others, and
 * then settles the label keys. The style and id are also left on the widget as properties, which
 * other code here reads back.
 */
#include "ControlFactory.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "AnimateCtrl.h"
#include "Button.h"
#include "CheckListBox.h"
#include "ComboBox.h"
#include "ControlWidgets.h"
#include "DateTimeCtrl.h"
#include "Edit.h"
#include "IPAddressCtrl.h"
#include "InputFilter.h"
#include "ListCtrl.h"
#include "PercentBar.h"
#include "ProgressCtrl.h"
#include "SpinButtonCtrl.h"
#include "Static.h"
#include "TabCtrl.h"
#include "TreeCtrl.h"
#include "core/TitleWidth.h"

namespace platform::detail {

// A horizontal unit is a quarter of the average letter width and a vertical one an eighth of the
// font height. With letters 8 pixels wide on average, one unit is 2 pixels and 140 units span 280.
// A null widget is measured with the default font.
DialogUnits UnitsFor(const QWidget* w) {
    QFontMetricsF fm = w ? w->fontMetrics() : QFontMetricsF(QFont());
    DialogUnits du;
    double avg = fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0;
    du.perX = avg / 4.0;
    du.perY = fm.height() / 8.0;
    return du;
}

UINT VirtualKeyOf(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Delete: return VK_DELETE;
    default: break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + UINT(key - Qt::Key_F1);
    // Qt numbers digits and capital letters by their ASCII codes, as virtual keys do, so these
    // pass unchanged; F5 above becomes VK_F1 + 4. A key with no counterpart gives 0.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return UINT(key);
    return 0;
}

UINT ButtonCheck(const QWidget* w) {
    auto* b = qobject_cast<const QAbstractButton*>(w);
    if (!b) return BST_UNCHECKED;
    // A partially checked box also answers true to isChecked, so the third state must be asked for
    // first.
    if (auto* cb = qobject_cast<const QCheckBox*>(b); cb && cb->checkState() == Qt::PartiallyChecked)
        return BST_INDETERMINATE;
    return b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void SetButtonCheck(QWidget* w, UINT check) {
    auto* b = qobject_cast<QAbstractButton*>(w);
    if (!b) return;
    if (auto* cb = qobject_cast<QCheckBox*>(b); cb && check == BST_INDETERMINATE) {
        // Makes the box tristate for good, so the operator can click back to the third state
        // later.
        cb->setTristate(true);
        cb->setCheckState(Qt::PartiallyChecked);
        return;
    }
    // A radio of an exclusive group cannot be cleared directly.
    QButtonGroup* group = b->group();
    bool exclusive = group && group->exclusive();
    if (exclusive && !check) group->setExclusive(false);
    b->setChecked(check != 0);
    // Exclusive again at once; otherwise the next click could leave two radios of the group
    // checked.
    if (exclusive && !check) group->setExclusive(true);
}

namespace {

// Shows key presses to the owning window before the widget handles them, and reports focus changes
// of line edits. It keeps the window's handle, not a pointer, so that once the window is gone the
// lookup fails and events simply pass on.
class KeyHook : public QObject {
public:
    KeyHook(QObject* parent, CWnd* target) : QObject(parent), m_target(target->GetSafeHwnd()) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        CWnd* target = CWnd::FromHandle(m_target);
        if (!target) return false;
        if (e->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(e);
            MSG msg{m_target, WM_KEYDOWN, VirtualKeyOf(ke->key()), 0};
            SignalDispatch guard;
            // Returning true swallows the key: the widget does not see a press that was handled
            // here.
            if (CUiWnd::WalkPreTranslate(target, &msg)) return true;
        } else if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
            auto* ui = dynamic_cast<CUiWnd*>(target);
            // The widget must be the control's own line edit. One nested in an editable combo
            // shares the target but fails this test, so it sends no EN_SETFOCUS.
            if (ui && qobject_cast<QLineEdit*>(watched) && watched == ui->GetWidget())
                ui->NotifyOwner(e->type() == QEvent::FocusIn ? EN_SETFOCUS : EN_KILLFOCUS);
        }
        return false;
    }

private:
    HWND m_target;
};

// The class chosen here must fit the kind, since Wire and the spin code cast the wrapper by kind
// without a check. A kind with no class of its own gets a plain CUiWnd.
std::unique_ptr<CUiWnd> MakeWrapper(CtlKind kind) {
    switch (kind) {
    case CtlKind::Static: return std::make_unique<CStatic>();
    case CtlKind::Edit: return std::make_unique<CEdit>();
    case CtlKind::PushButton:
    case CtlKind::DefPushButton:
    case CtlKind::CheckBox:
    case CtlKind::RadioButton:
    case CtlKind::GroupBox: return std::make_unique<CButton>();
    case CtlKind::ComboBox:
    case CtlKind::DropList: return std::make_unique<CComboBox>();
    case CtlKind::ListBox: return std::make_unique<CListBox>();
    case CtlKind::CheckListBox: return std::make_unique<CCheckListBox>();
    case CtlKind::ListView: return std::make_unique<CListCtrl>();
    case CtlKind::TreeView: return std::make_unique<CTreeCtrl>();
    case CtlKind::TabControl: return std::make_unique<CTabCtrl>();
    case CtlKind::Progress: return std::make_unique<CProgressCtrl>();
    case CtlKind::Animate: return std::make_unique<CAnimateCtrl>();
    case CtlKind::PercentBar: return std::make_unique<CPercentBar>();
    case CtlKind::Spin: return std::make_unique<CSpinButtonCtrl>();
    case CtlKind::IPAddress: return std::make_unique<CIPAddressCtrl>();
    case CtlKind::DateTime: return std::make_unique<CDateTimeCtrl>();
    default: return std::make_unique<CUiWnd>();
    }
}

// Creates the bare widget from kind and style, with no owner or notifications yet. Kinds that only
// steer the layout, such as Row or End, fall to the default and give null, which callers must
// test.
QWidget* MakeWidget(const ControlTemplate& c, QWidget* parent) {
    const QString text = QString::fromStdString(TemplateText(c));
    switch (c.kind) {
    case CtlKind::Static: {
        auto* l = new QLabel(text, parent);
        // A sunken label serves as a read-only value field: framed, of fixed height, and with text
        // the operator can select and copy.
        if (c.style & SS_SUNKEN) {
            l->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
            l->setMargin(2);
            l->setMinimumHeight(l->sizeHint().height() + 4);
            l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        }
        // The alignment is a number in the low two bits, not a set of flags, so it is masked and
        // compared whole.
        Qt::Alignment h = (c.style & 3) == SS_CENTER ? Qt::AlignHCenter
                          : (c.style & 3) == SS_RIGHT ? Qt::AlignRight
                                                      : Qt::AlignLeft;
        l->setAlignment(h | Qt::AlignVCenter);
        return l;
    }
    case CtlKind::Edit: {
        if (c.style & ES_MULTILINE) {
            auto* e = new QPlainTextEdit(parent);
            e->setPlainText(text);
            e->setReadOnly(c.style & ES_READONLY);
            e->setLineWrapMode((c.style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
            return e;
        }
        auto* e = new QLineEdit(text, parent);
        if (c.style & ES_PASSWORD) e->setEchoMode(QLineEdit::Password);
        if (c.style & ES_READONLY) e->setReadOnly(true);
        if (c.style & ES_NUMBER) InputFilter::Of(*e).SetDigitsOnly(true);
        if ((c.style & 3) == ES_CENTER) e->setAlignment(Qt::AlignCenter);
        if ((c.style & 3) == ES_RIGHT) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return e;
    }
    case CtlKind::PushButton:
    case CtlKind::DefPushButton: {
        auto* b = new QPushButton(text, parent);
        if (c.kind == CtlKind::DefPushButton) b->setDefault(true);
        return b;
    }
    case CtlKind::CheckBox: {
        auto* b = new QCheckBox(text, parent);
        // The low four bits hold one button type. Testing single bits would also match other types
        // that share them.
        if ((c.style & 0xF) == BS_AUTO3STATE) b->setTristate(true);
        return b;
    }
    case CtlKind::RadioButton: return new QRadioButton(text, parent);
    case CtlKind::GroupBox: return new QGroupBox(text, parent);
    case CtlKind::ComboBox:
    case CtlKind::DropList: {
        auto* b = new QComboBox(parent);
        b->setEditable(c.kind == CtlKind::ComboBox);
        b->setInsertPolicy(QComboBox::NoInsert);
        b->setMaxVisibleItems(16);
        // The width comes from a minimum of 8 characters and not from the longest item, so a long
        // entry does not widen the dialog.
        b->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        b->setMinimumContentsLength(8);
        return b;
    }
    case CtlKind::ListBox:
    case CtlKind::CheckListBox: {
        auto* l = new QListWidget(parent);
        l->setSelectionMode((c.style & LBS_EXTENDEDSEL)   ? QAbstractItemView::ExtendedSelection
                            : (c.style & LBS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                          : QAbstractItemView::SingleSelection);
        if (c.kind == CtlKind::CheckListBox) l->setProperty("varoCheckList", true);
        // Rows of one height, as a list box has: scrolling to the last row of a long list
        // then costs nothing instead of measuring every row each time.
        l->setUniformItemSizes(true);
        return l;
    }
    case CtlKind::ListView: {
        auto* v = new QTreeWidget(parent);
        // A tree widget made to look like a flat table: no expanders, whole rows selected, and
        // rows of one height.
        v->setRootIsDecorated(false);
        v->setItemsExpandable(false);
        v->setUniformRowHeights(true);
        v->setAllColumnsShowFocus(true);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->header()->setStretchLastSection(false);
        v->header()->setSectionsMovable(false);
        v->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        v->setHeaderLabels({QString()});
        v->setHeaderHidden(true);  // shown with the first column
        return v;
    }
    case CtlKind::TreeView: {
        auto* v = new QTreeWidget(parent);
        v->setHeaderHidden(true);
        v->setUniformRowHeights(true);
        // A style of 0 counts as unspecified and gets expanders at the root; any other style must
        // ask for them.
        v->setRootIsDecorated(c.style == 0 || (c.style & TVS_LINESATROOT));
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // A label is shown whole, as on the system's platform: a narrow tree scrolls sideways.
        v->setTextElideMode(Qt::ElideNone);
        v->header()->setStretchLastSection(false);
        // The column grows to its longest label, which together with the missing elision gives the
        // scroll bar something to scroll.
        v->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        v->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        return v;
    }
    case CtlKind::TabControl: {
        auto* t = new QTabBar(parent);
        t->setDrawBase(true);
        t->setExpanding(false);
        return t;
    }
    case CtlKind::Progress: {
        auto* p = new QProgressBar(parent);
        p->setRange(0, 100);
        p->setValue(0);
        p->setTextVisible(false);
        return p;
    }
    case CtlKind::Animate: return new BusyAnimation(parent);
    case CtlKind::PercentBar: return new PercentBarWidget(parent);
    case CtlKind::Spin: {
        auto* s = new SpinArrows(parent);
        s->style = c.style;
        return s;
    }
    case CtlKind::IPAddress: return new IpAddressEdit(parent);
    case CtlKind::DateTime: {
        auto* e = new QDateTimeEdit(QDateTime::currentDateTime(), parent);
        // DTS_TIMEFORMAT has more than one bit and shares one with DTS_UPDOWN, so the whole mask
        // is compared; a plain test would show a date with arrows as a time.
        if ((c.style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT)
            e->setDisplayFormat("HH:mm:ss");
        else {
            e->setDisplayFormat("yyyy-MM-dd");
            e->setCalendarPopup(true);
        }
        return e;
    }
    default: return nullptr;
    }
}

// Turns the widget's signals into the notifications the owner expects.
void Wire(CUiWnd* w, QWidget* widget, CtlKind kind) {
    // Qt ends a connection when its context object is destroyed. With this object as context, the
    // lambdas below do not run with a dangling w afterwards.
    QObject* life = w->Life();
    switch (kind) {
    case CtlKind::PushButton:
    case CtlKind::DefPushButton:
    case CtlKind::CheckBox:
    case CtlKind::RadioButton:
        QObject::connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, life,
                         [w] { w->NotifyOwner(BN_CLICKED); });
        break;
    case CtlKind::Edit:
        if (auto* e = qobject_cast<QLineEdit*>(widget))
            QObject::connect(e, &QLineEdit::textChanged, life, [w] { w->NotifyOwner(EN_CHANGE); });
        else if (auto* m = qobject_cast<QPlainTextEdit*>(widget))
            QObject::connect(m, &QPlainTextEdit::textChanged, life, [w] { w->NotifyOwner(EN_CHANGE); });
        break;
    case CtlKind::ComboBox:
    case CtlKind::DropList: {
        auto* b = static_cast<QComboBox*>(widget);
        // Fires when the operator picks an entry, even the current one, and not on
        // setCurrentIndex; textEdited below likewise reports typing alone.
        QObject::connect(b, &QComboBox::activated, life, [w] { w->NotifyOwner(CBN_SELCHANGE); });
        if (b->isEditable())
            QObject::connect(b->lineEdit(), &QLineEdit::textEdited, life, [w] { w->NotifyOwner(CBN_EDITCHANGE); });
        break;
    }
    case CtlKind::ListBox:
    case CtlKind::CheckListBox: {
        auto* l = static_cast<QListWidget*>(widget);
        QObject::connect(l, &QListWidget::itemSelectionChanged, life, [w] { w->NotifyOwner(LBN_SELCHANGE); });
        QObject::connect(l, &QListWidget::itemDoubleClicked, life, [w] { w->NotifyOwner(LBN_DBLCLK); });
        if (kind == CtlKind::CheckListBox)
            QObject::connect(l, &QListWidget::itemChanged, life, [w] { w->NotifyOwner(CLBN_CHKCHANGE); });
        break;
    }
    case CtlKind::ListView: {
        auto* v = static_cast<QTreeWidget*>(widget);
        QObject::connect(v, &QTreeWidget::itemSelectionChanged, life, [w, v] {
            NMLISTVIEW nm;
            QTreeWidgetItem* cur = v->selectedItems().isEmpty() ? nullptr : v->selectedItems().first();
            // An emptied selection is reported as item -1 with no state bits, so the owner must
            // test the index before using it.
            nm.iItem = cur ? v->indexOfTopLevelItem(cur) : -1;
            nm.uNewState = cur ? LVIS_SELECTED : 0;
            w->NotifyOwnerEx(&nm.hdr, LVN_ITEMCHANGED);
        });
        auto activate = [w, v](QTreeWidgetItem* it, int column, int code) {
            NMITEMACTIVATE nm;
            nm.iItem = it ? v->indexOfTopLevelItem(it) : -1;
            nm.iSubItem = column;
            w->NotifyOwnerEx(&nm.hdr, code);
        };
        QObject::connect(v, &QTreeWidget::itemClicked, life,
                         [activate](QTreeWidgetItem* it, int col) { activate(it, col, NM_CLICK); });
        QObject::connect(v, &QTreeWidget::itemDoubleClicked, life,
                         [activate](QTreeWidgetItem* it, int col) { activate(it, col, NM_DBLCLK); });
        break;
    }
    case CtlKind::TreeView: {
        auto* v = static_cast<QTreeWidget*>(widget);
        // Both notices go out after Qt has moved the current item, and the answer to the first is
        // not used. The handles are the item pointers themselves, null for no item, and lParam is
        // the number kept under UserRole in column 0.
        QObject::connect(v, &QTreeWidget::currentItemChanged, life, [w](QTreeWidgetItem* cur, QTreeWidgetItem* prev) {
            NMTREEVIEW nm;
            nm.itemOld.hItem = reinterpret_cast<HTREEITEM>(prev);
            nm.itemOld.lParam = prev ? LPARAM(prev->data(0, Qt::UserRole).toLongLong()) : 0;
            nm.itemNew.hItem = reinterpret_cast<HTREEITEM>(cur);
            nm.itemNew.lParam = cur ? LPARAM(cur->data(0, Qt::UserRole).toLongLong()) : 0;
            w->NotifyOwnerEx(&nm.hdr, TVN_SELCHANGING);
            w->NotifyOwnerEx(&nm.hdr, TVN_SELCHANGED);
        });
        QObject::connect(v, &QTreeWidget::itemClicked, life, [w, v](QTreeWidgetItem* it) {
            // A plain NMHDR has no room for the item, so the clicked one is left on the widget
            // before the owner is notified.
            v->setProperty("varoClickedItem", QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(it)));
            NMHDR hdr;
            w->NotifyOwnerEx(&hdr, NM_CLICK);
        });
        QObject::connect(v, &QTreeWidget::itemDoubleClicked, life, [w] {
            NMHDR hdr;
            w->NotifyOwnerEx(&hdr, NM_DBLCLK);
        });
        break;
    }
    case CtlKind::TabControl:
        QObject::connect(static_cast<QTabBar*>(widget), &QTabBar::currentChanged, life, [w] {
            NMHDR hdr;
            w->NotifyOwnerEx(&hdr, TCN_SELCHANGE);
        });
        break;
    case CtlKind::Spin: {
        auto* s = static_cast<SpinArrows*>(widget);
        QObject::connect(s, &SpinArrows::stepRequested, life, [w, s](int delta) {
            auto* spin = static_cast<CSpinButtonCtrl*>(w);
            NMUPDOWN nm;
            nm.iPos = spin->GetPos();
            // A range given backwards turns the arrows round: with lower 100 and upper 0, a step
            // of +1 becomes -1.
            nm.iDelta = s->lower <= s->upper ? delta : -delta;
            if (w->NotifyOwnerEx(&nm.hdr, UDN_DELTAPOS)) return;  // the owner refused the step
            int lo = qMin(s->lower, s->upper), hi = qMax(s->lower, s->upper);
            int next = nm.iPos + nm.iDelta;
            // With a range of 0 to 10, a step up from 10 gives 11, which becomes 0 with UDS_WRAP
            // and stays at 10 without it.
            if (next > hi) next = (s->style & UDS_WRAP) ? lo : hi;
            if (next < lo) next = (s->style & UDS_WRAP) ? hi : lo;
            spin->SetPos(next);
        });
        break;
    }
    case CtlKind::IPAddress:
        QObject::connect(static_cast<IpAddressEdit*>(widget), &IpAddressEdit::textChanged, life,
                         [w] { w->NotifyOwner(EN_CHANGE); });
        break;
    default: break;
    }
}

// Focus and keys may go to an inner widget, such as the line edit of an editable combo, so these
// are hooked for the same target. Children added later are not covered.
void HookKeysDeep(QWidget* widget, CWnd* target) {
    InstallKeyHook(widget, target);
    for (QWidget* child : widget->findChildren<QWidget*>()) InstallKeyHook(child, target);
}

}  // namespace

void InstallKeyHook(QWidget* w, CWnd* target) {
    if (!w || !target || !target->GetSafeHwnd()) return;
    // The hook is a child of the widget and is deleted with it.
    w->installEventFilter(new KeyHook(w, target));
}

namespace {
CUiWnd* Finish(CUiWnd& owner, std::unique_ptr<CUiWnd> wrapper, QWidget* widget, const ControlTemplate& c) {
    // Taken before the wrapper is moved into the owner's table; the pointer stays good as long as
    // the owner keeps the control.
    CUiWnd* raw = wrapper.get();
    wrapper->SetControlIdentity(c.id, &owner);
    wrapper->ModifyStyle(0, c.style);
    wrapper->AttachWidget(widget, false);  // the owner's widget owns it
    widget->setProperty("varoStyle", uint(c.style));
    widget->setProperty("varoCtrlId", c.id);
    if (c.style & WS_DISABLED) widget->setEnabled(false);
    owner.AddControl(c.id, std::move(wrapper));
    // Wired last, so that the set-up above raises no notifications to an owner that does not know
    // the control yet.
    Wire(raw, widget, c.kind);
    HookKeysDeep(widget, raw);
    return raw;
}

// The toolkit draws a light thumb on a light track, so that the darker track left below
// a long thumb reads as a thumb at the wrong end; a thumb darker than its track reads
// as on the system's platform.
class ScrollBarStyle : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        const auto* bar = control == CC_ScrollBar ? qstyleoption_cast<const QStyleOptionSlider*>(option) : nullptr;
        // With nothing to scroll, or on a disabled bar, the toolkit's own drawing is left as it
        // is.
        if (!bar || bar->maximum <= bar->minimum || !(bar->state & State_Enabled)) return;
        // drawRect reaches one pixel beyond the rectangle's width and height, hence -2 against +1:
        // a thumb 20 wide gets an 18-wide outline with one pixel free on both sides.
        const QRect thumb = subControlRect(control, bar, SC_ScrollBarSlider, widget).adjusted(1, 1, -2, -2);
        if (thumb.width() < 2 || thumb.height() < 2) return;
        const QColor face = bar->palette.color(QPalette::Window);
        painter->save();
        painter->fillRect(thumb, face.darker(bar->state & State_Sunken ? 145 : 125));
        painter->setPen(face.darker(170));
        painter->drawRect(thumb);
        painter->restore();
    }
};

void ClearScrollBars(QWidget* widget) {
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    if (!area) return;
    // One style serves all scroll bars. QWidget::setStyle takes no ownership, so the application
    // is made its parent.
    static ScrollBarStyle* style = [] {
        auto* s = new ScrollBarStyle;
        s->setParent(qApp);
        return s;
    }();
    area->verticalScrollBar()->setStyle(style);
    area->horizontalScrollBar()->setStyle(style);
}
}  // namespace

CUiWnd* CreateControl(CUiWnd& owner, QWidget* parent, const ControlTemplate& c) {
    QWidget* widget = MakeWidget(c, parent);
    // Null for a layout-only kind; nothing has been registered with the owner by then.
    if (!widget) return nullptr;
    ClearScrollBars(widget);
    return Finish(owner, MakeWrapper(c.kind), widget, c);
}

BOOL CreateRuntimeControl(CUiWnd& self, CtlKind kind, const char* text, DWORD style, const RECT& rect, CWnd* parent,
                          UINT id) {
    auto* owner = dynamic_cast<CUiWnd*>(parent);
    // The parent must already have its widget, and self must not: a wrapper is bound to one widget
    // and cannot be created twice over.
    if (!owner || !owner->GetWidget() || self.GetWidget()) return FALSE;
    ControlTemplate c{kind, int(id), text ? text : "", style};
    QWidget* host = owner->GetWidget();
    // A frame or bar may say where its children go.
    if (QWidget* slot = host->findChild<QWidget*>(QString("varoSlot%1").arg(id))) host = slot;
    QWidget* widget = MakeWidget(c, host);
    if (!widget) return FALSE;
    ClearScrollBars(widget);
    // A layout decides the position and the rectangle is ignored. Without one, an empty rectangle
    // leaves the widget's default geometry.
    if (host->layout())
        host->layout()->addWidget(widget);
    else if (rect.right > rect.left && rect.bottom > rect.top)
        widget->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    self.SetControlIdentity(int(id), owner);
    self.ModifyStyle(0, style);
    self.AttachWidget(widget, true);
    widget->setProperty("varoStyle", uint(style));
    widget->setProperty("varoCtrlId", int(id));
    // Binds self without taking ownership, unlike AddControl in Finish: the object belongs to the
    // caller.
    owner->BindControl(int(id), &self);
    Wire(&self, widget, kind);
    HookKeysDeep(widget, &self);
    // Qt keeps a child hidden when it is added to a parent already on screen, so it must be shown
    // explicitly.
    if ((style & WS_VISIBLE) || host->isVisible()) widget->show();
    return TRUE;
}

// ---- templates ----

namespace {

// Tells which controls may stand beside a label in a form row. A sunken static counts as a value
// field, while a multi-line edit does not and gets the full width.
bool IsField(CtlKind k, const ControlTemplate& c) {
    switch (k) {
    case CtlKind::Edit: return !(c.style & ES_MULTILINE);
    case CtlKind::ComboBox:
    case CtlKind::DropList:
    case CtlKind::Progress:
    case CtlKind::PercentBar:
    case CtlKind::IPAddress:
    case CtlKind::DateTime:
    case CtlKind::Row: return true;
    case CtlKind::Static: return (c.style & SS_SUNKEN) != 0;
    default: return false;
    }
}

bool IsButton(CtlKind k) { return k == CtlKind::PushButton || k == CtlKind::DefPushButton; }

// Reads the flat control list as a nested one: Row and GroupBox open a level and End closes it.
// Column, Row, Group and Field take the index where they begin and return the one after what they
// used, so each control is created once and in template order.
class AutoLayout {
public:
    AutoLayout(CUiWnd& owner, const DialogTemplate& t, DialogUnits du) : m_owner(owner), m_t(t), m_du(du) {}

    void Build(QWidget* host) {
        auto* lay = new QVBoxLayout(host);
        const bool page = t().style & DS_CHILD_PAGE;
        lay->setContentsMargins(page ? 10 : 12, page ? 10 : 12, page ? 10 : 12, page ? 10 : 12);
        lay->setSpacing(8);
        Column(host, lay, 0, true);
    }

private:
    const DialogTemplate& t() const { return m_t; }
    const std::vector<ControlTemplate>& C() const { return m_t.controls; }

    // Creates a control and updates what later ones depend on: the open radio group and the last
    // edit, which a following spin may take as its buddy. Null means a kind without a widget.
    QWidget* Make(QWidget* parent, const ControlTemplate& c) {
        CUiWnd* w = CreateControl(m_owner, parent, c);
        if (!w) return nullptr;
        QWidget* widget = w->GetWidget();
        ApplyPreferredSize(widget, c);
        TrackRadio(widget, c);
        if (c.kind == CtlKind::Spin) BindSpin(w, c);
        if (c.kind == CtlKind::Edit) m_lastEdit = w;
        return widget;
    }

    // Template sizes are in dialog units, and 0 means unspecified. Lists and multi-line edits then
    // fall back to a minimum in pixels and may grow, while single-line edits and combos get at
    // least 60 units.
    void ApplyPreferredSize(QWidget* w, const ControlTemplate& c) {
        switch (c.kind) {
        case CtlKind::ListView:
        case CtlKind::TreeView:
        case CtlKind::ListBox:
        case CtlKind::CheckListBox:
            w->setMinimumSize(c.cx ? m_du.X(c.cx) : 220, c.cy ? m_du.Y(c.cy) : 120);
            w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            return;
        case CtlKind::Edit:
            if (c.style & ES_MULTILINE) {
                w->setMinimumSize(c.cx ? m_du.X(c.cx) : 280, c.cy ? m_du.Y(c.cy) : 120);
                w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
                return;
            }
            // A given width is fixed, not a minimum, so a short field for a number stays short in
            // a wide dialog.
            if (c.cx) w->setFixedWidth(m_du.X(c.cx));
            else w->setMinimumWidth(m_du.X(60));
            return;
        case CtlKind::ComboBox:
        case CtlKind::DropList:
            if (c.cx) w->setFixedWidth(m_du.X(c.cx));
            else w->setMinimumWidth(m_du.X(60));
            return;
        case CtlKind::Progress:
        case CtlKind::PercentBar: w->setMinimumWidth(c.cx ? m_du.X(c.cx) : 200); return;
        case CtlKind::Static:
            // Long plain labels wrap, so that one sentence does not set the width of the dialog.
            if (!(c.style & SS_SUNKEN)) static_cast<QLabel*>(w)->setWordWrap(c.text.size() > 60);
            if (c.cx) w->setMinimumWidth(m_du.X(c.cx));
            if (c.cy) w->setMinimumHeight(m_du.Y(c.cy));
            return;
        case CtlKind::PushButton:
        case CtlKind::DefPushButton:
            // The caption's own width is the lower bound, so a longer text is not cut off by the
            // template's size.
            w->setMinimumWidth(qMax(m_du.X(c.cx ? c.cx : 50), w->sizeHint().width()));
            return;
        default:
            if (c.cx) w->setMinimumWidth(m_du.X(c.cx));
            if (c.cy) w->setMinimumHeight(m_du.Y(c.cy));
            return;
        }
    }

    // As in a resource script, the controls beside a radio (its edit, its push button)
    // leave its group open; WS_GROUP or a group box ends it.
    void TrackRadio(QWidget* w, const ControlTemplate& c) {
        if (c.kind != CtlKind::RadioButton) {
            if ((c.style & WS_GROUP) || c.kind == CtlKind::GroupBox) m_radios = nullptr;
            return;
        }
        // An explicit group is needed because Qt otherwise treats all radios with the same parent
        // as one exclusive set.
        if (!m_radios || (c.style & WS_GROUP)) m_radios = new QButtonGroup(w->parentWidget());
        m_radios->addButton(static_cast<QAbstractButton*>(w));
    }

    void BindSpin(CUiWnd* spin, const ControlTemplate& c) {
        if ((c.style & UDS_AUTOBUDDY) && m_lastEdit) static_cast<CSpinButtonCtrl*>(spin)->SetBuddy(m_lastEdit);
    }

    // Controls top to bottom until End; returns the index after it.
    size_t Column(QWidget* parent, QVBoxLayout* lay, size_t i, bool top) {
        QGridLayout* form = nullptr;
        // The grid stays in the column; forgetting it makes the next label and field begin a new
        // one below whatever comes between.
        auto endForm = [&] { form = nullptr; };
        while (i < C().size()) {
            const ControlTemplate& c = C()[i];
            if (c.kind == CtlKind::End) return i + 1;
            if (c.kind == CtlKind::Stretch) {
                endForm();
                lay->addStretch(1);
                ++i;
                continue;
            }
            // Consecutive buttons share one right-aligned row.
            if (IsButton(c.kind)) {
                endForm();
                size_t j = i;
                while (j < C().size() && IsButton(C()[j].kind)) ++j;
                // True for buttons that end the top-level template, such as OK and Cancel, which
                // get extra space above.
                bool last = top && j == C().size();
                auto* row = new QHBoxLayout;
                row->setSpacing(8);
                row->addStretch(1);
                for (; i < j; ++i) row->addWidget(Make(parent, C()[i]));
                if (last) lay->addSpacing(6);
                lay->addLayout(row);
                continue;
            }
            // A plain label directly followed by a field makes one form row: "Name:" goes to
            // column 0 and its edit to column 1. Successive pairs share the grid, so their fields
            // line up.
            if (c.kind == CtlKind::Static && !(c.style & SS_SUNKEN) && i + 1 < C().size() &&
                IsField(C()[i + 1].kind, C()[i + 1])) {
                if (!form) {
                    form = new QGridLayout;
                    form->setHorizontalSpacing(10);
                    form->setVerticalSpacing(8);
                    form->setColumnStretch(1, 1);
                    lay->addLayout(form);
                }
                int r = form->rowCount();
                // An empty grid already answers 1 to rowCount, so the first pair must be put back
                // to row 0. With that row filled, the count of 1 is the right place for the second
                // pair.
                if (r == 1 && !form->itemAtPosition(0, 0)) r = 0;
                QWidget* label = Make(parent, c);
                // Undoes the wrapping chosen by length, since a label in a form keeps to one line.
                static_cast<QLabel*>(label)->setWordWrap(false);
                form->addWidget(label, r, 0, Qt::AlignLeft | Qt::AlignVCenter);
                i = Field(parent, form, r, i + 1);
                continue;
            }
            endForm();
            if (c.kind == CtlKind::GroupBox) {
                i = Group(parent, lay, i);
                continue;
            }
            if (c.kind == CtlKind::Row) {
                auto* row = new QHBoxLayout;
                row->setSpacing(8);
                i = Row(parent, row, i + 1);
                lay->addLayout(row);
                continue;
            }
            QWidget* w = Make(parent, c);
            ++i;
            if (!w) continue;
            // An edit and the spin right after it are kept together on one line, and both are
            // consumed here.
            if (c.kind == CtlKind::Edit && i < C().size() && C()[i].kind == CtlKind::Spin) {
                auto* row = new QHBoxLayout;
                row->setSpacing(2);
                row->addWidget(w);
                row->addWidget(Make(parent, C()[i++]));
                row->addStretch(1);
                lay->addLayout(row);
                continue;
            }
            if (c.kind == CtlKind::Animate)
                lay->addWidget(w, 0, Qt::AlignHCenter);
            else
                lay->addWidget(w);
        }
        return i;
    }

    // The field of a form row at (r, 1); an edit takes its spin along.
    size_t Field(QWidget* parent, QGridLayout* form, int r, size_t i) {
        const ControlTemplate& c = C()[i];
        if (c.kind == CtlKind::Row) {
            auto* row = new QHBoxLayout;
            row->setSpacing(8);
            i = Row(parent, row, i + 1);
            form->addLayout(row, r, 1);
            return i;
        }
        QWidget* w = Make(parent, c);
        ++i;
        // A field with a width of its own keeps to the left of its cell; others fill the column,
        // which takes up the spare width.
        bool narrow = c.cx > 0 || c.kind == CtlKind::IPAddress;
        if (i < C().size() && C()[i].kind == CtlKind::Spin) {
            auto* row = new QHBoxLayout;
            row->setSpacing(2);
            row->addWidget(w);
            row->addWidget(Make(parent, C()[i++]));
            row->addStretch(1);
            form->addLayout(row, r, 1);
            return i;
        }
        form->addWidget(w, r, 1, narrow ? Qt::AlignLeft | Qt::AlignVCenter : Qt::Alignment());
        return i;
    }

    size_t Group(QWidget* parent, QVBoxLayout* lay, size_t i) {
        const ControlTemplate& c = C()[i];
        QWidget* box = Make(parent, c);
        auto* inner = new QVBoxLayout(box);
        inner->setContentsMargins(10, 8, 10, 10);
        inner->setSpacing(7);
        // Cleared before and after the contents, so radios inside the box do not exclude those
        // outside it.
        m_radios = nullptr;
        i = Column(box, inner, i + 1, false);
        m_radios = nullptr;
        // Without a control that grows, the contents keep to the top of the frame.
        bool grows = false;
        for (QWidget* w : box->findChildren<QWidget*>())
            grows = grows || (w->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag);
        if (!grows) inner->addStretch(1);
        lay->addWidget(box);
        return i;
    }

    size_t Row(QWidget* parent, QHBoxLayout* row, size_t i) {
        while (i < C().size()) {
            const ControlTemplate& c = C()[i];
            if (c.kind == CtlKind::End) return i + 1;
            if (c.kind == CtlKind::Stretch) {
                row->addStretch(1);
                ++i;
                continue;
            }
            if (c.kind == CtlKind::GroupBox) {
                // Group adds its box to a vertical layout, so one is wrapped around it here. The
                // stretch of 1 lets neighbouring boxes share the width.
                auto* col = new QVBoxLayout;
                col->setContentsMargins(0, 0, 0, 0);
                i = Group(parent, col, i);
                row->addLayout(col, 1);
                continue;
            }
            if (c.kind == CtlKind::Row) {
                auto* inner = new QHBoxLayout;
                i = Row(parent, inner, i + 1);
                row->addLayout(inner);
                continue;
            }
            QWidget* w = Make(parent, c);
            ++i;
            // Edits and combos without a set width take the spare room of the row; other controls
            // keep their size.
            if (w) row->addWidget(w, (c.kind == CtlKind::Edit || c.kind == CtlKind::ComboBox ||
                                      c.kind == CtlKind::DropList) && !c.cx ? 1 : 0);
        }
        return i;
    }

    CUiWnd& m_owner;
    const DialogTemplate& m_t;
    DialogUnits m_du;
    // The radio group still open for further radios, or null when the next radio must start one.
    QButtonGroup* m_radios = nullptr;
    CUiWnd* m_lastEdit = nullptr;
};

// Places controls at the template's own coordinates in a window of fixed size. The order of the
// template still matters: a spin looks back to the last edit, and a radio joins the group that is
// open.
void BuildPlaced(CUiWnd& owner, QWidget* host, const DialogTemplate& t, DialogUnits du) {
    host->setFixedSize(du.X(t.cx), du.Y(t.cy));
    QButtonGroup* radios = nullptr;
    CUiWnd* lastEdit = nullptr;
    std::vector<QWidget*> frames;
    for (const ControlTemplate& c : t.controls) {
        if (c.kind == CtlKind::Row || c.kind == CtlKind::End || c.kind == CtlKind::Stretch) continue;
        CUiWnd* w = CreateControl(owner, host, c);
        if (!w) continue;
        QWidget* widget = w->GetWidget();
        QRect r(du.X(c.x), du.Y(c.y), du.X(c.cx), du.Y(c.cy));
        if (c.kind == CtlKind::ComboBox || c.kind == CtlKind::DropList) {
            // A combo's template height includes its drop-down list.
            r.setHeight(widget->sizeHint().height());
        }
        if (c.kind == CtlKind::Spin && lastEdit && (c.style & UDS_AUTOBUDDY)) {
            static_cast<CSpinButtonCtrl*>(w)->SetBuddy(lastEdit);
            if (c.style & UDS_ALIGNRIGHT) {
                QRect b = lastEdit->GetWidget()->geometry();
                int sw = widget->sizeHint().width();
                // The spin takes the right end of its edit. For an edit from x 10 to 109 and a
                // spin 16 wide, the edit shrinks to 10 to 93 and the spin covers 94 to 109.
                lastEdit->GetWidget()->setGeometry(b.adjusted(0, 0, -sw, 0));
                r = QRect(b.right() - sw + 1, b.top(), sw, b.height());
            }
        }
        widget->setGeometry(r);
        // Wraps when the label is higher than one and a half lines: with a 16-pixel font the limit
        // is 24, so a height of 16 stays one line and 32 wraps.
        if (c.kind == CtlKind::Static && !(c.style & SS_SUNKEN))
            static_cast<QLabel*>(widget)->setWordWrap(r.height() > widget->fontMetrics().height() * 3 / 2);
        if (c.kind == CtlKind::GroupBox) frames.push_back(widget);
        if (c.kind == CtlKind::RadioButton) {
            if (!radios || (c.style & WS_GROUP)) radios = new QButtonGroup(host);
            radios->addButton(static_cast<QAbstractButton*>(widget));
        } else if ((c.style & WS_GROUP) || c.kind == CtlKind::GroupBox) {
            radios = nullptr;
        }
        if (c.kind == CtlKind::Edit) lastEdit = w;
    }
    // Frames sit under the controls drawn inside them.
    for (QWidget* f : frames) f->lower();
}

// "&File" marks F as the key of the control after the label: the label shows it
// underlined and the key moves the focus there; a label without such a control shows
// the plain text.
void ResolveMnemonics(QWidget* host) {
    QList<QWidget*> controls;
    // The id property marks real controls; inner widgets of the toolkit lack it and must not be
    // taken for the control after a label.
    for (QWidget* w : host->findChildren<QWidget*>())
        if (w->property("varoCtrlId").isValid()) controls << w;
    for (int i = 0; i < controls.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(controls[i]);
        // A framed label is a value field, not a caption, so its text is left alone.
        if (!label || !label->text().contains('&') || label->frameShape() != QFrame::NoFrame) continue;
        QWidget* next = i + 1 < controls.size() ? controls[i + 1] : nullptr;
        if (next && next->focusPolicy() != Qt::NoFocus && !qobject_cast<QLabel*>(next)) {
            label->setBuddy(next);
        } else {
            QString t = label->text();
            // A doubled ampersand stands for a real one and is parked as character 1 while the
            // single ones are removed: "R&&D &Log" becomes "R&D Log".
            t.replace("&&", QString(QChar(1)));
            t.remove('&');
            t.replace(QChar(1), '&');
            label->setText(t);
        }
    }
}

}  // namespace

void BuildTemplate(CUiWnd& owner, QWidget* host, const DialogTemplate& t) {
    DialogUnits du = UnitsFor(host);
    if (t.IsPlaced())
        BuildPlaced(owner, host, t, du);
    else
        AutoLayout(owner, t, du).Build(host);
    // Runs after all controls exist, because a label's key belongs to the control that follows it.
    ResolveMnemonics(host);
    // A window laid out automatically is at least wide enough to show its caption, also
    // one its program sets later.
    if (!(t.style & DS_CHILD_PAGE) && !t.IsPlaced()) {
        host->setProperty(kFitsCaption, true);
        FitCaptionWidth(host, QString::fromStdString(t.caption));
    }
}

void FitCaptionWidth(QWidget* window, const QString& caption) {
    if (!window || caption.isEmpty()) return;
    // Raises the minimum but does not lower it, so a shorter caption set later leaves the window
    // as wide as before.
    window->setMinimumWidth(qMax(window->minimumWidth(), TitleBarWidth(window, caption)));
}

}  // namespace platform::detail
