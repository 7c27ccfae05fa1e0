/*
 * Ties the window names of the group statistics to factories that build the windows on demand. Two
 * helpers turn a chart or count configuration into a factory, so windows of one class differ by
 * the configuration they get; the by-person list has a plain factory because it brings its own
 * Config.
 */
#include "reports/RegisterWindows.h"

#include "reports/CountReportWindow.h"
#include "reports/DiseaseChartWindow.h"
#include "reports/Frm_BGJbhbtjMan.h"
#include "shell/WindowManager.h"

namespace reports {

void RegisterWindows(shell::WindowManager& wm) {
    using shell::FrameTraits;
    // Group statistics: charts and tables.
    auto chart = [](const DiseaseChartConfig& c) {
        // Captures the configuration by reference, and the chart window keeps a reference as well,
        // so c must outlive both. The configuration functions return function-local statics, which
        // do; a temporary would dangle.
        return [&c](shell::FrameHost* host, const FrameTraits& traits) -> shell::BusinessWindow* {
            return new DiseaseChartWindow(c, host, traits);
        };
    };
    auto count = [](const CountReportConfig& c) {
        return [&c](shell::FrameHost* host, const FrameTraits& traits) -> shell::BusinessWindow* {
            return new CountReportWindow(c, host, traits);
        };
    };
    wm.Register(QStringLiteral("Frm_BGJbgcpk"), chart(CompositionChartConfig()),
                {.bandGroup = true, .captionPrefix = true, .menuItem = QStringLiteral("med_BGJbgcpk")});
    wm.Register(QStringLiteral("Frm_BGJbhbtj"), chart(PrevalenceChartConfig()),
                {.bandGroup = true, .captionPrefix = true, .menuItem = QStringLiteral("med_BGJbhbtj")});
    wm.Register(QStringLiteral("Frm_BGJbhbtjBb"), count(DiseaseCountConfig()),
                {.bandGroup = true, .captionPrefix = true, .menuItem = QStringLiteral("med_BGJbhbtjBb")});
    // The traits differ from those of the other windows: no captionPrefix, but keepBandAtUnload
    // and restoredSize.
    wm.Register(QStringLiteral("Frm_BGJbhbtjMan"),
                [](shell::FrameHost* host, const shell::FrameTraits& traits) {
                    return new Frm_BGJbhbtjMan(host, traits);
                },
                {.bandGroup = true,
                 .keepBandAtUnload = true,
                 .restoredSize = true,
                 .menuItem = QStringLiteral("med_BGJbhbtjMan")});
    wm.Register(QStringLiteral("Frm_BGCheckBb"), count(ItemCountConfig()),
                {.bandGroup = true, .captionPrefix = true, .menuItem = QStringLiteral("Med_BGCheckBb")});
}

} // namespace reports
