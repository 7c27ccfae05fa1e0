#pragma once

#include "controls/frame/Control.h"

#include <QString>
#include <QVariant>

class QLabel;
class QLineEdit;

namespace controls {

// The status line of the main window: five text panels and a two-colour progress box, laid out in twips
// from both edges whenever the control's size changes. No events, no saved properties: every instance
// starts from the design ("朔川众合" in the first panel, the progress box hidden).
// Inner widgets carry their design names: the QLineEdits "TxtCorporation_NAME", "TxtRecordCount_NAME",
// "TxtPrformKS_NAME", "TxtSysManName", "TxtDatetime", the box "progressBar" with the QLabels
// "LabProgressA" (fill), "LabProgressB" (dark text) and "LabProgressC" (white text).
class KXStatusBar : public Control {
    Q_OBJECT
    Q_PROPERTY(QString Corporation READ Corporation WRITE setCorporation)
    Q_PROPERTY(QString RecordCount READ RecordCount WRITE setRecordCount)
    Q_PROPERTY(QString PrformKS READ PrformKS WRITE setPrformKS)
    Q_PROPERTY(QString SysManName READ SysManName WRITE setSysManName)
    Q_PROPERTY(QString Datetime READ Datetime WRITE setDatetime)
    Q_PROPERTY(uchar progressNum READ progressNum WRITE setProgressNum)
    Q_PROPERTY(bool progressVisible READ progressVisible WRITE setProgressVisible)

public:
    static constexpr const char* kClassName = "KXStatusBar";
    // Design size in twips.
    static constexpr int kDesignWidth = 10485;
    static constexpr int kDesignHeight = 375;

    explicit KXStatusBar(QWidget* parent = nullptr);

    // The panels' texts as they stand (a user may have typed into them).
    QString Corporation() const;
    void setCorporation(const QString& value);
    QString RecordCount() const;
    void setRecordCount(const QString& value);
    QString PrformKS() const;
    void setPrformKS(const QString& value);
    QString SysManName() const;
    void setSysManName(const QString& value);
    QString Datetime() const;
    void setDatetime(const QString& value);

    uchar progressNum() const { return progress_; }
    void setProgressNum(int value); // above 100 counts as 100; 0 hides the box
    bool progressVisible() const;
    void setProgressVisible(bool value);

    // Redraws the panels, the box, the fill and the dark text; returns an empty value.
    Q_INVOKABLE QVariant Refresh();

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutPanels();
    void layoutProgressBox();
    void placeLabel(QLabel* label, double left, double top, double width, double height);

    QLineEdit* TxtCorporation_NAME;
    QLineEdit* TxtRecordCount_NAME;
    QWidget* progressBar;
    QLineEdit* TxtPrformKS_NAME;
    QLineEdit* TxtSysManName;
    QLineEdit* TxtDatetime;
    QLabel* LabProgressA;
    QLabel* LabProgressB;
    QLabel* LabProgressC;

    uchar progress_ = 0;
    // The progress box and its labels in twips, as the layout computed them.
    double boxWidth_ = 1635, boxHeight_ = 315;
    double aWidth_ = 15;
    double bLeft_ = 420, bTop_ = 0;
    double cWidth_ = 555;
};

} // namespace controls
