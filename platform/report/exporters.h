#pragma once
// Writing the pages of a report to files. Each returns false when the file
// could not be written; what was written before a failure stays.
#include "page_model.h"

namespace platform::report {

// PDF with the report font embedded, one PDF page a report page.
bool exportPdf(const PageModel &pages, const QString &fileName, const QString &title = QString());
// A Word-readable RTF document: each text in a frame at its place on the page.
bool exportRtf(const PageModel &pages, const QString &fileName);
// An Excel workbook: the texts of each page as rows and columns of one sheet.
bool exportXlsx(const PageModel &pages, const QString &fileName);

} // namespace platform::report
