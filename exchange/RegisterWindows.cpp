#include "exchange/RegisterWindows.h"

#include "shell/WindowManager.h"

namespace exchange {

// None of these windows is built yet: each opens as a placeholder that already follows its frame.
void RegisterWindows(shell::WindowManager& wm) {
    using shell::FrameTraits;
    using shell::RegisterPlaceholder;
    // Worker download and examination upload.
    RegisterPlaceholder(
        wm, QStringLiteral("Frm_Inernet_Load_UerInfo"), QStringLiteral("人员信息下载"),
        {.bandGroup = true, .restoredSize = true, .menuItem = QStringLiteral("Mem_Inernet_Load_UerInfo")});
    RegisterPlaceholder(wm, QStringLiteral("Frm_Inernet_Upload_CheckInfo"), QStringLiteral("体检信息上传"),
                        {.bandGroup = true,
                         .keepBandAtUnload = true,
                         .restoredSize = true,
                         .menuItem = QStringLiteral("Mem_Inernet_Upload_CheckInfo")});
}

} // namespace exchange
