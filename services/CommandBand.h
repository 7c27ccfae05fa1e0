#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QWidget>
#include <optional>

class QFrame;
class QLabel;
class QPushButton;

namespace services {

// The band of a window that keeps its commands in itself: Picture2 with the title Label2 and the frame
// Fram_cmd holding the command buttons. A band wider than 9000 twips holds the frame against its right edge;
// a narrower one leaves it where it is, or puts it back at its design place.
class CommandBand : public QWidget {
public:
    // Places in twips.
    struct Command {
        const char* name;
        const char* caption;
        const char* tip; // nullptr: none
        QRect place;     // in Fram_cmd
    };
    struct Look {
        std::optional<QColor> back; // none: the parent's
        QFont titleFont;
        std::optional<QColor> titleColour;
        QRect titlePlace;
        QRect framePlace;
        std::optional<QFont> buttonFont;
        // A band of 9000 twips or less puts the frame back at its design place.
        bool homeWhenNarrow = false;
    };
    CommandBand(QWidget* parent, const QString& title, const Look& look, const QList<Command>& commands);

    // The band filling a window's tool strip, which becomes 615 twips high.
    static CommandBand* InStrip(QWidget* strip, const QString& title, const Look& look,
                                const QList<Command>& commands);

    QLabel* Title() const { return title_; }
    QFrame* Frame() const { return frame_; }
    QPushButton* Button(const QString& name) const;
    QList<QPushButton*> Buttons() const;
    // The frame at its place for the band's width.
    void PlaceCommands();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* title_;
    QFrame* frame_;
    int home_;
    bool homeWhenNarrow_;
};

} // namespace services
