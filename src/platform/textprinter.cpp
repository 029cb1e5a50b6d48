#include "platform/textprinter.h"

#include "platform/progresstick.h"
#include "platform/printdialog.h"
#include "platform/prompt.h"
#include "platform/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>
#include <vector>

namespace zerv {

namespace {

enum class Kind { Title, Heading, Body, Gap };

struct Paragraph
{
    QString text;
    Kind kind = Kind::Body;
    int indent = 0; // leading blanks
    bool keepWithNext = false;
};

// The report's paragraphs in print order.
QList<Paragraph> paragraphsOf(const QString &title, const QList<std::pair<QString, QString>> &sections)
{
    QList<Paragraph> out;
    if (!title.isEmpty())
        out.append({title, Kind::Title});
    for (int i = 0; i < sections.size(); ++i) {
        const auto &[heading, text] = sections.at(i);
        // A report of one section is titled by it already.
        if (!heading.isEmpty() && heading.trimmed() != title.trimmed())
            out.append({heading, Kind::Heading, 0, true});
        // Line breaks in the text are kept as paragraphs of their own; blank lines at its end are
        // dropped, so that they never start a page of their own.
        QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        for (const QString &line : std::as_const(lines)) {
            int blanks = 0;
            while (blanks < line.size() && line.at(blanks) == QLatin1Char(' '))
                ++blanks;
            out.append({line.mid(blanks), Kind::Body, blanks});
        }
        if (i + 1 < sections.size())
            out.append({{}, Kind::Gap});
    }
    // A line that introduces the lines under it stays with the first of them: a record's title over
    // its indented lines, a label over its list (a run of labels without values introduces nothing).
    const auto label = [](const Paragraph &p) { return p.text.endsWith(QLatin1Char(':')); };
    for (qsizetype k = 0; k + 1 < out.size(); ++k) {
        Paragraph &p = out[k];
        const Paragraph &next = out.at(k + 1);
        if (p.kind == Kind::Body && !p.text.isEmpty() && next.kind == Kind::Body && !next.text.isEmpty())
            p.keepWithNext = next.indent > p.indent || (label(p) && !label(next));
    }
    return out;
}

struct Fonts
{
    QFont body;
    QFont heading;
    QFont title;

    Fonts()
    {
        body = QGuiApplication::font();
        body.setPointSizeF(10);
        heading = body;
        heading.setPointSizeF(12);
        heading.setWeight(QFont::Bold);
        title = body;
        title.setPointSizeF(16);
        title.setWeight(QFont::Bold);
    }
    const QFont &of(Kind kind) const { return kind == Kind::Title ? title : kind == Kind::Heading ? heading : body; }
};

// The resolution text is laid out at.
constexpr double kLayoutDpi = 96;
// The space under a title, a heading and between sections, in pixels of that resolution.
constexpr double kSpaceAfter = 8;
// The page margin on every side, in inches (2 cm).
constexpr double kMargin = 2 / 2.54;

bool writesPdfFile(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

// file: the PDF file the user chose (the printer writes it under a private name meanwhile).
QString cannotWrite(const QPrinter &printer, const QString &file)
{
    if (writesPdfFile(printer))
        return QStringLiteral("the file \"%1\" could not be written.").arg(QDir::toNativeSeparators(file));
    return QStringLiteral("the printer %1 could not be used.").arg(printer.printerName());
}

} // namespace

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
    const Fonts fonts;
    auto *doc = new QTextDocument;
    doc->setDefaultFont(fonts.body);
    const double blank = QFontMetricsF(fonts.body).horizontalAdvance(QLatin1Char(' '));
    QTextCursor cursor(doc);
    bool first = true;
    for (const Paragraph &p : paragraphsOf(m_title, m_sections)) {
        QTextBlockFormat block;
        if (p.kind != Kind::Body)
            block.setBottomMargin(kSpaceAfter);
        block.setLeftMargin(p.indent * blank);
        QTextCharFormat chars;
        chars.setFont(fonts.of(p.kind));
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        first = false;
        cursor.insertText(p.text, chars);
    }
    return doc;
}

bool TextPrinter::print(QPrinter &printer, QString *why) const
{
    m_pages = 0;
    // A file cut short never passes for the report, nor takes the place of one that stood there.
    const QString file = printer.outputFileName();
    if (printWhole(printer, [&] { return printPages(printer, file, why); }, why))
        return true;
    m_pages = 0;
    return false;
}

bool TextPrinter::printPages(QPrinter &printer, const QString &file, QString *why) const
{
    const auto fail = [&](const QString &what) {
        if (why)
            *why = what;
        return false;
    };
    if (!printer.isValid())
        return fail(QStringLiteral("the printer %1 cannot be used.").arg(printer.printerName()));
    printer.setDocName(m_title);

    const QList<Paragraph> paras = paragraphsOf(m_title, m_sections);

    QPainter painter;
    if (!painter.begin(&printer))
        return fail(cannotWrite(printer, file));

    // Laid out in pixels of a 96 dpi screen, as text documents are, and drawn scaled up to the
    // printer: text shaped for a 1200 dpi device costs a good deal more and prints the same.
    const Fonts fonts;
    QImage screen(1, 1, QImage::Format_Mono);
    screen.setDotsPerMeterX(qRound(kLayoutDpi / 0.0254));
    screen.setDotsPerMeterY(qRound(kLayoutDpi / 0.0254));
    const double scaleX = printer.logicalDpiX() / kLayoutDpi;
    const double scaleY = printer.logicalDpiY() / kLayoutDpi;
    painter.scale(scaleX, scaleY);
    const QRectF page(0, 0, printer.width() / scaleX, printer.height() / scaleY);
    const double margin = kMargin * kLayoutDpi;
    const QRectF area = page.adjusted(margin, margin, -margin, -margin);
    const double spaceAfter = kSpaceAfter;
    const double blank = QFontMetricsF(fonts.body, &screen).horizontalAdvance(QLatin1Char(' '));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    // Paragraphs are laid out as the pages reach them, and let go once drawn: a report of
    // thousands of pages holds a page's worth at a time.
    std::vector<std::unique_ptr<QTextLayout>> layouts(paras.size());
    std::vector<double> heights(paras.size(), 0);
    const auto layout = [&](qsizetype k) -> QTextLayout & {
        std::unique_ptr<QTextLayout> &slot = layouts[k];
        if (!slot) {
            const Paragraph &p = paras.at(k);
            slot = std::make_unique<QTextLayout>(p.text, fonts.of(p.kind), &screen);
            slot->setTextOption(option);
            const double width = std::max(area.width() - p.indent * blank, area.width() / 4);
            double h = 0;
            slot->beginLayout();
            for (QTextLine line = slot->createLine(); line.isValid(); line = slot->createLine()) {
                line.setLeadingIncluded(true);
                line.setLineWidth(width);
                line.setPosition(QPointF(0, h));
                h += line.height();
            }
            slot->endLayout();
            heights[k] = h;
        }
        return *slot;
    };
    const auto after = [&](qsizetype k) { return paras.at(k).kind == Kind::Body ? 0.0 : spaceAfter; };
    // The room a paragraph kept with the next needs: itself and what it is kept with, up to the
    // first line of the first paragraph not kept (never more than a page).
    const auto keptRoom = [&](qsizetype k) {
        layout(k);
        double need = heights[k];
        for (qsizetype j = k; paras.at(j).keepWithNext && j + 1 < paras.size() && need <= area.height(); ++j) {
            need += after(j);
            QTextLayout &next = layout(j + 1);
            need += paras.at(j + 1).keepWithNext || next.lineCount() == 0 ? heights[j + 1] : next.lineAt(0).height();
        }
        return need;
    };

    int pageNumber = 1;
    double y = area.top();
    bool pageEmpty = true;
    const auto footer = [&] {
        QTextLayout number(QString::number(pageNumber), fonts.body, &screen);
        number.beginLayout();
        QTextLine line = number.createLine();
        number.endLayout();
        line.draw(&painter, QPointF(area.right() - line.naturalTextWidth(), area.bottom() + 5 * kLayoutDpi / 72));
    };
    const auto nextPage = [&] {
        footer();
        if (!printer.newPage())
            return false;
        ++pageNumber;
        y = area.top();
        pageEmpty = true;
        return true;
    };

    for (qsizetype k = 0; k < paras.size(); ++k) {
        ProgressTick::tick();
        const Paragraph &p = paras.at(k);
        // No page after the first starts with a blank line.
        if (pageEmpty && pageNumber > 1 && p.text.isEmpty()) {
            layouts[k].reset();
            continue;
        }
        if (!pageEmpty && p.keepWithNext) {
            const double need = keptRoom(k);
            if (y + need > area.bottom() && need <= area.height() && !nextPage())
                return fail(cannotWrite(printer, file));
        }
        QTextLayout &laid = layout(k);
        for (int i = 0; i < laid.lineCount(); ++i) {
            const QTextLine line = laid.lineAt(i);
            if (!pageEmpty && y + line.height() > area.bottom() && !nextPage())
                return fail(cannotWrite(printer, file));
            line.draw(&painter, QPointF(area.left() + p.indent * blank, y - line.y()));
            y += line.height();
            pageEmpty = false;
        }
        y += after(k);
        layouts[k].reset();
    }
    footer();
    if (!painter.end())
        return fail(cannotWrite(printer, file));
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        return fail(cannotWrite(printer, file));
    if (writesPdfFile(printer) && QFileInfo(printer.outputFileName()).size() <= 0)
        return fail(cannotWrite(printer, file));
    m_pages = pageNumber;
    return true;
}

bool TextPrinter::printToPdf(const QString &path, QString *why) const
{
    if (path.isEmpty() || QFileInfo(path).isDir()) {
        if (why)
            *why = QStringLiteral("\"%1\" is no file to write to.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    return print(printer, why);
}

bool TextPrinter::printWithDialog(QWidget *parent) const
{
    QPrinter printer(QPrinter::HighResolution);
    if (!execPrintDialog(printer, parent))
        return false;
    QString why;
    if (print(printer, &why))
        return true;
    tellNotPrinted(why);
    return false;
}

void TextPrinter::tellNotPrinted(const QString &why)
{
    Prompt::current().tell(QStringLiteral("The Travonel"), QStringLiteral("The report was not printed: ") + why,
                           Prompt::Icon::Warning);
}

} // namespace zerv
