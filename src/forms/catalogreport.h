#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

class QPrinter;
class QWidget;

namespace zerv {

struct FieldDef;
class LongAction;

// The catalogue report: a report window hands it, for each section to print, the model path, the
// subject ("Catalogue", or the name of one record), the report group ("KPI" ...), the section title
// and the scope (every live record of the group, or the subject alone), then runs it. Each report
// group adds its section writers once, each with the heading the report prints over it (the
// section title when it reads as words already). The sections that run while a CatalogueReportJob
// is open make one report under the job's title, printed when the job finishes behind one printer
// dialog; a section run outside a job prints alone, under the report title it was given. A section
// over every record of its group takes a while to build: the printer dialog comes before it, and a
// cancelled dialog builds nothing more. The busy pointer shows while sections are built and while
// the report is written.
struct CatalogueRequest
{
    QString modelPath;
    QString subject;
    QString group;
    QString section;
    bool allRecords = false;
    // What a section needs besides its subject (the process of a department-process link).
    QString detail;
};

class CatalogueReport
{
public:
    // Writes a section's text. An empty text adds nothing to a report on one record; a catalogue
    // prints the section's heading over "None".
    using Writer = std::function<QString(const CatalogueRequest &request)>;
    // heading: what the report prints over the section; empty: the section title.
    static void addWriter(const QString &group, const QString &section, Writer writer, const QString &heading = {});
    // The heading of a section as added; empty when the group has no such section.
    static QString heading(const QString &group, const QString &section);
    // Every section added: group and section title.
    static QList<std::pair<QString, QString>> sections();

    void setModelPath(const QString &path) { m_request.modelPath = path; }
    void setSubject(const QString &subject) { m_request.subject = subject; }
    void setReportGroup(const QString &group) { m_request.group = group; }
    void setSectionTitle(const QString &title) { m_request.section = title; }
    void setScope(bool allRecords) { m_request.allRecords = allRecords; }
    void setDetail(const QString &detail) { m_request.detail = detail; }
    // The title of the report when the section prints alone (outside a job); empty: its heading.
    void setReportTitle(const QString &title) { m_title = title; }
    // Writes the section into the open job (or prints it alone). A section that cannot be made
    // (the model busy, say) is left out and noted in the job with its reason, which the job's
    // finish tells the user. Throws when the group has no writer for the section.
    void run();

private:
    CatalogueRequest m_request;
    QString m_title;
};

// Tells the user that a report was not printed because what it needed could not be read, and why.
void tellReportNotPrinted(const std::exception &error);

// A section's list: each item on its own indented line; "None" when there are none. An item of
// several lines heads the lines under its first.
QString catalogueList(const QStringList &items);
// A line of a section that heads what follows it (a record's title, a label over its list or
// value), ended: the printed report keeps it on one page with the first line it heads.
QString reportHeading(const QString &line);

// How the sections print values. Every report prints its dates in the one format of
// kReportDateFormat ("1 April 2025", the month named in the user's language), from a date, a date
// and time, or ISO text; a text trimmed, an empty text or a placeholder ("?", ".") as nothing; a
// number as the locale writes it.
inline constexpr const char *kReportDateFormat = "d MMMM yyyy";
QString reportDate(const QVariant &date);
QString reportText(const QVariant &value);
// A value of the model's field as a record reads it (money as an amount, a date as a date), printed
// by the field's kind: money with the currency symbol of the setting, a flag as Yes or No, else as
// reportText does.
QString reportField(const QString &table, const QString &field, const QVariant &value);
// The same for a field already looked up in the model's schema (none: printed as text).
QString reportField(const FieldDef *field, const QVariant &value);
// The row of the table whose key column holds key (letter case ignored), a live one before one
// marked deleted, its columns read as a record reads them; empty when there is none.
QVariantMap reportRow(const QString &table, const QString &keyColumn, const QString &key, const QStringList &columns);
// A labelled line of a section: "  label: value".
QString reportLine(const QString &label, const QString &value);
// The fields of that row (as reportRow finds it), each on its labelled line and printed by its kind;
// empty when there is no row. Fields: column and label.
QString reportFields(const QString &table, const QString &keyColumn, const QString &key,
                     const QList<std::pair<QString, QString>> &fields);
// The same for a row already read (as reportRow reads it).
QString reportRowFields(const QString &table, const QVariantMap &row, const QList<std::pair<QString, QString>> &fields);

// The rows reportRow finds, read once for every key of the table: for a section over every record.
class ReportRows
{
public:
    ReportRows(const QString &table, const QString &keyColumn, const QStringList &columns);
    // As reportRow(table, keyColumn, key, columns).
    QVariantMap row(const QString &key) const;
    // As reportFields(table, keyColumn, key, fields), fields among the columns.
    QString fields(const QString &key, const QList<std::pair<QString, QString>> &fields) const;

private:
    QString m_table;
    QHash<QString, QVariantMap> m_rows; // by the key as NOCASE compares it
};

// One print: the sections run while it is open, in run order.
class CatalogueReportJob
{
public:
    // The printer dialog shows over dialogParent.
    explicit CatalogueReportJob(const QString &title, QWidget *dialogParent = nullptr);
    ~CatalogueReportJob();
    CatalogueReportJob(const CatalogueReportJob &) = delete;
    CatalogueReportJob &operator=(const CatalogueReportJob &) = delete;

    static CatalogueReportJob *current();
    void addSection(const QString &heading, const QString &text);
    // The section headings, in run order.
    QList<QString> headings() const;
    // The sections added: heading and text, in run order.
    const QList<QPair<QString, QString>> &sections() const { return m_sections; }
    // A section that could not be made, and why (in words for the user).
    void addFailure(const QString &heading, const QString &why);
    const QList<QPair<QString, QString>> &failures() const { return m_failures; }
    // Asks once where the report goes: the output file when one is set, else the printer dialog.
    // False when the dialog was cancelled or the output cannot be used. From the dialog's Print
    // to the end of the print, the progress window stands in the dialog's place.
    bool choosePrinter();
    bool asked() const { return m_choice != Choice::NotAsked; }
    // Prints the report where choosePrinter said, asking first if it has not been asked (over
    // dialogParent, when given). False when there is nothing to print, the dialog was cancelled
    // or the print failed; a failed print is reported to the user and leaves the file that stood
    // there as it was. Sections that could not be made are told with their reasons: as the reason
    // nothing was printed, or after the print of the others.
    bool finish(QWidget *dialogParent);

    // What the sections of this print read once for all of them (a group's records, say): one of
    // each type, made by T's constructor on first use, let go once the sections are made (when the
    // report is printed, or with the job). What a single section reads is its own, freed when it
    // is made.
    template<typename T>
    T &shared()
    {
        std::shared_ptr<void> &kept = m_shared[std::type_index(typeid(T))];
        if (!kept)
            kept = std::make_shared<T>();
        return *static_cast<T *>(kept.get());
    }

    // Where finished reports go instead of the printer dialog: a PDF file (empty: the dialog).
    static void setOutputFile(const QString &path);
    // Stands in for the printer dialog when set (tests): sets up the printer, true to print.
    using PrinterDialog = std::function<bool(QPrinter &printer, QWidget *parent)>;
    static void setPrinterDialog(PrinterDialog dialog);

private:
    enum class Choice { NotAsked, Print, Cancelled };

    QString m_title;
    QWidget *m_dialogParent = nullptr;
    QList<QPair<QString, QString>> m_sections;
    QList<QPair<QString, QString>> m_failures; // heading, why
    CatalogueReportJob *m_outer = nullptr;
    Choice m_choice = Choice::NotAsked;
    std::unique_ptr<QPrinter> m_printer;
    // From the printer dialog's Print to the end of the print.
    std::unique_ptr<LongAction> m_action;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_shared;
};

} // namespace zerv
