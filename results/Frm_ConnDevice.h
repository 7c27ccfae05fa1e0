/*
 * Holds the state of a window that works in two stages: a device is picked and connected, then the
 * examinations found there are shown in a list grid. The window is itself the ListGridHost, so
 * rows come back to it through GridRowShow and DataOpen. Widgets are plain pointers, while the
 * list, both recordsets and the device connection are owned through unique_ptr.
 */
#pragma once

#include "services/DeviceSource.h"
#include "services/ListFrame.h"
#include "services/ListGrid.h"
#include "shell/BusinessWindow.h"

#include <QDate>
#include <QList>
#include <memory>

class QDateEdit;
class QPushButton;
class QAbstractButton;

namespace controls {
class KXComboBoxGridA;
class KXText;
} // namespace controls
namespace db {
class Connection;
class Recordset;
} // namespace db
namespace grid {
class FlexGrid;
}
namespace services {
class CaptionBar;
class InGridEditor;
} // namespace services

namespace results {

struct DeviceTicked;

// "连接设备读取检查数据": connects to one examination device, lists its examinations of a date range and
// downloads the ticked ones with their values into the device tables.
class Frm_ConnDevice : public shell::BusinessWindow, public services::ListGridHost {
    Q_OBJECT
public:
    Frm_ConnDevice(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);
    // Has to be defined where Recordset and Connection are complete types: here they are only
    // declared, and unique_ptr cannot delete an incomplete type.
    ~Frm_ConnDevice() override;

    grid::FlexGrid* GridData() const { return grid_; }
    services::ListGrid* List() const { return list_.get(); }
    services::InGridEditor* Editor() const { return editor_; }
    controls::KXComboBoxGridA* Txt_ConnDevice() const { return Txt_ConnDevice_; }
    controls::KXText* TxtItemId() const { return TxtItemId_; }
    QDateEdit* DTPicker1() const { return dates_.from; }
    QDateEdit* DTPicker2() const { return dates_.to; }
    QPushButton* CmdConnect() const { return CmdConnect_; }
    QPushButton* CmdOK() const { return CmdOK_; }
    QPushButton* Cont_Select() const { return Cont_Select_; }
    QAbstractButton* Button(const QString& name) const;
    // The device rows the picker lists; the device connected last and its row.
    db::Recordset* Devices() const { return devices_.get(); }
    // Null while no list recordset is held. The window keeps ownership, so the pointer is good
    // only until rstList_ is replaced or reset.
    db::Recordset* RstList() const { return rstList_.get(); }
    // Dereferences the pointer unchecked, so it may be called only while device_ holds a
    // connection.
    db::Connection& DeviceConnection() const { return *device_; }
    const QString& DeviceId() const { return deviceId_; }
    const services::DeviceRow& DeviceValues() const { return row_; }
    // Chooses a device in the picker as a click on its row does.
    void ChooseDevice(const QString& a_id);

    void CmdConnect_Click();
    void CmdOK_Click();
    void cmdAdd_Click();

    // ListGridHost.
    void GridRowShow(int row, db::Recordset& rs) override;
    void DataOpen() override;
    void DataFilter();

protected:
    void SaveGridLayouts() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildStrip();
    void buildBody();
    void loadWindow();
    void clearList();
    void layOut();
    QString caption() const;

    QWidget* pane_ = nullptr;
    services::CaptionBar* captionBar_ = nullptr;
    controls::KXComboBoxGridA* Txt_ConnDevice_ = nullptr;
    controls::KXText* TxtItemId_ = nullptr;
    // Held by value; its from and to edits are what DTPicker1 and DTPicker2 hand out.
    services::DateRange dates_;
    QPushButton* CmdConnect_ = nullptr;
    QPushButton* CmdOK_ = nullptr;
    QPushButton* Cont_Select_ = nullptr;
    grid::FlexGrid* grid_ = nullptr;
    std::unique_ptr<services::ListGrid> list_;
    services::InGridEditor* editor_ = nullptr;

    std::unique_ptr<db::Recordset> devices_;
    // Members are destroyed in reverse order, so rstList_, declared after it, is released while
    // this connection still exists.
    std::unique_ptr<db::Connection> device_;
    std::unique_ptr<db::Recordset> rstList_;
    services::DeviceRow row_;
    QString deviceId_;
    QString fromDate_;
    QString endDate_;
    QString filterText_;
    QString initCopyDir_;
    bool opening_ = false;
    bool firstShowQueued_ = false;
};

} // namespace results
