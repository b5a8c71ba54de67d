#pragma once
// The made-up DOS data folder beside the tests (tests/transfer/dos): the
// firm files 3.FIR and 12.fir, their exports in cevir/ (12's in lower case,
// CR LF lines, code page 857 letters), the exports of firm 7 that has no
// firm file, and 3.TXT that no pass imports. Tests copy it and change the
// copy to make the malformed variants.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

namespace testing {

inline QString dosFixtureSource() { return QStringLiteral(PERSONEL_DOS_FIXTURE_DIR); }

// Copies the fixture into `target` (made when missing); returns `target`.
inline QString copyDosFixture(const QString &target)
{
    const QDir source(dosFixtureSource());
    QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString to = target + QLatin1Char('/') + source.relativeFilePath(path);
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::remove(to);
        QFile::copy(path, to);
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    }
    return target;
}

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// One export of the fixture.
inline QByteArray dosExport(const QString &name) { return readBytes(dosFixtureSource() + QStringLiteral("/cevir/") + name); }

// The lines of an export (CR LF taken off) and back.
inline QList<QByteArray> crlfLines(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return lines;
}
inline QByteArray crlfJoin(const QList<QByteArray> &lines)
{
    QByteArray out;
    for (const QByteArray &l : lines)
        out += l + "\r\n";
    return out;
}

// A line with its first `count` fields kept.
inline QByteArray firstFields(const QByteArray &line, int count)
{
    QList<QByteArray> fields = line.split('@');
    return fields.mid(0, count).join('@');
}

} // namespace testing
