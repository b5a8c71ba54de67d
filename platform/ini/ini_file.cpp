#include "ini_file.h"

#include "platform/error.h"
#include "platform/fs/files.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace platform::ini {

using platform::Error;
using platform::ErrInvalidCall;

namespace {

// Windows-1254 from 0x80 to 0x9F; 0 marks an unused byte.
constexpr char16_t kHigh1254[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0,      0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0,      0x0178};

char16_t from1254(uchar b)
{
    if (b < 0x80)
        return b;
    if (b < 0xA0)
        return kHigh1254[b - 0x80] ? kHigh1254[b - 0x80] : char16_t(0xFFFD);
    switch (b) {
    case 0xD0: return 0x011E; // Ğ
    case 0xDD: return 0x0130; // İ
    case 0xDE: return 0x015E; // Ş
    case 0xF0: return 0x011F; // ğ
    case 0xFD: return 0x0131; // ı
    case 0xFE: return 0x015F; // ş
    }
    return b; // the rest matches Latin-1
}

struct Parsed {
    QStringList lines;
    QString eol = QStringLiteral("\r\n");
};

Parsed load(const QString &path)
{
    Parsed p;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return p;
    const QByteArray bytes = f.readAll();
    QString text = decode(bytes);
    if (!text.contains(QLatin1String("\r\n")) && text.contains('\n'))
        p.eol = QStringLiteral("\n");
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace('\r', '\n');
    p.lines = text.split('\n');
    if (!p.lines.isEmpty() && p.lines.last().isEmpty())
        p.lines.removeLast();
    return p;
}

std::optional<QString> keyName(const QString &line)
{
    const int eq = line.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    return line.left(eq).trimmed();
}

bool same(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Index of the first line of the section's body and one past its end.
std::optional<std::pair<int, int>> findSection(const QStringList &lines, const QString &section)
{
    for (int i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines.at(i));
        if (name && same(*name, section)) {
            int end = i + 1;
            while (end < lines.size() && !sectionName(lines.at(end)))
                ++end;
            return std::make_pair(i + 1, end);
        }
    }
    return std::nullopt;
}

} // namespace

// "[name]" as the profile functions see it, or nothing.
std::optional<QString> sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith('['))
        return std::nullopt;
    const int close = t.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

QString valueText(const QString &afterEquals)
{
    const QString value = afterEquals.trimmed();
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == '"' || first == '\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

QString fromWindows1254(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes)
        out.append(QChar(from1254(uchar(c))));
    return out;
}

QByteArray toWindows1254(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        char byte = '?';
        if (u < 0x80) {
            byte = char(u);
        } else {
            for (int b = 0x80; b <= 0xFF; ++b) {
                if (from1254(uchar(b)) == u) {
                    byte = char(b);
                    break;
                }
            }
        }
        out.append(byte);
    }
    return out;
}

QString decode(const QByteArray &bytes)
{
    // Line by line: a line written by another program in Windows-1254 leaves
    // the UTF-8 lines around it as they are. No UTF-8 sequence holds a line
    // break byte, so the bytes split safely.
    QString text;
    text.reserve(bytes.size());
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArray line = bytes.mid(start, end - start);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(line);
        text += utf8.hasError() ? fromWindows1254(line) : decoded;
        start = end;
    }
    return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
}

QStringList readLines(const QString &file)
{
    const QString path = fs::findExisting(file);
    if (path.isEmpty())
        return {};
    return load(path).lines;
}

std::optional<QString> readValue(const QString &file, const QString &section, const QString &key)
{
    const QString path = fs::findExisting(file);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    const Parsed p = load(path);
    const auto range = findSection(p.lines, section);
    if (!range)
        return std::nullopt;
    for (int i = range->first; i < range->second; ++i) {
        const auto name = keyName(p.lines.at(i));
        if (name && same(*name, key)) {
            const QString &line = p.lines.at(i);
            return valueText(line.mid(line.indexOf('=') + 1));
        }
    }
    return std::nullopt;
}

QStringList keys(const QString &file, const QString &section)
{
    QStringList result;
    const QString path = fs::findExisting(file);
    if (path.isEmpty())
        return result;
    const Parsed p = load(path);
    const auto range = findSection(p.lines, section);
    if (!range)
        return result;
    for (int i = range->first; i < range->second; ++i) {
        const auto name = keyName(p.lines.at(i));
        if (name && !name->isEmpty())
            result << *name;
    }
    return result;
}

bool writeValues(const QString &file, const QString &section, const QList<std::pair<QString, QString>> &values,
                 QString *error, bool *diskFull)
{
    if (diskFull)
        *diskFull = false;
    const auto refused = [](const QString &text) {
        return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QChar(0));
    };
    bool bad = refused(section);
    for (const auto &[key, value] : values)
        bad = bad || refused(key) || refused(value);
    if (bad)
        throw Error(ErrInvalidCall, QStringLiteral("Invalid procedure call or argument: a line break or NUL in a "
                                                   "setting of ")
                                        + file);
    const QString path = fs::resolve(file);
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) {
        if (error)
            *error = QStringLiteral("\"%1\" klasörü yok.").arg(QFileInfo(path).absolutePath());
        return false;
    }
    Parsed p = load(path);
    for (const auto &[key, value] : values) {
        const QString entry = key + '=' + value;
        const auto range = findSection(p.lines, section);
        if (!range) {
            p.lines << '[' + section + ']' << entry;
            continue;
        }
        bool replaced = false;
        int lastKey = range->first - 1; // the section line itself
        for (int i = range->first; i < range->second; ++i) {
            const auto name = keyName(p.lines.at(i));
            if (!p.lines.at(i).trimmed().isEmpty())
                lastKey = i;
            if (name && same(*name, key)) {
                p.lines[i] = entry;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            p.lines.insert(lastKey + 1, entry);
    }

    return fs::writeWhole(path, (p.lines.join(p.eol) + p.eol).toUtf8(), error, -1, diskFull);
}

bool writeValue(const QString &file, const QString &section, const QString &key, const QString &value, QString *error,
                bool *diskFull)
{
    return writeValues(file, section, {{key, value}}, error, diskFull);
}

} // namespace platform::ini
