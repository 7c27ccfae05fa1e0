#include "platform/report/Fonts.h"

#include <QFontMetricsF>
#include <QStringList>
#include <cmath>

namespace report {

void InstallFontSubstitutions() {
    static const bool done = [] {
        // AR PL UMing (a Ming face, as 宋体 is) and WenQuanYi Zen Hei (a Hei face) come before Noto CJK: Noto
        // draws an ideograph and its Kangxi radical with one glyph, so a PDF gives 八 back as ⼋.
        const QStringList serif = {QStringLiteral("Nimbus Roman"),      QStringLiteral("DejaVu Serif"),
                                   QStringLiteral("AR PL UMing CN"),    QStringLiteral("WenQuanYi Zen Hei"),
                                   QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")};
        const QStringList sans = {QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Zen Hei"),
                                  QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Sans CJK SC"),
                                  QStringLiteral("Noto Serif CJK SC")};
        for (const char* name : {"宋体", "新宋体", "仿宋", "仿宋_GB2312", "楷体", "楷体_GB2312", "SimSun",
                                 "NSimSun", "FangSong", "FangSong_GB2312", "KaiTi", "KaiTi_GB2312", "STSong",
                                 "华文宋体", "华文仿宋", "华文楷体", "Times New Roman"})
            QFont::insertSubstitutions(QString::fromUtf8(name), serif);
        for (const char* name :
             {"黑体", "微软雅黑", "幼圆", "隶书", "华文细黑", "华文黑体", "SimHei", "Microsoft YaHei",
              "YouYuan", "LiSu", "STXihei", "STHeiti", "Arial", "Tahoma", "MS Sans Serif"})
            QFont::insertSubstitutions(QString::fromUtf8(name), sans);
        return true;
    }();
    Q_UNUSED(done);
}

QFont MakeFont(const QString& name, double pointSize, bool bold, bool italic, bool underline) {
    InstallFontSubstitutions();
    QFont f(name.isEmpty() ? QStringLiteral("宋体") : name);
    f.setPixelSize(qMax(1, int(std::lround((pointSize > 0 ? pointSize : 9) * 20))));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // Outlines without hinting: the same widths at 1440 dpi and on a 600 dpi printer.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

double TextHeight(const QString& name, double pointSize, bool bold) {
    return std::ceil(QFontMetricsF(MakeFont(name, pointSize, bold)).height());
}

} // namespace report
