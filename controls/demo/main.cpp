// A window with one of each control, placed by ProgID through the factory, so a person can try them.
#include "controls/frame/ControlFactory.h"
#include "controls/splitbar/TalmiroSplitBar.h"
#include "controls/splitbar/kxSplitBar.h"
#include "controls/statusbar/KXStatusBar.h"
#include "controls/statusbar/TalmiroStatusBar.h"
#include "controls/text/KXText.h"
#include "controls/text/TalmiroText.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSlider>

using namespace controls;

namespace {

class DemoWindow : public QWidget {
  public:
    DemoWindow() {
        setWindowTitle(QStringLiteral("controls-demo"));
        resize(760, 420);

        list_ = new QListWidget(this);
        list_->addItems({QStringLiteral("左窗格"), QStringLiteral("拖动右边的分隔条")});

        bar_ = ControlFactory::Create<kxSplitBar>(QStringLiteral("TalmiroSplitBar.kxSplitBar"), this, {});
        connect(bar_, &kxSplitBar::Resize, this, [this](float* left, float*) {
            // As the client's windows do: the bar goes to the reported place, at least 120 twips in.
            splitX_ = qMax(ui::TwipsToPixels(*left), ui::TwipsToPixels(120));
            layoutPanes();
        });

        right_ = new QWidget(this);
        auto* textLabel = new QLabel(QStringLiteral("文本"), right_);
        textLabel->setGeometry(8, 8, 60, 22);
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
        connect(slider, &QSlider::valueChanged, status_, [this](int v) {
            status_->setProgressNum(v);
            status_->setRecordCount(QStringLiteral("数字框读回：") + number_->Text());
        });

        for (KXText* box : {text_, number_}) {
            const QString name = box == text_ ? QStringLiteral("文本") : QStringLiteral("数字");
            connect(box, &KXText::KeyDown, this, [this, name](int* keyCode, int shift) {
                log_->appendPlainText(QStringLiteral("%1 KeyDown %2 %3").arg(name).arg(*keyCode).arg(shift));
            });
            connect(box, &KXText::KeyPress, this, [this, name](int* keyAscii) {
                log_->appendPlainText(QStringLiteral("%1 KeyPress %2").arg(name).arg(*keyAscii));
            });
            connect(box, &KXText::Validate, this, [this, name, box](bool*) {
                log_->appendPlainText(QStringLiteral("%1 Validate, Text=%2").arg(name, box->Text()));
            });
        }
        splitX_ = 200;
    }

  protected:
    void resizeEvent(QResizeEvent*) override { layoutPanes(); }

  private:
    void layoutPanes() {
        const int statusHeight = status_->sizeHint().height();
        const int paneHeight = height() - statusHeight;
        splitX_ = qMin(splitX_, width() - 60);
        list_->setGeometry(0, 0, splitX_, paneHeight);
        bar_->setGeometry(splitX_, 0, 5, paneHeight);
        right_->setGeometry(splitX_ + 5, 0, width() - splitX_ - 5, paneHeight);
        log_->setGeometry(8, 104, right_->width() - 16, right_->height() - 112);
        status_->setGeometry(0, paneHeight, width(), statusHeight);
    }

    QListWidget* list_;
    kxSplitBar* bar_;
    QWidget* right_;
    KXText* text_;
    KXText* number_;
    QPlainTextEdit* log_;
    KXStatusBar* status_;
    int splitX_ = 200;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Naming the libraries keeps them linked, so their classes are registered.
    TalmiroText::DllRegisterServer();
    TalmiroStatusBar::DllRegisterServer();
    TalmiroSplitBar::DllRegisterServer();
    DemoWindow w;
    w.show();
    return app.exec();
}
