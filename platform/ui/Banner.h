#pragma once

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace ui {

// The white strip across the top of the settings dialogs: a bold title and a line of explanation.
inline QWidget* Banner(const QString& title, const QString& text, QWidget* parent) {
    auto* banner = new QWidget(parent);
    banner->setObjectName(QStringLiteral("picBanner"));
    banner->setAutoFillBackground(true);
    QPalette pal = banner->palette();
    pal.setColor(QPalette::Window, Qt::white);
    banner->setPalette(pal);
    auto* layout = new QVBoxLayout(banner);
    auto* caption = new QLabel(title, banner);
    caption->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    auto* line = new QLabel(text, banner);
    line->setObjectName(QStringLiteral("lblSubtitle"));
    line->setWordWrap(true);
    layout->addWidget(caption);
    layout->addWidget(line);
    return banner;
}

} // namespace ui
