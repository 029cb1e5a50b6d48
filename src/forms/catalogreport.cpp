#include "forms/catalogreport.h"

#include "forms/money.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "model/schema.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/fieldvalue.h"
#include "platform/textprinter.h"
#include "platform/texttools.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>

#include <algorithm>

namespace zerv {

namespace {

struct Section
{
    QString group;
    QString title;
    CatalogueReport::Writer writer;
    QString heading;
};

QHash<QString, Section> &writers()
{
    static QHash<QString, Section> all;
    return all;
}

QString writerKey(const QString &group, const QString &section)
{
    return group + QLatin1Char('\n') + section;
}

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

} // namespace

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
    std::sort(out.begin(), out.end());
    return out;
}

void CatalogueReport::run()
{
    const Section section = writers().value(writerKey(m_request.group, m_request.section));
    if (!section.writer)
        throw DbError(QStringLiteral("The catalogue report has no section \"%1\" for %2.").arg(m_request.section, m_request.group));
    const QString text = section.writer(m_request);
    if (text.isEmpty())
        return;
    if (CatalogueReportJob *job = CatalogueReportJob::current()) {
        job->addSection(section.heading, text);
        return;
    }
    CatalogueReportJob alone(m_title.isEmpty() ? section.heading : m_title);
    alone.addSection(section.heading, text);
    alone.finish(nullptr);
}

CatalogueReportJob::CatalogueReportJob(const QString &title)
    : m_title(title)
    , m_outer(currentJob())
{
    currentJob() = this;
}

CatalogueReportJob::~CatalogueReportJob()
{
    currentJob() = m_outer;
}

CatalogueReportJob *CatalogueReportJob::current()
{
    return currentJob();
}

void CatalogueReportJob::addSection(const QString &heading, const QString &text)
{
    m_sections.append({heading, text});
}

QList<QString> CatalogueReportJob::headings() const
{
    QList<QString> out;
    for (const auto &section : m_sections)
        out.append(section.first);
    return out;
}

bool CatalogueReportJob::finish(QWidget *dialogParent)
{
    if (m_sections.isEmpty())
        return false;
    TextPrinter printer;
    printer.setTitle(m_title);
    for (const auto &[heading, text] : m_sections)
        printer.addSection(heading, text);
    if (!outputFile().isEmpty())
        return printer.printToPdf(outputFile());
    return printer.printWithDialog(dialogParent);
}

void CatalogueReportJob::setOutputFile(const QString &path)
{
    outputFile() = path;
}

QString catalogueList(const QStringList &items)
{
    if (items.isEmpty())
        return QStringLiteral("  None\n");
    QString out;
    for (const QString &item : items)
        out += QStringLiteral("  ") + item + QLatin1Char('\n');
    return out;
}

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
    const FieldDef *f = t ? t->field(field) : nullptr;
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

QVariantMap reportRow(const QString &table, const QString &keyColumn, const QString &key, const QStringList &columns)
{
    QVariantMap out;
    const TableDef *t = modelSchema().table(table);
    if (!t || columns.isEmpty())
        return out;
    QStringList quoted;
    for (const QString &c : columns)
        quoted << QLatin1Char('"') + c + QLatin1Char('"');
    const QList<QVariantList> rows = session().database().rows(
        QStringLiteral("SELECT %1 FROM \"%2\" WHERE \"%3\" = ? COLLATE NOCASE "
                       "ORDER BY (trim(coalesce(recstate, '')) = 'D'), _rowid_ LIMIT 1")
            .arg(quoted.join(QLatin1Char(',')), t->name, keyColumn),
        {key});
    if (rows.isEmpty())
        return out;
    for (int i = 0; i < columns.size(); ++i) {
        const FieldDef *f = t->field(columns.at(i));
        const QVariant stored = rows.first().value(i);
        out.insert(columns.at(i), f ? valueFromStorage(*f, stored) : stored);
    }
    return out;
}

QString reportLine(const QString &label, const QString &value)
{
    if (value.isEmpty())
        return QStringLiteral("  ") + label + QStringLiteral(":\n");
    return QStringLiteral("  ") + label + QStringLiteral(": ") + value + QLatin1Char('\n');
}

QString reportFields(const QString &table, const QString &keyColumn, const QString &key,
                     const QList<std::pair<QString, QString>> &fields)
{
    QStringList columns;
    for (const auto &[column, label] : fields)
        columns << column;
    const QVariantMap row = reportRow(table, keyColumn, key, columns);
    if (row.isEmpty())
        return QString();
    QString out;
    for (const auto &[column, label] : fields)
        out += reportLine(label, reportField(table, column, row.value(column)));
    return out;
}

} // namespace zerv
