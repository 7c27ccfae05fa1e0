// 体检登记 worked through the input method at a real X server: the boxes chosen from their lists only take
// nothing it commits.
#include "registration/medstocksell_support.h"
#include "support/ChooseOnlyXKeys.h"
#include "support/XKeys.h"

namespace {

using namespace medstocksell;

class MedStockSellXKeysTest : public SignedInTest {};

// 性别 and 婚姻, pinyin on in 姓名: a word picked in either box leaves its text as it was.
TEST_P(MedStockSellXKeysTest, TheChooseOnlySexAndMaritalStatusTakeNothingThroughTheInputMethod) {
    main().resize(1024, 700);
    Frm_MedStockSell* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    xkeys::AtScreen([&](xkeys::Screen& s) {
        ASSERT_TRUE(s.Activate(&main()));
        for (const char* box : {"Txt_CheckSex", "Cmb_check_maritalA"}) {
            SCOPED_TRACE(box);
            ASSERT_NO_FATAL_FAILURE(xkeys::ExpectNothingTakenThroughPinyin(
                s, w->Text(QStringLiteral("Txt_Buyer"))->input(), w->Combo(QLatin1String(box))));
        }
    });
    EXPECT_TRUE(messages_.empty());
}

CHECK_ON_ENGINES(MedStockSellXKeysTest);

} // namespace
