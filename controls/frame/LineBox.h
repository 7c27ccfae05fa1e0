#pragma once

#include <QLineEdit>
#include <QString>

namespace controls {

// The inner one-line box of the text box and the combo box: the old boxes' border style (0 none, 1 single)
// and appearance (0 flat, 1 three-dimensional) on a QLineEdit, drawing the flat single-line border that the
// platform's frame does not offer.
class LineBox : public QLineEdit {
public:
    explicit LineBox(QWidget* parent) : QLineEdit(parent) {}

    // Each refuses a value beyond a byte (overflow) or above 1 (invalid value) with controls::Error naming
    // `source`, before anything changes.
    void setBorder(int value, const QString& source);
    void setAppearance(int value, const QString& source);
    void setLook(int border, int appearance);
    int appearance() const { return appearance_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int border_ = 1;
    int appearance_ = 1;
};

} // namespace controls
