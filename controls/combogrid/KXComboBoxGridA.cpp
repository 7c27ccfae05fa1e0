/*
 * Implements a one-line text field with a drop-down list of a record set's rows. The inner text
 * box hands its keys and focus changes to inputKeyPress, inputFocusIn and inputFocusOut, which
 * move the focus on, open the list, repaint the box or let the line edit act. box() makes the list
 * on first need, and open() sizes and places it from the column widths summed in mGridWidth_
 * before showing it. Widths and positions of the list are reckoned in twips and turned into pixels
 * last. Changed text raises Change unless quiet_ is set.
 */
#include "controls/combogrid/KXComboBoxGridA.h"

#include "controls/combogrid/BoxGrid.h"
#include "controls/combogrid/TalmiroOcxComboBoxA.h"
#include "controls/frame/ControlError.h"
#include "controls/frame/LineBox.h"
#include "controls/frame/VbKeys.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbText.h"
#include "platform/ui/WholeCharacters.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <cmath>
#include <stdexcept>

namespace controls {

namespace {

// Stands for "no limit" inside the line edit: setMaxLength(0) stores it and MaxLength() turns it
// back into 0. It cannot be mistaken for a real limit, as setMaxLength accepts at most 255.
constexpr int kNoLimit = 32767;
constexpr int ErrObjectNotSet = 91;
// Starting colours of a newly made control only. ReadProperties falls back to 0, not to these,
// when the bag lacks a colour.
constexpr uint kNewGotFocusColor = ui::OleRgb(192, 255, 255);
constexpr uint kNewLostFocusColor = ui::OleRgb(255, 255, 255);

QString source() {
    return QStringLiteral("TalmiroOcxComboBoxA.KXComboBoxGridA");
}

// Null becomes an empty text. Bool is handled apart because QVariant would spell it "true" and
// "false" in lower case.
QString variantText(const QVariant& value) {
    if (value.isNull()) return QString();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

// Called by the colour setters before they change anything, so a refused colour leaves both the
// stored value and the box as they were.
void checkColor(uint value) {
    if (!ui::IsValidOleColor(value)) throw Error::InvalidPropertyValue(source());
}

// The button's picture: a triangle pointing down, 16 by 16.
QIcon downArrow() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygon({QPoint(4, 6), QPoint(12, 6), QPoint(8, 11)}));
    return QIcon(pm);
}

} // namespace

// The inner text box: hands its keys and focus changes to the combo first.
class ComboInput : public LineBox {
public:
    explicit ComboInput(KXComboBoxGridA* owner) : LineBox(owner), owner_(owner) {}

    // The way back from inputKeyPress for keys the combo does not use up. Sending them to
    // keyPressEvent instead would call inputKeyPress again without end.
    void baseKeyPress(QKeyEvent* e) { QLineEdit::keyPressEvent(e); }

protected:
    void keyPressEvent(QKeyEvent* e) override { owner_->inputKeyPress(e); }
    // A box that takes no typing takes nothing an input method commits either, and asks for none.
    void inputMethodEvent(QInputMethodEvent* e) override {
        if (owner_->OnleChoose()) {
            e->ignore();
            return;
        }
        QLineEdit::inputMethodEvent(e);
    }
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
        if (query == Qt::ImEnabled && owner_->OnleChoose()) return false;
        return QLineEdit::inputMethodQuery(query);
    }
    void focusInEvent(QFocusEvent* e) override {
        // Qt's own handling goes first because it may select text depending on the focus reason;
        // inputFocusIn then has the last word on the selection.
        QLineEdit::focusInEvent(e);
        owner_->inputFocusIn(e);
    }
    void focusOutEvent(QFocusEvent* e) override {
        QLineEdit::focusOutEvent(e);
        owner_->inputFocusOut(e);
    }

private:
    KXComboBoxGridA* owner_;
};

KXComboBoxGridA::KXComboBoxGridA(QWidget* parent)
    : Control(QString::fromLatin1(TalmiroOcxComboBoxA::kLibrary), parent), StoredSelection(source()) {
    // Made before everything else, since the focus proxy, paint(), InitProperties() and sizeHint()
    // all reach for it or may come to.
    TxtInput = new ComboInput(this);
    TxtInput->setObjectName(QStringLiteral("TxtInput"));
    // Focus given to the control as a whole lands in the text box, whose focus events drive the
    // colours and the selection.
    setFocusProxy(TxtInput);
    // The box as designed: 宋体 10.5 points, fixed single three-dimensional border, window background.
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(10.5);
    TxtInput->setFont(f);
    TxtInput->setLook(1, 1);
    paint(ui::vbWindowBackground);
    TxtInput->setMaxLength(kNoLimit);
    ui::KeepWholeCharacters(TxtInput);
    // textChanged also fires for text set from code, unlike textEdited, so Value and Text writes
    // raise Change too. It does not fire when the new text equals the old.
    connect(TxtInput, &QLineEdit::textChanged, this, [this] {
        if (!quiet_) emit Change();
    });

    Cmd = new QToolButton(this);
    Cmd->setObjectName(QStringLiteral("Cmd"));
    Cmd->setIcon(downArrow());
    Cmd->setIconSize(QSize(16, 16));
    // The focus stays in the text box while the button is used.
    Cmd->setFocusPolicy(Qt::NoFocus);
    // Lets eventFilter see right-button presses before the button does.
    Cmd->installEventFilter(this);
    // The button follows ModeWindow, whereas the Down key opens the list non-modal whatever
    // ModeWindow says.
    connect(Cmd, &QToolButton::clicked, this, [this] {
        if (!clickClose_) open(modeWindow_);
    });

    Menu_ = new QMenu(this);
    Menu_->setObjectName(QStringLiteral("Menu_"));
    Menu_Add = Menu_->addAction(QStringLiteral("添加"));
    Menu_Add->setObjectName(QStringLiteral("Menu_Add"));
    connect(Menu_Add, &QAction::triggered, this, [this] { emit AddCommand(); });

    // A control made in code starts as a newly placed one.
    InitProperties();
    resize(sizeHint());
}

KXComboBoxGridA::~KXComboBoxGridA() = default;

QLineEdit* KXComboBoxGridA::input() const {
    return TxtInput;
}

QSize KXComboBoxGridA::sizeHint() const {
    return QSize(ui::TwipsToPixels(2400), TxtInput->sizeHint().height());
}

// The button keeps 10 twips free at the right edge, and the text box ends where the button begins.
// At 3000 twips wide, the button starts at 3000 - 315 - 10 = 2675 and the text box is 2675 wide.
// Below 325 twips the text width is held at 0 instead of going negative.
void KXComboBoxGridA::resizeEvent(QResizeEvent*) {
    const double width = ui::PixelsToTwips(this->width());
    const int buttonWidth = ui::TwipsToPixels(kButtonWidth);
    Cmd->setGeometry(ui::TwipsToPixels(width - kButtonWidth - 10), 0, buttonWidth, height());
    const int textWidth = kButtonWidth + 10 > width ? 0 : ui::TwipsToPixels(width - kButtonWidth - 10);
    TxtInput->setGeometry(0, 0, textWidth, height());
}

// A right press on the button ends here whether or not AddCommand allows the menu. Other events go
// on, so a left click still reaches the clicked handler.
bool KXComboBoxGridA::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Cmd && event->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::RightButton) {
            if (addCommand_) Menu_->popup(e->globalPosition().toPoint());
            return true;
        }
    }
    return Control::eventFilter(watched, event);
}

// --- saved properties

void KXComboBoxGridA::InitProperties() {
    // Remembered only: the box keeps its design look until a property is written or the focus moves.
    setCorporation(QString());
    setMdiMainName(nullptr);
    fontSize_ = 9;
    listRows_ = 10;
    enabled_ = true;
    borderStyle_ = 1;
    backColor_ = ui::vbWindowBackground;
    gotFocusBackColor_ = kNewGotFocusColor;
    lostFocusBackColor_ = kNewLostFocusColor;
    addCaption_ = QStringLiteral(" 添加(&A) ");
    onleChoose_ = clickClose_ = addCommand_ = modeWindow_ = false;
    clearStoredSelection();
}

// The default given for each property must equal the one in WriteProperties, or a value left out
// there would come back as another. These defaults differ from InitProperties: an empty bag gives
// a disabled control, for example, because Enabled falls back to false.
void KXComboBoxGridA::ReadProperties(const PropertyBag& bag) {
    ReadCorporation(bag);
    addCaption_ = bag.ReadProperty(QStringLiteral("AddCaption"), QString()).toString();
    Menu_Add->setText(addCaption_);
    fontSize_ = uchar(bag.ReadProperty(QStringLiteral("FontSize"), 0).toUInt());
    ReadMdiMainName(bag);
    borderStyle_ = uchar(bag.ReadProperty(QStringLiteral("BorderStyle"), 0).toUInt());
    applyBorderStyle(borderStyle_);
    // Uses the setter because the line edit's read-only state has to follow the flag. The plain
    // flags after it are looked at only when a click or key needs them.
    setOnleChoose(bag.ReadProperty(QStringLiteral("OnleChoose"), false).toBool());
    clickClose_ = bag.ReadProperty(QStringLiteral("ClickClose"), false).toBool();
    addCommand_ = bag.ReadProperty(QStringLiteral("AddCommand"), false).toBool();
    enabled_ = bag.ReadProperty(QStringLiteral("Enabled"), false).toBool();
    modeWindow_ = bag.ReadProperty(QStringLiteral("ModeWindow"), false).toBool();
    gotFocusBackColor_ = bag.ReadProperty(QStringLiteral("GotFocusBackColor"), 0).toUInt();
    lostFocusBackColor_ = bag.ReadProperty(QStringLiteral("LostFocusBackColor"), 0).toUInt();
    backColor_ = bag.ReadProperty(QStringLiteral("BackColor"), 0).toUInt();
    listRows_ = bag.ReadProperty(QStringLiteral("ListRows"), 0).toInt();
    // Zero counts as "not saved" for the row count and the font size here. A negative row count
    // stays, and open() then shows one row.
    if (listRows_ == 0) listRows_ = 10;
    if (fontSize_ == 0) fontSize_ = 9;
    applyFontSize();
    Cmd->setEnabled(enabled_);
    TxtInput->setEnabled(enabled_);
}

// DataSource, GridColWidth, MaxLength, ValueIndex and the text are not saved, so a host has to set
// them again after loading.
void KXComboBoxGridA::WriteProperties(PropertyBag& bag) const {
    WriteCorporation(bag);
    bag.WriteProperty(QStringLiteral("AddCaption"), addCaption_, QString());
    WriteMdiMainName(bag);
    bag.WriteProperty(QStringLiteral("BorderStyle"), int(borderStyle_), 0);
    bag.WriteProperty(QStringLiteral("OnleChoose"), onleChoose_, false);
    bag.WriteProperty(QStringLiteral("ClickClose"), clickClose_, false);
    bag.WriteProperty(QStringLiteral("AddCommand"), addCommand_, false);
    bag.WriteProperty(QStringLiteral("Enabled"), enabled_, false);
    bag.WriteProperty(QStringLiteral("ModeWindow"), modeWindow_, false);
    bag.WriteProperty(QStringLiteral("GotFocusBackColor"), gotFocusBackColor_, 0);
    bag.WriteProperty(QStringLiteral("LostFocusBackColor"), lostFocusBackColor_, 0);
    bag.WriteProperty(QStringLiteral("BackColor"), backColor_, 0);
    bag.WriteProperty(QStringLiteral("ListRows"), listRows_, 0);
    bag.WriteProperty(QStringLiteral("FontSize"), int(fontSize_), 0);
}

// --- properties

void KXComboBoxGridA::setDataSource(db::Recordset* rs) {
    // Stored before box() runs, because a list made there takes its rows from rs_. rs_ is a
    // QPointer and turns null by itself if the host deletes the record set.
    rs_ = rs;
    box()->setRecordset(rs);
}

// Reads one number per ";" and sums the widths for open(). "700;1500;900;" sets columns 0 to 2
// and, if the grid keeps those widths, leaves mGridWidth_ at 3100 + 300 = 3400.
void KXComboBoxGridA::setGridColWidth(const QString& value) {
    BoxGrid* grid = box();
    colWidthText_ = value.trimmed();
    // Each write sets the width anew, so writing the same widths twice does not widen the list.
    mGridWidth_ = 0;
    int col = 0;
    qsizetype pos = 0;
    for (qsizetype end; (end = colWidthText_.indexOf(u';', pos)) >= 0; pos = end + 1, ++col) {
        double width = 0;
        try {
            // nearbyint rounds halves to the even number in the default rounding mode, so 12.5
            // gives 12 and 13.5 gives 14.
            width = std::nearbyint(ui::Val(QStringView(colWidthText_).mid(pos, end - pos)));
        } catch (const std::overflow_error&) {
            throw Error::Overflow(source());
        }
        // Checked before the cast below, as converting a double outside the range of int is
        // undefined.
        if (width > 2.0e9) throw Error::Overflow(source());
        if (width < 0) throw Error::InvalidPropertyValue(source());
        grid->setColWidth(col, int(width));
        // Adds the width the grid reports, which need not be the width asked for.
        mGridWidth_ += grid->ColWidth(col);
    }
    // A text without any ";" leaves the number of columns alone.
    if (col > 0) grid->setCols(col);
    mGridWidth_ += kScrollBarWidth;
}

int KXComboBoxGridA::MaxLength() const {
    const int m = TxtInput->maxLength();
    return m >= kNoLimit ? 0 : m;
}

// Accepts 0 to 255, with 0 lifting the limit. A limit shorter than the present text makes the line
// edit cut that text.
void KXComboBoxGridA::setMaxLength(int value) {
    if (value < 0 || value > 255) throw Error::Overflow(source());
    TxtInput->setMaxLength(value == 0 ? kNoLimit : value);
}

// Changes only what is seen, never backColor_, so BackColor still reads the value written after
// the focus colours have been painted over it.
void KXComboBoxGridA::paint(uint oleColor) {
    QPalette p = TxtInput->palette();
    p.setColor(QPalette::Base, ui::OleColorToQColor(oleColor));
    TxtInput->setPalette(p);
}

void KXComboBoxGridA::setBackColor(uint value) {
    checkColor(value);
    paint(value);
    backColor_ = value;
}

QString KXComboBoxGridA::Value() const {
    return TxtInput->text();
}

void KXComboBoxGridA::setValue(const QString& value) {
    TxtInput->setText(value);
}

QVariant KXComboBoxGridA::Text() const {
    return QVariant(TxtInput->text());
}

void KXComboBoxGridA::setText(const QVariant& value) {
    TxtInput->setText(variantText(value));
}

QVariant KXComboBoxGridA::TextUnChange() const {
    return Text();
}

// The line edit emits textChanged inside setText, so raising quiet_ just around that call is
// enough to hold back Change.
void KXComboBoxGridA::setTextUnChange(const QVariant& value) {
    quiet_ = true;
    TxtInput->setText(variantText(value));
    quiet_ = false;
}

void KXComboBoxGridA::setAppearance(int value) {
    TxtInput->setAppearance(value, source());
}

void KXComboBoxGridA::applyBorderStyle(int value) {
    TxtInput->setBorder(value, source());
}

// Reading also puts the stored style back on the text box, keeping its present appearance.
int KXComboBoxGridA::BorderStyle() const {
    TxtInput->setLook(borderStyle_, TxtInput->appearance());
    return borderStyle_;
}

// Applied before it is stored, so if the text box refuses the value with an exception,
// borderStyle_ keeps the old one.
void KXComboBoxGridA::setBorderStyle(int value) {
    applyBorderStyle(value);
    borderStyle_ = uchar(value);
}

void KXComboBoxGridA::setEnabled(bool value) {
    enabled_ = value;
    TxtInput->setEnabled(value);
    Cmd->setEnabled(value);
}

void KXComboBoxGridA::setOnleChoose(bool value) {
    onleChoose_ = value;
    // Read-only also keeps out pasting and deleting; the text still changes from code and the list.
    TxtInput->setReadOnly(value);
    // The input method asks ComboInput again whether it is enabled, and the answer comes from
    // onleChoose_, which must therefore be set by now.
    if (TxtInput->hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

void KXComboBoxGridA::setGotFocusBackColor(uint value) {
    checkColor(value);
    gotFocusBackColor_ = value;
}

void KXComboBoxGridA::setLostFocusBackColor(uint value) {
    checkColor(value);
    lostFocusBackColor_ = value;
}

void KXComboBoxGridA::setListRows(int value) {
    if (value < -32768 || value > 32767) throw Error::Overflow(source());
    listRows_ = value;
}

// A size of 0 leaves the font as it is, since Qt needs a point size above zero.
void KXComboBoxGridA::applyFontSize() {
    if (fontSize_ == 0) return;
    QFont f = TxtInput->font();
    f.setPointSize(fontSize_);
    TxtInput->setFont(f);
}

void KXComboBoxGridA::setFontSize(int value) {
    if (value < 0 || value > 255) throw Error::Overflow(source());
    fontSize_ = uchar(value);
    applyFontSize();
}

void KXComboBoxGridA::setAddCaption(const QString& value) {
    addCaption_ = value;
    Menu_Add->setText(value);
}

// --- the list

BoxGrid* KXComboBoxGridA::box() {
    if (!boxGrid_) {
        boxGrid_ = new BoxGrid(this);
        boxGrid_->setRecordset(rs_);
    }
    return boxGrid_;
}

// Unlike open(), it neither measures nor places the list, so after the rows have changed the old
// size remains.
void KXComboBoxGridA::CloseCombo(bool vCloseCombo) {
    BoxGrid* grid = box();
    if (vCloseCombo)
        grid->hide();
    else
        grid->ShowWindows(modeWindow_);
}

// AbsolutePosition counts from 1 and list rows from 0, so position 3 selects row 2. Without a
// current record, or with a position past the list's rows, the selection stays.
void KXComboBoxGridA::FindRow() {
    BoxGrid* grid = box();
    if (!rs_) return;
    const int position = rs_->AbsolutePosition();
    if (position <= 0 || grid->Rows() < position) return;
    grid->selectRow(position - 1);
}

void KXComboBoxGridA::DataSourceRefresh() {
    BoxGrid* grid = box();
    if (!rs_) throw Error(ErrObjectNotSet, QStringLiteral("对象变量未设置"), source());
    // The query runs before the list is bound again, so the list reads the new rows. If it throws,
    // the list is not touched.
    rs_->Requery();
    grid->setRecordset(rs_);
}

// Sizes the list for its rows, places it under the box (above it when the screen ends below, against the
// screen's right edge when it would pass it) and shows it.
void KXComboBoxGridA::open(bool modal) {
    BoxGrid* grid = box();
    const int rows = grid->Rows();
    // A ListRows of zero or less still shows one row.
    const int shown = qMax(1, listRows_);
    int width, height;
    bool scroll;
    // With mGridWidth_ at 3400 and ListRows at 10, nine rows give a list 3400 - 300 = 3100 wide
    // and 9 * 315 = 2835 high. Twelve rows give 3400 by 3150, with the scroll bar.
    if (rows > shown) {
        // Without column widths the list keeps the 400 twips it has without a scroll bar.
        width = mGridWidth_ < kScrollBarWidth ? 400 + kScrollBarWidth : mGridWidth_;
        height = kRowHeight * shown;
        scroll = true;
    } else {
        width = mGridWidth_ < kScrollBarWidth ? 400 : mGridWidth_ - kScrollBarWidth;
        height = kRowHeight * rows;
        scroll = false;
    }
    // A column narrower than its values grows, and the list with it.
    if (mGridWidth_ >= kScrollBarWidth) width += grid->WidenToValues();
    // Forced on or off rather than left to Qt, because the width above was reckoned with or
    // without the bar.
    grid->grid()->setVerticalScrollBarPolicy(scroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    grid->resize(ui::TwipsToPixels(width), ui::TwipsToPixels(height));

    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = s->geometry();
    // Measured from the screen's own corner, so the edge tests also work on a second screen; the
    // corner is added back when the list is moved.
    const QPoint at = mapToGlobal(QPoint(0, 0)) - area.topLeft();
    const double screenWidth = ui::PixelsToTwips(area.width());
    const double screenHeight = ui::PixelsToTwips(area.height());
    const double x = ui::PixelsToTwips(at.x());
    const double y = ui::PixelsToTwips(at.y());
    const double boxHeight = ui::PixelsToTwips(TxtInput->height());
    // The list's own width, so its right edge lands on the screen's edge with or without a scroll bar.
    const double left = x + width > screenWidth ? screenWidth - width : x;
    // On a screen 16200 twips high, a box at 15000 that is 360 high and a list of 2835 would end
    // at 18195, so the list goes above, at 15000 - 2835 = 12165.
    const double top = y + boxHeight + height > screenHeight ? y - height : y + boxHeight;
    grid->move(area.topLeft() + QPoint(ui::TwipsToPixels(left), ui::TwipsToPixels(std::trunc(top))));
    grid->ShowWindows(modal);
}

// --- the text box

int KXComboBoxGridA::caret() const {
    return TxtInput->hasSelectedText() ? TxtInput->selectionStart() : TxtInput->cursorPosition();
}

void KXComboBoxGridA::inputFocusIn(QFocusEvent* event) {
    // The list opening and closing, or another window, hands the focus back without entering the box; the
    // first control of a newly shown window is entered.
    if (!focusEntry_.entering(event->reason())) return;
    // The whole text is selected on entry, so the first typed character replaces it.
    TxtInput->setSelection(0, int(TxtInput->text().size()));
    paint(gotFocusBackColor_);
}

void KXComboBoxGridA::inputFocusOut(QFocusEvent* event) {
    if (focusEntry_.leaving(event->reason())) paint(lostFocusBackColor_);
}

// Handles keys that move the focus or open the list first, then those that type. Returning without
// baseKeyPress uses the key up; falling through to the end lets the line edit act on it.
void KXComboBoxGridA::inputKeyPress(QKeyEvent* event) {
    const int key = VbKeyCode(event);
    const int shift = VbShift(event->modifiers());
    switch (key) {
    case vbKeyReturn:
        SendTab(TxtInput);
        return;
    case vbKeyEscape:
        // The event stays accepted, so Escape does not travel up to a dialog and close it.
        return;
    case vbKeyRight:
        if (caret() == MaxLength()) {
            SendTab(TxtInput);
            return;
        }
        break;
    case vbKeyLeft:
        if (caret() == 0) {
            SendTab(TxtInput, true);
            return;
        }
        break;
    case vbKeyUp:
        SendTab(TxtInput, true);
        return;
    case vbKeyDown:
        // Holds for Shift alone, as the whole modifier state is compared. Without it Down opens
        // the list, or goes to the line edit when ClickClose is set.
        if (shift == vbShiftMask) {
            SendTab(TxtInput, true);
            return;
        }
        if (!clickClose_) {
            open(false);
            return;
        }
        break;
    default:
        break;
    }

    const int keyAscii = VbKeyAscii(event);
    // Zero means the key types no character. Such keys reach the line edit even under OnleChoose,
    // where its read-only state keeps the text unchanged.
    if (keyAscii != 0) {
        if (onleChoose_) return;
        // A full box: the typed character replaces the one after the caret.
        const int max = MaxLength();
        // With MaxLength 4, "abcd" and the caret after "a", typing x selects "b" and gives "axcd";
        // the line edit alone would refuse the x. Codes below 32, such as Backspace, are left out
        // so they do not act on the next character. A fully selected text is left selected and
        // replaced whole.
        if (keyAscii >= 32 && max > 0 && TxtInput->text().size() == max &&
            TxtInput->selectedText().size() != max)
            TxtInput->setSelection(caret(), 1);
    }
    TxtInput->baseKeyPress(event);
}

} // namespace controls
