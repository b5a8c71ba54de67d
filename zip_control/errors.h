#pragma once
// Errors the control raises to its caller, and its table of outcome codes.
#include <QString>

namespace zandrel {

// An error raised with a number, a source and a description.
struct RaisedError {
    int number;
    QString description;
    QString source = QStringLiteral("Quandle3096");
};

// Address that ends the texts asking the user to contact the developer.
inline constexpr char ContactAddress[] = "support@quandle.example";

// The text of a code of the control's error table.
QString errorCodeText(int code);

} // namespace zandrel
