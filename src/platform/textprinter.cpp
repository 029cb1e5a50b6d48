#include "platform/textprinter.h"

#include "platform/printdialog.h"
#include "platform/progresstick.h"
#include "platform/prompt.h"
#include "platform/textdirection.h"
#include "platform/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QSet>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <vector>

namespace zerv {

namespace {

enum class Kind { Title, Heading, Body, Gap };

struct Paragraph
{
    // Within the title or the section it comes from: a long report is not held twice over.
    QStringView text;
    Kind kind = Kind::Body;
    int indent = 0; // leading blanks
    // Stays on one page with the first line of the paragraph after it.
    bool keepWithNext = false;
    // A body line that is the last of its run of lines (up to a blank line, a heading or the end).
    bool endsRun = false;
    // A body line that follows another line of the same run.
    bool inRun = false;

    bool blank() const { return kind == Kind::Gap || (kind == Kind::Body && text.isEmpty()); }
};

// The parts the report's paragraphs are made in, a section at a time, so that a long report's are
// never all held at once: the title and the first section, then each further section, each but the
// last followed by the gap to the next.
int paragraphParts(const QList<std::pair<QString, QString>> &sections)
{
    return std::max(1, int(sections.size()));
}

// The paragraphs of one part in print order. before: the paragraph printed just before them (none
// for the first part).
QList<Paragraph> paragraphsOf(const QString &title, const QList<std::pair<QString, QString>> &sections, int part,
                              const Paragraph *before)
{
    QList<Paragraph> out;
    if (part == 0 && !title.isEmpty())
        out.append({title, Kind::Title, 0, true});
    if (part < sections.size()) {
        const int i = part;
        const auto &[heading, text] = sections.at(i);
        // A report of one section is titled by it already.
        if (!heading.isEmpty() && heading.trimmed() != title.trimmed())
            out.append({heading, Kind::Heading, 0, true});
        // Line breaks in the text (\n or \r\n) are kept as paragraphs of their own; blank lines at
        // its end are dropped, so that they never start a page of their own.
        QList<QStringView> lines;
        for (qsizetype start = 0;;) {
            const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
            QStringView line = QStringView(text).mid(start, end < 0 ? -1 : end - start);
            if (end >= 0 && line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            lines.append(line);
            if (end < 0)
                break;
            start = end + 1;
        }
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        // A text that marks its heading lines says what they are; one that marks none (a text the
        // user wrote) is read by its shape: a line over lines indented further, or a label ending
        // in ":" over a line that is none (a run of labels without values introduces nothing).
        const bool told = text.contains(TextPrinter::HeadingMark);
        const qsizetype first = out.size();
        const auto blanksOf = [](QStringView line) {
            int blanks = 0;
            while (blanks < line.size() && line.at(blanks) == QLatin1Char(' '))
                ++blanks;
            return blanks;
        };
        for (const QStringView line : std::as_const(lines)) {
            // The mark may stand before the line's indent or after it: the indent is the blanks
            // on both sides of it.
            const int markAt = blanksOf(line);
            const bool marked = markAt < line.size() && line.at(markAt) == TextPrinter::HeadingMark;
            const QStringView rest = marked ? line.mid(markAt + 1) : line.mid(markAt);
            const int blanks = blanksOf(rest);
            out.append({rest.mid(blanks), Kind::Body, markAt + blanks, marked});
        }
        if (!told) {
            const auto label = [](const Paragraph &p) { return p.text.endsWith(QLatin1Char(':')); };
            for (qsizetype k = first; k + 1 < out.size(); ++k) {
                Paragraph &p = out[k];
                const Paragraph &next = out.at(k + 1);
                if (!p.blank() && !next.blank())
                    p.keepWithNext = next.indent > p.indent || (label(p) && !label(next));
            }
        }
        if (i + 1 < sections.size())
            out.append({{}, Kind::Gap});
    }
    for (qsizetype k = 0; k < out.size(); ++k) {
        Paragraph &p = out[k];
        const Paragraph *prior = k > 0 ? &out.at(k - 1) : before;
        const Paragraph *after = k + 1 < out.size() ? &out.at(k + 1) : nullptr;
        // A heading keeps with the first line it heads, over the blank lines between.
        if (p.blank() && prior && prior->keepWithNext)
            p.keepWithNext = true;
        if (p.kind == Kind::Body && !p.blank()) {
            p.inRun = prior && prior->kind == Kind::Body && !prior->blank();
            p.endsRun = !after || after->kind != Kind::Body || after->blank();
        }
    }
    return out;
}

// Every paragraph of the report in print order.
QList<Paragraph> paragraphsOf(const QString &title, const QList<std::pair<QString, QString>> &sections)
{
    QList<Paragraph> out;
    for (int part = 0; part < paragraphParts(sections); ++part)
        out += paragraphsOf(title, sections, part, out.isEmpty() ? nullptr : &out.last());
    return out;
}

} // namespace

QFont plainLettersFont(QFont font)
{
    // Shaped, a font may draw "fi" or "ffe" as one glyph, which a PDF then holds as a ligature.
    // Unshaped, Arabic would lose its joins and right-to-left letters their order: so the text is
    // shaped, and a letter spacing of 100 % (which moves nothing) is what tells the shaper to
    // leave out the ligatures a script does without; the joins Arabic needs stay.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() & ~QFont::PreferNoShaping));
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
    return font;
}

namespace {

struct Fonts
{
    QFont body;
    QFont heading;
    QFont title;

    Fonts()
    {
        body = plainLettersFont(QGuiApplication::font());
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
        cursor.insertText(p.text.toString(), chars);
    }
    return doc;
}

bool TextPrinter::print(QPrinter &printer, QString *why) const
{
    m_pages = 0;
    // A file cut short never passes for the report, nor takes the place of one that stood there.
    const QString file = printer.outputFileName();
    if (printWhole(
            printer, [&] { return printPages(printer, file, why); }, why))
        return true;
    m_pages = 0;
    return false;
}

namespace {

// A line laid out and waiting for its page.
struct PageLine
{
    std::shared_ptr<QTextLayout> layout; // none for a blank line
    int line = 0;
    double indent = 0;
    double height = 0;
    double spaceAfter = 0;
    // Goes onto the page the line after it goes onto.
    bool glued = false;
};

// Paragraphs laid out, by font, indent and text: a report repeats many of its lines (labels,
// "None", a record's title over each of its sections), and a line laid out once is drawn anywhere
// as it stands, its glyphs kept. Only a line met before is kept, so that the lines that never
// repeat do not push out those that do. What is kept is bounded by the memory it takes (a line's
// glyphs cost about 40 bytes a character besides the layout's own), so that a report of long lines
// holds no more than one of short lines; the lines met are bounded by number. The bound holds the
// titles of a catalogue of 10,000 records from one section to the next: below it the print takes
// markedly longer.
class LaidOutLines
{
public:
    LaidOutLines(const Fonts &fonts, QPaintDevice *screen, double width, double blank)
        : m_fonts(fonts)
        , m_screen(screen)
        , m_width(width)
        , m_blank(blank)
    {
        m_option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    }

    std::shared_ptr<QTextLayout> of(const Paragraph &p)
    {
        const int kind = p.kind == Kind::Title ? 0 : p.kind == Kind::Heading ? 1 : 2;
        auto &kept = m_laidOut[kind];
        if (const auto it = kept.constFind(Key{p.indent, p.text}); it != kept.constEnd())
            return it->layout;
        const QString text = p.text.toString();
        const std::shared_ptr<QTextLayout> laid = layOut(text, p);
        keepIfMetBefore(kind, p.indent, text, laid);
        return laid;
    }

private:
    static constexpr qsizetype kLaidOutBytes = 48 * 1024 * 1024;
    static constexpr qsizetype kLayoutBytes = 900;
    static constexpr qsizetype kGlyphBytes = 40;
    static constexpr qsizetype kSeenKept = 400000;
    // The text viewed in the layout's own copy, which the entry holds.
    using Key = std::pair<int, QStringView>;
    struct Kept
    {
        QString text;
        std::shared_ptr<QTextLayout> layout;
    };

    std::shared_ptr<QTextLayout> layOut(const QString &text, const Paragraph &p) const
    {
        // A name set into a line reads whole, whichever way it runs.
        auto laid = std::make_shared<QTextLayout>(isolatedByDirection(text), m_fonts.of(p.kind), m_screen);
        laid->setTextOption(m_option);
        laid->setCacheEnabled(true);
        const double width = std::max(m_width - p.indent * m_blank, m_width / 4);
        laid->beginLayout();
        for (QTextLine line = laid->createLine(); line.isValid(); line = laid->createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            line.setPosition(QPointF(0, 0));
        }
        laid->endLayout();
        return laid;
    }

    void keepIfMetBefore(int kind, int indent, const QString &text, const std::shared_ptr<QTextLayout> &laid)
    {
        const size_t hash = qHash(Key{indent, text});
        if (!m_seen[kind].contains(hash)) {
            if (m_seen[kind].size() >= kSeenKept)
                m_seen[kind].clear();
            m_seen[kind].insert(hash);
            return;
        }
        const qsizetype bytes = kLayoutBytes + text.size() * kGlyphBytes;
        if (m_laidOutBytes + bytes > kLaidOutBytes) {
            for (auto &k : m_laidOut)
                k.clear();
            m_laidOutBytes = 0;
        }
        m_laidOutBytes += bytes;
        m_laidOut[kind].insert(Key{indent, text}, Kept{text, laid});
    }

    const Fonts &m_fonts;
    QPaintDevice *m_screen;
    const double m_width;
    const double m_blank;
    QTextOption m_option;
    QHash<Key, Kept> m_laidOut[3];
    qsizetype m_laidOutBytes = 0;
    QSet<size_t> m_seen[3]; // the keys' hashes: a clash only keeps a line that did not repeat
};

// The report's pages as they fill: lines are laid out in pixels of a 96 dpi screen, as text
// documents are, and drawn scaled up to the printer (text shaped for a 1200 dpi device costs a
// good deal more and prints the same). Where a page ends is as the class comment of TextPrinter
// tells.
class PageFiller
{
public:
    // printed: where the lines drawn are kept (none: not kept).
    PageFiller(QPrinter &printer, QPainter &painter, QList<TextPrinter::PrintedLine> *printed)
        : m_printer(printer)
        , m_painter(painter)
        , m_printed(printed)
    {
        m_screen.setDotsPerMeterX(qRound(kLayoutDpi / 0.0254));
        m_screen.setDotsPerMeterY(qRound(kLayoutDpi / 0.0254));
        const double scaleX = printer.logicalDpiX() / kLayoutDpi;
        const double scaleY = printer.logicalDpiY() / kLayoutDpi;
        painter.scale(scaleX, scaleY);
        const QRectF page(0, 0, printer.width() / scaleX, printer.height() / scaleY);
        const double margin = kMargin * kLayoutDpi;
        m_area = page.adjusted(margin, margin, -margin, -margin);
        m_blank = QFontMetricsF(m_fonts.body, &m_screen).horizontalAdvance(QLatin1Char(' '));
        m_blankLine = QFontMetricsF(m_fonts.body, &m_screen).lineSpacing();
        m_laidOut.emplace(m_fonts, &m_screen, m_area.width(), m_blank);
        m_y = m_area.top();
    }

    // Puts the paragraph's lines on the pages; false when a new page could not be begun.
    bool print(const Paragraph &p)
    {
        std::vector<PageLine> lines = linesOf(p);
        // A run's last line alone goes with the line before it.
        if (p.endsRun && p.inRun && lines.size() == 1 && !m_onPage.empty())
            m_onPage.back().glued = true;
        for (const PageLine &l : lines) {
            if (!place(l))
                return false;
        }
        return true;
    }

    // Draws the last page.
    void finish() { drawPage(); }
    int pageCount() const { return m_pageNumber; }

private:
    // A paragraph's lines. A paragraph kept with the next has all its lines glued to what follows;
    // any other holds its last line with the one before it, so that no page starts with a
    // paragraph's last line alone.
    std::vector<PageLine> linesOf(const Paragraph &p)
    {
        std::vector<PageLine> lines;
        const double after = p.kind == Kind::Body ? 0.0 : kSpaceAfter;
        if (p.blank()) {
            lines.push_back({nullptr, 0, 0, m_blankLine, after, p.keepWithNext});
            return lines;
        }
        const std::shared_ptr<QTextLayout> laid = m_laidOut->of(p);
        for (int i = 0; i < laid->lineCount(); ++i)
            lines.push_back({laid, i, p.indent * m_blank, laid->lineAt(i).height(), 0, p.keepWithNext});
        if (lines.empty())
            return lines;
        if (!p.keepWithNext && lines.size() > 1)
            lines[lines.size() - 2].glued = true;
        lines.back().spaceAfter = after;
        return lines;
    }

    // Puts a line on the page, or, when it does not fit, ends the page after the last line that
    // may end it (one not glued to the line after it) and carries the rest over to the next page.
    // Lines glued together over more than a page are broken where the page is full.
    bool place(const PageLine &l)
    {
        if (!m_onPage.empty() && m_y + l.height > m_area.bottom()) {
            size_t end = m_onPage.size();
            while (end > 0 && m_onPage.at(end - 1).glued)
                --end;
            if (end == 0)
                end = m_onPage.size();
            const std::vector<PageLine> carried(m_onPage.begin() + qsizetype(end), m_onPage.end());
            m_onPage.resize(end);
            if (!turnPage())
                return false;
            for (const PageLine &c : carried)
                add(c);
            // What was carried fills the page with the line: the line goes on alone.
            if (!m_onPage.empty() && m_y + l.height > m_area.bottom() && !turnPage())
                return false;
        }
        add(l);
        return true;
    }

    void add(const PageLine &l)
    {
        // No page after the first starts with a blank line.
        if (m_onPage.empty() && m_pageNumber > 1 && !l.layout)
            return;
        m_onPage.push_back(l);
        m_y += l.height + l.spaceAfter;
    }

    bool turnPage()
    {
        drawPage();
        if (!m_printer.newPage())
            return false;
        ++m_pageNumber;
        m_onPage.clear();
        m_y = m_area.top();
        return true;
    }

    void drawPage()
    {
        double at = m_area.top();
        for (const PageLine &l : m_onPage) {
            if (l.layout) {
                const QTextLine line = l.layout->lineAt(l.line);
                const QPointF top(m_area.left() + l.indent, at - line.y());
                line.draw(&m_painter, top);
                if (m_printed)
                    m_printed->append({m_pageNumber - 1, l.layout->text().mid(line.textStart(), line.textLength()),
                                       l.layout->font(), top + QPointF(0, line.height() - line.descent())});
            }
            at += l.height + l.spaceAfter;
        }
        drawFooter();
    }

    void drawFooter()
    {
        QTextLayout number(QString::number(m_pageNumber), m_fonts.body, &m_screen);
        number.beginLayout();
        QTextLine line = number.createLine();
        number.endLayout();
        const QPointF at(m_area.right() - line.naturalTextWidth(), m_area.bottom() + 5 * kLayoutDpi / 72);
        line.draw(&m_painter, at);
        if (m_printed)
            m_printed->append({m_pageNumber - 1, number.text(), m_fonts.body, at + QPointF(0, line.ascent())});
    }

    QPrinter &m_printer;
    QPainter &m_painter;
    QList<TextPrinter::PrintedLine> *m_printed;
    const Fonts m_fonts;
    QImage m_screen{1, 1, QImage::Format_Mono};
    QRectF m_area;
    double m_blank = 0;
    double m_blankLine = 0;
    std::optional<LaidOutLines> m_laidOut;
    int m_pageNumber = 1;
    // The lines of the page being filled, and how far down they reach.
    std::vector<PageLine> m_onPage;
    double m_y = 0;
};

// Puts every paragraph of the report on the pages, made a part at a time, so that a long report's
// paragraphs are never all held at once. False when a new page could not be begun.
bool printParagraphs(const QString &title, const QList<std::pair<QString, QString>> &sections, PageFiller &pages)
{
    std::optional<Paragraph> printedLast;
    for (int part = 0; part < paragraphParts(sections); ++part) {
        const QList<Paragraph> paras = paragraphsOf(title, sections, part, printedLast ? &*printedLast : nullptr);
        for (const Paragraph &p : paras) {
            ProgressTick::tick();
            if (!pages.print(p))
                return false;
        }
        if (!paras.isEmpty())
            printedLast = paras.last();
    }
    return true;
}

// The printer says nothing went wrong, and its file holds what was printed.
bool printedWhole(const QPrinter &printer)
{
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        return false;
    return !writesPdfFile(printer) || QFileInfo(printer.outputFileName()).size() > 0;
}

} // namespace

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
    m_printed.clear();
    QPainter painter;
    if (!painter.begin(&printer))
        return fail(cannotWrite(printer, file));
    PageFiller pages(printer, painter, m_keepLines ? &m_printed : nullptr);
    if (!printParagraphs(m_title, m_sections, pages))
        return fail(cannotWrite(printer, file));
    pages.finish();
    if (!painter.end() || !printedWhole(printer))
        return fail(cannotWrite(printer, file));
    m_pages = pages.pageCount();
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
