#include "payroll/model/bulk_calc.h"

#include "core/model/firm_values.h"
#include "core/model/jet_takeover.h"
#include "payroll/model/institution_db.h"
#include "payroll/model/lookups.h"
#include "platform/db/values.h"
#include "platform/error.h"

#include <utility>

namespace payroll {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A heading and its lines, each line ended by CR LF.
QString liste(const QString &baslik, const QStringList &satirlar)
{
    QString text = baslik + kCrLf;
    for (const QString &s : satirlar)
        text += s + kCrLf;
    return text;
}

} // namespace

QString topluSonMesaji(const TopluListeler &l)
{
    QStringList bloklar;
    if (!l.gunUyusmayan.isEmpty()) {
        QString text = QStringLiteral("Aşağıdaki ") + QString::number(l.gunUyusmayan.size())
            + QStringLiteral(" personelin belirtilen ay'daki çalışma günleri ile ")
            + QStringLiteral("sizin girdiğiniz sabit günler uyuşmadığı için hesaplama yapılmamıştır. ")
            + QStringLiteral("Bu personelleri manuel olarak hesaplamanız gerekecektir.") + kCrLf + kCrLf;
        for (const QString &s : l.gunUyusmayan)
            text += s + kCrLf;
        bloklar << text;
    }
    if (!l.ucretTipiYok.isEmpty())
        bloklar << liste(QStringLiteral("Ücret tipi belirlenmemiş personel:"), l.ucretTipiYok);
    if (!l.hesaplanamayan.isEmpty())
        bloklar << liste(QStringLiteral("Hesaplanamayan personel:"), l.hesaplanamayan);
    if (!l.kurumYok.isEmpty())
        bloklar << liste(QStringLiteral("Veritabanı bulunamayan kurum:"), l.kurumYok);
    if (!l.eskiProgramin.isEmpty())
        bloklar << liste(QStringLiteral("Eski programın dosyası aktarılmadığı için hesaplanmayan kurum (kurum "
                                        "seçildiğinde aktarılır):"),
                         l.eskiProgramin);
    // A blank line between the lists.
    return bloklar.join(kCrLf);
}

// The month rows of one institution written as ayYaz writes them (a row
// added, or the first stored one edited keeping its identity, name and SGK
// number), through statements prepared once for the connection. The stored
// row is looked up by the index first, so that each write is of one row.
class TopluCalisma::AyYazici {
public:
    explicit AyYazici(core::Database &db)
        : m_bul(db, bulSql()), m_ekle(db, ekleSql()), m_guncelle(db, guncelleSql())
    {
    }

    // With `okunan`, the stored month as read rather than looked up.
    void yaz(const PuantajSatiri &satir, const OkunanAy *okunan)
    {
        std::optional<qint64> kayitli;
        if (okunan) {
            kayitli = okunan->kayitNo;
        } else {
            m_degerler.clear();
            m_degerler.add(satir.anahtar.tcno);
            m_degerler.add(satir.anahtar.yil);
            m_degerler.add(satir.anahtar.ay);
            kayitli = m_bul.firstInteger(m_degerler);
        }
        m_degerler.clear();
        if (!kayitli) {
            kimlikDegerleri(satir, m_degerler);
            ayDegerleri(satir, m_degerler);
            m_ekle.execute(m_degerler);
            return;
        }
        ayDegerleri(satir, m_degerler);
        m_degerler.add(*kayitli);
        m_guncelle.execute(m_degerler);
    }

private:
    static QString bulSql()
    {
        return QStringLiteral("SELECT rowid FROM PersonelPuantaj WHERE TCNO = ? AND PUA_YIL = ? AND PUA_AY = ? "
                              "ORDER BY rowid LIMIT 1");
    }
    static QString ekleSql()
    {
        const QStringList kolonlar = puantajKolonlari();
        const QStringList isaretler(kolonlar.size(), QStringLiteral("?"));
        return QStringLiteral("INSERT INTO PersonelPuantaj (") + kolonlar.join(u',') + QStringLiteral(") VALUES (")
            + isaretler.join(u',') + u')';
    }
    static QString guncelleSql()
    {
        QStringList atamalar;
        for (const QString &kolon : puantajKolonlari().mid(kKimlikKolonSayisi))
            atamalar << kolon + QStringLiteral("=?");
        return QStringLiteral("UPDATE PersonelPuantaj SET ") + atamalar.join(u',') + QStringLiteral(" WHERE rowid = ?");
    }

    platform::db::ValueStatement m_bul, m_ekle, m_guncelle;
    platform::db::Values m_degerler; // one buffer for every row
};

TopluCalisma::TopluCalisma(KisiSayisi kisiSayisi, Kisi kisi)
    : m_kisiSayisi(std::move(kisiSayisi)), m_kisi(std::move(kisi))
{
}

TopluCalisma::~TopluCalisma() = default;

void TopluCalisma::commit()
{
    try {
        m_db->commit();
    } catch (...) {
        // The messages still reach the clerk.
        mesajlariGoster();
        throw;
    }
}

void TopluCalisma::mesajlariGoster()
{
    // Taken first: showing one may come back here.
    const QStringList mesajlar = std::exchange(m_mesajlar, {});
    if (m_goster)
        for (const QString &m : mesajlar)
            m_goster(m);
}

void TopluCalisma::bekleyenleriYaz()
{
    if (m_db && m_db->inTransaction())
        commit();
    mesajlariGoster();
}

void TopluCalisma::kaydet(const PuantajSatiri &satir, const OkunanAy &okunan)
{
    if (!m_db->inTransaction()) {
        // The write lock first: no other copy writes between the lookup of
        // a stored month and its write.
        m_db->begin(true);
        m_acik.start();
        // Under the write lock, the stored months read before hold while
        // no other connection has committed since.
        m_okumaGecerli =
            m_surum >= 0 && m_db->scalar(QStringLiteral("PRAGMA data_version")).toLongLong() == m_surum;
    }
    // One write statement: SQLite undoes a failed statement alone, so a
    // failure leaves the other persons' rows in the open transaction.
    m_yazici->yaz(satir, m_okumaGecerli && okunan.biliniyor ? &okunan : nullptr);
    if (m_acik.elapsed() >= m_aralik)
        commit();
}

TopluListeler TopluCalisma::calistir(const QVector<TopluKurum> &kurumlar)
{
    TopluListeler l;
    for (const TopluKurum &kurum : kurumlar) {
        const QString kurumAdi = QString::number(kurum.no) + QStringLiteral(" - ") + kurum.ad.trimmed();
        if (!kurumVeritabaniVar(kurum.no)) {
            l.kurumYok << kurumAdi;
            continue;
        }
        if (!core::jetDatabasesOf({core::dbPersonel}, kurum.no).isEmpty()) {
            l.eskiProgramin << kurumAdi;
            continue;
        }
        core::Database db;
        try {
            db = core::openDatabase(core::dbPersonel, kurum.no);
        } catch (const platform::Error &) {
            l.kurumYok << kurumAdi;
            continue;
        }
        std::optional<AyYazici> yazici;
        try {
            yazici.emplace(db);
        } catch (const platform::Error &) {
            l.kurumYok << kurumAdi;
            continue;
        }
        m_db = &db;
        m_yazici = &*yazici;
        struct Birak {
            TopluCalisma *h;
            ~Birak()
            {
                if (h->m_db && h->m_db->inTransaction())
                    h->m_db->rollback();
                h->m_db = nullptr;
                h->m_yazici = nullptr;
                h->m_surum = -1;
            }
        } birak{this};

        int sayi = 0;
        m_surum = -1;
        try {
            sayi = m_kisiSayisi(db, kurum);
            if (m_okumaSurumu)
                m_surum = m_okumaSurumu();
        } catch (const platform::Error &) {
            sayi = 0;
        }
        for (int sira = 1; sira <= sayi; ++sira) {
            TopluKisiSonucu s;
            try {
                s = m_kisi(db, kurum, sira);
            } catch (const platform::Error &) {
                s.durum = TopluDurum::Hesaplanamadi;
            }
            switch (s.durum) {
            case TopluDurum::Kaydet:
                try {
                    kaydet(s.satir, s.okunan);
                    ++l.kaydedilen;
                } catch (const platform::Error &) {
                    if (!db.inTransaction())
                        throw;
                    l.hesaplanamayan << s.adSoyad;
                }
                break;
            case TopluDurum::GunUyusmuyor:
                l.gunUyusmayan << s.adSoyad;
                break;
            case TopluDurum::UcretTipiYok:
                l.ucretTipiYok << s.adSoyad;
                break;
            case TopluDurum::Hesaplanamadi:
                l.hesaplanamayan << s.adSoyad;
                break;
            }
            if (s.mesaj)
                m_mesajlar << *s.mesaj;
            // Nothing left to commit: the messages need not wait.
            if (!db.inTransaction())
                mesajlariGoster();
        }
        bekleyenleriYaz();
    }
    return l;
}

QString KodOnbellegi::aciklama(std::uint8_t code, qint32 kind)
{
    if (code == 0)
        return QString();
    const qint64 key = qint64(kind) << 16 | code;
    auto it = m_aciklamalar.constFind(key);
    if (it != m_aciklamalar.constEnd())
        return *it;
    const QString text = core::codeDescription(m_db, code, kind);
    m_aciklamalar.insert(key, text);
    return text;
}

QString KodOnbellegi::bayraklar(std::uint8_t code)
{
    if (code == 0)
        return QStringLiteral("00");
    auto it = m_bayraklar.constFind(code);
    if (it != m_bayraklar.constEnd())
        return *it;
    const QString flags = SigortaVergiGetir(m_db, code);
    m_bayraklar.insert(code, flags);
    return flags;
}

} // namespace payroll
