#include "platform/textprinter.h"

#include "platform/progresstick.h"

#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace zerv {

TextPrinter::TextPrinter(const QString &title, const QString &text)
    : m_title(title)
{
    addSection({}, text);
}

void TextPrinter::addSection(const QString &heading, const QString &text)
{
    m_sections.append({heading, text});
}

QTextDocument *TextPrinter::buildDocument() const
{
    auto *doc = new QTextDocument;
    QFont base = doc->defaultFont();
    base.setPointSizeF(10);
    doc->setDefaultFont(base);

    QTextCursor cursor(doc);
    QTextCharFormat titleFormat;
    titleFormat.setFontPointSize(16);
    titleFormat.setFontWeight(QFont::Bold);
    QTextCharFormat headingFormat;
    headingFormat.setFontPointSize(12);
    headingFormat.setFontWeight(QFont::Bold);
    QTextCharFormat bodyFormat;
    QTextBlockFormat spaced;
    spaced.setBottomMargin(8);
    QTextBlockFormat plain;

    bool first = true;
    auto newBlock = [&](const QTextBlockFormat &format) {
        if (first) {
            cursor.setBlockFormat(format);
            first = false;
        } else {
            cursor.insertBlock(format);
        }
    };

    if (!m_title.isEmpty()) {
        newBlock(spaced);
        cursor.insertText(m_title, titleFormat);
    }
    for (int i = 0; i < m_sections.size(); ++i) {
        const Section &section = m_sections.at(i);
        // A report of one section is titled by it already.
        if (!section.heading.isEmpty() && section.heading.trimmed() != m_title.trimmed()) {
            newBlock(spaced);
            cursor.insertText(section.heading, headingFormat);
        }
        // Line breaks in the text are kept as paragraphs of their own; blank lines at its end are
        // dropped, so that they never start a page of their own.
        QStringList lines = QString(section.text).replace("\r\n", "\n").split('\n');
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        for (const QString &line : std::as_const(lines)) {
            ProgressTick::tick();
            newBlock(plain);
            cursor.insertText(line, bodyFormat);
        }
        if (i + 1 < m_sections.size())
            newBlock(spaced);
    }
    return doc;
}

bool TextPrinter::print(QPrinter &printer) const
{
    if (!printer.isValid())
        return false;
    std::unique_ptr<QTextDocument> doc(buildDocument());
    printer.setDocName(m_title);
    doc->print(&printer);
    return printer.printerState() != QPrinter::Error && printer.printerState() != QPrinter::Aborted;
}

bool TextPrinter::printToPdf(const QString &path) const
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    if (!print(printer))
        return false;
    return QFileInfo(path).size() > 0;
}

bool TextPrinter::printWithDialog(QWidget *parent) const
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QObject::tr("Print"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return print(printer);
}

} // namespace zerv
