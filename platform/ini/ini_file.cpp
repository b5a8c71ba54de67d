#include "ini_file.h"

#include "platform/error.h"
#include "platform/fs/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

Parsed load(const QString &path)
{
    Parsed p;
    const QByteArray bytes = fileBytes(path);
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

// One segment of the file between line feeds, decoded as decode() decodes it.
QString decodeSegment(QByteArrayView segment)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(segment);
    return utf8.hasError() ? fromWindows1254(segment.toByteArray()) : decoded;
}

// Appends the lines of the bytes from `begin` to `end`, whole segments of the
// file between line feeds, as load() gives them: each segment decoded on its
// own, the carriage return of a CR LF dropped and any other one breaking
// the line, the byte-order mark at the file's start removed.
void appendLines(QStringList &out, const char *data, qsizetype begin, qsizetype end)
{
    for (qsizetype at = begin; at < end;) {
        const auto *feed = static_cast<const char *>(std::memchr(data + at, '\n', size_t(end - at)));
        const qsizetype stop = feed ? feed - data : end;
        QString text = decodeSegment(QByteArrayView(data + at, stop - at));
        if (at == 0 && text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        if (text.contains(QLatin1Char('\r')))
            out << text.split(QLatin1Char('\r'));
        else
            out << text;
        at = stop + 1;
    }
}

qsizetype endOfSegment(const char *data, qsizetype size, qsizetype from)
{
    const auto *feed = static_cast<const char *>(std::memchr(data + from, '\n', size_t(size - from)));
    return feed ? feed - data : size;
}

// The start of the first segment from `from` (itself a segment's start) that
// may open a section: one with a "[" that has nothing but blanks before it
// on its line, or bytes beyond ASCII that only decoding tells; -1 for none.
qsizetype nextHeaderSegment(const char *data, qsizetype size, qsizetype from)
{
    const auto lineBreak = [](char c) { return c == '\n' || c == '\r'; };
    for (qsizetype at = from; at < size;) {
        const auto *bracket = static_cast<const char *>(std::memchr(data + at, '[', size_t(size - at)));
        if (!bracket)
            return -1;
        const qsizetype b = bracket - data;
        qsizetype line = b;
        while (line > from && !lineBreak(data[line - 1]))
            --line;
        bool maybe = true;
        for (qsizetype i = line; i < b && maybe; ++i) {
            const auto c = uchar(data[i]);
            if (c >= 0x80)
                break;
            maybe = c == ' ' || (c >= '\t' && c <= '\f');
        }
        if (maybe) {
            qsizetype segment = line;
            while (segment > from && data[segment - 1] != '\n')
                --segment;
            return segment;
        }
        // A later "[" of this line has this one before it.
        at = b + 1;
        while (at < size && !lineBreak(data[at]))
            ++at;
    }
    return -1;
}

std::optional<QString> keyName(const QString &line)
{
    const int eq = line.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    return line.left(eq).trimmed();
}

bool same(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The lines of the first section of that name, after its header up to the
// next one; nothing when no line opens it. Of the rest of the file only the
// segments that may open a section are decoded.
std::optional<QStringList> sectionLines(const QByteArray &bytes, const QString &section)
{
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    std::optional<QStringList> body;
    for (qsizetype at = 0; at < size;) {
        const qsizetype segment = nextHeaderSegment(data, size, at);
        if (body)
            appendLines(*body, data, at, segment < 0 ? size : segment);
        if (segment < 0)
            break;
        const qsizetype end = endOfSegment(data, size, segment);
        QStringList lines;
        appendLines(lines, data, segment, end);
        for (const QString &line : std::as_const(lines)) {
            if (const auto name = sectionName(line)) {
                if (body)
                    return body;
                if (same(*name, section))
                    body.emplace();
            } else if (body) {
                body->append(line);
            }
        }
        at = end + 1;
    }
    return body;
}

std::optional<QString> valueIn(const QStringList &lines, const QString &key)
{
    for (const QString &line : lines) {
        const auto name = keyName(line);
        if (name && same(*name, key))
            return valueText(line.mid(line.indexOf('=') + 1));
    }
    return std::nullopt;
}

// The index of the first line of the section's body and one past its end.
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

// Whoever holds a lock file in this process: other threads wait on
// `threads`; `depth` counts the holder's nested locks.
struct LockHolder {
    std::recursive_mutex threads;
    int depth = 0;
    int fd = -1;
};

namespace {

LockHolder &holderOf(const QString &lockPath)
{
    static std::mutex guard;
    static std::map<QString, std::unique_ptr<LockHolder>> holders;
    const std::lock_guard<std::mutex> held(guard);
    std::unique_ptr<LockHolder> &h = holders[lockPath];
    if (!h)
        h = std::make_unique<LockHolder>();
    return *h;
}

// The lock file of `file`: beside the file a write of it replaces (its
// links followed to their end), in its folder as the system names it, so
// that every path to one file finds one lock. Empty, with the system's
// number, when the links cannot be followed.
QString lockPathOf(const QString &file, int *systemError)
{
    const QString target = fs::linkTarget(file, systemError);
    if (target.isEmpty())
        return QString();
    const QFileInfo info(target);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir(folder.isEmpty() ? info.absolutePath() : folder).filePath(info.fileName() + QStringLiteral(".lock"));
}

// Lets go of a lock file this process holds: removed while still held, so
// that a process waiting on it finds it gone.
void dropFileLock(LockHolder &h, const QString &lockPath)
{
    ::unlink(QFile::encodeName(lockPath).constData());
    ::close(h.fd);
    h.fd = -1;
}

std::function<void()> &lockWaitHook()
{
    static std::function<void()> hook;
    return hook;
}

// Opens the lock file (made when missing) and waits for its flock. The
// holder before removes it when letting go: a file found gone once the
// lock is had is made again. -1 with the system's number on failure.
int takeFileLock(const QString &lockPath, int *systemError)
{
    const QByteArray name = QFile::encodeName(lockPath);
    for (;;) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            *systemError = errno;
            return -1;
        }
        int e = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        if (e == EWOULDBLOCK && lockWaitHook())
            lockWaitHook()();
        while (e == EWOULDBLOCK || e == EINTR)
            e = ::flock(fd, LOCK_EX) == 0 ? 0 : errno;
        if (e != 0) {
            *systemError = e;
            ::close(fd);
            return -1;
        }
        struct stat byFd {}, byName {};
        if (::fstat(fd, &byFd) == 0 && ::stat(name.constData(), &byName) == 0 && byFd.st_dev == byName.st_dev
            && byFd.st_ino == byName.st_ino)
            return fd;
        ::close(fd);
    }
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
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        text += decodeSegment(QByteArrayView(bytes.constData() + start, end - start));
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

QList<std::optional<QString>> readValues(const QString &file, const QList<std::pair<QString, QString>> &keys)
{
    QList<std::optional<QString>> values(keys.size());
    const QString path = fs::findExisting(file);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return values;
    const QByteArray bytes = fileBytes(path);
    QList<std::pair<QString, std::optional<QStringList>>> sections; // each section asked for, read once
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString &section = keys.at(i).first;
        auto found = std::find_if(sections.begin(), sections.end(), [&](const auto &s) { return same(s.first, section); });
        if (found == sections.end()) {
            sections.append({section, sectionLines(bytes, section)});
            found = std::prev(sections.end());
        }
        if (found->second)
            values[i] = valueIn(*found->second, keys.at(i).second);
    }
    return values;
}

std::optional<QString> readValue(const QString &file, const QString &section, const QString &key)
{
    return readValues(file, {{section, key}}).constFirst();
}

QStringList keys(const QString &file, const QString &section)
{
    QStringList result;
    const QString path = fs::findExisting(file);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return result;
    const std::optional<QStringList> lines = sectionLines(fileBytes(path), section);
    if (!lines)
        return result;
    for (const QString &line : *lines) {
        const auto name = keyName(line);
        if (name && !name->isEmpty())
            result << *name;
    }
    return result;
}

void setLockWaitHook(std::function<void()> hook) { lockWaitHook() = std::move(hook); }

bool removeAbandonedLock(const QString &file)
{
    const QString lockPath = lockPathOf(file, nullptr);
    if (lockPath.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(lockPath);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Whoever opened it meanwhile finds it gone once the lock is theirs,
    // and makes a new one.
    struct stat byFd {}, byName {};
    const bool removed = ::fstat(fd, &byFd) == 0 && S_ISREG(byFd.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
                         && ::lstat(name.constData(), &byName) == 0 && byFd.st_dev == byName.st_dev
                         && byFd.st_ino == byName.st_ino && ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
}

WriteLock::WriteLock(const QString &file) : m_file(file) {}

WriteLock::~WriteLock()
{
    if (!m_holder)
        return;
    if (--m_holder->depth == 0)
        dropFileLock(*m_holder, m_path);
    m_holder->threads.unlock();
}

bool WriteLock::lock(QString *error, bool *diskFull)
{
    if (diskFull)
        *diskFull = false;
    if (m_holder)
        return true;
    const auto failed = [&](int systemError, const QString &path) {
        if (diskFull)
            *diskFull = fs::isDiskFull(systemError);
        if (error)
            *error = fs::failureReason(systemError, path, QFileInfo(m_file).size());
        return false;
    };
    for (;;) {
        int e = 0;
        const QString path = lockPathOf(m_file, &e);
        if (path.isEmpty())
            return failed(e, m_file);
        LockHolder &h = holderOf(path);
        h.threads.lock();
        if (h.depth == 0) {
            h.fd = takeFileLock(path, &e);
            if (h.fd < 0) {
                h.threads.unlock();
                return failed(e, path);
            }
            // The file's links changed while this waited (a restore put a
            // file in the place of a link): its lock is now elsewhere.
            if (lockPathOf(m_file, nullptr) != path) {
                dropFileLock(h, path);
                h.threads.unlock();
                continue;
            }
        }
        ++h.depth;
        m_holder = &h;
        m_path = path;
        return true;
    }
}

bool writeValues(const QString &file, const QString &section, const QList<std::pair<QString, QString>> &values,
                 QString *error, bool *diskFull)
{
    return writeValues(file, section, values, QStringList(), error, diskFull);
}

bool writeValues(const QString &file, const QString &section, const QList<std::pair<QString, QString>> &values,
                 const QStringList &removed, QString *error, bool *diskFull)
{
    if (diskFull)
        *diskFull = false;
    const auto refused = [](const QString &text) {
        return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QChar(0));
    };
    bool bad = refused(section);
    for (const auto &[key, value] : values)
        bad = bad || refused(key) || refused(value);
    for (const QString &key : removed)
        bad = bad || refused(key);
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
    // From the reading to the rename.
    WriteLock lock(path);
    if (!lock.lock(error, diskFull))
        return false;
    Parsed p = load(path);
    if (const auto range = findSection(p.lines, section); range && !removed.isEmpty()) {
        for (int i = range->second - 1; i >= range->first; --i) {
            const auto name = keyName(p.lines.at(i));
            if (name && removed.contains(*name, Qt::CaseInsensitive))
                p.lines.removeAt(i);
        }
    }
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
