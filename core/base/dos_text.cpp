/*
 * Decodes one line of a DOS export file. The whole line is first read as Windows-1254. Then each
 * byte that dosLetter maps to a code page 857 Turkish letter replaces the character at the same
 * index.
 */
#include "core/base/dos_text.h"

#include "platform/ini/ini_file.h"

namespace core {

namespace {

char16_t dosLetter(uchar b)
{
    switch (b) {
    case 128: return u'Ç';
    case 129: return u'ü';
    case 135: return u'ç';
    case 141: return u'ı';
    case 148: return u'ö';
    case 152: return u'İ';
    case 153: return u'Ö';
    case 154: return u'Ü';
    case 158: return u'Ş';
    case 159: return u'ş';
    case 166: return u'Ğ';
    case 167: return u'ğ';
    }
    return 0;
}

} // namespace

QString DosToTurkce(const QByteArray &line)
{
    QString text = platform::ini::fromWindows1254(line);
    for (qsizetype i = 0; i < line.size(); ++i) {
        // A zero from dosLetter means the byte is not one of its letters, so the Windows-1254
        // character stays in place.
        if (const char16_t letter = dosLetter(uchar(line[i])))
            text[i] = QChar(letter);
    }
    return text;
}

} // namespace core
