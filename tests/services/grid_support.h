#pragma once

#include "support/TestDb.h"

#include "platform/ui/MsgBox.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace gridtest {

// One layout row as a test writes it into TabFieldSetup.
struct LayoutRow {
    LayoutRow(const QString& name_, const QString& caption_ = {}, int width_ = 1000,
              const QString& readOnly_ = QStringLiteral("0"), const QString& type_ = QStringLiteral("C"),
              const QVariant& txtLong_ = 20)
        : name(name_), caption(caption_), width(width_), readOnly(readOnly_), type(type_), txtLong(txtLong_) {
    }
    QString name;
    QString caption;
    int width;
    QString readOnly;
    QString type;
    QVariant txtLong;
    QString visible = QStringLiteral("1");
    QString visibleT = QStringLiteral("1");
    QVariant format;
    QString print = QStringLiteral("1");
    QString sum = QStringLiteral("0");
};

// A fresh local settings database per case (on every engine), installed as shell::App().CnASysSetup, with
// every message box answered and recorded.
class SettingsDbTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    void TearDown() override;
    db::Connection& settings();
    // Writes the rows of one window's grid with FiledNo 1, 2, … in the given order.
    void addLayout(const QString& frm, const QString& grid, const std::vector<LayoutRow>& rows);
    // FiledName → (FiledNo, FiledLong) as stored now.
    QVariant stored(const QString& frm, const QString& grid, const QString& name, const QString& column);

    std::unique_ptr<testdb::FreshDatabase> db_;
    std::vector<ui::Message> messages_;
    ui::MsgBoxHook previous_;
};

} // namespace gridtest
