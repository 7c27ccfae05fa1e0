#pragma once

// A box chosen from its list only, typed into through the input method at a real X server (XKeys.h).
#include "support/XKeys.h"

#include "controls/combogrid/KXComboBoxGridA.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace xkeys {

// Pinyin turned on in `typing` (a box that takes text), then in the choose-only `box` "nan" composed and
// its first candidate picked by Space, "hun" composed and its second picked by 2: the box's text stays as
// it was, nothing reaches it committed and nothing is left composing. For ASSERT_NO_FATAL_FAILURE.
inline void ExpectNothingTakenThroughPinyin(Screen& s, QWidget* typing, controls::KXComboBoxGridA* box) {
    ASSERT_TRUE(s.Gui([&] { return box->OnleChoose(); }));
    s.Gui([&] { typing->setFocus(Qt::TabFocusReason); });
    ASSERT_TRUE(s.WaitFor([&] { return typing->hasFocus(); }));
    ASSERT_TRUE(s.Pinyin());
    const QString before = s.Gui([&] { return box->input()->text(); });
    const QString committed = s.Committed();
    s.Gui([&] { box->input()->setFocus(Qt::TabFocusReason); });
    ASSERT_TRUE(s.WaitFor([&] { return box->input()->hasFocus(); }));
    ASSERT_TRUE(s.Type(QStringLiteral("nan")));
    ASSERT_TRUE(s.Key(Qt::Key_Space));
    ASSERT_TRUE(s.Type(QStringLiteral("hun")));
    ASSERT_TRUE(s.Key(Qt::Key_2));
    EXPECT_EQ(s.Gui([&] { return box->input()->text(); }), before);
    EXPECT_EQ(s.Committed(), committed);
    EXPECT_EQ(s.Composing(), QString());
}

} // namespace xkeys
