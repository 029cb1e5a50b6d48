#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>

#include <utility>

class QPrinter;
class QTextDocument;
class QWidget;

namespace zerv {

// The font with each letter drawn as its own glyph, never a ligature ("fl" stays two letters), so
// that the text of a printed PDF searches and copies as it reads; letters that join (Arabic) join.
QFont plainLettersFont(QFont font);

// Prints a title and a text, and further titled sections, as one plain report: the title at the
// head of the first page, the page number at the foot of every page. Each line of a text is a
// paragraph; its leading blanks indent it, wrapped lines included. The report is laid out page by
// page, so its length has no bound but the printer's.
//
// Where a page ends: a heading, and a line of a text marked as one that heads what follows (a
// record's title, a label over its value or list), stays on one page with the first line after it,
// over any blank lines between; no page starts with the last line of a paragraph alone, nor with
// the last line alone of a run of lines (up to a blank line or a heading); no page after the first
// starts with a blank line. A text that marks none of its lines is read by its shape instead: a
// line over lines indented further, or ending in ":" over a line that does not, heads them. Lines
// held together over more than a page break where the page is full.
class TextPrinter
{
public:
    // The mark a heading line of a text starts with (before or after its indent); never printed.
    static constexpr QChar HeadingMark{u'\x1f'};
    // The line marked as one that heads what follows it.
    static QString headingLine(const QString &line) { return HeadingMark + line; }

    TextPrinter() = default;
    TextPrinter(const QString &title, const QString &text);

    void setTitle(const QString &title) { m_title = title; }
    QString title() const { return m_title; }
    // Adds a section; an empty heading prints the text alone.
    void addSection(const QString &heading, const QString &text);
    int sectionCount() const { return int(m_sections.size()); }

    // The report as one document (indents as block margins); the caller owns it.
    QTextDocument *buildDocument() const;

    // Prints to a printer the caller has set up. False when the printer cannot be used or the
    // print failed; why then says what went wrong, in words for the user. A PDF file appears only
    // whole: a failed print leaves the file that stood there before as it was.
    bool print(QPrinter &printer, QString *why = nullptr) const;
    // Writes the report as a PDF file (an existing file is replaced). False on failure.
    bool printToPdf(const QString &path, QString *why = nullptr) const;
    // Lets the user choose a printer (or a file) and prints there; a failed print is reported to
    // the user. False when cancelled or failed.
    bool printWithDialog(QWidget *parent) const;

    // Tells the user that a report was not printed, and why.
    static void tellNotPrinted(const QString &why);

    // The report's pages as last printed (0 before).
    int pageCount() const { return m_pages; }

    // A line as printed: its page (from 0), its text and font, and where its baseline starts, in
    // pixels of a 96 dpi page from the top left of the printer's page area. Page numbers included.
    struct PrintedLine
    {
        int page = 0;
        QString text;
        QFont font;
        QPointF baseline;
    };
    // Whether a print keeps its lines for printedLines (off by default: a long report keeps none).
    void setKeepPrintedLines(bool keep) { m_keepLines = keep; }
    const QList<PrintedLine> &printedLines() const { return m_printed; }

private:
    bool printPages(QPrinter &printer, const QString &file, QString *why) const;

    QString m_title;
    QList<std::pair<QString, QString>> m_sections; // heading, text
    mutable int m_pages = 0;
    bool m_keepLines = false;
    mutable QList<PrintedLine> m_printed;
};

} // namespace zerv
