/*
 * Helpers that read, search and write single cells of a platform grid addressed by row and column.
 * The grid works on one addressed cell at a time through setRow and setCol. The read and write
 * helpers therefore save Row and Col, move, work and put them back. The search helpers either move
 * the address or read through GetText, which leaves it alone. A missing grid or a row beyond 32
 * bits is raised as a platform error; GetSprTxt reports its own, while the others leave them to
 * the caller.
 */
#include "core/ui/grid_utils.h"

#include "core/ui/error_box.h"
#include "core/base/numbers.h"
#include "core/base/text_utils.h"
#include "core/base/value_utils.h"

#include "platform/error.h"
#include "platform/grid/grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace core {

using platform::grid::Grid;

namespace {

Grid *requireGrid(Grid *grid)
{
    // Every public helper calls this first, so a null grid fails with Object required before any
    // cell is touched.
    if (!grid)
        throw platform::Error(platform::ErrObjectRequired, QStringLiteral("Object required"));
    return grid;
}

// Whole number, halves to the even number; error 6 outside 32 bits.
qint32 toLong(double v)
{
    const double r = std::nearbyint(v);
    // The negated test also rejects NaN, since every comparison with NaN is false. Under the
    // default rounding mode 2.5 gives 2 and 3.5 gives 4, while 3e9 raises Overflow.
    if (!(r >= std::numeric_limits<qint32>::min() && r <= std::numeric_limits<qint32>::max()))
        throw platform::Error(platform::ErrOverflow, QStringLiteral("Overflow"));
    return qint32(r);
}

} // namespace

QString GetSprTxt(Grid *grid, int row, int col, std::optional<bool> trim, std::optional<bool> comma,
                  std::optional<bool> value)
{
    QString content;
    try {
        requireGrid(grid);
        const int oldRow = grid->Row(), oldCol = grid->Col();
        grid->setRow(row);
        grid->setCol(col);
        if (value) {
            content = grid->Value();
            if (content.isEmpty())
                content = QStringLiteral("0");
        } else {
            content = grid->Text();
        }
        grid->setRow(oldRow);
        grid->setCol(oldCol);
        if (trim.value_or(false))
            content = NzText(content);
        if (comma.value_or(false))
            content.replace(u',', u'.');
    } catch (...) {
        // With goOn false the error box ends the program whatever the answer.
        ReportCurrentError(QStringLiteral("GetSprTxt"), false);
    }
    return content;
}

int FindSprRow(Grid *grid, int firstRow, int col, const QString &text)
{
    requireGrid(grid);
    const int maxRows = grid->MaxRows();
    const QString wanted = TrUpper(text);
    for (int row = firstRow; row <= maxRows; ++row) {
        // Each pass moves the grid's addressed cell, so after the loop it is left on the last cell
        // looked at.
        grid->setCol(col);
        grid->setRow(row);
        if (TrUpper(grid->Text()) == wanted)
            return row;
    }
    return 0;
}

int FindSprPrefixRow(Grid *grid, int firstRow, int col, const QString &text)
{
    requireGrid(grid);
    const QString wanted = TrUpper(text);
    // The search never starts below row 1. GetText reads without moving the address, and only as
    // many characters as the text has are compared. For example, "al" against the cell "Alper"
    // compares "AL" with "AL" and matches.
    for (int row = std::max(firstRow, 1); row <= grid->MaxRows(); ++row)
        if (TrUpper(grid->GetText(col, row).left(int(text.size()))) == wanted)
            return row;
    return 0;
}

int NextSprPrefixRow(Grid *grid, int activeRow, int col, const QString &text)
{
    requireGrid(grid);
    // With MaxRows 10, an activeRow of 10 starts at row 1 and an activeRow of 4 starts at row 5. A
    // miss from row 5 searches again from row 1, which also covers rows 1 to 4.
    const int first = activeRow >= grid->MaxRows() ? 1 : activeRow + 1;
    const int row = FindSprPrefixRow(grid, first, col, text);
    return row > 0 ? row : FindSprPrefixRow(grid, 1, col, text);
}

void SetSprTxt(Grid *grid, double row, int col, const QVariant &value, std::optional<bool> typed,
               std::optional<QString> type)
{
    requireGrid(grid);
    const int oldRow = grid->Row(), oldCol = grid->Col();
    // The row arrives as a double and is rounded through toLong, so 1.5 addresses row 2. A row
    // beyond 32 bits throws before any cell moves.
    const int r = toLong(row);
    // An invalid QVariant and a null one both count as null.
    const bool isNull = !value.isValid() || value.isNull();
    const auto write = [&](int satir) {
        grid->setCol(col);
        grid->setRow(satir);
        if (!typed) {
            grid->setText(isNull ? QString() : CStr(value));
            return;
        }
        const QVariant v = isNull ? QVariant(0) : value;
        // An empty type becomes a blank so that at(0) has a character. A blank, like the absent
        // type's "F", falls through to the float write.
        const QString letters = type ? (type->isEmpty() ? QStringLiteral(" ") : *type) : QStringLiteral("F");
        const QChar letter = letters.at(0);
        if (letter == u'I')
            grid->SetInteger(col, satir, toLong(CDbl(v)));
        else if (letter == u'T')
            grid->SetText(col, satir, CStr(v));
        else if (letter == u'A')
            grid->SetValue(col, satir, v);
        else
            grid->SetFloat(col, satir, CDbl(NumOrZero(v)));
    };
    // Row -1 addresses the column in every row.
    if (r == -1) {
        // Row -1 visits rows 1 to MaxRows; a grid with no rows gets no write.
        for (int satir = 1; satir <= grid->MaxRows(); ++satir)
            write(satir);
    } else {
        write(r);
    }
    grid->setRow(oldRow);
    grid->setCol(oldCol);
}

void kutuYaz(Grid *box, double value)
{
    // Zero goes in as empty untyped text. Any other value goes in typed with the default "F", so
    // it is written as a float.
    if (value == 0)
        SetSprTxt(box, 1, 1, QString());
    else
        SetSprTxt(box, 1, 1, value, true);
}

} // namespace core
