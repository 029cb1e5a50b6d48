#include "forms/catalogreport.h"

#include "platform/dberror.h"
#include "platform/textprinter.h"

#include <QHash>

namespace zerv {

namespace {

QHash<QString, CatalogueReport::Writer> &writers()
{
    static QHash<QString, CatalogueReport::Writer> all;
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

void CatalogueReport::addWriter(const QString &group, const QString &section, Writer writer)
{
    writers().insert(writerKey(group, section), std::move(writer));
}

void CatalogueReport::run()
{
    const Writer writer = writers().value(writerKey(m_request.group, m_request.section));
    if (!writer)
        throw DbError(QStringLiteral("The catalogue report has no section \"%1\" for %2.").arg(m_request.section, m_request.group));
    const QString text = writer(m_request);
    if (text.isEmpty())
        return;
    if (CatalogueReportJob *job = CatalogueReportJob::current()) {
        job->addSection(m_request.section, text);
        return;
    }
    CatalogueReportJob alone(m_request.section);
    alone.addSection(m_request.section, text);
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

} // namespace zerv
