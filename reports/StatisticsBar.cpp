/*
 * Gives the statistics windows their shared pieces: the bar, the loader of the side tree and the
 * export into a template copy. The bar comes up in two steps: the constructor lays out the
 * controls, and Load then fills them from the database. LoadTree and ExportCopy do not need the
 * bar; ExportCopy leaves the content to the caller's fill and sees to finding, opening, saving and
 * showing.
 */
#include "reports/StatisticsBar.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/treeview/TreeSelector.h"
#include "platform/db/Error.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "platform/xlsx/SheetTemplate.h"
#include "reports/StatisticsRules.h"
#include "services/ListFrame.h"
#include "services/LookupCombo.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace reports {

StatisticsBar::StatisticsBar(services::CaptionBar* bar, QWidget* window) {
    dates_ = services::AddDateRange(bar, 240);
    // x runs rightwards from the end of the date range: with dates_.right at 4000 the label goes
    // to 4105, the box to 4705, the button to 6445, and NextLeft gives 7645.
    int x = dates_.right + 105;
    QLabel* client = bar->AddLabel(QStringLiteral("团体"), x, 540);
    client->setFont(ui::SongTi(10.5, true));
    box_ = services::LookupCombo::CreateQuickBox(bar, window->objectName());
    box_->setObjectName(QStringLiteral("TxtItemId"));
    bar->Place(box_, x += 600, 1635);
    ok_ = bar->AddOk(x += 1740);
    nextLeft_ = x + 1200;
}

StatisticsBar::~StatisticsBar() = default;

void StatisticsBar::Load(db::Connection& cn, const QDate& serverDate) {
    // A server date of 2024-03-15 puts 2024-02-15 and 2024-03-16 into the pickers.
    const StatisticsRules::Range range = StatisticsRules::DefaultRange(serverDate);
    dates_.to->setDate(QDate::fromString(range.toBound, QStringLiteral("yyyy-MM-dd")));
    dates_.from->setDate(QDate::fromString(range.from, QStringLiteral("yyyy-MM-dd")));
    clients_ = db::Recordset::Opened(cn, StatisticsRules::ClientListSql());
    // The lookup gets a bare pointer to the record set, so clients_ is opened first and has to
    // stay alive while the box is in use.
    lookup_ =
        new services::LookupComboBox(box_, clients_.get(),
                                     {.change = services::LookupCombo::Change::FilteringWithReset,
                                      .gotFocus = services::LookupCombo::GotFocus::None,
                                      .lostFocus = services::LookupCombo::LostFocus::SearchNameKeepChosen});
    // One width for each column of ClientListSql, in its order.
    box_->setGridColWidth(QStringLiteral("3500;800;800;1400;"));
}

// The tree gets a bare pointer to the rows while ownership goes to the caller, who has to hold the
// result as long as the tree may read it. Without rows nothing is selected.
std::unique_ptr<db::Recordset> LoadTree(db::Connection& cn, controls::TreeSelector* tree, QWidget* window,
                                        const QString& view) {
    auto rows = std::make_unique<db::Recordset>();
    rows->Open(cn, StatisticsRules::TreeSql(view));
    tree->setMdiMainName(window->window());
    tree->setDataSource(rows.get());
    if (rows->RecordCount() > 0) {
        rows->MoveFirst();
        tree->SelectedItem(rows->Text(QStringLiteral("item_id")).trimmed());
        tree->NodesSelectedExpanded(true);
    }
    return rows;
}

QString TemplatePath(const QString& file) {
    // The program folder's templates, else those installed beside the program.
    const QString name = QStringLiteral("excel模板/") + file;
    const QString own = QDir(shell::App().AppPath).filePath(name);
    if (QFileInfo(own).isFile()) return own;
    const QString installed = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    // With neither file in place the program folder's path comes back, and ExportCopy then reports
    // it missing.
    return QFileInfo(installed).isFile() ? installed : own;
}

void ExportCopy(QWidget* window, const QString& file, const std::function<void(xlsx::SheetTemplate&)>& fill) {
    const QString path = TemplatePath(file);
    if (!QFileInfo::exists(path)) {
        ui::MsgBox(QStringLiteral("模板文件不存在"), ui::Icon::Critical, QStringLiteral("文件丢失信息"),
                   ui::Buttons::Ok, ui::AnswerOk, window);
        return;
    }
    shell::Guarded(window, shell::Trap(), [&] {
        xlsx::SheetTemplate sheet;
        QString error;
        // A failed Open or SaveAs is thrown, so it leaves through Guarded just like an exception
        // raised in fill.
        if (!sheet.Open(path, &error)) throw db::Error(shell::ErrUnexpected, error, window->objectName());
        fill(sheet);
        const QString copy = xlsx::CopyPath(path, QDateTime::currentDateTime());
        if (!sheet.SaveAs(copy, &error)) throw db::Error(shell::ErrUnexpected, error, window->objectName());
        if (xlsx::OpenFile(copy)) return;
        ui::MsgBox(QStringLiteral("数据已导出到文件：\n") + QDir::toNativeSeparators(copy),
                   ui::Icon::Information, shell::CaptionOf(window), ui::Buttons::Ok, ui::AnswerOk, window);
    });
}

} // namespace reports
