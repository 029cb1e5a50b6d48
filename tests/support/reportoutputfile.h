#pragma once

#include "forms/catalogreport.h"
#include "platform/grid.h"
#include "support/testsupport.h"

#include <QString>

namespace zerv::test {

// Reports and grid prints go to "report.pdf" in the folder instead of a printer while this lives.
struct ReportOutputFile
{
    explicit ReportOutputFile(const TestFolder &folder)
        : path(folder.filePath("report.pdf"))
    {
        CatalogueReportJob::setOutputFile(path);
        Grid::setOutputFile(path);
    }
    ~ReportOutputFile()
    {
        CatalogueReportJob::setOutputFile({});
        Grid::setOutputFile({});
    }
    ReportOutputFile(const ReportOutputFile &) = delete;
    ReportOutputFile &operator=(const ReportOutputFile &) = delete;

    const QString path;
};

} // namespace zerv::test
