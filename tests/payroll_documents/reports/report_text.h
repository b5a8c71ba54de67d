#pragma once
// Reading a payroll layout's output back: the texts of one item on a page,
// the text of the pages exported to PDF as pdftotext lays it out, and the
// two lines of totals in it.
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

// The totals of a payroll paper, which stand on two lines: the line that
// holds `caption` and the one below it, each with its blanks run together,
// joined by " | ". Empty when no line holds it.
inline QString totalsLines(const QString &text, const QString &caption)
{
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].contains(caption))
            return lines[i].simplified() + QStringLiteral(" | ") + lines[i + 1].simplified();
    return QString();
}

inline QStringList texts(const platform::report::Page &page, const QString &name)
{
    QStringList list;
    for (const platform::report::PageElement &e : page.byName(name))
        list << e.text;
    return list;
}
