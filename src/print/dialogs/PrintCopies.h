#pragma once

#include "foundation/SetupData.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// "Number of copies to print": asked before an event's results are printed. Remembers the
// copies, "By age group" and "Include split times" in the meet settings (section "Meet") and
// tells the caller whether to print at all.
//
// The copies are kept from 0 to 99 (a number typed or stored beyond is taken as the nearest of
// the two).
//
// The caller shows it modally and then reads the answers. "Print " hides it with the answers
// kept and stored; "No printing", Escape or the frame's close button store nothing and set
// the answers back to the stored settings, as a dialog loaded afresh would give them.
class PrintCopies : public QDialog
{
    Q_OBJECT
public:
    explicit PrintCopies(QWidget *parent = nullptr);

    // True unless the dialog was closed with "Print ".
    bool isCancelled() const { return m_cancelled; }
    int copies() const { return m_copies; }
    // Whether "By age group" is ticked now.
    bool byAgeGroup() const;
    // Whether "Include split times" was ticked when "Print " was pressed.
    bool dosplits() const { return m_splits; }

public slots:
    void upArrow();
    void downArrow();
    void reject() override;

private:
    void load();
    void printIt();

    SetupData m_settings;
    bool m_cancelled = true;
    int m_copies = 1;
    bool m_splits = false;
    QLineEdit *m_txCopies = nullptr;
    QCheckBox *m_ckSplits = nullptr;
    QCheckBox *m_ckByAgegrp = nullptr;
};
