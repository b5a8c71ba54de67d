#include "exporters.h"

#include "platform/fs/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <set>
#include <xlsxwriter.h>

namespace platform::report {

namespace fs = platform::fs;

namespace {
// Texts whose tops lie this close share a row.
constexpr int kRowTolerance = 60;
// Less room than this in the temporary folder's disk after a failure: the
// folder is full.
constexpr qint64 kFullBelow = 64 * 1024;

// No book: empty, and the reason, naming a full temporary folder as such.
QByteArray notMade(QString *error, const QString &detail)
{
    if (error) {
        const QString temp = QDir::tempPath();
        const fs::DiskRoom room = fs::diskRoom(temp);
        if (room.usable >= 0 && room.usable < kFullBelow)
            *error = QStringLiteral("Geçici klasör dolu. ") + fs::diskFullText(temp, -1);
        else
            *error = QStringLiteral("Excel dosyası geçici klasörde (%1) hazırlanamadı").arg(QDir::toNativeSeparators(temp))
                     + (detail.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + detail);
    }
    return QByteArray();
}
} // namespace

QByteArray xlsxDocument(const PageModel &pages, QString *error)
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
    // The library's own temporary files go there too, not to /tmp.
    QTemporaryDir folder;
    if (!folder.isValid())
        return notMade(error, QString());
    const QString bookPath = folder.filePath(QStringLiteral("book.xlsx"));
    const QByteArray path = QFile::encodeName(bookPath);
    const QByteArray tmp = QFile::encodeName(folder.path());
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char *>(tmp.constData());
    lxw_workbook *book = workbook_new_opt(path.constData(), &options);
    if (!book)
        return notMade(error, QString());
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
    if (const lxw_error closed = workbook_close(book); closed != LXW_NO_ERROR)
        return notMade(error, QString::fromUtf8(lxw_strerror(closed)));
    QFile made(bookPath);
    if (!made.open(QIODevice::ReadOnly))
        return notMade(error, made.errorString());
    return made.readAll();
}

bool exportXlsx(const PageModel &pages, const QString &fileName, QString *error)
{
    const QByteArray book = xlsxDocument(pages, error);
    if (book.isEmpty())
        return false;
    return platform::fs::writeWhole(fileName, book, error);
}

} // namespace platform::report
