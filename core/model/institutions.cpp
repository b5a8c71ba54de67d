#include "core/model/institutions.h"

#include "core/model/database.h"
#include "core/model/ini_store.h"
#include "core/base/numbers.h"

#include "platform/error.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <algorithm>
#include <limits>

namespace core {

namespace fs = platform::fs;

namespace {
const QString kSection = QStringLiteral("KURUMLAR");
constexpr int kLockWaitMs = 10000;

// Takes the lock of Kurum.ini; a lock that cannot be made on a full disk
// says so.
void lockKurumIni(QLockFile &lock)
{
    if (lock.tryLock(kLockWaitMs))
        return;
    const QString folder = QFileInfo(KurumIniPath()).absolutePath();
    if (lock.error() != QLockFile::LockFailedError) {
        const fs::DiskRoom room = fs::diskRoom(folder);
        if (room.usable >= 0 && room.usable < room.blockSize)
            throw platform::Error(platform::ErrDiskFull,
                                  iniWriteFailure(KurumIniPath(), fs::diskFullText(folder, QFileInfo(KurumIniPath()).size())));
    }
    throw platform::Error(platform::ErrPermissionDenied, QStringLiteral("Permission denied: ") + KurumIniPath());
}

void writeKurumLine(const QString &number, const QString &name)
{
    QString reason;
    bool diskFull = false;
    if (!platform::ini::writeValue(KurumIniPath(), kSection, number, name, &reason, &diskFull))
        throw platform::Error(diskFull ? platform::ErrDiskFull : platform::ErrPathFileAccess,
                              iniWriteFailure(KurumIniPath(), reason));
}

constexpr int kLastNo = std::numeric_limits<qint16>::max(); // numbers are 16-bit
} // namespace

InstitutionValues &institution()
{
    static InstitutionValues values;
    return values;
}

void resetInstitutionValues() { institution() = InstitutionValues{}; }

int KurumNoOf(const QString &keyText)
{
    const QString t = keyText.trimmed();
    if (t.isEmpty() || t.size() > 5)
        return 0;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    const int n = t.toInt();
    return n <= kLastNo ? n : 0;
}

QVector<Kurum> KurumListesi()
{
    QVector<Kurum> list;
    const QString file = KurumIniPath();
    for (const QString &key : platform::ini::keys(file, kSection)) {
        const int n = KurumNoOf(key);
        if (n == 0 || std::any_of(list.cbegin(), list.cend(), [n](const Kurum &k) { return k.No == n; }))
            continue;
        const QString name = platform::ini::readValue(file, kSection, key).value_or(QString()).trimmed();
        if (!name.isEmpty())
            list.append({n, name});
    }
    std::sort(list.begin(), list.end(), [](const Kurum &a, const Kurum &b) { return a.No < b.No; });
    return list;
}

QStringList KurumSectionLines()
{
    QStringList section;
    bool inside = false;
    const QString header = QLatin1Char('[') + kSection + QLatin1Char(']');
    for (const QString &line : platform::ini::readLines(KurumIniPath())) {
        const QString t = line.trimmed();
        if (t.isEmpty())
            continue;
        if (!inside) {
            inside = t.compare(header, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (line.contains(QLatin1Char('[')))
            break;
        section << line;
    }
    return section;
}

int SonrakiKurumNo()
{
    int highest = 0;
    for (const QString &line : KurumSectionLines()) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0)
            highest = std::max(highest, KurumNoOf(line.left(eq)));
    }
    return highest + 1;
}

int YeniKurumNo()
{
    // Keys past a line that ends the scan are taken too.
    QSet<int> used;
    for (const QString &key : platform::ini::keys(KurumIniPath(), kSection))
        if (const int k = KurumNoOf(key); k > 0)
            used.insert(k);
    int n = SonrakiKurumNo();
    for (const int k : std::as_const(used))
        n = std::max(n, k + 1);
    const auto isFree = [&used](int k) {
        return !used.contains(k) && !fs::exists(fs::join(dataFolder(), QString::number(k)));
    };
    while (n <= kLastNo && !isFree(n))
        ++n;
    // Past the last number, the lowest one free.
    for (int k = 1; n > kLastNo && k <= kLastNo; ++k)
        if (isFree(k))
            n = k;
    return n;
}

QStringList KurumIniUyarilari()
{
    const QString file = KurumIniPath();
    if (!fs::isFile(file))
        return {};
    const auto named = [](const QString &section, const QString &wanted) {
        return section.compare(wanted, Qt::CaseInsensitive) == 0;
    };
    QStringList told;
    QString section;
    int number = 0;
    for (const QString &line : platform::ini::readLines(file)) {
        ++number;
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            section = t.mid(1, t.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = t.left(eq).trimmed();
        const QString value = t.mid(eq + 1).trimmed();
        QString why;
        if (named(section, kSection) && KurumNoOf(key) == 0)
            why = QStringLiteral("kurum numarası 1 ile %1 arasında bir sayı olmalı").arg(kLastNo);
        else if (named(section, QStringLiteral("AKTİF")) && named(key, QStringLiteral("Kurum")) && !value.isEmpty()
                 && KurumNoOf(value) == 0)
            why = QStringLiteral("çalışılan kurum numarası 1 ile %1 arasında bir sayı olmalı").arg(kLastNo);
        else if (named(section, QStringLiteral("TOVRA")) && named(key, QStringLiteral("YOL")) && !value.isEmpty()
                 && !IsTovraYol(value))
            why = QStringLiteral("Tovra klasörü FIRBIL.MDB dosyasının bulunduğu bir klasörün tam yolu olmalı");
        else if (named(section, QStringLiteral("MERLA")) && named(key, QStringLiteral("YOL")) && !value.isEmpty()
                 && !IsMerlaYol(value))
            why = QStringLiteral("Merla klasörü bir klasörün tam yolu olmalı");
        if (!why.isEmpty())
            told << QStringLiteral("Satır %1: %2 (%3)").arg(number).arg(t, why);
    }
    return told;
}

QStringList KurumDataKlasorleri()
{
    QVector<int> numbers;
    const QDir data(dataFolder());
    for (const QString &name : data.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const int n = KurumNoOf(name);
        if (n > 0 && QString::number(n) == name && fs::isFile(fs::join(data.filePath(name), QStringLiteral("personel.mdb"))))
            numbers << n;
    }
    std::sort(numbers.begin(), numbers.end());
    QStringList folders;
    for (const int n : numbers)
        folders << kurumFolder(n);
    return folders;
}

bool IsValidKurumAdi(const QString &name)
{
    if (name.trimmed().isEmpty())
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('=') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

int KurumEkle(const QString &name)
{
    QLockFile lock(KurumIniPath() + QStringLiteral(".lock"));
    lockKurumIni(lock);
    const int n = YeniKurumNo();
    if (n > kLastNo)
        throw platform::Error(platform::ErrOverflow, QStringLiteral("Overflow"));
    writeKurumLine(QString::number(n), name.trimmed());
    return n;
}

int KurumEkleYoksa(const QString &name)
{
    QLockFile lock(KurumIniPath() + QStringLiteral(".lock"));
    lockKurumIni(lock);
    const QString wanted = name.trimmed();
    for (const QString &line : KurumSectionLines()) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.mid(eq + 1).section(QLatin1Char('='), 0, 0).trimmed() == wanted)
            return 0;
    }
    const int n = YeniKurumNo();
    if (n > kLastNo)
        throw platform::Error(platform::ErrOverflow, QStringLiteral("Overflow"));
    writeKurumLine(QString::number(n), wanted);
    return n;
}

void KurumAdiYaz(int kurumNo, const QString &name)
{
    if (kurumNo < 1 || kurumNo > kLastNo)
        throw platform::Error(platform::ErrOverflow, QStringLiteral("Overflow"));
    if (!IsValidKurumAdi(name))
        throw platform::Error(platform::ErrInvalidCall, QStringLiteral("Geçersiz kurum adı: ") + name.trimmed());
    QLockFile lock(KurumIniPath() + QStringLiteral(".lock"));
    lockKurumIni(lock);
    writeKurumLine(QString::number(kurumNo), name.trimmed());
}

QString KurumAdiOku(const QString &kurumNo)
{
    if (!KurumIniExists())
        return QString();
    return IniOkuYaz(QStringLiteral("OKU"), KurumIniPath(), kSection, kurumNo).trimmed();
}

} // namespace core
