// 疾病库维护 worked through the input method at a real X server: the panel's department, chosen from its
// list only, takes nothing it commits.
#include "diseases_support.h"
#include "support/ChooseOnlyXKeys.h"
#include "support/XKeys.h"

namespace {

class DiseaseXKeysTest : public diseasetest::DiseaseWindowTest {};

// 所属科室 of the first disease (内科), pinyin on in the quick code box: a word picked there leaves it 内科.
TEST_P(DiseaseXKeysTest, TheChooseOnlyDepartmentTakesNothingThroughTheInputMethod) {
    main().resize(1024, 700);
    dictionaries::Frm_ZdCheckBz* w = open();
    ASSERT_NE(w, nullptr);
    controls::KXComboBoxGridA* office = combo(w, "TxtItem_office");
    ASSERT_NE(office, nullptr);
    w->GridData()->SetRow(3);
    ASSERT_EQ(office->input()->text(), QStringLiteral("内科"));
    xkeys::AtScreen([&](xkeys::Screen& s) {
        ASSERT_TRUE(s.Activate(&main()));
        ASSERT_NO_FATAL_FAILURE(xkeys::ExpectNothingTakenThroughPinyin(s, w->TxtItemId()->input(), office));
    });
    EXPECT_EQ(office->input()->text(), QStringLiteral("内科"));
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

CHECK_ON_ENGINES(DiseaseXKeysTest);

} // namespace
