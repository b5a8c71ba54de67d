#pragma once
// Reading a payroll layout's output back: the texts of one item on a page,
// and the text of the pages exported to PDF as pdftotext lays it out.
#include "platform/report/exporters.h"
#include "platform/report/page_model.h"

#include <QProcess>
#include <QString>
#include <QStringList>

inline QString pdfTextOf(const platform::report::PageModel &pages, const QString &file)
{
    if (!platform::report::exportPdf(pages, file))
        return QString();
    QProcess p;
    p.start("pdftotext", {"-layout", "-enc", "UTF-8", file, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString(); // pdftotext is installed by tools/install-deps
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QStringList texts(const platform::report::Page &page, const QString &name)
{
    QStringList list;
    for (const platform::report::PageElement &e : page.byName(name))
        list << e.text;
    return list;
}
