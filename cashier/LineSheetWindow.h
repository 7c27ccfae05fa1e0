#pragma once

#include "services/CommandBand.h"
#include "services/ListGrid.h"
#include "shell/BusinessWindow.h"

#include <QHash>
#include <memory>

class QPushButton;

namespace db {
class Recordset;
}
namespace grid {
class FlexGrid;
}

namespace cashier {

// The text a box of a cashier window shows: a text box's value, a plain box's text, a lookup box's value
// (empty for any other control).
QString BoxTextOf(const QWidget* box);

// A cashier window of boxes over a line grid (charging, refunds, the sales return): its own command band in
// the frame's tool strip, its boxes, labels and buttons kept by name, and the grid of numbered lines under
// them, filling the window from its top place down and at least 1200 twips wide.
class LineSheetWindow : public shell::BusinessWindow, public services::ListGridHost {
    Q_OBJECT
public:
    ~LineSheetWindow() override;

    grid::FlexGrid* GridData() const { return grid_; }
    services::ListGrid* List() const { return list_.get(); }
    // A box, label or button of the window by its name.
    QWidget* Ctl(const QString& name) const { return controls_.value(name); }
    QPushButton* Button(const QString& name) const;
    QString BoxText(const QString& name) const;

protected:
    // 22 numbered lines under the three header rows.
    static constexpr int kLineRows = 25;

    LineSheetWindow(const QString& name, const QString& caption, int gridTop, shell::FrameHost* host,
                    const shell::FrameTraits& traits, QWidget* parent);

    // The band filling the tool strip, its buttons kept by name.
    services::CommandBand* addBand(const QString& title, const services::CommandBand::Look& look,
                                   const QList<services::CommandBand::Command>& commands);
    // The line grid at its top place, `width` × `height` twips at design, with the layout rows of
    // `layoutName`.
    void addGrid(int width, int height, const QString& layoutName);
    // The grid cut or grown to `rows` rows, each line numbered.
    void numberRows(int rows);

    // A field a line needs: a null one fails the fill at that row, as the grid shows no line without it. A
    // number shows as plain decimal text, a text as stored.
    static QString required(db::Recordset& rs, const char* field, bool number);
    static QString optional(db::Recordset& rs, const char* field);

    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget* presizer_;
    QWidget* strip_;
    grid::FlexGrid* grid_ = nullptr;
    std::unique_ptr<services::ListGrid> list_;
    QHash<QString, QWidget*> controls_;

private:
    void layOut();

    int gridTop_; // twips
};

} // namespace cashier
