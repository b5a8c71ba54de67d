#pragma once
// Failures travel as exceptions carrying a run-time error number and its
// description. The numbers keep the values the program's callers test for.
#include <QString>
#include <stdexcept>

namespace platform {

enum ErrorNumber : int {
    ErrInvalidCall = 5,        // Invalid procedure call or argument
    ErrOverflow = 6,
    ErrOutOfMemory = 7,
    ErrSubscriptOutOfRange = 9,
    ErrDivisionByZero = 11,
    ErrTypeMismatch = 13,
    ErrFileNotFound = 53,
    ErrFileAlreadyOpen = 55,
    ErrFileAlreadyExists = 58,
    ErrDiskFull = 61,          // a write found no room; the text names the folder and the room
    ErrPermissionDenied = 70,
    ErrPathFileAccess = 75,
    ErrPathNotFound = 76,
    ErrObjectRequired = 424,
    ErrDatabaseDamaged = 3049, // the database file is damaged (or empty)
    ErrTableNotFound = 3078,   // the database lacks a table a statement names
    ErrItemNotFound = 3265,    // Item not found in this collection
};

class Error : public std::runtime_error {
public:
    Error(int number, const QString &description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
    {
    }
    int number() const { return m_number; }
    const QString &description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

} // namespace platform
