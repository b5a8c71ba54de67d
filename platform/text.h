#pragma once
// Lengths of texts in characters: a character outside the basic plane (an
// emoji) is one character, though it takes two UTF-16 units, and a cut never
// keeps half of one.
#include <QString>
#include <QStringView>

namespace platform::text {

// The UTF-16 units the character at `i` takes (1 for a lone surrogate).
inline qsizetype unitsAt(QStringView text, qsizetype i)
{
    return i + 1 < text.size() && text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}

// The characters of a text.
inline qsizetype characterCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); i += unitsAt(text, i))
        ++count;
    return count;
}

// The UTF-16 length of the first `count` characters (all of the text when it
// has fewer).
inline qsizetype unitsOfCharacters(QStringView text, qsizetype count)
{
    qsizetype i = 0;
    for (; count > 0 && i < text.size(); --count)
        i += unitsAt(text, i);
    return i;
}

// The first `count` characters of a text.
inline QString leftCharacters(const QString &text, qsizetype count)
{
    return text.left(unitsOfCharacters(text, count));
}

} // namespace platform::text
