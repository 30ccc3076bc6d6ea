#pragma once

#include <QFont>
#include <QString>

// Measures the printed width of a text, in twips (1440 to the inch), as the main window's
// measuring picture box did for the display lines of its swimmer lists. Model code holds this
// interface so it never needs a widget: the program measures with the dialog font, tests
// with a fixed width per character.
class TextMeasure
{
public:
    virtual ~TextMeasure() = default;
    virtual int widthTwips(const QString &text) const = 0;
};

// Every character is the same width: predictable widths for tests.
class FixedWidthTextMeasure : public TextMeasure
{
public:
    explicit FixedWidthTextMeasure(int twipsPerCharacter = 100)
        : m_perCharacter(twipsPerCharacter)
    { }
    int widthTwips(const QString &text) const override
    {
        return static_cast<int>(text.size()) * m_perCharacter;
    }

private:
    int m_perCharacter;
};

// Measures in a real font through Qt's font metrics (needs a QGuiApplication). The list
// layouts were drawn for an 8-point dialog font; widths in another font are scaled by the
// ratio of average character widths, so a threshold given in twips of that font (the
// two-tab rule of the swimmer lists) keeps its meaning in whatever font the desktop uses.
class FontTextMeasure : public TextMeasure
{
public:
    // The application's default font.
    FontTextMeasure();
    explicit FontTextMeasure(const QFont &font);
    int widthTwips(const QString &text) const override;

private:
    QFont m_font;
    double m_scale = 15.0; // twips per pixel of this font, scaled to the reference font
};
