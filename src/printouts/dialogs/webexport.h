#pragma once

#include "printouts/WebExport.h"

#include <QColor>
#include <QDialog>

#include <functional>
#include <optional>

class Database;
class Prompter;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// "Export to Webpage": writes the meet's web site (WebExport) into the web page directory's
// subfolder: "Make psych sheet" the entry pages, "Make result sheets" the result pages, each
// with its indexes and frameset; a finished run closes the dialog, a run stopped on a failure
// (shown through the prompter) leaves it open.
class webexport : public QDialog
{
    Q_OBJECT
public:
    using ColourChooser = std::function<std::optional<QColor>(const QColor &current)>;

    // The database and the prompter must outlive the dialog.
    webexport(Database &db, Prompter &prompter, QWidget *parent = nullptr);
    ~webexport() override;

    // The colour dialog; QColorDialog unless replaced (tests).
    void setColourChooser(ColourChooser chooser) { m_chooseColour = std::move(chooser); }

    static QString HexCol(qint64 colour) { return WebExport::HexCol(colour); }

    void browse();
    void pickLogo();
    void chooseBackground();
    void chooseHeadline();
    void makePsych();
    void makeResults();

private:
    WebExport::Options options() const;
    void showColours();
    void showLogo();
    void run(bool entries);

    Database &m_db;
    Prompter &m_prompter;
    WebExport m_export;
    ColourChooser m_chooseColour;
    qint64 m_back = 16777215;
    qint64 m_fore = 0;
    QString m_logoPath;

    QLineEdit *m_txmeetdir;
    QLineEdit *m_txwebdir;
    QLabel *m_creating;
    QLabel *m_logoImage;
    QLabel *m_pColor;
    QLabel *m_hColor;
    QRadioButton *m_eventOrder;
    QRadioButton *m_rulebookOrder;
    QCheckBox *m_useLSC;
    QCheckBox *m_longnames;
    QCheckBox *m_includeSplits;
    QCheckBox *m_byAgeGroup;
};
