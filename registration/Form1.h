#pragma once

#include <QWidget>
#include <memory>

class QDateEdit;

namespace controls {
class KXComboBoxGridA;
}
namespace grid {
class FlexGrid;
}
namespace services {
class Cls_Grid;
}

namespace registration {

// A plain window of the person fields above one grid run by the grid controller under the upload window's
// layout. Nothing fills, reads or checks the person fields; the grid is laid out when the window is made
// and its column widths and order go back to the layout rows when it closes.
class Form1 : public QWidget {
    Q_OBJECT
public:
    // The one window, made at the first call (hidden until shown).
    static Form1* Load();

    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    grid::FlexGrid* GridData() const { return GridData_; }
    services::Cls_Grid* Controller() const { return controller_.get(); }

    // Lays the grid out through a new controller, allows adding and editing and appends one row.
    void GridClassSetup();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void connectGrid();

    grid::FlexGrid* GridData_ = nullptr;
    QDateEdit* Cmb_Check_Date_Bz_ = nullptr;
    controls::KXComboBoxGridA* Cmb_Check_Ask_Bz_ = nullptr;
    std::unique_ptr<services::Cls_Grid> controller_;
};

} // namespace registration
