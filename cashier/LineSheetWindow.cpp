/*
 * Shared behaviour of windows that put named boxes over a line grid. The constructor takes the
 * presizer and the tool strip from the base window; a derived window then adds its band and its
 * grid, and the grid is refitted whenever the presizer changes size. Controls are looked up in one
 * name table, controls_, where addBand enters its buttons. addGrid has to run before numberRows,
 * which uses grid_ unchecked, while layOut does nothing until there is a grid.
 */
#include "cashier/LineSheetWindow.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/combogrid/TalmiroOcxComboBoxA.h"
#include "controls/text/KXText.h"
#include "controls/text/TalmiroText.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbText.h"
#include "services/LineRows.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

namespace cashier {

using ui::px;

// A null pointer, such as BoxText gets for an unknown name, fails each cast and so gives empty
// text.
QString BoxTextOf(const QWidget* w) {
    if (auto* t = qobject_cast<const controls::KXText*>(w)) return t->Value();
    if (auto* l = qobject_cast<const QLineEdit*>(w)) return l->text();
    if (auto* c = qobject_cast<const controls::KXComboBoxGridA*>(w)) return c->Value();
    return {};
}

LineSheetWindow::LineSheetWindow(const QString& name, const QString& caption, int gridTop,
                                 shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent)
    : BusinessWindow(name, caption, host, traits, parent), presizer_(cont_Presizer()),
      strip_(Cont_ToolsBar()), gridTop_(gridTop) {
    controls::TalmiroText::DllRegisterServer();
    controls::TalmiroOcxComboBoxA::DllRegisterServer();
    presizer_->installEventFilter(this);
}

LineSheetWindow::~LineSheetWindow() = default;

QPushButton* LineSheetWindow::Button(const QString& name) const {
    return qobject_cast<QPushButton*>(controls_.value(name));
}

QString LineSheetWindow::BoxText(const QString& name) const {
    return BoxTextOf(controls_.value(name));
}

services::CommandBand* LineSheetWindow::addBand(const QString& title, const services::CommandBand::Look& look,
                                                const QList<services::CommandBand::Command>& commands) {
    auto* band = services::CommandBand::InStrip(strip_, title, look, commands);
    // From here on strip_ is the band and no longer the tool bar, so a second call would pass the
    // first band to InStrip.
    strip_ = band;
    // The object name is the key: a button whose name is already in the table takes the place of
    // the earlier entry.
    for (QPushButton* button : band->Buttons())
        controls_.insert(button->objectName(), button);
    return band;
}

void LineSheetWindow::addGrid(int width, int height, const QString& layoutName) {
    grid_ = new grid::FlexGrid(presizer_);
    grid_->setObjectName(QStringLiteral("GridData"));
    grid_->setGeometry(0, px(gridTop_), px(width), px(height));
    list_ = std::make_unique<services::ListGrid>(grid_, this, this, layoutName, QStringLiteral("GridData"));
}

void LineSheetWindow::numberRows(int rows) {
    grid_->SetRows(rows);
    services::NumberLines(*grid_);
}

QString LineSheetWindow::required(db::Recordset& rs, const char* field, bool number) {
    const QString name = QString::fromUtf8(field);
    const QVariant v = rs.Value(name);
    if (v.isNull())
        throw db::Error(
            94,
            QStringLiteral("单据明细的“%1”一栏为空，无法显示这张单据。\n\r请先补全这一行明细的内容后再试。")
                .arg(name),
            QStringLiteral("Grid"));
    return number ? ui::NumberText(v) : v.toString();
}

QString LineSheetWindow::optional(db::Recordset& rs, const char* field) {
    const QVariant v = rs.Value(QString::fromUtf8(field));
    return v.isNull() ? QString() : v.toString();
}

void LineSheetWindow::layOut() {
    if (!grid_) return;
    // The presizer's width less 15 twips, but at least 1200 twips, so in a narrower window the
    // grid runs past the right edge. The height stops at 0 when the presizer is shorter than the
    // grid's top place.
    const int w = std::max(presizer_->width() - px(15), px(1200));
    grid_->setGeometry(0, px(gridTop_), w, std::max(0, presizer_->height() - px(gridTop_)));
}

bool LineSheetWindow::eventFilter(QObject* watched, QEvent* event) {
    // The resize is only observed: the event still goes to the base filter, whose answer decides
    // whether it is consumed.
    if (event->type() == QEvent::Resize && watched == presizer_) layOut();
    return BusinessWindow::eventFilter(watched, event);
}

} // namespace cashier
