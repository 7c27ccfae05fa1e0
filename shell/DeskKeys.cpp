#include "shell/DeskKeys.h"

#include "platform/ui/CancelledComposition.h"
#include "platform/ui/Compositions.h"
#include "platform/ui/DateBoxKeys.h"
#include "shell/BusinessWindow.h"
#include "shell/Mdi_Main.h"

namespace shell {

void InstallDeskKeys() {
    // The filter installed last is asked first: the rules go in from the last to the first.
    ui::InstallCancelledCompositionRule();
    ui::InstallDateBoxKeys();
    InstallEnterClicksButtons();
    Mdi_Main::InstallAccessLetters();
    ui::InstallCompositionRule();
}

} // namespace shell
