#pragma once
// Writing the pages of a report to files. A document is made whole in memory
// and written through platform::fs::writeWhole: an export that fails leaves
// the file it was to replace as it was, and no part of the new one.
#include "page_model.h"

#include <QByteArray>

namespace platform::report {

// PDF with the report font embedded, one PDF page a report page.
QByteArray pdfDocument(const PageModel &pages, const QString &title = QString());
// A Word-readable RTF document: each text in a frame at its place on the page.
QByteArray rtfDocument(const PageModel &pages);
// An Excel workbook: the texts of each page as rows and columns of one sheet.
// It is made in the temporary folder first: empty, with the reason in
// `error` (a full temporary folder named as such), when it could not be.
QByteArray xlsxDocument(const PageModel &pages, QString *error = nullptr);

// The documents above written to `fileName`; false, with `error` set to the
// reason and the file as it was, when it could not be written whole.
bool exportPdf(const PageModel &pages, const QString &fileName, const QString &title = QString(),
               QString *error = nullptr);
bool exportRtf(const PageModel &pages, const QString &fileName, QString *error = nullptr);
bool exportXlsx(const PageModel &pages, const QString &fileName, QString *error = nullptr);

} // namespace platform::report
