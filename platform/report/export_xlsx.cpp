#include "exporters.h"

#include "platform/fs/files.h"

#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <set>
#include <xlsxwriter.h>

namespace platform::report {

namespace {
// Texts whose tops lie this close share a row.
constexpr int kRowTolerance = 60;
} // namespace

QByteArray xlsxDocument(const PageModel &pages)
{
    // Columns: every distinct left edge of a text on any page, in order.
    std::set<int> lefts;
    for (const Page &page : pages)
        for (const PageElement &e : page.elements)
            if (e.kind == PageElement::Text && !e.text.trimmed().isEmpty())
                lefts.insert(e.rect.left());
    std::map<int, int> column;
    for (int left : lefts)
        column.emplace(left, int(column.size()));

    // The library writes by name: the book is made in a folder of its own
    // and read back, so the target is written once, whole.
    QTemporaryDir folder;
    if (!folder.isValid())
        return QByteArray();
    const QString bookPath = folder.filePath(QStringLiteral("book.xlsx"));
    const QByteArray path = QFile::encodeName(bookPath);
    lxw_workbook *book = workbook_new(path.constData());
    if (!book)
        return QByteArray();
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);

    std::map<int, int> widest; // column -> characters
    lxw_row_t row = 0;
    for (const Page &page : pages) {
        QList<PageElement> texts;
        for (const PageElement &e : page.elements)
            if (e.kind == PageElement::Text && !e.text.trimmed().isEmpty())
                texts.append(e);
        std::stable_sort(texts.begin(), texts.end(), [](const PageElement &a, const PageElement &b) {
            return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top() : a.rect.left() < b.rect.left();
        });
        int rowTop = -1000000;
        bool any = false;
        std::set<int> used;
        for (const PageElement &e : texts) {
            if (e.rect.top() - rowTop > kRowTolerance) {
                if (any)
                    ++row;
                rowTop = e.rect.top();
                used.clear();
                any = true;
            }
            int col = column.at(e.rect.left());
            while (used.count(col)) // two texts at one edge in one row
                ++col;
            used.insert(col);
            const QByteArray text = e.text.trimmed().toUtf8();
            worksheet_write_string(sheet, row, lxw_col_t(col), text.constData(), e.font().bold() ? bold : nullptr);
            widest[col] = qMax(widest[col], int(e.text.trimmed().size()));
        }
        if (any)
            row += 2; // a blank row between pages
    }
    for (const auto &[col, chars] : widest)
        worksheet_set_column(sheet, lxw_col_t(col), lxw_col_t(col), qBound(4, chars + 1, 60), nullptr);
    if (workbook_close(book) != LXW_NO_ERROR)
        return QByteArray();
    QFile made(bookPath);
    if (!made.open(QIODevice::ReadOnly))
        return QByteArray();
    return made.readAll();
}

bool exportXlsx(const PageModel &pages, const QString &fileName, QString *error)
{
    const QByteArray book = xlsxDocument(pages);
    if (book.isEmpty()) {
        if (error)
            *error = QStringLiteral("The workbook could not be made");
        return false;
    }
    return platform::fs::writeWhole(fileName, book, error);
}

} // namespace platform::report
