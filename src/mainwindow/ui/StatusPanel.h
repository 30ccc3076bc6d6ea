#pragma once

#include <QLabel>

// A panel of the main window's status bar: one line of plain text that is never cut at the
// panel's edge. A text wider than the panel is shown with its middle left out ("…"), so its
// start (what happened) and its end (a file's name) both stay in view, and the whole text is
// the panel's tooltip. What is left out is whole clauses (between ", ") where that is enough,
// else whole words; only a word wider than the panel is cut inside. text() is always the
// whole text.
class StatusPanel : public QLabel
{
public:
    explicit StatusPanel(QWidget *parent = nullptr);

    // Shows the text (line breaks read as blanks) and repaints at once, so a text set in the
    // middle of a long step is seen before the step goes on.
    void setPanelText(const QString &text);
    // The text as the panel shows it at its present width.
    QString shownText() const;

    // As narrow as the bar needs: the text gives way, not the window.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int textWidth() const;
    void updateToolTip();
};
