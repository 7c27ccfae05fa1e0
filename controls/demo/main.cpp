// A window with one of each control, placed by ProgID through the factory, so a person can try them.
#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/combogrid/TalmiroOcxComboBoxA.h"
#include "controls/frame/ControlFactory.h"
#include "controls/query/KXQuery.h"
#include "controls/query/TalmiroQuery.h"
#include "controls/splitbar/TalmiroSplitBar.h"
#include "controls/splitbar/kxSplitBar.h"
#include "controls/statusbar/KXStatusBar.h"
#include "controls/statusbar/TalmiroStatusBar.h"
#include "controls/text/KXText.h"
#include "controls/text/TalmiroText.h"
#include "controls/treeview/KXTreeViewSp2.h"
#include "controls/treeview/TalmiroTreeViewSp2.h"
#include "platform/db/Recordset.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

using namespace controls;

namespace {

// A small table of areas and departments for the tree and the combo box, in a throw-away database.
void fillDemoData(db::Connection& cn) {
    cn.Execute(QStringLiteral(
        "CREATE TABLE demo_items (id VARCHAR(12), parent VARCHAR(12), name VARCHAR(40), py VARCHAR(12))"));
    // Each row is id, parent, name and the initials of the name in pinyin. Parent "0" matches no
    // id and marks the top rows; 心电室 sits two levels down, under 101, which is under 1.
    const char* rows[][4] = {
        {"1", "0", "体检中心", "TJZX"}, {"101", "1", "内科", "NK"},    {"102", "1", "外科", "WK"},
        {"103", "1", "检验科", "JYK"},  {"104", "1", "放射科", "FSK"}, {"2", "0", "行政部", "XZB"},
        {"201", "2", "财务室", "CWS"},  {"202", "2", "前台", "QT"},    {"10101", "101", "心电室", "XDS"}};
    // Values are bound to the placeholders instead of being pasted into the SQL, so their text
    // needs no quoting.
    for (const auto& r : rows)
        cn.Execute(QStringLiteral("INSERT INTO demo_items VALUES (?, ?, ?, ?)"),
                   {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]),
                    QString::fromUtf8(r[3])});
}

// The constructor makes the database, the controls and the handlers; layoutPanes alone places the
// main panes. Handlers capture this and read the control pointers when they fire, so none may fire
// before the constructor has set the pointers it uses.
class DemoWindow : public QWidget {
public:
    DemoWindow() {
        setWindowTitle(QStringLiteral("controls-demo"));
        // The window is still hidden, so Qt holds the resize event back until it is shown. By then
        // the controls that layoutPanes uses exist.
        resize(820, 460);

        db::ConnectParams p = db::ConnectParams::sqliteFile(dir_.filePath(QStringLiteral("demo.db")));
        // Needed because the temporary directory starts out empty, with no database file in it.
        p.createIfMissing = true;
        cn_.Open(p);
        fillDemoData(cn_);
        // The ids are text and sort as text: 1, 101, 10101, 102 and so on up to 2, 201, 202. Each
        // parent thus comes before its children.
        treeRows_.Open(cn_, QStringLiteral("SELECT id, parent, name FROM demo_items ORDER BY id"));
        comboRows_.Open(cn_, QStringLiteral("SELECT id, name, py FROM demo_items ORDER BY id"));

        // The factory finds the class by its ProgID, so its library must have been registered
        // before this window is made; main() sees to that.
        list_ = ControlFactory::Create<KXTreeViewSp2>(QStringLiteral("TalmiroTreeViewSp2.KXTreeViewSp2"),
                                                      this, {});
        list_->setLabelCaption(QStringLiteral("科室"));
        list_->setLabelNodes(QStringLiteral("全部"));
        // These three name columns of treeRows_ and have to match its SELECT.
        list_->setItem_Id(QStringLiteral("id"));
        list_->setItem_Type(QStringLiteral("parent"));
        list_->setItem_Name(QStringLiteral("name"));
        list_->setDataSource(&treeRows_);
        // Uses log_, which is made further down, so the handler relies on no node being clicked
        // during construction.
        connect(list_, &KXTreeViewSp2::NodeClick, this, [this] {
            log_->appendPlainText(
                QStringLiteral("树 NodeClick %1 %2").arg(list_->ItemIdValue(), list_->ItemNameValue()));
        });

        bar_ = ControlFactory::Create<kxSplitBar>(QStringLiteral("TalmiroSplitBar.kxSplitBar"), this, {});
        connect(bar_, &kxSplitBar::Resize, this, [this](float* left, float*) {
            // As the client's windows do: the bar goes to the reported place, at least 120 twips in.
            splitX_ = qMax(ui::TwipsToPixels(*left), ui::TwipsToPixels(120));
            layoutPanes();
        });

        right_ = new QWidget(this);
        auto* textLabel = new QLabel(QStringLiteral("文本"), right_);
        textLabel->setGeometry(8, 8, 60, 22);
        // The braces carry starting property values under lower-case names; the controls made with
        // empty braces get none.
        text_ = ControlFactory::Create<KXText>(QStringLiteral("TalmiroText.KXText"), right_,
                                               {{"borderstyle", 1},
                                                {"backcolor", uint(ui::vbWindowBackground)},
                                                {"fontsize", 10},
                                                {"enabled", true},
                                                {"maxlength", 20}});
        text_->setGeometry(70, 8, 200, 24);
        auto* numberLabel = new QLabel(QStringLiteral("数字"), right_);
        numberLabel->setGeometry(8, 40, 60, 22);
        number_ = ControlFactory::Create<KXText>(QStringLiteral("TalmiroText.KXText"), right_,
                                                 {{"borderstyle", 1},
                                                  {"backcolor", uint(ui::vbWindowBackground)},
                                                  {"fontsize", 10},
                                                  {"enabled", true},
                                                  {"number", true},
                                                  {"appearance", 1}});
        number_->setGeometry(70, 40, 200, 24);

        auto* comboLabel = new QLabel(QStringLiteral("科室"), right_);
        comboLabel->setGeometry(290, 8, 40, 22);
        combo_ = ControlFactory::Create<KXComboBoxGridA>(
            QStringLiteral("TalmiroOcxComboBoxA.KXComboBoxGridA"), right_, {});
        combo_->setGeometry(330, 8, 200, 24);
        // The widths go by position to id, name and py, so they must follow the order of the
        // SELECT for comboRows_.
        combo_->setGridColWidth(QStringLiteral("700;1500;900;"));
        // The combo does not own the record set. This window's members are destroyed before its
        // child widgets, and the combo's QPointer turns null at that point.
        combo_->setDataSource(&comboRows_);
        // As the windows do: the typed text filters the rows the drop-down lists.
        connect(combo_, &KXComboBoxGridA::Change, this, [this] {
            // Typing 科 keeps the four rows whose name contains it, and a text that begins a py
            // value, such as XZ for 行政部, finds its row as well. An emptied box sets an empty
            // filter, which brings all rows back.
            const QString typed = combo_->Text().toString();
            comboRows_.SetFilter(typed.isEmpty() ? db::Filter()
                                                 : db::Filter::contains(QStringLiteral("name"), typed) ||
                                                       db::Filter::startsWith(QStringLiteral("py"), typed));
        });
        connect(combo_, &KXComboBoxGridA::Click, this, [this] {
            log_->appendPlainText(QStringLiteral("下拉 Click %1").arg(combo_->Text().toString()));
        });

        auto* query = new QPushButton(QStringLiteral("查询条件…"), right_);
        query->setGeometry(330, 40, 120, 26);
        connect(query, &QPushButton::clicked, this, &DemoWindow::askQuery);

        auto* progressLabel = new QLabel(QStringLiteral("进度"), right_);
        progressLabel->setGeometry(8, 72, 60, 22);
        auto* slider = new QSlider(Qt::Horizontal, right_);
        slider->setRange(0, 150);
        slider->setGeometry(70, 72, 200, 22);

        log_ = new QPlainTextEdit(right_);
        log_->setReadOnly(true);

        status_ =
            ControlFactory::Create<KXStatusBar>(QStringLiteral("TalmiroStatusBar.KXStatusBar"), this, {});
        status_->setSysManName(QStringLiteral("操作员：演示"));
        status_->setPrformKS(QStringLiteral("科室名：体检科"));
        status_->setDatetime(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        // status_ is the context object, so the connection ends when the status bar goes. Each
        // move of the slider also reads the number box afresh.
        connect(slider, &QSlider::valueChanged, status_, [this](int v) {
            status_->setProgressNum(v);
            status_->setRecordCount(QStringLiteral("数字框读回：") + number_->Text());
        });

        // Both boxes get the same handlers. name and box are captured by value because they end
        // with each pass of the loop, long before the handlers run.
        for (KXText* box : {text_, number_}) {
            const QString name = box == text_ ? QStringLiteral("文本") : QStringLiteral("数字");
            connect(box, &KXText::KeyDown, this, [this, name](int* keyCode, int shift) {
                log_->appendPlainText(QStringLiteral("%1 KeyDown %2 %3").arg(name).arg(*keyCode).arg(shift));
            });
            connect(box, &KXText::KeyPress, this, [this, name](int* keyAscii) {
                log_->appendPlainText(QStringLiteral("%1 KeyPress %2").arg(name).arg(*keyAscii));
            });
            // The bool pointer is left alone, so the demo only logs the event and does not
            // influence its outcome.
            connect(box, &KXText::Validate, this, [this, name, box](bool*) {
                log_->appendPlainText(QStringLiteral("%1 Validate, Text=%2").arg(name, box->Text()));
            });
        }
        splitX_ = 200;
    }

protected:
    // Also makes the first layout, as Qt sends the held-back resize event before the window
    // appears.
    void resizeEvent(QResizeEvent*) override { layoutPanes(); }

private:
    // The query-condition builder in a dialog, as the client's query dialog holds it.
    void askQuery() {
        // Lives on the stack and owns the controls made below with new, so they go when the
        // function returns. Until then q can still be read after the dialog has closed.
        QDialog dialog(this);
        dialog.setWindowTitle(QStringLiteral("请选择查询条件"));
        auto* q = ControlFactory::Create<KXQuery>(QStringLiteral("TalmiroQuery.KXQuery"), &dialog, {});
        q->AddItem(QStringLiteral("无"), QString(), QString(), QString(), QString());
        q->AddItem(QStringLiteral("名称"), QStringLiteral("name"), QStringLiteral("C"), QString(), QString());
        q->AddItem(QStringLiteral("编码"), QStringLiteral("id"), QStringLiteral("C"), QString(), QString());
        q->setGeometry(0, 0, q->sizeHint().width(), q->sizeHint().height());
        // Made after q, so it lies on top of it; q fills the whole dialog.
        auto* ok = new QPushButton(QStringLiteral("确定(&Y)"), &dialog);
        ok->setGeometry(ui::TwipsToPixels(2100), ui::TwipsToPixels(4440), ui::TwipsToPixels(1215),
                        ui::TwipsToPixels(375));
        connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.resize(q->sizeHint());
        // Cancelling or closing the dialog leaves the log as it was.
        if (dialog.exec() != QDialog::Accepted) return;
        const db::Condition c = q->YesQueryRelation();
        QStringList values;
        for (const QVariant& v : c.values)
            values << v.toString();
        // All three texts go into one arg() call, which fills the places in a single pass. With
        // chained calls, a "%1" inside the SQL or a value would be taken for a place to fill.
        log_->appendPlainText(QStringLiteral("查询: %1\n  SQL: %2\n  值: %3")
                                  .arg(c.text, c.sql, values.join(QStringLiteral(", "))));
        db::Recordset rs;
        // An empty condition drops the WHERE and lists every name. Otherwise c.values fill the
        // placeholders of the condition's SQL, so the two must come from the same c.
        rs.Open(cn_,
                QStringLiteral("SELECT name FROM demo_items") +
                    (c.isEmpty() ? QString() : QStringLiteral(" WHERE (") + c.sqlFor(cn_.dialect()) + u')'),
                c.values);
        QStringList names;
        // No matching row leaves names empty, and the result line is then logged without any
        // names.
        for (; !rs.Eof(); rs.MoveNext())
            names << rs.Text(QStringLiteral("name"));
        log_->appendPlainText(QStringLiteral("  结果: %1").arg(names.join(QStringLiteral("、"))));
    }

    // Needs every control it places to exist. At 820 wide with splitX_ at 200, the list takes 0 to
    // 200, the bar 200 to 205 and the right pane the remaining 615; the log inside it is 615 - 16
    // = 599 wide. The status bar takes its height off the bottom first.
    void layoutPanes() {
        const int statusHeight = status_->sizeHint().height();
        const int paneHeight = height() - statusHeight;
        // Keeps 60 pixels for the bar and the right pane. The result is stored, so narrowing the
        // window to 240 moves the bar to 180, and widening it again does not bring it back.
        splitX_ = qMin(splitX_, width() - 60);
        list_->setGeometry(0, 0, splitX_, paneHeight);
        bar_->setGeometry(splitX_, 0, 5, paneHeight);
        right_->setGeometry(splitX_ + 5, 0, width() - splitX_ - 5, paneHeight);
        log_->setGeometry(8, 104, right_->width() - 16, right_->height() - 112);
        status_->setGeometry(0, paneHeight, width(), statusHeight);
    }

    // The order of these members matters, as they are destroyed from last to first: the record
    // sets go before the connection, and the connection before the directory holding its file.
    QTemporaryDir dir_;
    db::Connection cn_;
    db::Recordset treeRows_;
    db::Recordset comboRows_;
    KXTreeViewSp2* list_;
    KXComboBoxGridA* combo_;
    kxSplitBar* bar_;
    QWidget* right_;
    KXText* text_;
    KXText* number_;
    QPlainTextEdit* log_;
    KXStatusBar* status_;
    // Left edge of the split bar in pixels.
    int splitX_ = 200;
};

} // namespace

int main(int argc, char** argv) {
    // Must come before any widget or pixmap, which Qt does not allow without an application
    // object.
    QApplication app(argc, argv);
    ui::InstallChineseTranslations();
    // Naming the libraries keeps them linked, so their classes are registered.
    TalmiroText::DllRegisterServer();
    TalmiroStatusBar::DllRegisterServer();
    TalmiroSplitBar::DllRegisterServer();
    TalmiroTreeViewSp2::DllRegisterServer();
    TalmiroOcxComboBoxA::DllRegisterServer();
    TalmiroQuery::DllRegisterServer();
    // Declared after app, so the window and its controls are destroyed while the application
    // object still exists.
    DemoWindow w;
    w.show();
    return app.exec();
}
