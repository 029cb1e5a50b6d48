#include "forms/catalogreport.h"

#include "platform/asciilower.h"

#include "forms/longaction.h"
#include "forms/money.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "model/schema.h"
#include "platform/asciilower.h"
#include "platform/busypointer.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/fieldvalue.h"
#include "platform/foundrow.h"
#include "platform/freedmemory.h"
#include "platform/printdialog.h"
#include "platform/prompt.h"
#include "platform/textprinter.h"
#include "platform/texttools.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QPrinter>

#include <algorithm>
#include <optional>

namespace zerv {

namespace {

struct Section
{
    QString group;
    QString title;
    CatalogueReport::Writer writer;
    QString heading;
};

// Built on first use, so writers can be added from static initialisers in whatever order those
// run.
QHash<QString, Section> &writers()
{
    static QHash<QString, Section> all;
    return all;
}

// The line break keeps the two parts apart: without it, group "AB" with section "C" and group "A"
// with section "BC" would share one key.
QString writerKey(const QString &group, const QString &section)
{
    return group + QLatin1Char('\n') + section;
}

// Returns the pointer by reference, so a job can put itself in as the open one and later put the
// outer one back.
CatalogueReportJob *&currentJob()
{
    static CatalogueReportJob *job = nullptr;
    return job;
}

QString &outputFile()
{
    static QString path;
    return path;
}

CatalogueReportJob::PrinterDialog &printerDialog()
{
    static CatalogueReportJob::PrinterDialog dialog;
    return dialog;
}

} // namespace

// Adding the same group and section again replaces the earlier writer and heading.
void CatalogueReport::addWriter(const QString &group, const QString &section, Writer writer, const QString &heading)
{
    writers().insert(writerKey(group, section),
                     {group, section, std::move(writer), heading.isEmpty() ? section : heading});
}

QString CatalogueReport::heading(const QString &group, const QString &section)
{
    return writers().value(writerKey(group, section)).heading;
}

QList<std::pair<QString, QString>> CatalogueReport::sections()
{
    QList<std::pair<QString, QString>> out;
    for (const Section &s : std::as_const(writers()))
        out.append({s.group, s.title});
    // The hash has no fixed order; sorting the pairs gives a stable list, by group and then by
    // title.
    std::sort(out.begin(), out.end());
    return out;
}

// A section on one record, run before the job has asked for a printer, is built first and leaves
// the question to finish. In the other cases the question comes first.
void CatalogueReport::run()
{
    // A copy, so the writer stays valid while it runs even if the table changes. An unknown
    // section gives an empty Section, whose writer tests false.
    const Section section = writers().value(writerKey(m_request.group, m_request.section));
    if (!section.writer)
        throw DbError(QStringLiteral("The catalogue report has no section \"%1\" for %2.")
                          .arg(m_request.section, m_request.group));
    CatalogueReportJob *job = CatalogueReportJob::current();
    // Holds the job of a section that prints alone. It lives until this method returns, on the
    // early return too, and its destructor then closes it as the open job.
    std::optional<CatalogueReportJob> alone;
    if (!job)
        job = &alone.emplace(m_title.isEmpty() ? section.heading : m_title);
    // Where the report goes is asked before a long build; once cancelled, nothing more is built.
    if ((m_request.allRecords || job->asked()) && !job->choosePrinter())
        return;
    QString text;
    bool failed = false;
    // An exception from a writer ends here as a failure entry, so the other sections of the job
    // still run. The busy pointer and the progress action end with the try block.
    try {
        BusyPointer busy;
        LongAction action(QStringLiteral("Preparing the report: %1").arg(section.heading));
        text = section.writer(m_request);
    } catch (const std::exception &e) {
        job->addFailure(section.heading, failureReason(e));
        failed = true;
    }
    // A catalogue's section over no records says so under its heading; a report on one record
    // the model does not hold prints nothing, and a section that failed is named, not "None".
    if (text.isEmpty() && m_request.allRecords && !failed)
        text = catalogueList({});
    // After a failure the text is still empty, so a failed section adds no heading.
    if (!text.isEmpty())
        job->addSection(section.heading, text);
    // A section over every record reads whole tables: the pages it read are not kept beside what
    // the next one reads.
    if (m_request.allRecords && session().dbModel)
        releaseCachedPages(*session().dbModel);
    if (alone)
        alone->finish(nullptr);
}

// Jobs form a stack: the job open until now is remembered before this one takes its place. They
// must be destroyed in the reverse order of their creation, or currentJob() would point at a job
// that is gone.
CatalogueReportJob::CatalogueReportJob(const QString &title, QWidget *dialogParent)
    : m_title(title)
    , m_dialogParent(dialogParent)
    , m_outer(currentJob())
{
    currentJob() = this;
}

// Members are destroyed only after this body has run, so the progress window and the shared data
// are released by hand here, ahead of the steps that follow them.
CatalogueReportJob::~CatalogueReportJob()
{
    m_action.reset();
    currentJob() = m_outer;
    m_shared.clear(); // before the memory is given back
    giveBackFreedMemory(session().dbModel.get());
}

CatalogueReportJob *CatalogueReportJob::current()
{
    return currentJob();
}

void CatalogueReportJob::addSection(const QString &heading, const QString &text)
{
    m_sections.append({heading, text});
}

void CatalogueReportJob::addFailure(const QString &heading, const QString &why)
{
    m_failures.append({heading, why});
}

QList<QString> CatalogueReportJob::headings() const
{
    QList<QString> out;
    for (const auto &section : m_sections)
        out.append(section.first);
    return out;
}

bool CatalogueReportJob::choosePrinter()
{
    // Later calls repeat the first answer without asking again, so one cancel holds for the rest
    // of the job.
    if (m_choice != Choice::NotAsked)
        return m_choice == Choice::Print;
    // Counts as cancelled until everything below succeeds, so each early return leaves that answer
    // behind. m_printer is set just before the choice becomes Print, and finish relies on that
    // pairing.
    m_choice = Choice::Cancelled;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The dialog offers a file named after the job.
    printer->setDocName(m_title);
    const QString path = outputFile();
    if (!path.isEmpty()) {
        // A folder cannot be written as a PDF file, so the job counts as cancelled.
        if (QFileInfo(path).isDir())
            return false;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        printer->setPageSize(QPageSize(QPageSize::A4));
    } else {
        const PrinterDialog &dialog = printerDialog();
        // An empty std::function tests false, and then the real print dialog is used.
        if (!(dialog ? dialog(*printer, m_dialogParent) : execPrintDialog(*printer, m_dialogParent)))
            return false;
        // The dialog goes from the screen and the progress window stands in its place at once,
        // not once the work has run a while: the whole print, from here to the last page, is
        // the one action the user waits for.
        m_action = std::make_unique<LongAction>(QStringLiteral("Preparing the report: %1").arg(m_title), m_dialogParent);
        m_action->showNow();
    }
    m_printer = std::move(printer);
    m_choice = Choice::Print;
    return true;
}

// The order matters: failures are put into words first, an empty report ends before any printer
// question, and the progress window is closed before a message about the result appears.
bool CatalogueReportJob::finish(QWidget *dialogParent)
{
    // What could not be made, and why, one section to a line.
    QString failed;
    if (m_failures.size() == 1) {
        failed = QStringLiteral("the section \"%1\" could not be made.\n%2")
                     .arg(m_failures.first().first, m_failures.first().second);
    } else if (!m_failures.isEmpty()) {
        failed = QStringLiteral("these sections could not be made:");
        for (const auto &[heading, why] : std::as_const(m_failures))
            failed += QStringLiteral("\n\"%1\": %2").arg(heading, why);
    }
    if (m_sections.isEmpty()) {
        m_action.reset();
        // Nothing to print because nothing could be made is a failure, not an empty report.
        if (!failed.isEmpty())
            TextPrinter::tellNotPrinted(failed);
        return false;
    }
    if (dialogParent)
        m_dialogParent = dialogParent;
    // Returns at once when the choice was already made while the sections ran.
    if (!choosePrinter())
        return false;
    // Every section is made: what they read is not needed for the print.
    m_shared.clear();
    bool printed = false;
    QString why;
    {
        // These live in an inner block so that the busy pointer and the printing action are gone
        // before the user is told anything.
        BusyPointer busy;
        LongAction action(QStringLiteral("Printing the report: %1").arg(m_title), m_dialogParent);
        TextPrinter report;
        report.setTitle(m_title);
        for (const auto &[heading, text] : m_sections)
            report.addSection(heading, text);
        printed = report.print(*m_printer, &why);
    }
    m_action.reset();
    // There are three outcomes: a failed print gives its own reason, followed by "Also," and the
    // failed sections if there are some; a print with sections left out gives a warning; a
    // complete print says nothing.
    if (!printed)
        TextPrinter::tellNotPrinted(failed.isEmpty() ? why : why + QStringLiteral("\nAlso, ") + failed);
    else if (!failed.isEmpty())
        Prompt::current().tell(QStringLiteral("The Travonel"), QStringLiteral("The report was printed, but ") + failed,
                               Prompt::Icon::Warning);
    return printed;
}

void CatalogueReportJob::setOutputFile(const QString &path)
{
    outputFile() = path;
}

void CatalogueReportJob::setPrinterDialog(PrinterDialog dialog)
{
    printerDialog() = std::move(dialog);
}

void tellReportNotPrinted(const std::exception &error)
{
    TextPrinter::tellNotPrinted(QStringLiteral("the model could not be read.\n") + failureReason(error));
}

QString catalogueList(const QStringList &items)
{
    if (items.isEmpty())
        return QStringLiteral("  None\n");
    QString out;
    for (const QString &item : items) {
        // Only the first line of a several-line item is indented here; the lines under it must
        // bring their own indent.
        if (item.contains(QLatin1Char('\n')))
            out += QStringLiteral("  ") + TextPrinter::headingLine(item) + QLatin1Char('\n');
        else
            out += QStringLiteral("  ") + item + QLatin1Char('\n');
    }
    return out;
}

QString reportHeading(const QString &line)
{
    return TextPrinter::headingLine(line) + QLatin1Char('\n');
}

// Types other than a date, a date and time or text leave d invalid and print as nothing.
QString reportDate(const QVariant &date)
{
    if (!date.isValid() || date.isNull())
        return QString();
    QDate d;
    if (date.typeId() == QMetaType::QDate)
        d = date.toDate();
    else if (date.typeId() == QMetaType::QDateTime)
        d = date.toDateTime().date();
    else if (date.typeId() == QMetaType::QString) {
        const QString text = trimSpaces(date.toString());
        // Ten characters hold the ISO date, so "2025-04-01 13:30" is cut to "2025-04-01" and
        // printed as "1 April 2025" in an English locale. Text that is no date goes on to
        // reportText: "soon" stays "soon". That call passes text, so the two functions cannot call
        // each other endlessly.
        d = QDate::fromString(text.left(10), Qt::ISODate);
        if (!d.isValid())
            return reportText(text);
    }
    return d.isValid() ? QLocale().toString(d, QString::fromLatin1(kReportDateFormat)) : QString();
}

QString reportText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return reportDate(value);
    case QMetaType::Double:
    case QMetaType::Float:
        // The shortest digits that read back as the same double, so 0.1 prints as 0.1 without a
        // tail of rounding digits.
        return QLocale().toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        break;
    }
    const QString text = trimSpaces(value.toString());
    return isPlaceholderKey(text) ? QString() : text;
}

QString reportField(const QString &table, const QString &field, const QVariant &value)
{
    const TableDef *t = modelSchema().table(table);
    return reportField(t ? t->field(field) : nullptr, value);
}

QString reportField(const FieldDef *f, const QVariant &value)
{
    // An unknown table or field arrives here as a null pointer and is printed as text.
    switch (f ? f->type : FieldType::Text) {
    case FieldType::Currency:
        return moneyText(value);
    case FieldType::YesNo:
        // An empty flag is an unticked box.
        return value.toInt() != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    case FieldType::Date:
    case FieldType::DateTime:
        return reportDate(value);
    default:
        return reportText(value);
    }
}

// An unknown table, an empty column list and a missing row all give an empty map, which
// reportRowFields prints as nothing.
QVariantMap reportRow(const QString &table, const QString &keyColumn, const QString &key, const QStringList &columns)
{
    QVariantMap out;
    const TableDef *t = modelSchema().table(table);
    if (!t || columns.isEmpty())
        return out;
    QStringList quoted;
    for (const QString &c : columns)
        quoted << QLatin1Char('"') + c + QLatin1Char('"');
    // Table and column names cannot be bound as parameters, so they are put into the text in
    // quotes, while the key is bound. The single arg call fills all places in one pass, so a
    // percent sign in a name is not taken for a place.
    const QList<QVariantList> rows
        = session().database().rows(QStringLiteral(
                                        "SELECT %1 FROM \"%2\" WHERE \"%3\" = ? COLLATE NOCASE ORDER BY %4 LIMIT 1")
                                        .arg(quoted.join(QLatin1Char(',')), t->name, keyColumn, foundrow::liveFirst()),
                                    {key});
    if (rows.isEmpty())
        return out;
    for (int i = 0; i < columns.size(); ++i) {
        const FieldDef *f = t->field(columns.at(i));
        const QVariant stored = rows.first().value(i);
        // A column the schema does not know keeps its stored value unconverted.
        out.insert(columns.at(i), f ? valueFromStorage(*f, stored) : stored);
    }
    return out;
}

QString reportLine(const QString &label, const QString &value)
{
    // Without a value the line ends at the colon, with no trailing space: "  Owner:" against "
    // Owner: Ann".
    if (value.isEmpty())
        return QStringLiteral("  ") + label + QStringLiteral(":\n");
    return QStringLiteral("  ") + label + QStringLiteral(": ") + value + QLatin1Char('\n');
}

QString reportRowFields(const QString &table, const QVariantMap &row, const QList<std::pair<QString, QString>> &fields)
{
    // No row prints nothing, whereas a row with empty values still prints its labels.
    if (row.isEmpty())
        return QString();
    QString out;
    for (const auto &[column, label] : fields)
        out += reportLine(label, reportField(table, column, row.value(column)));
    return out;
}

QString reportFields(const QString &table, const QString &keyColumn, const QString &key,
                     const QList<std::pair<QString, QString>> &fields)
{
    QStringList columns;
    for (const auto &[column, label] : fields)
        columns << column;
    return reportRowFields(table, reportRow(table, keyColumn, key, columns), fields);
}

// Reads the table in one query and keeps one row per key, in place of a query for each key. An
// unknown table or an empty column list leaves m_rows empty, and each lookup then gives an empty
// map.
ReportRows::ReportRows(const QString &table, const QString &keyColumn, const QStringList &columns)
    : m_table(table)
{
    const TableDef *t = modelSchema().table(table);
    if (!t || columns.isEmpty())
        return;
    QStringList quoted;
    for (const QString &c : columns)
        quoted << QLatin1Char('"') + c + QLatin1Char('"');
    // Whether the row kept so far for a key is live; needed only while the rows are read.
    QHash<QString, bool> live;
    // The key comes first and the deleted mark second, so the requested columns start at index 2.
    // Row order decides which of several equal keys counts as the first.
    for (const QVariantList &row :
         session().database().rows(QStringLiteral("SELECT \"%3\", (trim(coalesce(recstate, '')) = 'D'), %1 FROM \"%2\" "
                                                  "WHERE \"%3\" IS NOT NULL ORDER BY _rowid_")
                                       .arg(quoted.join(QLatin1Char(',')), t->name, keyColumn))) {
        // A live row before one marked deleted, each the first by row.
        const QString key = noCaseKey(row.at(0).toString());
        const bool isLive = row.at(1).toInt() == 0;
        const auto seen = live.constFind(key);
        // A kept row gives way only when it is marked deleted and the new one is live. With "a"
        // deleted, then "A" live, then "a" live, the second replaces the first and the third is
        // skipped.
        if (seen != live.constEnd() && (*seen || !isLive))
            continue;
        live.insert(key, isLive);
        QVariantMap values;
        for (int i = 0; i < columns.size(); ++i) {
            const FieldDef *f = t->field(columns.at(i));
            const QVariant stored = row.value(i + 2);
            values.insert(columns.at(i), f ? valueFromStorage(*f, stored) : stored);
        }
        m_rows.insert(key, values);
    }
}

QVariantMap ReportRows::row(const QString &key) const
{
    // The key is folded as it was when stored, so letter case makes no difference; a key without a
    // row gives an empty map.
    return m_rows.value(noCaseKey(key));
}

QString ReportRows::fields(const QString &key, const QList<std::pair<QString, QString>> &fields) const
{
    return reportRowFields(m_table, row(key), fields);
}

} // namespace zerv
