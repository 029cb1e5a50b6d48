#pragma once

#include <QList>
#include <QString>

class QPrinter;
class QTextDocument;
class QWidget;

namespace zerv {

// Prints a title and a text, and further titled sections, as one plain report: the title at the
// head of the first page, the page number at the foot of every page.
class TextPrinter
{
public:
    TextPrinter() = default;
    TextPrinter(const QString &title, const QString &text);

    void setTitle(const QString &title) { m_title = title; }
    QString title() const { return m_title; }
    // Adds a section; an empty heading prints the text alone.
    void addSection(const QString &heading, const QString &text);
    int sectionCount() const { return int(m_sections.size()); }

    // The laid-out report; the caller owns it.
    QTextDocument *buildDocument() const;

    // Prints to a printer the caller has set up. False when the printer cannot be used.
    bool print(QPrinter &printer) const;
    // Writes the report as a PDF file (an existing file is replaced). False on failure.
    bool printToPdf(const QString &path) const;
    // Lets the user choose a printer (or a file) and prints there. False when cancelled or failed.
    bool printWithDialog(QWidget *parent) const;

private:
    struct Section
    {
        QString heading;
        QString text;
    };
    QString m_title;
    QList<Section> m_sections;
};

} // namespace zerv
