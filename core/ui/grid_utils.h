#pragma once
// Reading, finding and writing one grid cell without moving the grid's
// addressed cell (the search leaves it on the last cell it looked at).
#include <QString>
#include <QVariant>
#include <optional>

namespace platform::grid {
class Grid;
}

namespace core {

// The cell's Text, or with `value` given (any value) its Value, an empty
// Value reading "0". `trim` true: through Nz; `comma` true: every "," becomes
// ".". Row and Col are put back. A failure (no grid) goes to the error box
// under "GetSprTxt", which ends the program; the result is then "".
QString GetSprTxt(platform::grid::Grid *grid, int row, int col, std::optional<bool> trim = std::nullopt,
                  std::optional<bool> comma = std::nullopt, std::optional<bool> value = std::nullopt);

// The first row from firstRow to MaxRows whose cell in the column equals the
// text in Turkish upper case, or 0.
int FindSprRow(platform::grid::Grid *grid, int firstRow, int col, const QString &text);

// The type-ahead of the person lists: the first row from firstRow to MaxRows
// whose cell in the column begins with the text, both sides in Turkish upper
// case (the empty text begins every cell); 0 when none. Row and Col stay.
int FindSprPrefixRow(platform::grid::Grid *grid, int firstRow, int col, const QString &text);
// "Sonrakine Git": the same test from the row after `activeRow` (row 1 when
// it is the last row or beyond), then once more from row 1; 0 when none.
int NextSprPrefixRow(platform::grid::Grid *grid, int activeRow, int col, const QString &text);

// Writes the cell; Row and Col are put back. Without `typed` the cell's text
// (null: the empty text). With `typed` (any value) null counts as 0 and the
// first letter of `type` ("F" when absent) picks the write: "I" whole number,
// "T" text, "A" the value as it is, anything else NumOrZero as a float.
void SetSprTxt(platform::grid::Grid *grid, double row, int col, const QVariant &value,
               std::optional<bool> typed = std::nullopt, std::optional<QString> type = std::nullopt);

// A number into a one-cell box; 0 leaves it empty.
void kutuYaz(platform::grid::Grid *box, double value);

} // namespace core
