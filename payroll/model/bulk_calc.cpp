#include "payroll/model/bulk_calc.h"

#include "core/model/firm_values.h"
#include "core/model/jet_takeover.h"
#include "core/model/kurum_reddi.h"
#include "payroll/model/lookups.h"
#include "payroll/model/month_checks.h"
#include "platform/error.h"
#include "platform/fs/files.h"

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

// The person with the values of his that do not fit; the run puts its own
// days in place of the month's.
QString sigmayanKisi(core::Database &db, const TopluKisiSonucu &s)
{
    QVector<SigmayanDeger> degerler;
    try {
        degerler = sigmayanDegerler(db, s.ay.tcno, s.ay.yil, s.ay.ay, SigmayanOkuma::Ay);
    } catch (const platform::Error &) {
        // named alone
    }
    return degerler.isEmpty() ? s.adSoyad : s.adSoyad + QStringLiteral(": ") + sigmayanlarMetni(degerler);
}

// The person with why he was not calculated; the reason alone for a turn
// that failed before it had a name.
QString nedeniyle(const QString &ad, const QString &neden)
{
    if (neden.isEmpty() || ad.isEmpty())
        return neden.isEmpty() ? ad : neden;
    return ad + QStringLiteral(": ") + neden;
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
    if (!l.acilamayan.isEmpty())
        bloklar << liste(QStringLiteral("Veritabanı açılamadığı için hesaplanmayan kurum:"), l.acilamayan);
    if (!l.aktarilamayan.isEmpty())
        bloklar << liste(QStringLiteral("Eski programın dosyası bu programın biçimine aktarılamadığı için "
                                        "hesaplanmayan kurum (kurum seçildiğinde de aktarılamaz):"),
                         l.aktarilamayan);
    // A blank line between the lists.
    return bloklar.join(kCrLf);
}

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
    m_okumaGecerli = false;
    if (m_db && m_db->inTransaction())
        commit();
    mesajlariGoster();
}

void TopluCalisma::kaydet(const PuantajSatiri &satir, const OkunanAy &okunan)
{
    // One write statement: SQLite undoes a failed statement alone, so a
    // failure leaves the other persons' rows in the open transaction. The
    // stored month as read holds while the lock taken at the reading does.
    if (m_okumaGecerli && okunan.biliniyor)
        m_yazici->yaz(satir, okunan.kayitNo);
    else
        m_yazici->yaz(satir);
}

void TopluCalisma::kilitle(const TopluKurum &kurum)
{
    m_okumaGecerli = false;
    // Waits for another copy's save; from here on nothing else writes.
    m_db->begin(true);
    if (!m_yenidenOku)
        return;
    m_yenidenOku(*m_db, kurum);
    m_okumaGecerli = true;
}

TopluListeler TopluCalisma::calistir(const QVector<TopluKurum> &kurumlar)
{
    TopluListeler l;
    m_durdur = false;
    for (const TopluKurum &kurum : kurumlar) {
        if (m_durdur)
            break;
        const QString kurumAdi = QString::number(kurum.no) + QStringLiteral(" - ") + kurum.ad.trimmed();
        if (kurum.no < 1 || !platform::fs::isFile(core::personelDbPath(kurum.no))) {
            l.kurumYok << kurumAdi;
            continue;
        }
        if (const QList<core::JetDatabase> jet = core::jetDatabasesOf({core::dbPersonel}, kurum.no);
            !jet.isEmpty()) {
            // Named with what choosing the institution would do with the file.
            const QString neden = core::jetTakeOverRefusal(jet.first().path, jet.first().kind);
            if (neden.isEmpty())
                l.eskiProgramin << kurumAdi;
            else
                l.aktarilamayan << kurumAdi + QStringLiteral(": ") + neden;
            continue;
        }
        core::Database db;
        try {
            db = core::openKurumDatabase(kurum.no, core::KurumAcilisi::Yazma);
        } catch (const platform::Error &e) {
            l.acilamayan << kurumAdi + QStringLiteral(": ") + e.description();
            continue;
        }
        std::optional<AyYazici> yazici;
        try {
            yazici.emplace(db);
        } catch (const platform::Error &e) {
            l.acilamayan << kurumAdi + QStringLiteral(": ") + e.description();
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
                h->m_okumaGecerli = false;
            }
        } birak{this};

        // The months written pile up in memory rather than take the file
        // whole before the commit, so that other copies still read it. The
        // cache is let grow with them: a cache full of pages it may not
        // write is searched for one at every page read.
        db.execute(QStringLiteral("PRAGMA cache_spill = OFF"));
        db.execute(QStringLiteral("PRAGMA cache_size = -1048576"));
        try {
            db.begin(true);
        } catch (const core::KurumReddi &e) {
            // Changed while the lock was awaited: refused as at the opening.
            l.acilamayan << kurumAdi + QStringLiteral(": ") + e.description();
            continue;
        }
        int sayi = 0;
        try {
            sayi = m_kisiSayisi(db, kurum);
            m_okumaGecerli = db.inTransaction();
        } catch (const platform::Error &) {
            sayi = 0;
        }
        if (sayi > 0 && m_okumaSonrasi && db.inTransaction())
            m_okumaSonrasi(db, kurum);
        for (int sira = 1; sira <= sayi; ++sira) {
            TopluKisiSonucu s;
            // The lock let go before a message: the rest of the institution
            // is read again under a new one, the person's turn too when it
            // was let go during it.
            for (int deneme = 0; deneme < 2 && (deneme == 0 || !db.inTransaction()); ++deneme) {
                if (!db.inTransaction())
                    kilitle(kurum);
                try {
                    s = m_kisi(db, kurum, sira);
                } catch (const platform::Error &e) {
                    s = TopluKisiSonucu();
                    s.neden = e.description();
                }
            }
            if (!db.inTransaction()) {
                // Let go twice: the month is looked up, not taken as read.
                kilitle(kurum);
                s.okunan = OkunanAy();
            }
            switch (s.durum) {
            case TopluDurum::Kaydet:
                try {
                    kaydet(s.satir, s.okunan);
                    ++l.kaydedilen;
                } catch (const platform::Error &e) {
                    if (!db.inTransaction())
                        throw;
                    l.hesaplanamayan << nedeniyle(s.adSoyad, e.description());
                }
                break;
            case TopluDurum::GunUyusmuyor:
                l.gunUyusmayan << s.adSoyad;
                break;
            case TopluDurum::UcretTipiYok:
                l.ucretTipiYok << s.adSoyad;
                break;
            case TopluDurum::Hesaplanamadi:
                l.hesaplanamayan << nedeniyle(s.adSoyad, s.neden);
                break;
            case TopluDurum::DegerSigmiyor:
                l.hesaplanamayan << sigmayanKisi(db, s);
                break;
            }
            if (s.mesaj)
                m_mesajlar << *s.mesaj;
        }
        bekleyenleriYaz();
    }
    return l;
}

} // namespace payroll
