#include "core/model/institutions.h"

#include "core/model/database.h"
#include "core/model/ini_store.h"
#include "core/base/numbers.h"

#include "platform/error.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>

namespace core {

namespace fs = platform::fs;

namespace {
const QString kSection = QStringLiteral("KURUMLAR");

// Takes the lock every write of Kurum.ini takes, so that the list read
// under it is still the file's when the entry is written.
void lockKurumIni(platform::ini::WriteLock &lock)
{
    QString reason;
    bool diskFull = false;
    if (!lock.lock(&reason, &diskFull))
        throw platform::Error(diskFull ? platform::ErrDiskFull : platform::ErrPermissionDenied,
                              iniWriteFailure(KurumIniPath(), reason));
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

// No line is written that the reader would name.
void refuseInvalidName(const QString &name)
{
    if (!IsValidKurumAdi(name))
        throw platform::Error(platform::ErrInvalidCall, QStringLiteral("Geçersiz kurum adı: ") + name.trimmed());
}
} // namespace

InstitutionValues &institution()
{
    static InstitutionValues values;
    return values;
}

void resetInstitutionValues() { institution() = InstitutionValues{}; }

namespace {
int kurumNo(QStringView keyText)
{
    const QStringView t = keyText.trimmed();
    if (t.isEmpty() || t.size() > 5)
        return 0;
    int n = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n <= kLastNo ? n : 0;
}
} // namespace

int KurumNoOf(const QString &keyText) { return kurumNo(keyText); }

namespace {

constexpr int kShownLineLength = 200;
constexpr int kShownLines = 30;

bool named(const QString &name, const QString &wanted) { return name.compare(wanted, Qt::CaseInsensitive) == 0; }

// The sections the program writes into Kurum.ini besides the list, each
// with the keys it writes there. The premium document's front page keeps
// its totals in [BILDIRGE] under named keys: the numbered ones earlier
// versions wrote there ("1" to "6") are no key of the section, and the
// front page takes them out when it writes it (KurumIniBolumuYaz).
const QList<std::pair<QString, QStringList>> &programinAyarBolumleri()
{
    static const QList<std::pair<QString, QStringList>> bolumler{
        {QStringLiteral("AKTİF"), {QStringLiteral("Kurum")}},
        {QStringLiteral("vKONTROL"), {QStringLiteral("BUGUN")}},
        {QStringLiteral("vErsiyonOLD"), {QStringLiteral("V")}},
        {QStringLiteral("beniOku"), {}}, // keyed by version texts
        {QStringLiteral("teblig"), {QStringLiteral("chkteblig"), QStringLiteral("29871")}},
        {QStringLiteral("SENDIKA"), {QStringLiteral("VERGI")}},
        {QStringLiteral("BILDIRGE"),
         {QStringLiteral("T"), QStringLiteral("ILKKISI"), QStringLiteral("ILKGUN"), QStringLiteral("ILKMATRAH"),
          QStringLiteral("YIL"), QStringLiteral("AY"), QStringLiteral("STATU"), QStringLiteral("KURUM"),
          QStringLiteral("BELGEKISI"), QStringLiteral("BELGEGUN"), QStringLiteral("BELGEMATRAH"),
          QStringLiteral("SATIRLAR")}},
        {QStringLiteral("TOVRA"), {QStringLiteral("YOL"), QStringLiteral("BUC"), QStringLiteral("SIP"), QStringLiteral("IIP")}},
        {QStringLiteral("MERLA"), {QStringLiteral("YOL"), QStringLiteral("KURUM")}},
    };
    return bolumler;
}

// The upgrade date of each institution: [YENIALANEKLE<n>] GUN2.
bool yeniAlanBolumu(const QString &name)
{
    const QString onEk = QStringLiteral("YENIALANEKLE");
    if (!name.startsWith(onEk, Qt::CaseInsensitive))
        return false;
    const QStringView no = QStringView(name).mid(onEk.size());
    const int n = kurumNo(no);
    return n > 0 && no == QString::number(n);
}

// A version text as the program writes it: numbers joined by dots.
bool surumMetni(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    return parts.size() > 1 && std::all_of(parts.cbegin(), parts.cend(), [](const QString &p) {
               return !p.isEmpty() && std::all_of(p.cbegin(), p.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
           });
}

// The sections the program writes into Kurum.ini.
bool programinBolumu(const QString &name)
{
    const auto &bolumler = programinAyarBolumleri();
    return named(name, kSection) || yeniAlanBolumu(name)
           || std::any_of(bolumler.cbegin(), bolumler.cend(), [&](const auto &b) { return named(name, b.first); });
}

// True for a key the program writes into that section of its own.
bool programinAnahtari(const QString &section, const QString &key)
{
    if (yeniAlanBolumu(section))
        return named(key, QStringLiteral("GUN2"));
    if (named(section, QStringLiteral("beniOku")))
        return surumMetni(key);
    for (const auto &[bolum, anahtarlar] : programinAyarBolumleri())
        if (named(section, bolum))
            return anahtarlar.contains(key, Qt::CaseInsensitive);
    return false;
}

bool hasControl(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The line as the clerk is shown it: control characters made visible, a
// very long line cut.
QString shown(const QString &line)
{
    QString out;
    out.reserve(std::min<qsizetype>(line.size(), kShownLineLength + 1));
    for (const QChar c : line) {
        if (out.size() == kShownLineLength) {
            out += QChar(0x2026);
            break;
        }
        if (c.unicode() < 0x20)
            out += QChar(0x2400 + c.unicode()); // the control pictures
        else if (c.category() == QChar::Other_Control)
            out += QChar(0xFFFD);
        else
            out += c;
    }
    return out;
}

// One pass over the lines; what each line gives, or why it is named.
class KurumIniReader {
public:
    explicit KurumIniReader(KurumIni &out) : m_out(out) {}

    void line(int number, const QString &text)
    {
        m_number = number;
        m_text = text.trimmed();
        if (m_text.isEmpty())
            return;
        if (const std::optional<QString> name = platform::ini::sectionName(text)) {
            section(*name);
            return;
        }
        const qsizetype eq = text.indexOf(QLatin1Char('='));
        const QStringView before = eq < 0 ? QStringView() : QStringView(text).left(eq);
        if (m_repeatOf > 0) {
            // Its numbers are still not handed out again.
            if (m_repeatIsKurumlar && eq >= 0)
                if (const int n = kurumNo(before); n > 0)
                    m_out.numaralar.insert(n);
            return tell(QStringLiteral("%1. satırda yeniden açılan bölümün içinde").arg(m_repeatOf));
        }
        if (m_section.isNull())
            return tell(QStringLiteral("bir bölüm başlığının altında değil"));
        if (eq < 0)
            return tell(QStringLiteral("\"=\" işareti yok"));
        const QString after = text.mid(eq + 1);
        if (m_inKurumlar)
            return institution(before, after);
        const QString key = before.trimmed().toString();
        if (key.isEmpty())
            return tell(QStringLiteral("anahtar adı yok"));
        if (programinBolumu(m_section) && !programinAnahtari(m_section, key))
            return yabanciAnahtar(before, after);
        const QString folded = key.toCaseFolded();
        if (const int first = m_keys.value(folded); first > 0)
            return tell(QStringLiteral("bu anahtar %1. satırda da var; ilki alındı").arg(first));
        m_keys.insert(folded, number);
        setting(key, platform::ini::valueText(after));
    }

private:
    void tell(const QString &why)
    {
        m_out.uyarilar << QStringLiteral("Satır %1: %2 (%3)").arg(m_number).arg(shown(m_text), why);
    }

    void section(const QString &name)
    {
        if (!programinBolumu(name)) {
            // A header the program never writes, inside the list: the
            // institutions below it are still the list's.
            if (m_inKurumlar && m_repeatOf == 0)
                return tell(QStringLiteral("programın yazmadığı bir bölüm başlığı; altındaki satırlar kurum "
                                           "listesinden okundu"));
            tell(QStringLiteral("programın yazmadığı bir bölüm başlığı; altındaki satırlar okunmadı"));
            m_keys.clear();
            m_repeatOf = 0;
            m_section = name;
            m_inKurumlar = false;
            m_listeIcinde = false;
            return;
        }
        // Met inside the list, a section of the program leaves to the list
        // the lines below it that are no key of its own.
        const bool listede = m_inKurumlar && m_repeatOf == 0;
        m_keys.clear();
        const QString folded = name.toCaseFolded();
        if (const int first = m_sections.value(folded); first > 0) {
            // The settings store reads the first section of a name only.
            m_repeatOf = m_number;
            m_repeatIsKurumlar = named(name, kSection);
            return tell(QStringLiteral("bu bölüm %1. satırda da var; yalnız ilki okunur").arg(first));
        }
        m_repeatOf = 0;
        m_sections.insert(folded, m_number);
        m_section = name;
        m_inKurumlar = named(name, kSection);
        m_listeIcinde = listede && !m_inKurumlar;
        if (m_listeIcinde)
            m_out.listedekiBolumler << name;
    }

    // `before` and `after`: the line's texts on either side of its "=".
    void institution(QStringView before, const QString &after)
    {
        if (const QString why = kurumSatiri(before, after); !why.isEmpty())
            tell(why);
    }

    // Takes an institution's line into the list; why not, when it is not.
    QString kurumSatiri(QStringView before, const QString &after)
    {
        const int n = kurumNo(before);
        if (n > 0)
            m_out.numaralar.insert(n);
        if (n == 0)
            return QStringLiteral("kurum numarası 1 ile %1 arasında bir sayı olmalı").arg(kLastNo);
        if (const int first = m_numbers.value(n); first > 0)
            return QStringLiteral("%1 numaralı kurum %2. satırda da var; ilki alındı").arg(n).arg(first);
        // The settings store finds a number only under the key the program
        // writes for it.
        if (before.trimmed().front() == u'0')
            return QStringLiteral("kurum numarası başında sıfır olmadan yazılmalı");
        m_numbers.insert(n, m_number);
        if (after.isEmpty())
            return QString(); // a deleted institution
        // The name as it was typed and stored, quotes and all.
        const QString name = after.trimmed();
        if (name.isEmpty())
            return QStringLiteral("kurum adı boş; silinen bir kurumun adı hiç yazılmaz");
        if (!IsValidKurumAdi(name))
            return QStringLiteral("kurum adı [ ] = işaretlerini ya da kontrol karakteri içeremez");
        m_out.kurumlar.append(Kurum{n, name, before.toString(), after});
        return QString();
    }

    // A line under a section of the program that is no key the program
    // writes there; inside the list an institution's line stays listed.
    void yabanciAnahtar(QStringView before, const QString &after)
    {
        const QString neden = QStringLiteral("[%1] bölümünün anahtarı değil").arg(m_section);
        if (!m_listeIcinde)
            return tell(neden);
        const QString red = kurumSatiri(before, after);
        tell(neden + QStringLiteral("; ") + (red.isEmpty() ? QStringLiteral("kurum listesinden okundu") : red));
    }

    void setting(const QString &key, const QString &value)
    {
        if (named(m_section, QStringLiteral("AKTİF")) && named(key, QStringLiteral("Kurum"))) {
            if (!value.isEmpty() && KurumNoOf(value) == 0)
                return tell(QStringLiteral("çalışılan kurum numarası 1 ile %1 arasında bir sayı olmalı").arg(kLastNo));
            m_out.aktif = KurumNoOf(value);
        } else if (named(m_section, QStringLiteral("TOVRA")) && named(key, QStringLiteral("YOL"))) {
            if (!value.isEmpty() && !IsMerlaYol(value))
                return tell(QStringLiteral("Tovra klasörü bir klasörün tam yolu olmalı"));
            m_out.tovraYol = value;
        } else if (named(m_section, QStringLiteral("MERLA")) && named(key, QStringLiteral("YOL"))) {
            if (!value.isEmpty() && !IsMerlaYol(value))
                return tell(QStringLiteral("Merla klasörü bir klasörün tam yolu olmalı"));
            m_out.merlaYol = value;
        } else if (named(m_section, QStringLiteral("MERLA")) && named(key, QStringLiteral("KURUM"))) {
            if (!IsMerlaKurum(value))
                return tell(QStringLiteral("Merla firma numarası bir klasör adı ya da kontrol karakteri içeremez"));
            m_out.merlaKurum = value;
        }
    }

    KurumIni &m_out;
    int m_number = 0;
    QString m_text;
    QString m_section;   // null before the first section
    int m_repeatOf = 0;  // the line that opened a section again, while inside it
    bool m_repeatIsKurumlar = false;
    bool m_inKurumlar = false;
    bool m_listeIcinde = false; // a section of the program opened inside the list
    QHash<QString, int> m_sections; // folded name -> its line
    QHash<QString, int> m_keys;     // of the section, folded -> its line
    QHash<int, int> m_numbers;      // institution number -> the line the store reads it from
};

} // namespace

KurumIni KurumIniOku()
{
    KurumIni ini;
    const QString file = KurumIniPath();
    ini.dosyaVar = fs::isFile(file);
    if (!ini.dosyaVar)
        return ini;
    KurumIniReader reader(ini);
    const QStringList lines = platform::ini::readLines(file);
    for (int i = 0; i < lines.size(); ++i)
        reader.line(i + 1, lines.at(i));
    return ini;
}

bool KurumIniExists()
{
    return fs::isFile(KurumIniPath());
}

bool IsMerlaYol(const QString &yol)
{
    const QString t = yol.trimmed();
    if (!QDir::isAbsolutePath(t))
        return false;
    for (const QString &level : t.split(QLatin1Char('/')))
        if (level == QLatin1String(".") || level == QLatin1String(".."))
            return false;
    return std::none_of(t.cbegin(), t.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

bool IsTovraYol(const QString &yol)
{
    return IsMerlaYol(yol) && fs::isFile(fs::join(yol.trimmed(), QStringLiteral("FIRBIL.MDB")));
}

QString ReadTovraYol() { return KurumIniOku().tovraYol; }

QString ReadMerlaYol()
{
    const KurumIni ini = KurumIniOku();
    data().MerlaKurum = ini.merlaKurum;
    return ini.merlaYol;
}

QString KurumIniUyariMetni(const QStringList &uyarilar)
{
    if (uyarilar.isEmpty())
        return QString();
    const QString crLf = QStringLiteral("\r\n");
    QString text = QStringLiteral("Kurum.ini dosyasının aşağıdaki satırları programın yazdığı biçimde olmadığı için dikkate "
                                  "alınmadı:")
                   + crLf + crLf + uyarilar.mid(0, kShownLines).join(crLf);
    if (uyarilar.size() > kShownLines)
        text += crLf + QStringLiteral("… ve %1 satır daha").arg(uyarilar.size() - kShownLines);
    return text;
}

QVector<Kurum> KurumListesi(QStringList *uyarilar)
{
    KurumIni ini = KurumIniOku();
    std::stable_sort(ini.kurumlar.begin(), ini.kurumlar.end(), [](const Kurum &a, const Kurum &b) { return a.No < b.No; });
    if (uyarilar)
        *uyarilar = ini.uyarilar;
    return ini.kurumlar;
}

namespace {
int sonrakiNo(const KurumIni &ini)
{
    return ini.numaralar.isEmpty() ? 1 : *std::max_element(ini.numaralar.cbegin(), ini.numaralar.cend()) + 1;
}
} // namespace

int SonrakiKurumNo() { return sonrakiNo(KurumIniOku()); }

int YeniKurumNo()
{
    const KurumIni ini = KurumIniOku();
    int n = sonrakiNo(ini);
    const auto isFree = [&ini](int k) {
        return !ini.numaralar.contains(k) && !fs::exists(fs::join(dataFolder(), QString::number(k)));
    };
    while (n <= kLastNo && !isFree(n))
        ++n;
    // Past the last number, the lowest one free.
    for (int k = 1; n > kLastNo && k <= kLastNo; ++k)
        if (isFree(k))
            n = k;
    return n;
}

QStringList KurumIniUyarilari() { return KurumIniOku().uyarilar; }

bool IsMerlaKurum(const QString &kurum)
{
    const QString firma = kurum.section(QLatin1Char('-'), 0, 0);
    return !hasControl(kurum) && !firma.contains(QLatin1Char('/')) && !firma.contains(QLatin1Char('\\'));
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
    refuseInvalidName(name);
    platform::ini::WriteLock lock(KurumIniPath());
    lockKurumIni(lock);
    const int n = YeniKurumNo();
    if (n > kLastNo)
        throw platform::Error(platform::ErrOverflow, QStringLiteral("Overflow"));
    writeKurumLine(QString::number(n), name.trimmed());
    return n;
}

int KurumEkleYoksa(const QString &name)
{
    refuseInvalidName(name);
    platform::ini::WriteLock lock(KurumIniPath());
    lockKurumIni(lock);
    const QString wanted = name.trimmed();
    const QVector<Kurum> listed = KurumIniOku().kurumlar;
    if (std::any_of(listed.cbegin(), listed.cend(), [&wanted](const Kurum &k) { return k.Ad == wanted; }))
        return 0;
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
    refuseInvalidName(name);
    writeKurumLine(QString::number(kurumNo), name.trimmed());
}

void KurumIniBolumuYaz(const QString &bolum, const QList<std::pair<QString, QString>> &degerler,
                       const QStringList &eskiAnahtarlar)
{
    // The list read and the section written under one lock: what the list
    // holds when the keys go is what it held when they were chosen.
    platform::ini::WriteLock lock(KurumIniPath());
    lockKurumIni(lock);
    const bool listede = KurumIniOku().listedekiBolumler.contains(bolum, Qt::CaseInsensitive);
    IniYaz(KurumIniPath(), bolum, degerler, listede ? QStringList() : eskiAnahtarlar);
}

QString KurumAdiOku(const QString &kurumNo)
{
    const int n = KurumNoOf(kurumNo);
    if (n == 0)
        return QString();
    const KurumIni ini = KurumIniOku();
    for (const Kurum &k : ini.kurumlar)
        if (k.No == n)
            return k.Ad;
    return QString();
}

} // namespace core
