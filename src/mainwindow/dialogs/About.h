#pragma once

#include <QDialog>

// "About QVR Poolwick 6.6": the program's name and version, and the maker's notice.
class About : public QDialog
{
    Q_OBJECT
public:
    explicit About(QWidget *parent = nullptr);
};
