/*
 * Builds a fixed dialog with an icon, the program's name and version, a caption line and a Close
 * button that accepts the dialog.
 */
#include "mainwindow/dialogs/About.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

About::About(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("About QVR Poolwick 6.6"));
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    // The icon comes from the current style's standard information icon, drawn at 32 by 32.
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto *label1 = new QLabel(QStringLiteral("QVR Poolwick 6.6.23 "), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setStyleSheet(QStringLiteral("color: darkred; font-weight: bold"));
    auto *label2 = new QLabel(QStringLiteral("Swim meet manager"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setAlignment(Qt::AlignCenter);
    label2->setStyleSheet(QStringLiteral("color: blue; font-weight: bold"));
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Close"));
    // As the default button, Close is pressed by Enter.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &About::accept);

    auto *top = new QHBoxLayout;
    top->addWidget(picture);
    // Stretch factor 1 lets the version label take the row's spare width beside the icon.
    top->addWidget(label1, 1);
    auto *buttons = new QHBoxLayout;
    // The stretch pushes Close to the right edge.
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(label2);
    layout->addLayout(buttons);
}
